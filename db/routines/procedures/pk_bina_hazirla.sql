-- The schema of views of one building (made when missing, views made anew each time).
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_bina_hazirla(IN p_apart INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_ana VARCHAR(64) DEFAULT DATABASE();
  DECLARE v_bina VARCHAR(64);
  DECLARE v_nesne VARCHAR(64);
  DECLARE v_yetki VARCHAR(500);
  DECLARE v_filtre VARCHAR(1000);
  DECLARE v_gizli VARCHAR(500);
  DECLARE v_sutunlar TEXT;
  -- Read before the list: the version recorded is never newer than the list the views follow.
  DECLARE v_surum VARCHAR(64) DEFAULT pk_ayar('YETKI_SURUM');
  DECLARE v_bitti INT DEFAULT 0;
  DECLARE c CURSOR FOR SELECT T_NESNE, T_YETKI, T_FILTRE, T_GIZLI FROM A_BINA_YETKI ORDER BY T_NESNE;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;

  IF p_apart IS NULL OR NOT EXISTS (SELECT 1 FROM A_PELKORAN_TANIM WHERE T_ID = p_apart) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Bina bulunamadı';
  END IF;
  SET v_bina = CONCAT(v_ana, '_b', p_apart);
  SET @pk_sql = CONCAT('CREATE DATABASE IF NOT EXISTS `', v_bina, '` CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci');
  PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;

  OPEN c;
  nesneler: LOOP
    FETCH c INTO v_nesne, v_yetki, v_filtre, v_gizli;
    IF v_bitti THEN LEAVE nesneler; END IF;
    -- Columns by name (a view's "*" freezes at creation), the hidden ones and invisible
    -- ones left out, in the table's order. The names go into the text as literals: with
    -- variables the server cannot look the table up and lists every schema folder, which
    -- grows with the number of buildings.
    SET @pk_sql = CONCAT('SELECT GROUP_CONCAT(CONCAT(''`'', COLUMN_NAME, ''`'') ORDER BY ORDINAL_POSITION SEPARATOR '', '')',
                         ' INTO @pk_sutunlar FROM information_schema.COLUMNS',
                         ' WHERE TABLE_SCHEMA = ', QUOTE(v_ana), ' AND TABLE_NAME = ', QUOTE(v_nesne),
                         ' AND EXTRA NOT LIKE ''%INVISIBLE%''',
                         ' AND FIND_IN_SET(COLUMN_NAME, ', QUOTE(REPLACE(NVL(v_gizli, ''), ' ', '')), ') = 0');
    SET @pk_sutunlar = NULL;
    PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
    SET v_sutunlar = @pk_sutunlar;
    IF v_sutunlar IS NOT NULL THEN
      SET @pk_sql = CONCAT('CREATE OR REPLACE SQL SECURITY DEFINER VIEW `', v_bina, '`.`', v_nesne, '` AS SELECT ',
                           v_sutunlar, ' FROM `', v_ana, '`.`', v_nesne, '`');
      IF v_filtre IS NOT NULL AND v_filtre <> '' THEN
        SET @pk_sql = CONCAT(@pk_sql, ' WHERE ',
                             REPLACE(REPLACE(v_filtre, '@BINA@', p_apart), '@DB@', CONCAT('`', v_ana, '`')));
        IF v_yetki REGEXP 'INSERT|UPDATE|DELETE' THEN
          SET @pk_sql = CONCAT(@pk_sql, ' WITH CHECK OPTION');
        END IF;
      END IF;
      PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
    END IF;
  END LOOP;
  CLOSE c;
  INSERT INTO A_BINA_GORUNUM (T_APARTID, T_SURUM) VALUES (p_apart, v_surum)
    ON DUPLICATE KEY UPDATE T_SURUM = v_surum;
END//
DELIMITER ;
