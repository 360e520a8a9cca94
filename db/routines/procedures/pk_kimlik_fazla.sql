-- Takes from an identity, after the current list was granted to it on its building's views,
-- what the list no longer gives: each privilege it holds there, table by table and column by
-- column, that a template account holding exactly the current list does not. What the list
-- still gives is never taken, not even for a moment, so the identity's statements are not
-- refused while its rights change. The grant tables are read by their key (host, schema,
-- user), which does not grow with the number of buildings.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kimlik_fazla(IN p_login VARCHAR(128), IN p_host VARCHAR(255), IN p_sema VARCHAR(64))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_sablon VARCHAR(128) DEFAULT CONCAT(DATABASE(), '_sablon');
  DECLARE v_hesap VARCHAR(300) DEFAULT CONCAT(QUOTE(p_login), '@', QUOTE(p_host));
  DECLARE v_sablon_hesap VARCHAR(300) DEFAULT CONCAT(QUOTE(v_sablon), '@', QUOTE(p_host));
  -- The privileges as the grant tables name them, and as GRANT and REVOKE say them.
  DECLARE v_adlar JSON DEFAULT '[["Select","SELECT"],["Insert","INSERT"],["Update","UPDATE"],["Delete","DELETE"],
    ["Create","CREATE"],["Drop","DROP"],["Grant","GRANT OPTION"],["References","REFERENCES"],["Index","INDEX"],
    ["Alter","ALTER"],["Create View","CREATE VIEW"],["Show view","SHOW VIEW"],["Trigger","TRIGGER"],
    ["Delete versioning rows","DELETE HISTORY"]]';
  DECLARE v_nesne VARCHAR(64);
  DECLARE v_sutun VARCHAR(64);
  DECLARE v_yetki VARCHAR(500);
  DECLARE v_eski VARCHAR(500);
  DECLARE v_yeni VARCHAR(500);
  DECLARE v_i INT;
  DECLARE v_bitti INT DEFAULT 0;
  DECLARE liste CURSOR FOR SELECT T_NESNE, T_YETKI FROM A_BINA_YETKI ORDER BY T_NESNE;
  DECLARE tablolar CURSOR FOR
    SELECT U.Table_name, U.Table_priv, NVL(S.Table_priv, '')
      FROM mysql.tables_priv U
      LEFT JOIN mysql.tables_priv S ON S.Host = p_host AND S.Db = p_sema AND S.User = v_sablon AND S.Table_name = U.Table_name
     WHERE U.Host = p_host AND U.Db = p_sema AND U.User = p_login;
  DECLARE sutunlar CURSOR FOR
    SELECT U.Table_name, U.Column_name, U.Column_priv, NVL(S.Column_priv, '')
      FROM mysql.columns_priv U
      LEFT JOIN mysql.columns_priv S ON S.Host = p_host AND S.Db = p_sema AND S.User = v_sablon
                                    AND S.Table_name = U.Table_name AND S.Column_name = U.Column_name
     WHERE U.Host = p_host AND U.Db = p_sema AND U.User = p_login;
  DECLARE sablon CURSOR FOR
    SELECT Table_name FROM mysql.tables_priv WHERE Host = p_host AND Db = p_sema AND User = v_sablon;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;

  SET @pk_sql = CONCAT('CREATE USER IF NOT EXISTS ', v_sablon_hesap, ' REQUIRE SSL ACCOUNT LOCK');
  PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
  OPEN liste;
  nesneler: LOOP
    FETCH liste INTO v_nesne, v_yetki;
    IF v_bitti THEN LEAVE nesneler; END IF;
    SET @pk_sql = CONCAT('GRANT ', v_yetki, ' ON `', p_sema, '`.`', v_nesne, '` TO ', v_sablon_hesap);
    PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
  END LOOP;
  CLOSE liste;

  -- Table-level privileges (a table the list no longer names has an empty template).
  SET v_bitti = 0;
  OPEN tablolar;
  tablo: LOOP
    FETCH tablolar INTO v_nesne, v_eski, v_yeni;
    IF v_bitti THEN LEAVE tablo; END IF;
    SET v_i = 0;
    WHILE v_i < JSON_LENGTH(v_adlar) DO
      IF FIND_IN_SET(JSON_VALUE(v_adlar, CONCAT('$[', v_i, '][0]')), v_eski)
         AND NOT FIND_IN_SET(JSON_VALUE(v_adlar, CONCAT('$[', v_i, '][0]')), v_yeni) THEN
        SET @pk_sql = CONCAT('REVOKE ', JSON_VALUE(v_adlar, CONCAT('$[', v_i, '][1]')), ' ON `', p_sema, '`.`',
                             REPLACE(v_nesne, '`', '``'), '` FROM ', v_hesap);
        PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
      END IF;
      SET v_i = v_i + 1;
    END WHILE;
  END LOOP;
  CLOSE tablolar;

  -- Column-level privileges.
  SET v_bitti = 0;
  OPEN sutunlar;
  sutun: LOOP
    FETCH sutunlar INTO v_nesne, v_sutun, v_eski, v_yeni;
    IF v_bitti THEN LEAVE sutun; END IF;
    SET v_i = 0;
    WHILE v_i < JSON_LENGTH(v_adlar) DO
      IF FIND_IN_SET(JSON_VALUE(v_adlar, CONCAT('$[', v_i, '][0]')), v_eski)
         AND NOT FIND_IN_SET(JSON_VALUE(v_adlar, CONCAT('$[', v_i, '][0]')), v_yeni) THEN
        SET @pk_sql = CONCAT('REVOKE ', JSON_VALUE(v_adlar, CONCAT('$[', v_i, '][1]')), ' (`', REPLACE(v_sutun, '`', '``'),
                             '`) ON `', p_sema, '`.`', REPLACE(v_nesne, '`', '``'), '` FROM ', v_hesap);
        PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
      END IF;
      SET v_i = v_i + 1;
    END WHILE;
  END LOOP;
  CLOSE sutunlar;

  -- The template holds nothing between uses.
  SET v_bitti = 0;
  OPEN sablon;
  sablondan: LOOP
    FETCH sablon INTO v_nesne;
    IF v_bitti THEN LEAVE sablondan; END IF;
    SET @pk_sql = CONCAT('REVOKE ALL PRIVILEGES ON `', p_sema, '`.`', REPLACE(v_nesne, '`', '``'), '` FROM ', v_sablon_hesap);
    PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
  END LOOP;
  CLOSE sablon;
END//
DELIMITER ;
