-- Text messages leave through the sender service on the server side (pelkoran-smsd), which
-- alone holds the gateway account. The program only queues: a building's campaign into the
-- outbox, a sign-up or password code through a routine that makes the code itself. The
-- service claims each message with a committed state change before it posts, so that two
-- copies of it (one beside each cluster node) never post the same message, and a message it
-- was posting when it died stays "unknown" instead of going out twice.

-- Refused numbers are compared by their digits only, the last ten: "(532) 111-22-33",
-- "5321112233" and "+905321112233" are one number.
ALTER TABLE SMS_ENGEL
  ADD COLUMN IF NOT EXISTS T_TEL_RAKAM VARCHAR(10)
    AS (RIGHT(REGEXP_REPLACE(T_TEL, '[^0-9]', ''), 10)) STORED,
  ADD INDEX IF NOT EXISTS IX_SMSENGEL_RAKAM (T_TEL_RAKAM);

-- One campaign of a building: how many messages it may put into the outbox (counted against
-- the building's daily quota when it is made), and whether the manager stopped it.
CREATE TABLE IF NOT EXISTS SMS_KAMPANYA (
  T_SIRA          BIGINT       NOT NULL AUTO_INCREMENT,
  T_ORTAKID       INT          NOT NULL,
  T_EKRAN         VARCHAR(50)  NOT NULL,
  T_ADET          INT          NOT NULL,
  T_KALAN         INT          NOT NULL DEFAULT 0,   -- outbox rows it may still add
  T_ATLANAN       INT          NOT NULL DEFAULT 0,   -- refused numbers the page left out
  T_IPTAL         TINYINT      NOT NULL DEFAULT 0,
  T_GONDERIM      INT          NOT NULL DEFAULT 0,   -- posts begun: the sender counts it up before each
  T_CREATETAR     DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (T_SIRA),
  KEY IX_SMSKAMPANYA_APART (T_ORTAKID, T_SIRA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- The outbox. T_DURUM: 0 waiting, 1 claimed by a sender, 2 being posted, 3 sent (logged),
-- 4 refused by the gateway, 5 cancelled, 6 outcome unknown (the sender died while posting),
-- 7 failed (no answer after the retries), 8 left out (the number refused messages).
CREATE TABLE IF NOT EXISTS SMS_GIDEN (
  T_SIRA       BIGINT       NOT NULL AUTO_INCREMENT,
  T_ORTAKID    INT          NULL,                    -- none for sign-up and password codes
  T_KAMPANYA   BIGINT       NULL,
  T_EKRAN      VARCHAR(50)  NOT NULL,
  T_MESAJ      TEXT         NOT NULL,
  T_LOG_MESAJ  TEXT         NULL,                    -- the log's text when it differs (a code masked)
  T_TEL        VARCHAR(20)  NOT NULL DEFAULT '',
  T_PC         VARCHAR(255) NULL,
  T_IP         VARCHAR(45)  NULL,
  T_DURUM      TINYINT      NOT NULL DEFAULT 0,
  T_DENEME     INT          NOT NULL DEFAULT 0,
  T_SONRAKI    DATETIME(3)  NOT NULL DEFAULT CURRENT_TIMESTAMP(3),
  T_SAHIP      VARCHAR(64)  NULL,
  T_SONUC      TEXT         NULL,
  T_CREATETAR  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
  T_GUNCELTAR  DATETIME(3)  NULL,
  PRIMARY KEY (T_SIRA),
  KEY IX_SMSGIDEN_BEKLEYEN (T_DURUM, T_SONRAKI),
  KEY IX_SMSGIDEN_KAMPANYA (T_ORTAKID, T_KAMPANYA, T_DURUM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Messages queued per building and day, against the daily quota.
CREATE TABLE IF NOT EXISTS A_SMS_KOTA (
  T_APARTID      INT   NOT NULL,
  T_GUN          DATE  NOT NULL,
  T_KULLANILAN   INT   NOT NULL DEFAULT 0,
  PRIMARY KEY (T_APARTID, T_GUN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Codes: what they are for (0 sign-up, 1 password reset), the number's digits and the
-- address that asked, for the per-number and per-source limits.
ALTER TABLE A_KAYIT_KODU
  ADD COLUMN IF NOT EXISTS T_TUR TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS T_TEL_RAKAM VARCHAR(10) NULL,
  ADD COLUMN IF NOT EXISTS T_KAYNAK VARCHAR(255) NULL,
  ADD INDEX IF NOT EXISTS IX_KAYITKODU_TEL (T_TEL_RAKAM, T_CREATETAR),
  ADD INDEX IF NOT EXISTS IX_KAYITKODU_KAYNAK (T_KAYNAK, T_CREATETAR);

-- Operator's settings: the daily quota per building, the code limits per hour, the vendor's
-- web address in the code messages.
INSERT IGNORE INTO A_SUNUCU_AYAR (T_AD, T_DEGER) VALUES
 ('SMS_GUNLUK_KOTA', '1000'),
 ('KOD_MAIL_SINIRI', '5'),
 ('KOD_TEL_SINIRI', '5'),
 ('KOD_KAYNAK_SINIRI', '20'),
 ('SMS_WEB', 'www.q4t.com.tr');

-- What the building's page reads: today's quota and what is left of it.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW SMS_KOTA AS
SELECT T.T_ID AS T_APARTID,
       CAST(pk_ayar('SMS_GUNLUK_KOTA') AS INT) AS T_KOTA,
       NVL((SELECT K.T_KULLANILAN FROM A_SMS_KOTA K WHERE K.T_APARTID = T.T_ID AND K.T_GUN = CURDATE()), 0)
         AS T_KULLANILAN
  FROM A_PELKORAN_TANIM T;

-- The code messages' log rows were written by the PC; the sender writes them now.
DROP PROCEDURE IF EXISTS pk_kayit_sms_log;

DELIMITER //

-- A campaign counts against the quota as a whole when it is made; its rows then take its
-- places one by one, so a building can queue no more than it was counted for.
CREATE OR REPLACE TRIGGER TR_SMSKAMPANYA_EKLE BEFORE INSERT ON SMS_KAMPANYA FOR EACH ROW
BEGIN
  DECLARE v_kullanilan INT;
  IF NEW.T_ADET IS NULL OR NEW.T_ADET < 1 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Boş SMS gönderimi';
  END IF;
  SET NEW.T_KALAN = NEW.T_ADET, NEW.T_IPTAL = 0, NEW.T_GONDERIM = 0, NEW.T_CREATETAR = NOW();
  INSERT INTO A_SMS_KOTA (T_APARTID, T_GUN, T_KULLANILAN) VALUES (NEW.T_ORTAKID, CURDATE(), NEW.T_ADET)
    ON DUPLICATE KEY UPDATE T_KULLANILAN = T_KULLANILAN + NEW.T_ADET;
  SELECT T_KULLANILAN INTO v_kullanilan FROM A_SMS_KOTA WHERE T_APARTID = NEW.T_ORTAKID AND T_GUN = CURDATE();
  IF v_kullanilan > CAST(pk_ayar('SMS_GUNLUK_KOTA') AS INT) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS günlük kotası aşıldı', MYSQL_ERRNO = 1644;
  END IF;
END//

-- A stopped campaign stays stopped.
CREATE OR REPLACE TRIGGER TR_SMSKAMPANYA_DEGISTIR BEFORE UPDATE ON SMS_KAMPANYA FOR EACH ROW
BEGIN
  SET NEW.T_IPTAL = GREATEST(OLD.T_IPTAL, NEW.T_IPTAL);
END//

CREATE OR REPLACE TRIGGER TR_SMSGIDEN_EKLE BEFORE INSERT ON SMS_GIDEN FOR EACH ROW
BEGIN
  IF NEW.T_ORTAKID IS NOT NULL THEN
    UPDATE SMS_KAMPANYA SET T_KALAN = T_KALAN - 1
     WHERE T_SIRA = NEW.T_KAMPANYA AND T_ORTAKID = NEW.T_ORTAKID AND T_KALAN > 0 AND T_IPTAL = 0;
    IF ROW_COUNT() = 0 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS gönderimine ait olmayan mesaj';
    END IF;
  END IF;
  SET NEW.T_DURUM = 0, NEW.T_DENEME = 0, NEW.T_SONRAKI = NOW(3), NEW.T_SAHIP = NULL, NEW.T_SONUC = NULL,
      NEW.T_CREATETAR = NOW();
END//

-- Where a connection comes from: the host part of its login.
CREATE OR REPLACE FUNCTION pk_kaynak() RETURNS VARCHAR(255)
  NO SQL SQL SECURITY DEFINER
BEGIN
  RETURN SUBSTRING_INDEX(USER(), '@', -1);
END//

-- Whether another code may be made: per address, per number and per source within the hour.
CREATE OR REPLACE FUNCTION pk_kod_sinirda(p_mail VARCHAR(255), p_rakam VARCHAR(10)) RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN (SELECT COUNT(*) FROM A_KAYIT_KODU WHERE T_MAIL = p_mail AND T_CREATETAR > NOW() - INTERVAL 1 HOUR)
           >= CAST(pk_ayar('KOD_MAIL_SINIRI') AS INT)
      OR (p_rakam <> '' AND (SELECT COUNT(*) FROM A_KAYIT_KODU
                              WHERE T_TEL_RAKAM = p_rakam AND T_CREATETAR > NOW() - INTERVAL 1 HOUR)
                             >= CAST(pk_ayar('KOD_TEL_SINIRI') AS INT))
      OR (SELECT COUNT(*) FROM A_KAYIT_KODU WHERE T_KAYNAK = pk_kaynak() AND T_CREATETAR > NOW() - INTERVAL 1 HOUR)
           >= CAST(pk_ayar('KOD_KAYNAK_SINIRI') AS INT);
END//

-- A new code row and its message in the outbox; the code leaves the server only in the
-- message, and the log keeps the text with the code masked.
CREATE OR REPLACE PROCEDURE pk_kod_uret(IN p_tur INT, IN p_mail VARCHAR(255), IN p_tel VARCHAR(20),
                                        IN p_ekran VARCHAR(50), IN p_gonder INT, IN p_pc VARCHAR(255),
                                        IN p_ip VARCHAR(45), OUT o_sira BIGINT, OUT o_tuz CHAR(32))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_kod CHAR(4) DEFAULT CAST(1000 + CONV(HEX(RANDOM_BYTES(4)), 16, 10) MOD 8999 AS CHAR);
  DECLARE v_metin TEXT;
  SET o_tuz = LOWER(HEX(RANDOM_BYTES(16)));
  INSERT INTO A_KAYIT_KODU (T_MAIL, T_TEL, T_KOD_OZET, T_TUZ, T_SON, T_TUR, T_TEL_RAKAM, T_KAYNAK)
  VALUES (p_mail, p_tel, SHA2(CONCAT(o_tuz, v_kod), 256), o_tuz, NOW() + INTERVAL 180 SECOND, p_tur,
          RIGHT(REGEXP_REPLACE(p_tel, '[^0-9]', ''), 10), pk_kaynak());
  SET o_sira = LAST_INSERT_ID();
  IF p_gonder THEN
    IF p_tur = 0 THEN
      SET v_metin = CONCAT('Site-Pelkoran programına üyelik için tek seferlik onay kodunuz : ', v_kod,
                           '\r ', pk_ayar('SMS_WEB'), ' \r İşlerinizi Kolaylaştırın.');
    ELSE
      SET v_metin = CONCAT('Site-Pelkoran şifre sıfırlama kodunuz : ', v_kod,
                           '\r Bu isteği siz yapmadıysanız bu mesajı dikkate almayınız.');
    END IF;
    INSERT INTO SMS_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_MESAJ, T_LOG_MESAJ, T_TEL, T_PC, T_IP)
    VALUES (NULL, NULL, p_ekran, v_metin, REPLACE(v_metin, v_kod, '****'), p_tel, p_pc, p_ip);
  END IF;
END//

-- A sign-up code for this address and phone, texted by the sender; the caller gets the
-- code's row and the salt the new password's key is to be derived under, never the code.
-- o_durum 0: the code is on its way; 1: the address is taken; 2: too many codes asked
-- (for this address, this number or from this source) within the hour.
DROP PROCEDURE IF EXISTS pk_kayit_kodu//
CREATE PROCEDURE pk_kayit_kodu(IN p_mail VARCHAR(255), IN p_tel VARCHAR(20), IN p_tekrar INT,
                               IN p_pc VARCHAR(255), IN p_ip VARCHAR(45),
                               OUT o_durum INT, OUT o_sira BIGINT, OUT o_tuz CHAR(32), OUT o_ops INT, OUT o_mem INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  SET o_durum = 0, o_sira = NULL, o_tuz = NULL, o_ops = pk_ayar('KDF_OPS'), o_mem = pk_ayar('KDF_MEM');
  IF EXISTS (SELECT 1 FROM A_KULLANICILAR WHERE T_KULLANICIKODU = p_mail) THEN
    SET o_durum = 1;
  ELSEIF pk_kod_sinirda(p_mail, RIGHT(REGEXP_REPLACE(p_tel, '[^0-9]', ''), 10)) THEN
    SET o_durum = 2;
  ELSE
    CALL pk_kod_uret(0, p_mail, p_tel, IF(p_tekrar, 'YeniKayıtTekrar', 'YeniKayıt'), 1, p_pc, p_ip, o_sira, o_tuz);
  END IF;
END//

-- A password reset code for an address, texted to the user's registered phone. The answer
-- is the same whether or not the address is registered (a row is made either way, with no
-- message for an unknown or passive user), so it tells nothing. o_durum 0 or 2 (too many).
CREATE OR REPLACE PROCEDURE pk_sifre_kodu(IN p_mail VARCHAR(255), IN p_pc VARCHAR(255), IN p_ip VARCHAR(45),
                                          OUT o_durum INT, OUT o_sira BIGINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_tel VARCHAR(20) DEFAULT NULL;
  DECLARE v_tuz CHAR(32);
  SET o_durum = 0, o_sira = NULL;
  SELECT U.T_TELNO INTO v_tel FROM A_KULLANICILAR U
   WHERE U.T_KULLANICIKODU = p_mail AND NVL(U.T_AKTIF, 1) <> 0 LIMIT 1;
  IF pk_kod_sinirda(p_mail, RIGHT(REGEXP_REPLACE(NVL(v_tel, ''), '[^0-9]', ''), 10)) THEN
    SET o_durum = 2;
  ELSE
    CALL pk_kod_uret(1, p_mail, NVL(v_tel, ''), 'SifreSifirla', v_tel IS NOT NULL AND v_tel <> '', p_pc, p_ip,
                     o_sira, v_tuz);
  END IF;
END//

-- The new password after a reset code: the key derived under the new salt. A wrong code's
-- count is committed at once, as at sign-up. o_durum 0 done; 1 wrong code; 2 the code
-- expired, was used or had too many wrong tries.
CREATE OR REPLACE PROCEDURE pk_sifre_sifirla(IN p_sira BIGINT, IN p_mail VARCHAR(255), IN p_kod VARCHAR(10),
                                             IN p_tuz CHAR(32), IN p_ops INT, IN p_mem INT, IN p_anahtar VARCHAR(64),
                                             OUT o_durum INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_ozet CHAR(64);
  DECLARE v_tuz CHAR(32);
  DECLARE v_son DATETIME;
  DECLARE v_deneme INT;
  DECLARE v_kullanildi INT;
  DECLARE v_mail VARCHAR(255);
  DECLARE v_tur INT;
  DECLARE v_user INT DEFAULT NULL;
  SET o_durum = 2;
  sifirla: BEGIN
    SELECT T_KOD_OZET, T_TUZ, T_SON, T_DENEME, T_KULLANILDI, T_MAIL, T_TUR
      INTO v_ozet, v_tuz, v_son, v_deneme, v_kullanildi, v_mail, v_tur
      FROM A_KAYIT_KODU WHERE T_SIRA = p_sira FOR UPDATE;
    IF v_ozet IS NULL OR v_tur <> 1 OR v_kullanildi OR v_son < NOW() OR v_deneme >= 5 OR v_mail <> p_mail THEN
      LEAVE sifirla;
    END IF;
    SELECT T_USERID INTO v_user FROM A_KULLANICILAR WHERE T_KULLANICIKODU = p_mail LIMIT 1;
    IF v_user IS NULL OR SHA2(CONCAT(v_tuz, NVL(p_kod, '')), 256) <> v_ozet THEN
      UPDATE A_KAYIT_KODU SET T_DENEME = T_DENEME + 1 WHERE T_SIRA = p_sira;
      COMMIT;
      SET o_durum = 1;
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
END//

DELIMITER ;
