-- The sender's step before an SMTP hand-over, as pk_sms_gonder_basla is for a text: the
-- outcome of the message handed over before it written (a waiting one back to the queue after
-- p_bekle microseconds; a sent one loses its attachment), then message p_sira marked "being
-- sent" when it is still p_sahip's claim, its campaign not stopped (5) and its address not
-- opted out (8). o_durum: the state the message went to, NULL when it is not p_sahip's.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_mail_gonder_basla(IN p_sahip VARCHAR(64), IN p_sira BIGINT, IN p_onceki BIGINT,
                                                IN p_onceki_durum INT, IN p_onceki_sonuc TEXT, IN p_bekle BIGINT,
                                                OUT o_durum INT)
  MODIFIES SQL DATA SQL SECURITY INVOKER
BEGIN
  DECLARE v_durum INT DEFAULT NULL;
  IF p_onceki IS NOT NULL THEN
    IF p_onceki_durum = 0 THEN
      UPDATE MAIL_GIDEN SET T_DURUM = 0, T_SAHIP = NULL, T_SONUC = p_onceki_sonuc, T_GUNCELTAR = NOW(3),
             T_SONRAKI = NOW(3) + INTERVAL p_bekle MICROSECOND
       WHERE T_SIRA = p_onceki AND T_SAHIP = p_sahip AND T_DURUM = 2;
    ELSE
      UPDATE MAIL_GIDEN SET T_DURUM = p_onceki_durum, T_SONUC = p_onceki_sonuc, T_GUNCELTAR = NOW(3),
             T_EK = IF(p_onceki_durum = 3, NULL, T_EK)
       WHERE T_SIRA = p_onceki AND T_SAHIP = p_sahip AND T_DURUM IN (2, 6);
    END IF;
  END IF;
  SELECT CASE WHEN NVL((SELECT K.T_IPTAL FROM MAIL_KAMPANYA K WHERE K.T_SIRA = G.T_KAMPANYA), 0) <> 0 THEN 5
              WHEN EXISTS (SELECT 1 FROM MAIL_ENGEL E WHERE E.T_EMAIL = LOWER(TRIM(G.T_KIME))) THEN 8
              ELSE 2 END
    INTO v_durum
    FROM MAIL_GIDEN G WHERE G.T_SIRA = p_sira AND G.T_DURUM = 1 AND G.T_SAHIP = p_sahip
     FOR UPDATE;
  IF v_durum IS NOT NULL THEN
    UPDATE MAIL_GIDEN SET T_DURUM = v_durum, T_GUNCELTAR = NOW(3), T_DENEME = T_DENEME + IF(v_durum = 2, 1, 0)
     WHERE T_SIRA = p_sira;
  END IF;
  SET o_durum = v_durum;
END//
DELIMITER ;
