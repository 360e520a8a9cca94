-- E-mail leaves through the same sender service as the texts, with the same rules: the
-- program only queues a building's campaign; the service alone holds the mail account,
-- claims each message with a committed state change and marks it "being handed over" in a
-- commit of its own before the SMTP conversation, so a message it was sending when it died
-- stays "unknown" instead of going out twice. States as SMS_GIDEN.T_DURUM.

-- Addresses that asked for no more mail (filled by the operator from the unsubscribe box),
-- lower case. A building never reads this list, only whether its own residents are on it.
CREATE TABLE IF NOT EXISTS MAIL_ENGEL (
  T_SIRA       BIGINT        NOT NULL AUTO_INCREMENT,
  T_EMAIL      VARCHAR(150)  NOT NULL,
  T_CREATETAR  DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (T_SIRA),
  UNIQUE KEY UQ_MAILENGEL_EMAIL (T_EMAIL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS MAIL_KAMPANYA (
  T_SIRA       BIGINT       NOT NULL AUTO_INCREMENT,
  T_ORTAKID    INT          NOT NULL,
  T_EKRAN      VARCHAR(50)  NOT NULL,
  T_ADET       INT          NOT NULL,
  T_KALAN      INT          NOT NULL DEFAULT 0,   -- outbox rows it may still add
  T_ATLANAN    INT          NOT NULL DEFAULT 0,   -- left out by the page (no address, opted out)
  T_IPTAL      TINYINT      NOT NULL DEFAULT 0,
  T_CREATETAR  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (T_SIRA),
  KEY IX_MAILKAMPANYA_APART (T_ORTAKID, T_SIRA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- One message. The sender's name and the Reply-To are the server's (the building's name and
-- its active manager's address), never the PC's. The attachment is bounded by MAIL_EK_EN_BUYUK
-- and dropped once the message went.
CREATE TABLE IF NOT EXISTS MAIL_GIDEN (
  T_SIRA         BIGINT        NOT NULL AUTO_INCREMENT,
  T_ORTAKID      INT           NOT NULL,
  T_KAMPANYA     BIGINT        NOT NULL,
  T_EKRAN        VARCHAR(50)   NOT NULL,
  T_KIME         VARCHAR(150)  NOT NULL,
  T_ALICI        VARCHAR(200)  NULL,
  T_KONU         VARCHAR(250)  NOT NULL,
  T_METIN        TEXT          NOT NULL,
  T_EK_AD        VARCHAR(120)  NULL,
  T_EK           MEDIUMBLOB    NULL,
  T_GONDEREN_AD  VARCHAR(200)  NULL,
  T_YANITLA      VARCHAR(150)  NULL,
  T_YANITLA_AD   VARCHAR(150)  NULL,
  T_PC           VARCHAR(255)  NULL,
  T_IP           VARCHAR(45)   NULL,
  T_DURUM        TINYINT       NOT NULL DEFAULT 0,
  T_DENEME       INT           NOT NULL DEFAULT 0,
  T_SONRAKI      DATETIME(3)   NOT NULL DEFAULT CURRENT_TIMESTAMP(3),
  T_SAHIP        VARCHAR(64)   NULL,
  T_SONUC        TEXT          NULL,
  T_CREATETAR    DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
  T_GUNCELTAR    DATETIME(3)   NULL,
  PRIMARY KEY (T_SIRA),
  KEY IX_MAILGIDEN_BEKLEYEN (T_DURUM, T_SONRAKI),
  KEY IX_MAILGIDEN_KAMPANYA (T_ORTAKID, T_KAMPANYA, T_DURUM),
  KEY IX_MAILGIDEN_SAHIP (T_DURUM, T_GUNCELTAR)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Messages queued per building and day, against the daily quota.
CREATE TABLE IF NOT EXISTS A_MAIL_KOTA (
  T_APARTID      INT   NOT NULL,
  T_GUN          DATE  NOT NULL,
  T_KULLANILAN   INT   NOT NULL DEFAULT 0,
  PRIMARY KEY (T_APARTID, T_GUN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

INSERT IGNORE INTO A_SUNUCU_AYAR (T_AD, T_DEGER) VALUES
 ('MAIL_GUNLUK_KOTA', '500'),
 ('MAIL_EK_EN_BUYUK', '2000000');
