-- The sign-in. o_durum: 0 signed in (with the identity's login, this sign-in's password for
-- it, the building's schema, the ids and the login row), 1 wrong address or password,
-- 2 blocked after too many wrong passwords (o_kilit: until when), 3 user set passive.
-- p_md5 is the old digest, sent only by a user still on it: checked once, then the key's
-- digest takes its place and the old digest is wiped. p_kayit 0 writes no login row (a
-- reconnection of the same sign-in).
DELIMITER //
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
DELIMITER ;
