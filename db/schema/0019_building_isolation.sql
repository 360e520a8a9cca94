-- Each building sees only its own rows, and the server decides it.
--
-- Every building has a schema of its own, named after this database with "_b" and the
-- building id, holding one view per table the program uses, named like the table, that
-- reads (and, where granted, writes) only that building's rows: the filter is a constant,
-- so every view merges and starts from the building index, and the program's statements
-- stay as they are. Every user has a database identity of its own (this database's name,
-- "_u" and the user id) with rights on its building's views only (the list is db/grants.sql).
-- Before sign-in a PC holds only the sign-in account, which may call the routines below and
-- read the published version.
--
-- The routines run with the rights of the account that ran db-apply (their definer), which
-- must stay; they make schemas, views and identities, so each of them is safe to run again
-- after a failure half-way (those statements commit on their own).

-- Sign-in secrets. The password never reaches the server: the program derives a key from it
-- with Argon2id under this salt and cost; the server keeps a digest of that key only.
CREATE TABLE IF NOT EXISTS A_KIMLIK (
  T_USERID        INT          NOT NULL,
  T_TUZ           CHAR(32)     NULL,      -- hex, 16 bytes
  T_OPS           INT          NOT NULL DEFAULT 2,
  T_MEM           INT          NOT NULL DEFAULT 67108864,
  T_DOGRULAMA     CHAR(64)     NULL,      -- SHA-256 of the derived key, hex
  T_HATA          INT          NOT NULL DEFAULT 0,
  T_KILIT_BITIS   DATETIME     NULL,
  T_YETKI_SURUM   VARCHAR(64)  NULL,      -- the grants last given to the identity
  T_YETKI_APART   INT          NULL,      -- ... and for which building
  PRIMARY KEY (T_USERID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Sign-up codes waiting to be typed; only a digest of the code is kept.
CREATE TABLE IF NOT EXISTS A_KAYIT_KODU (
  T_SIRA          BIGINT       NOT NULL AUTO_INCREMENT,
  T_MAIL          VARCHAR(255) NOT NULL,
  T_TEL           VARCHAR(20)  NOT NULL,
  T_KOD_OZET      CHAR(64)     NOT NULL,
  T_TUZ           CHAR(32)     NOT NULL,
  T_SON           DATETIME     NOT NULL,
  T_DENEME        INT          NOT NULL DEFAULT 0,
  T_KULLANILDI    TINYINT      NOT NULL DEFAULT 0,
  T_CREATETAR     DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (T_SIRA),
  KEY IX_KAYITKODU_MAIL (T_MAIL, T_CREATETAR)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- What a building's identity may do, one row per object: filled from db/grants.sql by
-- scripts/db-grant. T_FILTRE is the view's condition with @BINA@ for the building id and
-- @DB@ for this database; T_GIZLI the columns the view leaves out.
CREATE TABLE IF NOT EXISTS A_BINA_YETKI (
  T_NESNE   VARCHAR(64)   NOT NULL,
  T_YETKI   VARCHAR(500)  NOT NULL,
  T_FILTRE  VARCHAR(1000) NULL,
  T_GIZLI   VARCHAR(500)  NULL,
  PRIMARY KEY (T_NESNE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Server-side settings of the isolation: the identities' host and TLS requirement (set by
-- scripts/db-grant), the version of the grant list, the key derivation's default cost, the
-- lockout, and a secret that makes the salt answered for an unknown address look real.
CREATE TABLE IF NOT EXISTS A_SUNUCU_AYAR (
  T_AD     VARCHAR(64)  NOT NULL,
  T_DEGER  VARCHAR(255) NOT NULL,
  PRIMARY KEY (T_AD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

INSERT IGNORE INTO A_SUNUCU_AYAR (T_AD, T_DEGER) VALUES
 ('KIMLIK_HOST', '%'),
 ('KIMLIK_TLS', '1'),
 ('YETKI_SURUM', ''),
 ('KDF_OPS', '2'),
 ('KDF_MEM', '67108864'),
 ('HATA_SINIRI', '5'),
 ('KILIT_DAKIKA', '15'),
 ('SAHTE_TUZ_SIRRI', HEX(RANDOM_BYTES(32)));

-- Invoice ids come from a number that only goes up, so an id, once given, never comes back
-- (deleting the newest invoice used to free its id). Taking the invoices' lock (counting up
-- T_KILIT_SAYAC, as every id lock does) moves it on; the trigger sets it, so a building's
-- identity, which may only count the lock up, cannot set it back.
ALTER TABLE A_KILIT ADD COLUMN IF NOT EXISTS T_SON_ID BIGINT NOT NULL DEFAULT 0;
UPDATE A_KILIT
   SET T_SON_ID = GREATEST(T_SON_ID,
                           (SELECT NVL(MAX(T_ID), 0) FROM A_FATURA),
                           (SELECT NVL(MAX(T_ID), 0) FROM A_FATURA_LOG))
 WHERE T_AD = 'A_FATURA';

DELIMITER //

CREATE OR REPLACE TRIGGER TR_KILIT_SON_ID BEFORE UPDATE ON A_KILIT FOR EACH ROW
BEGIN
  IF NEW.T_AD = 'A_FATURA' AND NEW.T_KILIT_SAYAC <> OLD.T_KILIT_SAYAC THEN
    SET NEW.T_SON_ID = GREATEST(OLD.T_SON_ID, (SELECT NVL(MAX(T_ID), 0) FROM A_FATURA)) + 1;
  ELSE
    SET NEW.T_SON_ID = GREATEST(OLD.T_SON_ID, NEW.T_SON_ID);
  END IF;
END//

CREATE OR REPLACE FUNCTION pk_ayar(p_ad VARCHAR(64)) RETURNS VARCHAR(255)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN (SELECT T_DEGER FROM A_SUNUCU_AYAR WHERE T_AD = p_ad);
END//

-- The schema of views of one building (made when missing, views made anew each time).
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
    -- ones left out, in the table's order.
    SELECT GROUP_CONCAT(CONCAT('`', COLUMN_NAME, '`') ORDER BY ORDINAL_POSITION SEPARATOR ', ')
      INTO v_sutunlar
      FROM information_schema.COLUMNS
     WHERE TABLE_SCHEMA = v_ana AND TABLE_NAME = v_nesne
       AND EXTRA NOT LIKE '%INVISIBLE%'
       AND FIND_IN_SET(COLUMN_NAME, REPLACE(NVL(v_gizli, ''), ' ', '')) = 0;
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
END//

-- The rights of one user's identity: exactly its building's views, and nothing on any other
-- building. Given again only when the list or the user's building changed since.
CREATE OR REPLACE PROCEDURE pk_kimlik_yetki(IN p_user INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_ana VARCHAR(64) DEFAULT DATABASE();
  DECLARE v_apart INT;
  DECLARE v_hesap VARCHAR(300);
  DECLARE v_surum VARCHAR(64) DEFAULT pk_ayar('YETKI_SURUM');
  DECLARE v_nesne VARCHAR(64);
  DECLARE v_yetki VARCHAR(500);
  DECLARE v_bitti INT DEFAULT 0;
  DECLARE c CURSOR FOR SELECT T_NESNE, T_YETKI FROM A_BINA_YETKI ORDER BY T_NESNE;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;

  SELECT T_APART_ID INTO v_apart FROM A_KULLANICILAR WHERE T_USERID = p_user;
  SET v_hesap = CONCAT(QUOTE(CONCAT(v_ana, '_u', p_user)), '@', QUOTE(pk_ayar('KIMLIK_HOST')));
  SET @pk_sql = CONCAT('CREATE USER IF NOT EXISTS ', v_hesap, ' ACCOUNT LOCK');
  PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;

  IF NOT EXISTS (SELECT 1 FROM A_KIMLIK WHERE T_USERID = p_user
                  AND T_YETKI_SURUM <=> v_surum AND T_YETKI_APART <=> v_apart) THEN
    CALL pk_bina_hazirla(v_apart);
    SET @pk_sql = CONCAT('REVOKE ALL PRIVILEGES, GRANT OPTION FROM ', v_hesap);
    PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
    OPEN c;
    nesneler: LOOP
      FETCH c INTO v_nesne, v_yetki;
      IF v_bitti THEN LEAVE nesneler; END IF;
      -- A table-level grant takes the schema's name as it is (no wildcards there).
      SET @pk_sql = CONCAT('GRANT ', v_yetki, ' ON `', v_ana, '_b', v_apart, '`.`', v_nesne, '` TO ', v_hesap);
      PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
    END LOOP;
    CLOSE c;
    UPDATE A_KIMLIK SET T_YETKI_SURUM = v_surum, T_YETKI_APART = v_apart WHERE T_USERID = p_user;
  END IF;
END//

-- The identity of one user for this sign-in: its rights brought up to date, and a new
-- password, returned in p_token, that only this sign-in knows.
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
END//

-- Takes a user's identity away at once: locked, its sessions ended. For an operator (a user
-- set passive or moved to another building), and for the sign-in itself when it finds one.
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

-- For operators: a user set passive, or back to active, with the identity following at once.
CREATE OR REPLACE PROCEDURE pk_kullanici_aktif(IN p_user INT, IN p_aktif TINYINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  UPDATE A_KULLANICILAR SET T_AKTIF = p_aktif WHERE T_USERID = p_user;
  IF p_aktif = 0 THEN
    CALL pk_kimlik_durdur(p_user);
  END IF;
END//

-- For operators: a user moved to another building loses the old building at once; the next
-- sign-in gives the identity the new one.
CREATE OR REPLACE PROCEDURE pk_kullanici_tasi(IN p_user INT, IN p_apart INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  IF NOT EXISTS (SELECT 1 FROM A_PELKORAN_TANIM WHERE T_ID = p_apart) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Bina bulunamadı';
  END IF;
  UPDATE A_KULLANICILAR SET T_APART_ID = p_apart WHERE T_USERID = p_user;
  CALL pk_kimlik_durdur(p_user);
END//

-- After a schema or grant change: every building's views made anew, every identity given
-- the rights of the current list at its next sign-in (or now, for those that exist).
CREATE OR REPLACE PROCEDURE pk_binalari_yenile()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_apart INT;
  DECLARE v_bitti INT DEFAULT 0;
  DECLARE c CURSOR FOR
    SELECT T.T_ID FROM A_PELKORAN_TANIM T
     WHERE EXISTS (SELECT 1 FROM information_schema.SCHEMATA S
                    WHERE S.SCHEMA_NAME = CONCAT(DATABASE(), '_b', T.T_ID));
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;
  OPEN c;
  binalar: LOOP
    FETCH c INTO v_apart;
    IF v_bitti THEN LEAVE binalar; END IF;
    CALL pk_bina_hazirla(v_apart);
  END LOOP;
  CLOSE c;
  CALL pk_kimlikleri_yenile();
END//

-- Identities whose rights are older than the list get the current ones now, not at their
-- next sign-in.
CREATE OR REPLACE PROCEDURE pk_kimlikleri_yenile()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_user INT;
  DECLARE v_bitti INT DEFAULT 0;
  DECLARE c CURSOR FOR
    SELECT K.T_USERID FROM A_KIMLIK K JOIN A_KULLANICILAR U ON U.T_USERID = K.T_USERID
     WHERE K.T_YETKI_SURUM IS NOT NULL AND NOT (K.T_YETKI_SURUM <=> pk_ayar('YETKI_SURUM'))
       AND NVL(U.T_AKTIF, 1) <> 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;
  OPEN c;
  kimlikler: LOOP
    FETCH c INTO v_user;
    IF v_bitti THEN LEAVE kimlikler; END IF;
    CALL pk_kimlik_yetki(v_user);
  END LOOP;
  CLOSE c;
END//

-- The routines the sign-in account calls answer through OUT parameters (the program reads
-- them back from session variables), never through result sets.

-- The salt and cost under which the program derives the key of this address. An unknown
-- address gets a steady salt made from a server secret, so the answer does not tell who is
-- registered; a user still on the old digest gets the salt the upgrade will store (o_eski 1).
CREATE OR REPLACE PROCEDURE pk_giris_tuz(IN p_mail VARCHAR(255), OUT o_tuz CHAR(32), OUT o_ops INT, OUT o_mem INT,
                                         OUT o_eski INT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_user INT;
  SET o_tuz = NULL, o_eski = 0;
  SELECT U.T_USERID, K.T_TUZ, K.T_OPS, K.T_MEM, (K.T_DOGRULAMA IS NULL AND NVL(U.T_SIFRE, '') <> '')
    INTO v_user, o_tuz, o_ops, o_mem, o_eski
    FROM A_KULLANICILAR U LEFT JOIN A_KIMLIK K ON K.T_USERID = U.T_USERID
   WHERE U.T_KULLANICIKODU = p_mail
   LIMIT 1;
  IF o_tuz IS NULL OR o_eski THEN
    SET o_tuz = LEFT(SHA2(CONCAT(pk_ayar('SAHTE_TUZ_SIRRI'), ':', LOWER(NVL(p_mail, ''))), 256), 32);
    SET o_ops = pk_ayar('KDF_OPS');
    SET o_mem = pk_ayar('KDF_MEM');
  END IF;
  SET o_eski = NVL(o_eski, 0);
END//

-- A wrong key counts against the user; enough of them in a row block the sign-in a while.
CREATE OR REPLACE PROCEDURE pk_hatali_anahtar(IN p_user INT, OUT o_durum INT, OUT o_kilit DATETIME)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  INSERT IGNORE INTO A_KIMLIK (T_USERID) VALUES (p_user);
  -- (Assignments run left to right, each seeing the ones before it.)
  UPDATE A_KIMLIK
     SET T_KILIT_BITIS = IF(T_HATA + 1 >= pk_ayar('HATA_SINIRI'),
                            NOW() + INTERVAL pk_ayar('KILIT_DAKIKA') MINUTE, NULL),
         T_HATA = T_HATA + 1
   WHERE T_USERID = p_user;
  SELECT T_KILIT_BITIS INTO o_kilit FROM A_KIMLIK WHERE T_USERID = p_user;
  SET o_durum = IF(o_kilit IS NULL, 1, 2);
END//

-- The sign-in. o_durum: 0 signed in (with the identity's login, this sign-in's password for
-- it, the building's schema, the ids and the login row), 1 wrong address or password,
-- 2 blocked after too many wrong passwords (o_kilit: until when), 3 user set passive.
-- p_md5 is the old digest, sent only by a user still on it: checked once, then the key's
-- digest takes its place and the old digest is wiped. p_kayit 0 writes no login row (a
-- reconnection of the same sign-in).
CREATE OR REPLACE PROCEDURE pk_giris(IN p_mail VARCHAR(255), IN p_anahtar VARCHAR(64), IN p_md5 VARCHAR(32),
                                     IN p_pc VARCHAR(100), IN p_ip VARCHAR(50), IN p_versiyon VARCHAR(50),
                                     IN p_kayit TINYINT,
                                     OUT o_durum INT, OUT o_kilit DATETIME, OUT o_kimlik VARCHAR(128),
                                     OUT o_parola VARCHAR(64), OUT o_sema VARCHAR(64), OUT o_user INT,
                                     OUT o_apart INT, OUT o_sira INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_user INT;
  DECLARE v_apart INT;
  DECLARE v_aktif INT;
  DECLARE v_sifre VARCHAR(64);
  DECLARE v_dogru CHAR(64);
  DECLARE v_kilit DATETIME;
  DECLARE v_tamam INT DEFAULT 0;

  SET o_durum = 1, o_kilit = NULL, o_kimlik = NULL, o_parola = NULL, o_sema = NULL,
      o_user = NULL, o_apart = NULL, o_sira = NULL;
  SELECT U.T_USERID, U.T_APART_ID, U.T_AKTIF, U.T_SIFRE, K.T_DOGRULAMA, K.T_KILIT_BITIS
    INTO v_user, v_apart, v_aktif, v_sifre, v_dogru, v_kilit
    FROM A_KULLANICILAR U LEFT JOIN A_KIMLIK K ON K.T_USERID = U.T_USERID
   WHERE U.T_KULLANICIKODU = p_mail
   LIMIT 1;

  giris: BEGIN
    IF v_user IS NULL THEN
      LEAVE giris;
    END IF;
    IF v_kilit IS NOT NULL AND v_kilit > NOW() THEN
      SET o_durum = 2, o_kilit = v_kilit;
      LEAVE giris;
    END IF;
    IF v_dogru IS NOT NULL THEN
      SET v_tamam = (SHA2(LOWER(NVL(p_anahtar, '')), 256) = v_dogru);
    ELSEIF NVL(v_sifre, '') <> '' AND LOWER(NVL(p_anahtar, '')) REGEXP '^[0-9a-f]{64}$' THEN
      SET v_tamam = (LOWER(NVL(p_md5, '')) = LOWER(v_sifre));
    END IF;
    IF NOT v_tamam THEN
      CALL pk_hatali_anahtar(v_user, o_durum, o_kilit);
      LEAVE giris;
    END IF;

    INSERT IGNORE INTO A_KIMLIK (T_USERID) VALUES (v_user);
    IF v_dogru IS NULL THEN
      -- The upgrade from the old digest, once.
      UPDATE A_KIMLIK
         SET T_TUZ = LEFT(SHA2(CONCAT(pk_ayar('SAHTE_TUZ_SIRRI'), ':', LOWER(p_mail)), 256), 32),
             T_OPS = pk_ayar('KDF_OPS'), T_MEM = pk_ayar('KDF_MEM'),
             T_DOGRULAMA = SHA2(LOWER(p_anahtar), 256)
       WHERE T_USERID = v_user;
      UPDATE A_KULLANICILAR SET T_SIFRE = NULL WHERE T_USERID = v_user;
    END IF;
    UPDATE A_KIMLIK SET T_HATA = 0, T_KILIT_BITIS = NULL WHERE T_USERID = v_user;

    IF v_aktif IS NOT NULL AND v_aktif = 0 THEN
      CALL pk_kimlik_durdur(v_user);
      SET o_durum = 3;
      LEAVE giris;
    END IF;

    CALL pk_kimlik_hazirla(v_user, o_kimlik, o_parola);

    IF p_kayit THEN
      -- The login row, its id under the log's lock; a refused row leaves no lock behind.
      BEGIN
        DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
        START TRANSACTION;
        UPDATE A_KILIT SET T_KILIT_SAYAC = T_KILIT_SAYAC + 1 WHERE T_AD = 'A_KULLANICI_GIRIS';
        SELECT NVL(MAX(T_SIRA) + 1, 0) INTO o_sira FROM A_KULLANICI_GIRIS FOR UPDATE;
        INSERT INTO A_KULLANICI_GIRIS (T_SIRA, T_USERID, T_MACHINE_NAME, T_MACHINE_IP, T_VERSIYON, T_GIRIS)
        VALUES (o_sira, v_user, p_pc, p_ip, p_versiyon, NOW());
        COMMIT;
      END;
    END IF;

    SET o_durum = 0, o_sema = CONCAT(DATABASE(), '_b', v_apart), o_user = v_user, o_apart = v_apart;
  END giris;
END//

-- A new password: the current one's key first, then the new salt, cost and key.
-- o_durum as pk_giris (0 changed, 1 wrong current password, 2 blocked).
CREATE OR REPLACE PROCEDURE pk_sifre_degistir(IN p_mail VARCHAR(255), IN p_anahtar VARCHAR(64),
                                              IN p_yeni_tuz VARCHAR(32), IN p_yeni_ops INT, IN p_yeni_mem INT,
                                              IN p_yeni_anahtar VARCHAR(64), OUT o_durum INT, OUT o_kilit DATETIME)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_user INT;
  DECLARE v_dogru CHAR(64);
  DECLARE v_kilit DATETIME;
  SET o_durum = 1, o_kilit = NULL;
  SELECT U.T_USERID, K.T_DOGRULAMA, K.T_KILIT_BITIS INTO v_user, v_dogru, v_kilit
    FROM A_KULLANICILAR U JOIN A_KIMLIK K ON K.T_USERID = U.T_USERID
   WHERE U.T_KULLANICIKODU = p_mail AND NVL(U.T_AKTIF, 1) <> 0
   LIMIT 1;
  degistir: BEGIN
    IF v_user IS NULL OR v_dogru IS NULL THEN
      LEAVE degistir;
    END IF;
    IF v_kilit IS NOT NULL AND v_kilit > NOW() THEN
      SET o_durum = 2, o_kilit = v_kilit;
      LEAVE degistir;
    END IF;
    IF SHA2(LOWER(NVL(p_anahtar, '')), 256) <> v_dogru THEN
      CALL pk_hatali_anahtar(v_user, o_durum, o_kilit);
      LEAVE degistir;
    END IF;
    IF NVL(p_yeni_tuz, '') NOT REGEXP '^[0-9a-f]{32}$' OR NVL(p_yeni_anahtar, '') NOT REGEXP '^[0-9a-f]{64}$'
       OR NVL(p_yeni_ops, 0) < 1 OR NVL(p_yeni_mem, 0) < 8192 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Geçersiz şifre bilgisi';
    END IF;
    UPDATE A_KIMLIK
       SET T_TUZ = p_yeni_tuz, T_OPS = p_yeni_ops, T_MEM = p_yeni_mem,
           T_DOGRULAMA = SHA2(p_yeni_anahtar, 256), T_HATA = 0, T_KILIT_BITIS = NULL
     WHERE T_USERID = v_user;
    SET o_durum = 0;
  END degistir;
END//

-- Whether an address is already registered (asked before a sign-up code is offered).
CREATE OR REPLACE PROCEDURE pk_kayit_mail(IN p_mail VARCHAR(255), OUT o_kayitli INT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SET o_kayitli = EXISTS (SELECT 1 FROM A_KULLANICILAR WHERE T_KULLANICIKODU = p_mail);
END//

-- A sign-up code for this address and phone, with the salt and cost the new password's key is
-- to be derived under. o_durum 0: o_kod is to be sent to the phone; 1: the address is taken;
-- 2: too many codes asked for this address within the hour.
CREATE OR REPLACE PROCEDURE pk_kayit_kodu(IN p_mail VARCHAR(255), IN p_tel VARCHAR(20),
                                          OUT o_durum INT, OUT o_sira BIGINT, OUT o_kod CHAR(4),
                                          OUT o_tuz CHAR(32), OUT o_ops INT, OUT o_mem INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  SET o_durum = 0, o_sira = NULL, o_kod = NULL, o_tuz = LOWER(HEX(RANDOM_BYTES(16))),
      o_ops = pk_ayar('KDF_OPS'), o_mem = pk_ayar('KDF_MEM');
  IF EXISTS (SELECT 1 FROM A_KULLANICILAR WHERE T_KULLANICIKODU = p_mail) THEN
    SET o_durum = 1;
  ELSEIF (SELECT COUNT(*) FROM A_KAYIT_KODU
           WHERE T_MAIL = p_mail AND T_CREATETAR > NOW() - INTERVAL 1 HOUR) >= 5 THEN
    SET o_durum = 2;
  ELSE
    SET o_kod = 1000 + CONV(HEX(RANDOM_BYTES(4)), 16, 10) MOD 8999;
    INSERT INTO A_KAYIT_KODU (T_MAIL, T_TEL, T_KOD_OZET, T_TUZ, T_SON)
    VALUES (p_mail, p_tel, SHA2(CONCAT(o_tuz, o_kod), 256), o_tuz, NOW() + INTERVAL 180 SECOND);
    SET o_sira = LAST_INSERT_ID();
  END IF;
END//

-- The sent sign-up code's message in the SMS log, with the code itself left out.
CREATE OR REPLACE PROCEDURE pk_kayit_sms_log(IN p_sira BIGINT, IN p_ekran VARCHAR(50), IN p_mesaj TEXT,
                                             IN p_tel VARCHAR(20), IN p_sonuc TEXT, IN p_pc VARCHAR(100),
                                             IN p_ip VARCHAR(50))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  IF EXISTS (SELECT 1 FROM A_KAYIT_KODU WHERE T_SIRA = p_sira AND T_TEL = p_tel AND T_KULLANILDI = 0) THEN
    INSERT INTO SMS_LOG (T_MODUL, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, T_SONUC, T_CREATEUSER, T_PC, T_IP)
    VALUES (1, NULL, p_ekran, REGEXP_REPLACE(p_mesaj, '[0-9]{4}', '****'), p_tel, p_sonuc, 0, p_pc, p_ip);
  END IF;
END//

-- The sign-up, once the code is typed: the building, its manager, the manager's sign-in
-- secret and the building's copy of the template items, all or nothing. Called inside the
-- caller's transaction, it leaves the commit to the caller (so a read of its answers that
-- fails takes it all back); called alone, it commits itself. A wrong code's count is
-- committed at once either way, so that rolling back cannot buy more guesses.
-- o_durum 0 done (o_apart, o_user); 1 wrong code; 2 the code expired or was used, or too
-- many wrong tries; 3 the address is taken.
CREATE OR REPLACE PROCEDURE pk_kayit(IN p_kod_sira BIGINT, IN p_kod VARCHAR(10),
                                     IN p_apart_adi VARCHAR(200), IN p_adres VARCHAR(500), IN p_isinma INT,
                                     IN p_m2 INT, IN p_duyuru TEXT, IN p_yon_adi VARCHAR(200),
                                     IN p_mail VARCHAR(255), IN p_tel VARCHAR(20),
                                     IN p_ops INT, IN p_mem INT, IN p_anahtar VARCHAR(64),
                                     OUT o_durum INT, OUT o_apart INT, OUT o_user INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_ozet CHAR(64);
  DECLARE v_tuz CHAR(32);
  DECLARE v_son DATETIME;
  DECLARE v_deneme INT;
  DECLARE v_kullanildi INT;
  DECLARE v_mail VARCHAR(255);
  DECLARE v_kendi INT DEFAULT (@@in_transaction = 0);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN IF v_kendi THEN ROLLBACK; END IF; RESIGNAL; END;

  SET o_durum = 2, o_apart = NULL, o_user = NULL;
  IF v_kendi THEN
    START TRANSACTION;
  END IF;
  kayit: BEGIN
    SELECT T_KOD_OZET, T_TUZ, T_SON, T_DENEME, T_KULLANILDI, T_MAIL
      INTO v_ozet, v_tuz, v_son, v_deneme, v_kullanildi, v_mail
      FROM A_KAYIT_KODU WHERE T_SIRA = p_kod_sira FOR UPDATE;
    IF v_ozet IS NULL OR v_kullanildi OR v_son < NOW() OR v_deneme >= 5 OR v_mail <> p_mail THEN
      SET o_durum = 2;
      LEAVE kayit;
    END IF;
    IF SHA2(CONCAT(v_tuz, NVL(p_kod, '')), 256) <> v_ozet THEN
      UPDATE A_KAYIT_KODU SET T_DENEME = T_DENEME + 1 WHERE T_SIRA = p_kod_sira;
      COMMIT;
      SET o_durum = 1;
      LEAVE kayit;
    END IF;
    IF NVL(p_anahtar, '') NOT REGEXP '^[0-9a-f]{64}$' OR NVL(p_ops, 0) < 1 OR NVL(p_mem, 0) < 8192 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Geçersiz şifre bilgisi';
    END IF;

    UPDATE A_KILIT SET T_KILIT_SAYAC = T_KILIT_SAYAC + 1 WHERE T_AD IN ('A_KULLANICILAR', 'A_PELKORAN_TANIM');
    IF EXISTS (SELECT 1 FROM A_KULLANICILAR WHERE T_KULLANICIKODU = p_mail) THEN
      SET o_durum = 3;
      LEAVE kayit;
    END IF;
    SELECT NVL(MAX(T_ID), 0) + 1 INTO o_apart FROM A_PELKORAN_TANIM FOR UPDATE;
    SELECT NVL(MAX(T_USERID), 0) + 1 INTO o_user FROM A_KULLANICILAR FOR UPDATE;

    INSERT INTO A_PELKORAN_TANIM (T_ID, T_PELKORAN_ADI, T_ADRES, T_ISINMA_TURU, T_M2, T_DUYURU, T_HAREKETID,
                                  T_YON_DOGALGAZ, T_KAPICI_DOGALGAZ, T_KAPICI_VARMI, T_KAPICI_SAYISI,
                                  T_KAPICI_MAAS, T_FAIZ, T_FAIZORAN, T_SONODEME_GUN, T_AIDAT_HARID)
    VALUES (o_apart, p_apart_adi, p_adres, p_isinma, p_m2, p_duyuru, 1, 0, 0, 0, 0, 0, 0, 0, 10, 1);
    INSERT INTO A_KULLANICILAR (T_APART_ID, T_USERID, T_KULLANICIKODU, T_KULLANICIADI, T_MAILADRES, T_SIFRE,
                                T_AKTIF, T_TELNO, T_CREATETAR, T_YENIVERSIYON)
    VALUES (o_apart, o_user, p_mail, p_yon_adi, p_mail, NULL, 1, p_tel, CURDATE(), '1');
    INSERT INTO A_KIMLIK (T_USERID, T_TUZ, T_OPS, T_MEM, T_DOGRULAMA)
    VALUES (o_user, v_tuz, p_ops, p_mem, SHA2(p_anahtar, 256));
    INSERT INTO A_GENELKOD (T_APARTID, T_TUR, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF, T_CREATEUSER)
    SELECT o_apart, G.T_TUR, G.T_EKRAN, G.T_KOD, G.T_KODADI, G.T_ACIKLAMA, G.T_AKTIF, o_user
      FROM A_GENELKOD G WHERE G.T_APARTID = -7;
    UPDATE A_KAYIT_KODU SET T_KULLANILDI = 1 WHERE T_SIRA = p_kod_sira;
    SET o_durum = 0;
  END kayit;
  IF v_kendi THEN
    COMMIT;
  END IF;
END//

DELIMITER ;
