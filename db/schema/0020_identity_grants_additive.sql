-- Identities made safely while many sign in at once, also on a cluster.
--
-- Two sign-ins of the same user at once (two PCs, or the first sign-ins after an upgrade)
-- each found the identity's rights not yet recorded and each took every right away before
-- granting the list again: a statement of the other, already signed in, was refused in
-- between. And on a Galera cluster, sign-ins on different nodes making the same building's
-- schema and views at the same moment (each a schema change replicated in total order)
-- locked each other for good. Now
--  * making an identity or a building's views is done by one sign-in at a time in the whole
--    cluster: it takes the row below (a conflict on another node is refused and tried again),
--    and whoever waited finds the work done and skips it;
--  * an identity without recorded rights (a new one, one stopped or moved) keeps what it
--    has on its own building's views while the list is granted on top; only rights
--    elsewhere are taken away first. A new list (after db-grant) is still given from nothing;
--  * the views are made when the building's schema lacks some (db-grant makes every
--    existing schema's views anew), the account only when it does not exist.

CREATE TABLE IF NOT EXISTS A_HAZIRLIK (
  T_AD       VARCHAR(64) NOT NULL,
  T_BASLADI  DATETIME    NULL,    -- when the sign-in now at work took it; NULL when free
  PRIMARY KEY (T_AD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

INSERT IGNORE INTO A_HAZIRLIK (T_AD) VALUES ('KIMLIK');

DELIMITER //

-- p_al 1: waits (at most a minute) until no other sign-in is making identities or views, and
-- marks the work as this one's; 0: frees it. One left behind by a session that died is free
-- again after a minute.
CREATE OR REPLACE PROCEDURE pk_hazirlik(IN p_al TINYINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_alindi INT DEFAULT 0;
  DECLARE v_tur INT DEFAULT 0;
  IF NOT p_al THEN
    UPDATE A_HAZIRLIK SET T_BASLADI = NULL WHERE T_AD = 'KIMLIK';
  ELSE
    WHILE NOT v_alindi DO
      BEGIN
        -- Taken on another node at the same moment: refused at certification; try again.
        DECLARE EXIT HANDLER FOR 1213, 1205 BEGIN END;
        UPDATE A_HAZIRLIK SET T_BASLADI = NOW()
         WHERE T_AD = 'KIMLIK' AND (T_BASLADI IS NULL OR T_BASLADI < NOW() - INTERVAL 60 SECOND);
        SET v_alindi = ROW_COUNT() > 0;
      END;
      IF NOT v_alindi THEN
        SET v_tur = v_tur + 1;
        IF v_tur > 600 THEN
          SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sunucu meşgul; biraz sonra yeniden deneyin';
        END IF;
        DO SLEEP(0.1);
      END IF;
    END WHILE;
  END IF;
END//

-- Whether the user's identity exists and holds the current list's rights on its building.
CREATE OR REPLACE FUNCTION pk_kimlik_guncel(p_user INT, p_apart INT, p_surum VARCHAR(64)) RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN EXISTS (SELECT 1 FROM A_KIMLIK WHERE T_USERID = p_user AND T_YETKI_SURUM <=> p_surum AND T_YETKI_APART <=> p_apart)
     AND EXISTS (SELECT 1 FROM mysql.global_priv
                  WHERE User = CONCAT(DATABASE(), '_u', p_user) AND Host = pk_ayar('KIMLIK_HOST'));
END//

CREATE OR REPLACE PROCEDURE pk_kimlik_yetki(IN p_user INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_ana VARCHAR(64) DEFAULT DATABASE();
  DECLARE v_apart INT;
  DECLARE v_login VARCHAR(128) DEFAULT CONCAT(DATABASE(), '_u', p_user);
  DECLARE v_host VARCHAR(255) DEFAULT pk_ayar('KIMLIK_HOST');
  DECLARE v_hesap VARCHAR(300);
  DECLARE v_sema VARCHAR(64);
  DECLARE v_surum VARCHAR(64) DEFAULT pk_ayar('YETKI_SURUM');
  DECLARE v_kayitli INT DEFAULT 0;
  DECLARE v_db VARCHAR(64);
  DECLARE v_nesne VARCHAR(64);
  DECLARE v_yetki VARCHAR(500);
  DECLARE v_bitti INT DEFAULT 0;
  DECLARE c CURSOR FOR SELECT T_NESNE, T_YETKI FROM A_BINA_YETKI ORDER BY T_NESNE;
  -- Rights on objects outside the building's schema (an earlier building's views).
  DECLARE d CURSOR FOR
    SELECT Db, Table_name FROM mysql.tables_priv WHERE User = v_login AND Host = v_host AND Db <> v_sema
    UNION
    SELECT Db, Table_name FROM mysql.columns_priv WHERE User = v_login AND Host = v_host AND Db <> v_sema;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;

  SELECT T_APART_ID INTO v_apart FROM A_KULLANICILAR WHERE T_USERID = p_user;
  SET v_sema = CONCAT(v_ana, '_b', v_apart);
  SET v_hesap = CONCAT(QUOTE(v_login), '@', QUOTE(v_host));

  IF NOT pk_kimlik_guncel(p_user, v_apart, v_surum) THEN
    CALL pk_hazirlik(1);
    BEGIN
      DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN CALL pk_hazirlik(0); RESIGNAL; END;
      -- Another sign-in may have done it while this one waited.
      IF NOT pk_kimlik_guncel(p_user, v_apart, v_surum) THEN
        IF NOT EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = v_login AND Host = v_host) THEN
          SET @pk_sql = CONCAT('CREATE USER IF NOT EXISTS ', v_hesap, ' ACCOUNT LOCK');
          PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
        END IF;
        SET v_kayitli = EXISTS (SELECT 1 FROM A_KIMLIK WHERE T_USERID = p_user AND T_YETKI_SURUM IS NOT NULL);
        IF v_kayitli
           OR (SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = v_sema)
              < (SELECT COUNT(*) FROM A_BINA_YETKI) THEN
          CALL pk_bina_hazirla(v_apart);
        END IF;
        IF v_kayitli
           OR EXISTS (SELECT 1 FROM mysql.db WHERE User = v_login AND Host = v_host)
           OR EXISTS (SELECT 1 FROM mysql.procs_priv WHERE User = v_login AND Host = v_host) THEN
          -- Rights of an older list, or given by hand: start from nothing.
          SET @pk_sql = CONCAT('REVOKE ALL PRIVILEGES, GRANT OPTION FROM ', v_hesap);
          PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
        ELSE
          OPEN d;
          baskalari: LOOP
            FETCH d INTO v_db, v_nesne;
            IF v_bitti THEN LEAVE baskalari; END IF;
            SET @pk_sql = CONCAT('REVOKE ALL PRIVILEGES ON `', REPLACE(v_db, '`', '``'), '`.`',
                                 REPLACE(v_nesne, '`', '``'), '` FROM ', v_hesap);
            PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
          END LOOP;
          CLOSE d;
          SET v_bitti = 0;
        END IF;
        OPEN c;
        nesneler: LOOP
          FETCH c INTO v_nesne, v_yetki;
          IF v_bitti THEN LEAVE nesneler; END IF;
          -- A table-level grant takes the schema's name as it is (no wildcards there).
          SET @pk_sql = CONCAT('GRANT ', v_yetki, ' ON `', v_sema, '`.`', v_nesne, '` TO ', v_hesap);
          PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
        END LOOP;
        CLOSE c;
        UPDATE A_KIMLIK SET T_YETKI_SURUM = v_surum, T_YETKI_APART = v_apart WHERE T_USERID = p_user;
      END IF;
    END;
    CALL pk_hazirlik(0);
  END IF;
END//

DELIMITER ;
