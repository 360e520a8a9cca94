-- The sign-up, once the code is typed: the building, its manager with the phone the code
-- went to, the manager's sign-in secret and the building's copy of the template items, all
-- or nothing. Refused inside the caller's transaction; a malformed call gets the answer of
-- a wrong code before anything is read. The try is charged before the code is compared
-- (pk_kod_dogrula). The new ids come from the tables' own counters, so no building's open
-- transaction can hold a sign-up up.
-- o_durum 0 done (o_apart, o_user). A refusal is the CALL's own error, so the caller knows
-- the outcome without a second statement: 30001 wrong code (o_durum 1), 30002 the code
-- expired or was used, or too many tries (2), 30003 the address is taken (3).
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kayit(IN p_kod_sira BIGINT, IN p_kod VARCHAR(10),
                                     IN p_apart_adi VARCHAR(200), IN p_adres VARCHAR(500), IN p_isinma INT,
                                     IN p_m2 INT, IN p_duyuru TEXT, IN p_yon_adi VARCHAR(200),
                                     IN p_mail VARCHAR(255), IN p_tel VARCHAR(20),
                                     IN p_ops INT, IN p_mem INT, IN p_anahtar VARCHAR(64),
                                     OUT o_durum INT, OUT o_apart INT, OUT o_user INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_tuz CHAR(32);
  DECLARE v_tel VARCHAR(20);

  SET o_durum = 1, o_apart = NULL, o_user = NULL;
  CALL pk_islem_disi();
  -- Only now may a failure roll back: the transaction is this routine's own.
  BEGIN
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  kayit: BEGIN
    IF NVL(p_kod, '') NOT REGEXP '^[0-9]{6}$' OR NVL(p_anahtar, '') NOT REGEXP '^[0-9a-f]{64}$'
       OR NVL(p_ops, 0) < 1 OR NVL(p_mem, 0) < 8192 THEN
      LEAVE kayit;
    END IF;
    CALL pk_kod_dogrula(p_kod_sira, 0, p_mail, p_kod, o_durum, v_tuz);
    IF o_durum <> 0 THEN
      LEAVE kayit;
    END IF;

    START TRANSACTION;
    SELECT T_TEL INTO v_tel FROM A_KAYIT_KODU WHERE T_SIRA = p_kod_sira AND T_KULLANILDI = 0 FOR UPDATE;
    IF v_tel IS NULL THEN
      ROLLBACK;
      SET o_durum = 2;
      LEAVE kayit;
    END IF;
    IF EXISTS (SELECT 1 FROM A_KULLANICILAR WHERE T_KULLANICIKODU = p_mail) THEN
      ROLLBACK;
      SET o_durum = 3;
      LEAVE kayit;
    END IF;
    INSERT INTO A_PELKORAN_TANIM (T_PELKORAN_ADI, T_ADRES, T_ISINMA_TURU, T_M2, T_DUYURU, T_HAREKETID,
                                  T_YON_DOGALGAZ, T_KAPICI_DOGALGAZ, T_KAPICI_VARMI, T_KAPICI_SAYISI,
                                  T_KAPICI_MAAS, T_FAIZ, T_FAIZORAN, T_SONODEME_GUN, T_AIDAT_HARID)
    VALUES (p_apart_adi, p_adres, p_isinma, p_m2, p_duyuru, 1, 0, 0, 0, 0, 0, 0, 0, 10, 1);
    SET o_apart = LAST_INSERT_ID();
    INSERT INTO A_KULLANICILAR (T_APART_ID, T_KULLANICIKODU, T_KULLANICIADI, T_MAILADRES, T_SIFRE,
                                T_AKTIF, T_TELNO, T_CREATETAR, T_YENIVERSIYON)
    VALUES (o_apart, p_mail, p_yon_adi, p_mail, NULL, 1, v_tel, CURDATE(), '1');
    SET o_user = LAST_INSERT_ID();
    INSERT INTO A_KIMLIK (T_USERID, T_TUZ, T_OPS, T_MEM, T_DOGRULAMA)
    VALUES (o_user, v_tuz, p_ops, p_mem, SHA2(LOWER(p_anahtar), 256));
    INSERT INTO A_GENELKOD (T_APARTID, T_TUR, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF, T_CREATEUSER)
    SELECT o_apart, G.T_TUR, G.T_EKRAN, G.T_KOD, G.T_KODADI, G.T_ACIKLAMA, G.T_AKTIF, o_user
      FROM A_GENELKOD G WHERE G.T_APARTID = -7;
    UPDATE A_KAYIT_KODU SET T_KULLANILDI = 1 WHERE T_SIRA = p_kod_sira;
    COMMIT;
    SET o_durum = 0;
  END kayit;
  END;
  CASE o_durum
    WHEN 1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Hatalı SMS Kodu', MYSQL_ERRNO = 30001;
    WHEN 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS kodunun süresi doldu', MYSQL_ERRNO = 30002;
    WHEN 3 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Bu adres kayıtlı', MYSQL_ERRNO = 30003;
    ELSE BEGIN END;
  END CASE;
END//
DELIMITER ;
