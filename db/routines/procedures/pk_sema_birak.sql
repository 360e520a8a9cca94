-- Takes every table and column right an account holds on one schema, found by the grant
-- tables' key (host, schema, user), which does not grow with the number of buildings. The
-- names are in the grant tables' own character set: compared as utf8mb4 the key is not used
-- and every building's grants are read (0.7 s at 10,000 buildings).
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_sema_birak(IN p_login VARCHAR(128) CHARACTER SET utf8mb3 COLLATE utf8mb3_bin,
                                          IN p_host VARCHAR(255) CHARACTER SET utf8mb3 COLLATE utf8mb3_bin,
                                          IN p_sema VARCHAR(64) CHARACTER SET utf8mb3 COLLATE utf8mb3_bin)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_nesne VARCHAR(64);
  DECLARE v_bitti INT DEFAULT 0;
  DECLARE c CURSOR FOR
    SELECT Table_name FROM mysql.tables_priv WHERE Host = p_host AND Db = p_sema AND User = p_login
    UNION
    SELECT Table_name FROM mysql.columns_priv WHERE Host = p_host AND Db = p_sema AND User = p_login;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;
  OPEN c;
  nesneler: LOOP
    FETCH c INTO v_nesne;
    IF v_bitti THEN LEAVE nesneler; END IF;
    SET @pk_sql = CONCAT('REVOKE ALL PRIVILEGES ON `', REPLACE(p_sema, '`', '``'), '`.`',
                         REPLACE(v_nesne, '`', '``'), '` FROM ', QUOTE(p_login), '@', QUOTE(p_host));
    PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
  END LOOP;
  CLOSE c;
END//
DELIMITER ;
