-- Charges one password try before the key is compared, in a commit of its own: against the
-- address from this source, against this source over every address, and against the
-- address from every source it never signed in from (so a stranger's failures elsewhere
-- never hold up the owner). When one of them waits, nothing is counted and o_kilit says
-- until when the try is refused. An unknown address costs the same work, so neither the
-- answer nor its time tells whether it is registered. Tries of one key at once queue on its
-- row, in one order of keys.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_giris_ode(IN p_mail VARCHAR(255), IN p_user INT, OUT o_kilit DATETIME)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_kaynak VARCHAR(255) DEFAULT pk_kaynak();
  DECLARE v_mail VARCHAR(255) DEFAULT LOWER(NVL(p_mail, ''));
  DECLARE v_cift CHAR(64) DEFAULT SHA2(CONCAT('0|', v_mail, '|', v_kaynak), 256);
  DECLARE v_yer CHAR(64) DEFAULT SHA2(CONCAT('1|', v_kaynak), 256);
  DECLARE v_hesap CHAR(64) DEFAULT SHA2(CONCAT('2|', v_mail), 256);
  DECLARE v_cift_sinir INT DEFAULT CAST(pk_ayar('HATA_SINIRI') AS INT);
  DECLARE v_yer_sinir INT DEFAULT CAST(pk_ayar('KAYNAK_HATA_SINIRI') AS INT);
  DECLARE v_hesap_sinir INT DEFAULT CAST(pk_ayar('HESAP_HATA_SINIRI') AS INT);
  DECLARE v_bilinen INT;
  DECLARE v_kilit DATETIME;
  DECLARE v_n INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET o_kilit = NULL;
  SET v_bilinen = EXISTS (SELECT 1 FROM A_GIRIS_BILINEN WHERE T_USERID = NVL(p_user, 0) AND T_KAYNAK = v_kaynak);
  START TRANSACTION;
  -- First every key is locked and asked, then (none waiting) each is counted.
  sor: WHILE v_n < 2 DO
    CALL pk_deneme_say(v_cift, v_n, v_cift_sinir, 24, v_kilit);
    IF v_kilit IS NOT NULL THEN SET o_kilit = v_kilit; END IF;
    CALL pk_deneme_say(v_yer, v_n, v_yer_sinir, 1, v_kilit);
    IF v_kilit IS NOT NULL AND (o_kilit IS NULL OR v_kilit > o_kilit) THEN SET o_kilit = v_kilit; END IF;
    IF NOT v_bilinen THEN
      CALL pk_deneme_say(v_hesap, v_n, v_hesap_sinir, 1, v_kilit);
      IF v_kilit IS NOT NULL AND (o_kilit IS NULL OR v_kilit > o_kilit) THEN SET o_kilit = v_kilit; END IF;
    END IF;
    IF o_kilit IS NOT NULL THEN
      LEAVE sor;
    END IF;
    SET v_n = v_n + 1;
  END WHILE;
  COMMIT;
END//
DELIMITER ;
