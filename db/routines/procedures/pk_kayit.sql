-- The sign-up, once the code is typed: the building, its manager, the manager's sign-in
-- secret and the building's copy of the template items, all or nothing. Called inside the
-- caller's transaction, it leaves the commit to the caller (so a read of its answers that
-- fails takes it all back); called alone, it commits itself. A wrong code's count is
-- committed at once either way.
-- o_durum 0 done (o_apart, o_user); 1 wrong code; 2 the code expired or was used, or too
-- many wrong tries; 3 the address is taken.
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
    VALUES (o_apart, o_user, p_mail, p_yon_adi, p_mail, NULL, 1,
            (SELECT K.T_TEL FROM A_KAYIT_KODU K WHERE K.T_SIRA = p_kod_sira), CURDATE(), '1'); -- the phone the code went to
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
