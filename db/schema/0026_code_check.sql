-- One check of a texted code, for the sign-up and the password reset alike: the code's row,
-- its kind, its address, its time, its tries and its digest. The sign-in account cannot call
-- it (db/grants.sql names only the two routines that use it).

DELIMITER //

-- Checks the code typed for row p_sira, made for p_mail as a code of kind p_tur (0 sign-up,
-- 1 password reset), and locks the row until the caller's transaction ends, so run it inside
-- one. o_durum 0 right (o_tuz the salt the code was made with); 1 wrong, its try counted and
-- committed at once, so that rolling back cannot buy more guesses; 2 no such code, another
-- kind or address, used, expired, or five wrong tries already. A NULL code is never right:
-- a caller that must refuse whatever is typed passes NULL and the try counts as a wrong one.
CREATE OR REPLACE PROCEDURE pk_kod_dogrula(IN p_sira BIGINT, IN p_tur INT, IN p_mail VARCHAR(255),
                                           IN p_kod VARCHAR(10), OUT o_durum INT, OUT o_tuz CHAR(32))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_ozet CHAR(64);
  DECLARE v_tuz CHAR(32);
  DECLARE v_son DATETIME;
  DECLARE v_deneme INT;
  DECLARE v_kullanildi INT;
  DECLARE v_mail VARCHAR(255);
  DECLARE v_tur INT;
  SET o_durum = 2, o_tuz = NULL;
  SELECT T_KOD_OZET, T_TUZ, T_SON, T_DENEME, T_KULLANILDI, T_MAIL, T_TUR
    INTO v_ozet, v_tuz, v_son, v_deneme, v_kullanildi, v_mail, v_tur
    FROM A_KAYIT_KODU WHERE T_SIRA = p_sira FOR UPDATE;
  IF v_ozet IS NULL OR v_tur <> p_tur OR v_kullanildi OR v_son < NOW() OR v_deneme >= 5 OR v_mail <> p_mail THEN
    SET o_durum = 2;
  ELSEIF p_kod IS NULL OR SHA2(CONCAT(v_tuz, p_kod), 256) <> v_ozet THEN
    UPDATE A_KAYIT_KODU SET T_DENEME = T_DENEME + 1 WHERE T_SIRA = p_sira;
    COMMIT;
    SET o_durum = 1;
  ELSE
    SET o_durum = 0, o_tuz = v_tuz;
  END IF;
END//

-- The sign-up, once the code is typed: the building, its manager, the manager's sign-in
-- secret and the building's copy of the template items, all or nothing. Called inside the
-- caller's transaction, it leaves the commit to the caller (so a read of its answers that
-- fails takes it all back); called alone, it commits itself. A wrong code's count is
-- committed at once either way.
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
  DECLARE v_tuz CHAR(32);
  DECLARE v_kendi INT DEFAULT (@@in_transaction = 0);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN IF v_kendi THEN ROLLBACK; END IF; RESIGNAL; END;

  SET o_durum = 2, o_apart = NULL, o_user = NULL;
  IF v_kendi THEN
    START TRANSACTION;
  END IF;
  kayit: BEGIN
    CALL pk_kod_dogrula(p_kod_sira, 0, p_mail, NVL(p_kod, ''), o_durum, v_tuz);
    IF o_durum <> 0 THEN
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

-- The new password after a reset code: the key derived under the new salt. Called alone
-- (as the program does), it holds the code's row from the check to its own commit, so that
-- guesses sent at once wait for each other and five is all they get. o_durum 0 done;
-- 1 wrong code (an unknown address counts as one, so the answer tells nothing); 2 the code
-- expired, was used or had too many wrong tries.
CREATE OR REPLACE PROCEDURE pk_sifre_sifirla(IN p_sira BIGINT, IN p_mail VARCHAR(255), IN p_kod VARCHAR(10),
                                             IN p_tuz CHAR(32), IN p_ops INT, IN p_mem INT, IN p_anahtar VARCHAR(64),
                                             OUT o_durum INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_tuz CHAR(32);
  DECLARE v_user INT DEFAULT NULL;
  DECLARE v_kendi INT DEFAULT (@@in_transaction = 0);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN IF v_kendi THEN ROLLBACK; END IF; RESIGNAL; END;

  SET o_durum = 2;
  IF v_kendi THEN
    START TRANSACTION;
  END IF;
  sifirla: BEGIN
    SELECT T_USERID INTO v_user FROM A_KULLANICILAR WHERE T_KULLANICIKODU = p_mail LIMIT 1;
    CALL pk_kod_dogrula(p_sira, 1, p_mail, IF(v_user IS NULL, NULL, NVL(p_kod, '')), o_durum, v_tuz);
    IF o_durum <> 0 THEN
      LEAVE sifirla;
    END IF;
    IF NVL(p_tuz, '') NOT REGEXP '^[0-9a-f]{32}$' OR NVL(p_anahtar, '') NOT REGEXP '^[0-9a-f]{64}$'
       OR NVL(p_ops, 0) < 1 OR NVL(p_mem, 0) < 8192 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Geçersiz şifre bilgisi';
    END IF;
    INSERT INTO A_KIMLIK (T_USERID, T_TUZ, T_OPS, T_MEM, T_DOGRULAMA)
    VALUES (v_user, p_tuz, p_ops, p_mem, SHA2(p_anahtar, 256))
    ON DUPLICATE KEY UPDATE T_TUZ = p_tuz, T_OPS = p_ops, T_MEM = p_mem, T_DOGRULAMA = SHA2(p_anahtar, 256),
                            T_HATA = 0, T_KILIT_BITIS = NULL;
    UPDATE A_KULLANICILAR SET T_SIFRE = NULL WHERE T_USERID = v_user;
    UPDATE A_KAYIT_KODU SET T_KULLANILDI = 1 WHERE T_SIRA = p_sira;
    COMMIT;
    SET o_durum = 0;
  END sifirla;
  IF v_kendi THEN
    COMMIT;
  END IF;
END//

DELIMITER ;
