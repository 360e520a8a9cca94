-- Takes from an identity, after the current list was granted to it on its building's views,
-- what the list no longer gives: each privilege it holds there, table by table and column by
-- column, that a template account holding exactly the current list does not. What the list
-- still gives is never taken, not even for a moment, so the identity's statements are not
-- refused while its rights change. The grant tables are read by their key (host, schema,
-- user), which does not grow with the number of buildings: the names are in the tables' own
-- character set, or the key is not used.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kimlik_fazla(IN p_login VARCHAR(128) CHARACTER SET utf8mb3 COLLATE utf8mb3_bin,
                                            IN p_host VARCHAR(255) CHARACTER SET utf8mb3 COLLATE utf8mb3_bin,
                                            IN p_sema VARCHAR(64) CHARACTER SET utf8mb3 COLLATE utf8mb3_bin)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_sablon VARCHAR(128) CHARACTER SET utf8mb3 COLLATE utf8mb3_bin DEFAULT CONCAT(DATABASE(), '_sablon');
  DECLARE v_hesap VARCHAR(300) DEFAULT CONCAT(QUOTE(p_login), '@', QUOTE(p_host));
  DECLARE v_sablon_hesap VARCHAR(300) DEFAULT CONCAT(QUOTE(v_sablon), '@', QUOTE(p_host));
  DECLARE v_nesne VARCHAR(64);
  DECLARE v_sutun VARCHAR(64);
  DECLARE v_eski VARCHAR(500);
  DECLARE v_yeni VARCHAR(500);
  DECLARE v_bitti INT DEFAULT 0;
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
  CALL pk_liste_ver(p_sema, v_sablon_hesap);

  -- Table-level privileges (a table the list no longer names has an empty template).
  OPEN tablolar;
  tablo: LOOP
    FETCH tablolar INTO v_nesne, v_eski, v_yeni;
    IF v_bitti THEN LEAVE tablo; END IF;
    CALL pk_fazla_al(p_sema, v_nesne, NULL, v_eski, v_yeni, v_hesap);
  END LOOP;
  CLOSE tablolar;

  -- Column-level privileges.
  SET v_bitti = 0;
  OPEN sutunlar;
  sutun: LOOP
    FETCH sutunlar INTO v_nesne, v_sutun, v_eski, v_yeni;
    IF v_bitti THEN LEAVE sutun; END IF;
    CALL pk_fazla_al(p_sema, v_nesne, v_sutun, v_eski, v_yeni, v_hesap);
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
