-- The new password after a reset code: the key derived under the new salt. Called alone
-- (as the program does), it holds the code's row from the check to its own commit, so that
-- guesses sent at once wait for each other and five is all they get. o_durum 0 done;
-- 1 wrong code (an unknown address counts as one, so the answer tells nothing); 2 the code
-- expired, was used or had too many wrong tries.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_sifre_sifirla(IN p_sira BIGINT, IN p_mail VARCHAR(255), IN p_kod VARCHAR(10),
                                             IN p_tuz CHAR(32), IN p_ops INT, IN p_mem INT, IN p_anahtar VARCHAR(64),
                                             OUT o_durum INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_tuz CHAR(32);
  DECLARE v_user INT DEFAULT NULL;
  DECLARE v_kendi INT DEFAULT (@@in_transaction = 0);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN IF v_kendi THEN ROLLBACK; END IF; RESIGNAL; END;

  SET o_durum = 2;
  IF v_kendi THEN
    START TRANSACTION;
  END IF;
  sifirla: BEGIN
    SELECT T_USERID INTO v_user FROM A_KULLANICILAR WHERE T_KULLANICIKODU = p_mail LIMIT 1;
    CALL pk_kod_dogrula(p_sira, 1, p_mail, IF(v_user IS NULL, NULL, NVL(p_kod, '')), o_durum, v_tuz);
    IF o_durum <> 0 THEN
      LEAVE sifirla;
    END IF;
    IF NVL(p_tuz, '') NOT REGEXP '^[0-9a-f]{32}$' OR NVL(p_anahtar, '') NOT REGEXP '^[0-9a-f]{64}$'
       OR NVL(p_ops, 0) < 1 OR NVL(p_mem, 0) < 8192 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Geçersiz şifre bilgisi';
    END IF;
    INSERT INTO A_KIMLIK (T_USERID, T_TUZ, T_OPS, T_MEM, T_DOGRULAMA)
    VALUES (v_user, p_tuz, p_ops, p_mem, SHA2(p_anahtar, 256))
    ON DUPLICATE KEY UPDATE T_TUZ = p_tuz, T_OPS = p_ops, T_MEM = p_mem, T_DOGRULAMA = SHA2(p_anahtar, 256),
                            T_HATA = 0, T_KILIT_BITIS = NULL;
    UPDATE A_KULLANICILAR SET T_SIFRE = NULL WHERE T_USERID = v_user;
    UPDATE A_KAYIT_KODU SET T_KULLANILDI = 1 WHERE T_SIRA = p_sira;
    COMMIT;
    SET o_durum = 0;
  END sifirla;
  IF v_kendi THEN
    COMMIT;
  END IF;
END//
DELIMITER ;
