-- The sign-out, called on the sign-in account with the password this sign-in was given: the
-- login row gets its sign-out time and the identity is locked, so no password it held,
-- one it set itself included, outlives the session. The next sign-in opens it again. A
-- password that is not the current one changes nothing (a later sign-in elsewhere owns the
-- identity now) and is answered alike; the password is a random secret, not a guess.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_cikis(IN p_user INT, IN p_sira INT, IN p_parola VARCHAR(64))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL pk_islem_disi();
  IF NVL(p_parola, '') REGEXP '^[0-9a-f]{48}$'
     AND EXISTS (SELECT 1 FROM A_KIMLIK WHERE T_USERID = p_user AND T_PAROLA_OZET = SHA2(LOWER(p_parola), 256)) THEN
    UPDATE A_KULLANICI_GIRIS SET T_CIKIS = NOW() WHERE T_SIRA = p_sira AND T_USERID = p_user AND T_CIKIS IS NULL;
    UPDATE A_KIMLIK SET T_PAROLA_OZET = NULL WHERE T_USERID = p_user;
    COMMIT;
    SET @pk_sql = CONCAT('ALTER USER ', QUOTE(CONCAT(DATABASE(), '_u', p_user)), '@', QUOTE(pk_ayar('KIMLIK_HOST')),
                         ' IDENTIFIED BY PASSWORD ', QUOTE(PASSWORD(LOWER(HEX(RANDOM_BYTES(24))))), ' ACCOUNT LOCK');
    PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
  END IF;
END//
DELIMITER ;
