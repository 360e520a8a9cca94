-- The sign-in. o_durum: 0 signed in (with the identity's login, this sign-in's password for
-- it, the building's schema, the ids and the login row), 1 wrong address or password,
-- 2 refused until o_kilit after too many wrong passwords from here, 3 user set passive.
-- Refused inside the caller's transaction. A key that is no key gets the answer of a wrong
-- one before anything is read; every other try is charged in its own commit before the key
-- is compared (pk_giris_ode) and given back when it is right. A user still on the old
-- digest has no key to match: that digest was readable by every PC and proves nothing, so
-- such a user sets a new password through the texted reset code.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_giris(IN p_mail VARCHAR(255), IN p_anahtar VARCHAR(64),
                                     IN p_pc VARCHAR(100), IN p_ip VARCHAR(50), IN p_versiyon VARCHAR(50),
                                     OUT o_durum INT, OUT o_kilit DATETIME, OUT o_kimlik VARCHAR(128),
                                     OUT o_parola VARCHAR(64), OUT o_sema VARCHAR(64), OUT o_user INT,
                                     OUT o_apart INT, OUT o_sira INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_user INT;
  DECLARE v_apart INT;
  DECLARE v_aktif INT;
  DECLARE v_dogru CHAR(64);
  DECLARE v_kip VARCHAR(500);
  DECLARE v_ilk INT;

  SET o_durum = 1, o_kilit = NULL, o_kimlik = NULL, o_parola = NULL, o_sema = NULL,
      o_user = NULL, o_apart = NULL, o_sira = NULL;
  CALL pk_islem_disi();
  giris: BEGIN
    IF NVL(p_anahtar, '') NOT REGEXP '^[0-9a-f]{64}$' OR NVL(p_mail, '') = '' THEN
      LEAVE giris;
    END IF;
    SELECT U.T_USERID, U.T_APART_ID, U.T_AKTIF, K.T_DOGRULAMA
      INTO v_user, v_apart, v_aktif, v_dogru
      FROM A_KULLANICILAR U LEFT JOIN A_KIMLIK K ON K.T_USERID = U.T_USERID
     WHERE U.T_KULLANICIKODU = p_mail
     LIMIT 1;
    CALL pk_giris_ode(p_mail, v_user, o_kilit);
    IF o_kilit IS NOT NULL THEN
      SET o_durum = 2;
      LEAVE giris;
    END IF;
    IF v_user IS NULL OR v_dogru IS NULL OR SHA2(LOWER(p_anahtar), 256) <> v_dogru THEN
      LEAVE giris;
    END IF;
    CALL pk_giris_iade(p_mail, v_user, 1);

    IF v_aktif IS NOT NULL AND v_aktif = 0 THEN
      CALL pk_kimlik_durdur(v_user);
      SET o_durum = 3;
      LEAVE giris;
    END IF;

    CALL pk_kimlik_hazirla(v_user, o_kimlik, o_parola);
    -- Every sign-in leaves its row; the id is the table's own counter, taken in no one's
    -- transaction. The first row of an empty log is row 0, as it has always been.
    SET v_kip = @@SESSION.sql_mode;
    SET SESSION sql_mode = CONCAT(v_kip, ',NO_AUTO_VALUE_ON_ZERO');
    INSERT IGNORE INTO A_KULLANICI_GIRIS (T_SIRA, T_USERID, T_MACHINE_NAME, T_MACHINE_IP, T_VERSIYON, T_GIRIS)
    SELECT 0, v_user, p_pc, p_ip, p_versiyon, NOW() FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM A_KULLANICI_GIRIS);
    SET v_ilk = ROW_COUNT();
    SET SESSION sql_mode = v_kip;
    IF v_ilk = 1 THEN
      SET o_sira = 0;
    ELSE
      INSERT INTO A_KULLANICI_GIRIS (T_USERID, T_MACHINE_NAME, T_MACHINE_IP, T_VERSIYON, T_GIRIS)
      VALUES (v_user, p_pc, p_ip, p_versiyon, NOW());
      SET o_sira = LAST_INSERT_ID();
    END IF;
    COMMIT;
    SET o_durum = 0, o_sema = CONCAT(DATABASE(), '_b', v_apart), o_user = v_user, o_apart = v_apart;
  END giris;
END//
DELIMITER ;
