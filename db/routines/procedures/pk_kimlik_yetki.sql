-- Gives a user's identity the current grant list on its building's views, once per
-- list version and building; one sign-in at a time in the whole cluster (pk_hazirlik).
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kimlik_yetki(IN p_user INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_ana VARCHAR(64) DEFAULT DATABASE();
  DECLARE v_apart INT;
  -- In the grant tables' character set, so their keys are used.
  DECLARE v_login VARCHAR(128) CHARACTER SET utf8mb3 COLLATE utf8mb3_bin DEFAULT CONCAT(DATABASE(), '_u', p_user);
  DECLARE v_host VARCHAR(255) CHARACTER SET utf8mb3 COLLATE utf8mb3_bin DEFAULT pk_ayar('KIMLIK_HOST');
  DECLARE v_hesap VARCHAR(300);
  DECLARE v_sema VARCHAR(64);
  DECLARE v_surum VARCHAR(64) DEFAULT pk_ayar('YETKI_SURUM');
  DECLARE v_kayitli INT DEFAULT 0;
  DECLARE v_elle INT DEFAULT 0;
  DECLARE v_yerinde INT DEFAULT 0;
  DECLARE v_db VARCHAR(64);
  DECLARE v_bitti INT DEFAULT 0;
  -- Schemas outside the building's where the identity may hold rights: those the routines
  -- gave it (an earlier building's views), and this database's own tables.
  DECLARE d CURSOR FOR
    SELECT T_SEMA FROM A_KIMLIK_SEMA WHERE T_USERID = p_user AND T_SEMA <> v_sema
    UNION SELECT v_ana;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;

  SELECT T_APART_ID INTO v_apart FROM A_KULLANICILAR WHERE T_USERID = p_user;
  SET v_sema = CONCAT(v_ana, '_b', v_apart);
  SET v_hesap = CONCAT(QUOTE(v_login), '@', QUOTE(v_host));

  IF NOT pk_kimlik_guncel(p_user, v_apart, v_surum) THEN
    CALL pk_hazirlik(1);
    -- The views and grants wait only briefly for a building's open transaction: the
    -- preparation is one at a time for every building.
    SET @pk_bekleme = @@SESSION.lock_wait_timeout;
    SET SESSION lock_wait_timeout = CAST(NVL(pk_ayar('DDL_BEKLE_SANIYE'), '5') AS UNSIGNED);
    BEGIN
      DECLARE EXIT HANDLER FOR SQLEXCEPTION
      BEGIN
        SET SESSION lock_wait_timeout = @pk_bekleme;
        CALL pk_hazirlik(0);
        RESIGNAL;
      END;
      -- Another sign-in may have done it while this one waited.
      IF NOT pk_kimlik_guncel(p_user, v_apart, v_surum) THEN
        IF NOT EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = v_login AND Host = v_host) THEN
          SET @pk_sql = CONCAT('CREATE USER IF NOT EXISTS ', v_hesap, ' ACCOUNT LOCK');
          PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
        END IF;
        SET v_kayitli = EXISTS (SELECT 1 FROM A_KIMLIK WHERE T_USERID = p_user AND T_YETKI_SURUM IS NOT NULL);
        -- The schema's name as a literal: with a variable the server lists every schema folder.
        SET @pk_sql = CONCAT('SELECT COUNT(*) INTO @pk_gorunum FROM information_schema.VIEWS WHERE TABLE_SCHEMA = ',
                             QUOTE(v_sema));
        PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
        -- The views once per list and building (db-grant has made them for the list already).
        IF @pk_gorunum < (SELECT COUNT(*) FROM A_BINA_YETKI)
           OR NOT EXISTS (SELECT 1 FROM A_BINA_GORUNUM WHERE T_APARTID = v_apart AND T_SURUM <=> v_surum) THEN
          CALL pk_bina_hazirla(v_apart);
          CALL pk_hazirlik(2);
        END IF;
        SET v_elle = EXISTS (SELECT 1 FROM mysql.db WHERE User = v_login AND Host = v_host)
                     OR EXISTS (SELECT 1 FROM mysql.procs_priv WHERE User = v_login AND Host = v_host);
        -- An older list on the same building: the new one is granted first and only then is
        -- the rest taken (pk_kimlik_fazla), so the identity's own statements go on meanwhile.
        SET v_yerinde = v_kayitli AND NOT v_elle
                        AND EXISTS (SELECT 1 FROM A_KIMLIK WHERE T_USERID = p_user AND T_YETKI_APART <=> v_apart);
        -- Recorded before the grants, so rights left by a failure half-way are found again.
        INSERT IGNORE INTO A_KIMLIK_SEMA (T_USERID, T_SEMA) VALUES (p_user, v_sema);
        IF v_yerinde THEN
          CALL pk_liste_ver(v_sema, v_hesap);
          CALL pk_kimlik_fazla(v_login, v_host, v_sema);
        ELSEIF v_kayitli OR v_elle THEN
          -- Rights of another building, or given by hand: start from nothing.
          SET @pk_sql = CONCAT('REVOKE ALL PRIVILEGES, GRANT OPTION FROM ', v_hesap);
          PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
          CALL pk_liste_ver(v_sema, v_hesap);
        ELSE
          OPEN d;
          baskalari: LOOP
            FETCH d INTO v_db;
            IF v_bitti THEN LEAVE baskalari; END IF;
            CALL pk_sema_birak(v_login, v_host, v_db);
          END LOOP;
          CLOSE d;
          CALL pk_liste_ver(v_sema, v_hesap);
        END IF;
        DELETE FROM A_KIMLIK_SEMA WHERE T_USERID = p_user AND T_SEMA <> v_sema;
        UPDATE A_KIMLIK SET T_YETKI_SURUM = v_surum, T_YETKI_APART = v_apart WHERE T_USERID = p_user;
      END IF;
    END;
    SET SESSION lock_wait_timeout = @pk_bekleme;
    CALL pk_hazirlik(0);
  END IF;
END//
DELIMITER ;
