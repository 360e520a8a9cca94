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

-- The code messages' log rows were written by the PC; the sender writes them now.
DROP PROCEDURE IF EXISTS pk_kayit_sms_log;
