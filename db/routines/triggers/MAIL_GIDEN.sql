-- A queued e-mail: refused unless its address is plainly an address, its header fields hold
-- no line break (a header of their own) and its attachment is within the bound; it takes its
-- place in its campaign and one from the building's daily quota. Who it is from and whom a
-- reply reaches are the building's own (its name, its active manager), whatever the PC sent.
DELIMITER //

CREATE OR REPLACE TRIGGER TR_MAILGIDEN_EKLE BEFORE INSERT ON MAIL_GIDEN FOR EACH ROW
BEGIN
  DECLARE v_kullanilan INT;
  DECLARE v_yanitla VARCHAR(150) DEFAULT NULL;
  DECLARE v_yanitla_ad VARCHAR(150) DEFAULT NULL;
  IF NOT pk_mail_adres(NEW.T_KIME) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Geçersiz e-posta adresi', MYSQL_ERRNO = 1644;
  END IF;
  IF NVL(NEW.T_ALICI, '') REGEXP '[\\r\\n]' OR NEW.T_KONU REGEXP '[\\r\\n]' OR NVL(NEW.T_EK_AD, '') REGEXP '[\\r\\n"/\\\\]' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'E-posta başlığında satır sonu olamaz', MYSQL_ERRNO = 1644;
  END IF;
  IF NVL(LENGTH(NEW.T_EK), 0) > CAST(NVL(pk_ayar('MAIL_EK_EN_BUYUK'), '2000000') AS INT) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'E-posta eki çok büyük', MYSQL_ERRNO = 1644;
  END IF;
  IF (NEW.T_EK IS NULL) <> (NEW.T_EK_AD IS NULL) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'E-posta ekinin adı eksik', MYSQL_ERRNO = 1644;
  END IF;
  UPDATE MAIL_KAMPANYA SET T_KALAN = T_KALAN - 1
   WHERE T_SIRA = NEW.T_KAMPANYA AND T_ORTAKID = NEW.T_ORTAKID AND T_KALAN > 0 AND T_IPTAL = 0;
  IF ROW_COUNT() = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'E-posta gönderimine ait olmayan mesaj';
  END IF;
  INSERT INTO A_MAIL_KOTA (T_APARTID, T_GUN, T_KULLANILAN) VALUES (NEW.T_ORTAKID, CURDATE(), 1)
    ON DUPLICATE KEY UPDATE T_KULLANILAN = T_KULLANILAN + 1;
  SELECT T_KULLANILAN INTO v_kullanilan FROM A_MAIL_KOTA WHERE T_APARTID = NEW.T_ORTAKID AND T_GUN = CURDATE();
  IF v_kullanilan > CAST(NVL(pk_ayar('MAIL_GUNLUK_KOTA'), '0') AS INT) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'E-posta günlük kotası aşıldı', MYSQL_ERRNO = 1644;
  END IF;
  SET NEW.T_GONDEREN_AD = (SELECT T_PELKORAN_ADI FROM A_PELKORAN_TANIM WHERE T_ID = NEW.T_ORTAKID);
  SELECT NVL(NULLIF(U.T_MAILADRES, ''), U.T_KULLANICIKODU), U.T_KULLANICIADI INTO v_yanitla, v_yanitla_ad
    FROM A_KULLANICILAR U WHERE U.T_APART_ID = NEW.T_ORTAKID AND U.T_AKTIF = 1 ORDER BY U.T_USERID LIMIT 1;
  SET NEW.T_YANITLA = IF(pk_mail_adres(v_yanitla), v_yanitla, NULL), NEW.T_YANITLA_AD = v_yanitla_ad;
  SET NEW.T_DURUM = 0, NEW.T_DENEME = 0, NEW.T_SONRAKI = NOW(3), NEW.T_SAHIP = NULL, NEW.T_SONUC = NULL,
      NEW.T_CREATETAR = NOW();
END//

-- A message that never went (refused, stopped, failed before the server took it, opted out)
-- gives its place back to the day it was counted on.
CREATE OR REPLACE TRIGGER TR_MAILGIDEN_DEGISTIR AFTER UPDATE ON MAIL_GIDEN FOR EACH ROW
BEGIN
  IF OLD.T_DURUM NOT IN (4, 5, 7, 8) AND NEW.T_DURUM IN (4, 5, 7, 8) THEN
    UPDATE A_MAIL_KOTA SET T_KULLANILAN = GREATEST(T_KULLANILAN - 1, 0)
     WHERE T_APARTID = OLD.T_ORTAKID AND T_GUN = DATE(OLD.T_CREATETAR);
  END IF;
END//

DELIMITER ;
