-- A queued text message: refused unless the gateway can carry it within the allowed parts and
-- its number may be texted; a building's message takes its place in its campaign and its
-- parts from the building's daily quota.
DELIMITER //

CREATE OR REPLACE TRIGGER TR_SMSGIDEN_EKLE BEFORE INSERT ON SMS_GIDEN FOR EACH ROW
BEGIN
  DECLARE v_kullanilan INT;
  SET NEW.T_PARCA = pk_sms_parca(NEW.T_MESAJ);
  IF NEW.T_PARCA = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS metninde SMS ile gönderilemeyen bir karakter var', MYSQL_ERRNO = 1644;
  END IF;
  IF NEW.T_PARCA > CAST(NVL(pk_ayar('SMS_EN_COK_PARCA'), '6') AS INT) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS metni çok uzun', MYSQL_ERRNO = 1644;
  END IF;
  IF NOT pk_sms_numara(NEW.T_TEL) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS gönderilemeyen telefon numarası', MYSQL_ERRNO = 1644;
  END IF;
  IF NEW.T_ORTAKID IS NOT NULL THEN
    UPDATE SMS_KAMPANYA SET T_KALAN = T_KALAN - 1
     WHERE T_SIRA = NEW.T_KAMPANYA AND T_ORTAKID = NEW.T_ORTAKID AND T_KALAN > 0 AND T_IPTAL = 0;
    IF ROW_COUNT() = 0 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS gönderimine ait olmayan mesaj';
    END IF;
    INSERT INTO A_SMS_KOTA (T_APARTID, T_GUN, T_KULLANILAN) VALUES (NEW.T_ORTAKID, CURDATE(), NEW.T_PARCA)
      ON DUPLICATE KEY UPDATE T_KULLANILAN = T_KULLANILAN + NEW.T_PARCA;
    SELECT T_KULLANILAN INTO v_kullanilan FROM A_SMS_KOTA WHERE T_APARTID = NEW.T_ORTAKID AND T_GUN = CURDATE();
    IF v_kullanilan > CAST(pk_ayar('SMS_GUNLUK_KOTA') AS INT) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS günlük kotası aşıldı', MYSQL_ERRNO = 1644;
    END IF;
  END IF;
  SET NEW.T_DURUM = 0, NEW.T_DENEME = 0, NEW.T_SONRAKI = NOW(3), NEW.T_SAHIP = NULL, NEW.T_SONUC = NULL,
      NEW.T_CREATETAR = NOW();
END//

-- A message that never went (refused, stopped, failed before the gateway took it, left out)
-- gives its parts back to the day it was counted on.
CREATE OR REPLACE TRIGGER TR_SMSGIDEN_DEGISTIR AFTER UPDATE ON SMS_GIDEN FOR EACH ROW
BEGIN
  IF NEW.T_ORTAKID IS NOT NULL AND OLD.T_DURUM NOT IN (4, 5, 7, 8) AND NEW.T_DURUM IN (4, 5, 7, 8) THEN
    UPDATE A_SMS_KOTA SET T_KULLANILAN = GREATEST(T_KULLANILAN - OLD.T_PARCA, 0)
     WHERE T_APARTID = OLD.T_ORTAKID AND T_GUN = DATE(OLD.T_CREATETAR);
  END IF;
END//

DELIMITER ;
