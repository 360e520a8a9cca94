-- A right key gives its try back (p_odenen 1: the try was charged by pk_giris_ode): the
-- address starts again from zero at this source, the source's and the address's counts
-- lose the try (so people signing in rightly never make a shared address wait), the
-- source is remembered as the user's own, and counters left alone for two days go. After a
-- reset code (p_odenen 0) only the first and the last.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_giris_iade(IN p_mail VARCHAR(255), IN p_user INT, IN p_odenen INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_kaynak VARCHAR(255) DEFAULT pk_kaynak();
  DECLARE v_mail VARCHAR(255) DEFAULT LOWER(NVL(p_mail, ''));
  DECLARE v_bilinen INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET v_bilinen = EXISTS (SELECT 1 FROM A_GIRIS_BILINEN WHERE T_USERID = p_user AND T_KAYNAK = v_kaynak);
  START TRANSACTION;
  UPDATE A_GIRIS_DENEME SET T_HATA = 0, T_BEKLE_BITIS = NULL
   WHERE T_ANAHTAR = SHA2(CONCAT('0|', v_mail, '|', v_kaynak), 256);
  IF p_odenen THEN
    UPDATE A_GIRIS_DENEME
       SET T_BEKLE_BITIS = IF(T_HATA - 1 < CAST(pk_ayar('KAYNAK_HATA_SINIRI') AS INT), NULL, T_BEKLE_BITIS),
           T_HATA = GREATEST(T_HATA - 1, 0)
     WHERE T_ANAHTAR = SHA2(CONCAT('1|', v_kaynak), 256);
    IF NOT v_bilinen THEN
      UPDATE A_GIRIS_DENEME
         SET T_BEKLE_BITIS = IF(T_HATA - 1 < CAST(pk_ayar('HESAP_HATA_SINIRI') AS INT), NULL, T_BEKLE_BITIS),
             T_HATA = GREATEST(T_HATA - 1, 0)
       WHERE T_ANAHTAR = SHA2(CONCAT('2|', v_mail), 256);
    END IF;
  END IF;
  INSERT INTO A_GIRIS_BILINEN (T_USERID, T_KAYNAK, T_SON) VALUES (p_user, v_kaynak, NOW())
    ON DUPLICATE KEY UPDATE T_SON = NOW();
  DELETE FROM A_GIRIS_DENEME
   WHERE T_SON < NOW() - INTERVAL 2 DAY AND (T_BEKLE_BITIS IS NULL OR T_BEKLE_BITIS < NOW())
   LIMIT 100;
  COMMIT;
END//
DELIMITER ;
