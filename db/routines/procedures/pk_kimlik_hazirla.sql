-- The identity of one user for this sign-in: its rights brought up to date, and a new
-- password, returned in p_token, that only this sign-in knows. Whatever password the
-- identity had before, its own choice included, ends here; its digest is kept so that the
-- sign-out can prove it holds this one.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kimlik_hazirla(IN p_user INT, OUT p_login VARCHAR(128), OUT p_token VARCHAR(64))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL pk_kimlik_yetki(p_user);
  SET p_login = CONCAT(DATABASE(), '_u', p_user);
  SET p_token = LOWER(HEX(RANDOM_BYTES(24)));
  SET @pk_sql = CONCAT('ALTER USER ', QUOTE(p_login), '@', QUOTE(pk_ayar('KIMLIK_HOST')),
                       ' IDENTIFIED BY PASSWORD ', QUOTE(PASSWORD(p_token)),
                       IF(pk_ayar('KIMLIK_TLS') = '1', ' REQUIRE SSL', ' REQUIRE NONE'), ' ACCOUNT UNLOCK');
  PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
  UPDATE A_KIMLIK SET T_PAROLA_OZET = SHA2(p_token, 256) WHERE T_USERID = p_user;
END//
DELIMITER ;
