-- The sender's step before a POST, inside the sender's own transaction and with its own
-- rights, in one call instead of a statement each: the outcome of the message posted before
-- it written (when p_onceki is given: its state and reply, a waiting one back to the queue
-- after p_bekle microseconds, a sent one logged), then message p_sira marked "being posted"
-- when it is still p_sahip's claim, its campaign not stopped (5) and its number not refused (8,
-- by its last ten digits as SMS_ENGEL.T_TEL_RAKAM). o_durum: the state the message went to,
-- NULL when it is not p_sahip's to post.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_sms_gonder_basla(IN p_sahip VARCHAR(64), IN p_sira BIGINT, IN p_onceki BIGINT,
                                               IN p_onceki_durum INT, IN p_onceki_sonuc TEXT, IN p_bekle BIGINT,
                                               OUT o_durum INT)
  MODIFIES SQL DATA SQL SECURITY INVOKER
BEGIN
  DECLARE v_durum INT DEFAULT NULL;
  IF p_onceki IS NOT NULL THEN
    IF p_onceki_durum = 0 THEN
      UPDATE SMS_GIDEN SET T_DURUM = 0, T_SAHIP = NULL, T_SONUC = p_onceki_sonuc, T_GUNCELTAR = NOW(3),
             T_SONRAKI = NOW(3) + INTERVAL p_bekle MICROSECOND
       WHERE T_SIRA = p_onceki AND T_SAHIP = p_sahip AND T_DURUM = 2;
    ELSE
      -- Also over an "unknown" a heal wrote meanwhile: the answer is known after all.
      UPDATE SMS_GIDEN SET T_DURUM = p_onceki_durum, T_SONUC = p_onceki_sonuc, T_GUNCELTAR = NOW(3),
             T_MESAJ = NVL(T_LOG_MESAJ, T_MESAJ)
       WHERE T_SIRA = p_onceki AND T_SAHIP = p_sahip AND T_DURUM IN (2, 6);
      IF p_onceki_durum = 3 AND ROW_COUNT() = 1 THEN
        INSERT INTO SMS_LOG (T_MODUL, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, T_SONUC, T_CREATEUSER, T_PC, T_IP)
        SELECT 1, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, p_onceki_sonuc, 0, T_PC, T_IP FROM SMS_GIDEN WHERE T_SIRA = p_onceki;
      END IF;
    END IF;
  END IF;
  -- A stop moves the campaign's waiting rows itself (its trigger), so a stop committed on
  -- another node conflicts with this row's change; the read is the same rule here.
  SELECT CASE WHEN NVL((SELECT K.T_IPTAL FROM SMS_KAMPANYA K WHERE K.T_SIRA = G.T_KAMPANYA), 0) <> 0 THEN 5
              WHEN G.T_ORTAKID IS NOT NULL AND EXISTS (SELECT 1 FROM SMS_ENGEL E
                     WHERE E.T_TEL_RAKAM = RIGHT(REGEXP_REPLACE(G.T_TEL, '[^0-9]', ''), 10)) THEN 8
              ELSE 2 END
    INTO v_durum
    FROM SMS_GIDEN G WHERE G.T_SIRA = p_sira AND G.T_DURUM = 1 AND G.T_SAHIP = p_sahip
     FOR UPDATE;
  IF v_durum IS NOT NULL THEN
    UPDATE SMS_GIDEN SET T_DURUM = v_durum, T_GUNCELTAR = NOW(3), T_DENEME = T_DENEME + IF(v_durum = 2, 1, 0)
     WHERE T_SIRA = p_sira;
  END IF;
  SET o_durum = v_durum;
END//
DELIMITER ;
