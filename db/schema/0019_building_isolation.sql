-- Each building sees only its own rows, and the server decides it.
--
-- Every building has a schema of its own, named after this database with "_b" and the
-- building id, holding one view per table the program uses, named like the table, that
-- reads (and, where granted, writes) only that building's rows: the filter is a constant,
-- so every view merges and starts from the building index, and the program's statements
-- stay as they are. Every user has a database identity of its own (this database's name,
-- "_u" and the user id) with rights on its building's views only (the list is db/grants.sql).
-- Before sign-in a PC holds only the sign-in account, which may call the sign-in routines and
-- read the published version.
--
-- The routines run with the rights of the account that ran db-apply (their definer), which
-- must stay; they make schemas, views and identities, so each of them is safe to run again
-- after a failure half-way (those statements commit on their own).

-- Sign-in secrets. The password never reaches the server: the program derives a key from it
-- with Argon2id under this salt and cost; the server keeps a digest of that key only.
CREATE TABLE IF NOT EXISTS A_KIMLIK (
  T_USERID        INT          NOT NULL,
  T_TUZ           CHAR(32)     NULL,      -- hex, 16 bytes
  T_OPS           INT          NOT NULL DEFAULT 2,
  T_MEM           INT          NOT NULL DEFAULT 67108864,
  T_DOGRULAMA     CHAR(64)     NULL,      -- SHA-256 of the derived key, hex
  T_HATA          INT          NOT NULL DEFAULT 0,
  T_KILIT_BITIS   DATETIME     NULL,
  T_YETKI_SURUM   VARCHAR(64)  NULL,      -- the grants last given to the identity
  T_YETKI_APART   INT          NULL,      -- ... and for which building
  PRIMARY KEY (T_USERID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Sign-up codes waiting to be typed; only a digest of the code is kept.
CREATE TABLE IF NOT EXISTS A_KAYIT_KODU (
  T_SIRA          BIGINT       NOT NULL AUTO_INCREMENT,
  T_MAIL          VARCHAR(255) NOT NULL,
  T_TEL           VARCHAR(20)  NOT NULL,
  T_KOD_OZET      CHAR(64)     NOT NULL,
  T_TUZ           CHAR(32)     NOT NULL,
  T_SON           DATETIME     NOT NULL,
  T_DENEME        INT          NOT NULL DEFAULT 0,
  T_KULLANILDI    TINYINT      NOT NULL DEFAULT 0,
  T_CREATETAR     DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (T_SIRA),
  KEY IX_KAYITKODU_MAIL (T_MAIL, T_CREATETAR)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- What a building's identity may do, one row per object: filled from db/grants.sql by
-- scripts/db-grant. T_FILTRE is the view's condition with @BINA@ for the building id and
-- @DB@ for this database; T_GIZLI the columns the view leaves out.
CREATE TABLE IF NOT EXISTS A_BINA_YETKI (
  T_NESNE   VARCHAR(64)   NOT NULL,
  T_YETKI   VARCHAR(500)  NOT NULL,
  T_FILTRE  VARCHAR(1000) NULL,
  T_GIZLI   VARCHAR(500)  NULL,
  PRIMARY KEY (T_NESNE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Server-side settings of the isolation: the identities' host and TLS requirement (set by
-- scripts/db-grant), the version of the grant list, the key derivation's default cost, the
-- lockout, and a secret that makes the salt answered for an unknown address look real.
CREATE TABLE IF NOT EXISTS A_SUNUCU_AYAR (
  T_AD     VARCHAR(64)  NOT NULL,
  T_DEGER  VARCHAR(255) NOT NULL,
  PRIMARY KEY (T_AD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

INSERT IGNORE INTO A_SUNUCU_AYAR (T_AD, T_DEGER) VALUES
 ('KIMLIK_HOST', '%'),
 ('KIMLIK_TLS', '1'),
 ('YETKI_SURUM', ''),
 ('KDF_OPS', '2'),
 ('KDF_MEM', '67108864'),
 ('HATA_SINIRI', '5'),
 ('KILIT_DAKIKA', '15'),
 ('SAHTE_TUZ_SIRRI', HEX(RANDOM_BYTES(32)));

-- Invoice ids come from a number that only goes up, so an id, once given, never comes back
-- (deleting the newest invoice used to free its id). Taking the invoices' lock (counting up
-- T_KILIT_SAYAC, as every id lock does) moves it on; the trigger sets it, so a building's
-- identity, which may only count the lock up, cannot set it back.
ALTER TABLE A_KILIT ADD COLUMN IF NOT EXISTS T_SON_ID BIGINT NOT NULL DEFAULT 0;
UPDATE A_KILIT
   SET T_SON_ID = GREATEST(T_SON_ID,
                           (SELECT NVL(MAX(T_ID), 0) FROM A_FATURA),
                           (SELECT NVL(MAX(T_ID), 0) FROM A_FATURA_LOG))
 WHERE T_AD = 'A_FATURA';
