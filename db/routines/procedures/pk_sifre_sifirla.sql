-- The new password after a reset code: the key derived under the new salt. Refused inside
-- the caller's transaction; a malformed call (a code that is not six digits, a salt or key
-- that is not hex, a cost too low) gets the answer of a wrong code before anything is read,
-- the same for every address. Otherwise the try is charged before the code is compared
-- (pk_kod_dogrula), and an unknown address counts as a wrong code. o_durum 0 done; 1 wrong
-- code; 2 the code expired, was used or had five tries.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_sifre_sifirla(IN p_sira BIGINT, IN p_mail VARCHAR(255), IN p_kod VARCHAR(10),
                                             IN p_tuz CHAR(32), IN p_ops INT, IN p_mem INT, IN p_anahtar VARCHAR(64),
                                             OUT o_durum INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_tuz CHAR(32);
  DECLARE v_user INT DEFAULT NULL;
  SET o_durum = 1;
  CALL pk_islem_disi();
  -- Only now may a failure roll back: the transaction is this routine's own.
  BEGIN
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  sifirla: BEGIN
    IF NVL(p_kod, '') NOT REGEXP '^[0-9]{6}$' OR NVL(p_tuz, '') NOT REGEXP '^[0-9a-f]{32}$'
       OR NVL(p_anahtar, '') NOT REGEXP '^[0-9a-f]{64}$' OR NVL(p_ops, 0) < 1 OR NVL(p_mem, 0) < 8192 THEN
      LEAVE sifirla;
    END IF;
    SELECT T_USERID INTO v_user FROM A_KULLANICILAR WHERE T_KULLANICIKODU = p_mail LIMIT 1;
    CALL pk_kod_dogrula(p_sira, 1, p_mail, IF(v_user IS NULL, NULL, p_kod), o_durum, v_tuz);
    IF o_durum <> 0 THEN
      LEAVE sifirla;
    END IF;
    START TRANSACTION;
    -- Two right answers at once: the first to lock the row uses it.
    IF NOT EXISTS (SELECT 1 FROM A_KAYIT_KODU WHERE T_SIRA = p_sira AND T_KULLANILDI = 0 FOR UPDATE) THEN
      ROLLBACK;
      SET o_durum = 2;
      LEAVE sifirla;
    END IF;
    INSERT INTO A_KIMLIK (T_USERID, T_TUZ, T_OPS, T_MEM, T_DOGRULAMA)
    VALUES (v_user, LOWER(p_tuz), p_ops, p_mem, SHA2(LOWER(p_anahtar), 256))
    ON DUPLICATE KEY UPDATE T_TUZ = LOWER(p_tuz), T_OPS = p_ops, T_MEM = p_mem,
                            T_DOGRULAMA = SHA2(LOWER(p_anahtar), 256);
    UPDATE A_KULLANICILAR SET T_SIFRE = NULL WHERE T_USERID = v_user;
    UPDATE A_KAYIT_KODU SET T_KULLANILDI = 1 WHERE T_SIRA = p_sira;
    COMMIT;
    -- The code proved the phone: the address starts again from zero here.
    CALL pk_giris_iade(p_mail, v_user, 0);
    SET o_durum = 0;
  END sifirla;
  END;
END//
DELIMITER ;
