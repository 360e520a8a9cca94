-- A queued text message: refused unless the gateway can carry it within the allowed parts and
-- its number may be texted; a building's message takes its place and its parts from its
-- campaign, whose parts were charged to the day's quota when it was made. One plain row
-- update a message: a campaign of a thousand is queued in one multi-row INSERT.
DELIMITER //

CREATE OR REPLACE TRIGGER TR_SMSGIDEN_EKLE BEFORE INSERT ON SMS_GIDEN FOR EACH ROW
BEGIN
  DECLARE v_en_cok INT;
  SET NEW.T_PARCA = pk_sms_parca(NEW.T_MESAJ);
  IF NEW.T_PARCA = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS metninde SMS ile gönderilemeyen bir karakter var', MYSQL_ERRNO = 1644;
  END IF;
  IF NOT pk_sms_numara(NEW.T_TEL) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS gönderilemeyen telefon numarası', MYSQL_ERRNO = 1644;
  END IF;
  IF NEW.T_ORTAKID IS NULL THEN
    IF NEW.T_PARCA > CAST(NVL(pk_ayar('SMS_EN_COK_PARCA'), '6') AS INT) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS metni çok uzun', MYSQL_ERRNO = 1644;
    END IF;
  ELSE
    UPDATE SMS_KAMPANYA_HAK SET T_KALAN = T_KALAN - 1, T_KALAN_PARCA = T_KALAN_PARCA - NEW.T_PARCA
     WHERE T_SIRA = NEW.T_KAMPANYA AND T_ORTAKID = NEW.T_ORTAKID AND T_KALAN > 0
       AND T_KALAN_PARCA >= NEW.T_PARCA AND T_EN_COK_PARCA >= NEW.T_PARCA;
    IF ROW_COUNT() = 0 THEN
      -- Why, worked out only for a refusal.
      SELECT T_EN_COK_PARCA INTO v_en_cok FROM SMS_KAMPANYA_HAK
       WHERE T_SIRA = NEW.T_KAMPANYA AND T_ORTAKID = NEW.T_ORTAKID AND T_KALAN > 0;
      IF v_en_cok IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS gönderimine ait olmayan mesaj';
      ELSEIF NEW.T_PARCA > v_en_cok THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS metni çok uzun', MYSQL_ERRNO = 1644;
      END IF;
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS gönderiminin parça sayısı aşıldı', MYSQL_ERRNO = 1644;
    END IF;
  END IF;
  SET NEW.T_DURUM = 0, NEW.T_DENEME = 0, NEW.T_SONRAKI = NOW(3), NEW.T_SAHIP = NULL, NEW.T_SONUC = NULL,
      NEW.T_CREATETAR = NOW();
END//

-- A message that never went (refused, stopped, failed before the gateway took it, left out)
-- gives its parts back to the day they were counted on: its campaign's.
CREATE OR REPLACE TRIGGER TR_SMSGIDEN_DEGISTIR AFTER UPDATE ON SMS_GIDEN FOR EACH ROW
BEGIN
  IF NEW.T_ORTAKID IS NOT NULL AND OLD.T_DURUM NOT IN (4, 5, 7, 8) AND NEW.T_DURUM IN (4, 5, 7, 8) THEN
    UPDATE A_SMS_KOTA SET T_KULLANILAN = GREATEST(T_KULLANILAN - OLD.T_PARCA, 0)
     WHERE T_APARTID = OLD.T_ORTAKID
       AND T_GUN = NVL((SELECT DATE(K.T_CREATETAR) FROM SMS_KAMPANYA K WHERE K.T_SIRA = OLD.T_KAMPANYA),
                       DATE(OLD.T_CREATETAR));
  END IF;
END//

DELIMITER ;
