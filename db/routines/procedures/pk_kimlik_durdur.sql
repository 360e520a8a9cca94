-- Takes a user's identity away at once: locked, its sessions ended. For an operator (a user
-- set passive or moved to another building), and for the sign-in itself when it finds one.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kimlik_durdur(IN p_user INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_login VARCHAR(128) DEFAULT CONCAT(DATABASE(), '_u', p_user);
  DECLARE v_id BIGINT;
  DECLARE v_bitti INT DEFAULT 0;
  DECLARE c CURSOR FOR SELECT ID FROM information_schema.PROCESSLIST WHERE USER = v_login;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;
  IF EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = v_login) THEN
    SET @pk_sql = CONCAT('ALTER USER ', QUOTE(v_login), '@', QUOTE(pk_ayar('KIMLIK_HOST')), ' ACCOUNT LOCK');
    PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
    SET @pk_sql = CONCAT('REVOKE ALL PRIVILEGES, GRANT OPTION FROM ', QUOTE(v_login), '@', QUOTE(pk_ayar('KIMLIK_HOST')));
    PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
  END IF;
  UPDATE A_KIMLIK SET T_YETKI_SURUM = NULL, T_YETKI_APART = NULL WHERE T_USERID = p_user;
  DELETE FROM A_KIMLIK_SEMA WHERE T_USERID = p_user;
  OPEN c;
  oturumlar: LOOP
    FETCH c INTO v_id;
    IF v_bitti THEN LEAVE oturumlar; END IF;
    BEGIN
      -- A session that ended meanwhile is no longer there to end.
      DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END;
      KILL CONNECTION v_id;
    END;
  END LOOP;
  CLOSE c;
END//
DELIMITER ;
