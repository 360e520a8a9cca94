-- Bank statements turned into payments and expenses. The manager maps a bank's columns once
-- (by their header texts, so a header of another length still finds them) and the mapping is
-- kept for the building; every statement line posted keeps its fingerprint, unique per
-- building, so the same line from the same file or an overlapping one is never posted twice.

CREATE TABLE IF NOT EXISTS A_BANKA_ESLEME (
  T_APARTID     INT           NOT NULL,
  T_BANKA       VARCHAR(60)   NOT NULL,
  T_SUTUN_TARIH       VARCHAR(100)  NOT NULL,
  T_SUTUN_ACIKLAMA    VARCHAR(100)  NOT NULL,
  -- The header texts: one signed amount column, or a credit and a debit column.
  T_SUTUN_TUTAR       VARCHAR(100)  NULL,
  T_SUTUN_ALACAK      VARCHAR(100)  NULL,
  T_SUTUN_BORC        VARCHAR(100)  NULL,
  T_SUTUN_REFERANS    VARCHAR(100)  NULL,
  T_CREATEUSER  INT           NULL,
  T_CREATE_TAR  DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (T_APARTID, T_BANKA),
  CONSTRAINT CK_BANKAESLEME_TUTAR CHECK (T_SUTUN_TUTAR IS NOT NULL OR T_SUTUN_ALACAK IS NOT NULL OR T_SUTUN_BORC IS NOT NULL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS A_EKSTRE_SATIR (
  T_APARTID     INT           NOT NULL,
  T_PARMAKIZI   CHAR(64)      CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  T_HAREKETID   INT           NOT NULL,
  T_BANKA       VARCHAR(60)   NOT NULL,
  T_TARIH       DATE          NOT NULL,
  T_TUTAR       DECIMAL(12,2) NOT NULL,
  T_CREATEUSER  INT           NULL,
  T_CREATE_TAR  DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (T_APARTID, T_PARMAKIZI),
  KEY IX_EKSTRE_HAREKET (T_APARTID, T_HAREKETID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;
