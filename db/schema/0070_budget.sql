-- Land shares and the yearly operating budget.
--
-- A flat's land share is the numerator its title deed writes over the building's
-- denominator (24/480); a building without them leaves both empty.
ALTER TABLE A_TANIM_DAIRE ADD COLUMN IF NOT EXISTS T_ARSA_PAYI INT NULL CHECK (T_ARSA_PAYI > 0);
ALTER TABLE A_PELKORAN_TANIM ADD COLUMN IF NOT EXISTS T_ARSA_PAYDA INT NULL CHECK (T_ARSA_PAYDA > 0);

-- One budget per building and year. Approved once the assembly's date is set; the flats'
-- shares are written at approval and the lines are frozen from then on (triggers).
CREATE TABLE IF NOT EXISTS A_BUTCE (
  T_APARTID        INT       NOT NULL,
  T_YIL            SMALLINT  NOT NULL,
  T_FARK_DAIREID   INT       NULL,               -- the flat that takes the rounding difference
  T_YONETICI_MUAF  TINYINT   NOT NULL DEFAULT 0, -- the manager's flat pays no share
  T_KAPICI_MUAF    TINYINT   NOT NULL DEFAULT 0, -- the doorman's flat pays no share
  T_KATEGORI       INT       NULL,               -- debt category the advances post under
  T_ONAY_TARIH     DATE      NULL,               -- the assembly's date; NULL: a draft
  T_CREATEUSER     INT       NULL,
  T_CREATETAR      DATETIME  NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (T_APARTID, T_YIL),
  CONSTRAINT CK_BUTCE_YIL CHECK (T_YIL BETWEEN 2000 AND 2200)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- A budget line: an expense item (kind 1, its code) or the invoices of one kind (kind 2,
-- the installation kind), a yearly amount and how it is shared: 1 land share, 2 area,
-- 3 equally, 4 equally over the chosen flats.
CREATE TABLE IF NOT EXISTS A_BUTCE_KALEM (
  T_APARTID    INT            NOT NULL,
  T_YIL        SMALLINT       NOT NULL,
  T_SIRA       INT            NOT NULL,
  T_KALEM_TUR  TINYINT        NOT NULL,
  T_KALEM_KOD  INT            NOT NULL,
  T_TUTAR      DECIMAL(12,2)  NOT NULL,
  T_KURAL      TINYINT        NOT NULL,
  PRIMARY KEY (T_APARTID, T_YIL, T_SIRA),
  UNIQUE KEY UQ_BUTCE_KALEM (T_APARTID, T_YIL, T_KALEM_TUR, T_KALEM_KOD),
  CONSTRAINT CK_BUTCE_KALEM_TUR CHECK (T_KALEM_TUR IN (1, 2)),
  CONSTRAINT CK_BUTCE_KALEM_TUTAR CHECK (T_TUTAR > 0),
  CONSTRAINT CK_BUTCE_KALEM_KURAL CHECK (T_KURAL BETWEEN 1 AND 4)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- The chosen flats of a line shared over some flats only.
CREATE TABLE IF NOT EXISTS A_BUTCE_KALEM_DAIRE (
  T_APARTID  INT       NOT NULL,
  T_YIL      SMALLINT  NOT NULL,
  T_SIRA     INT       NOT NULL,
  T_DAIREID  INT       NOT NULL,
  PRIMARY KEY (T_APARTID, T_YIL, T_SIRA, T_DAIREID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Each flat's share of an approved budget: the yearly share, the advance of every month
-- but the last, and the last month's advance, which carries the kuruş left over.
CREATE TABLE IF NOT EXISTS A_BUTCE_PAY (
  T_APARTID  INT            NOT NULL,
  T_YIL      SMALLINT       NOT NULL,
  T_DAIREID  INT            NOT NULL,
  T_YILLIK   DECIMAL(12,2)  NOT NULL,
  T_AYLIK    DECIMAL(12,2)  NOT NULL,
  T_SON_AY   DECIMAL(12,2)  NOT NULL,
  PRIMARY KEY (T_APARTID, T_YIL, T_DAIREID),
  CONSTRAINT CK_BUTCE_PAY_AYLAR CHECK (T_AYLIK * 11 + T_SON_AY = T_YILLIK AND T_AYLIK >= 0 AND T_SON_AY >= 0)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- The months whose advances are posted, each once: the key is the guard. The row leaves
-- when the last movement of its posting group is deleted (the deletion screen).
CREATE TABLE IF NOT EXISTS A_BUTCE_AY (
  T_APARTID     INT            NOT NULL,
  T_YIL         SMALLINT       NOT NULL,
  T_AY          TINYINT        NOT NULL,
  T_GRUP        INT            NOT NULL,
  T_TUTAR       DECIMAL(12,2)  NOT NULL,
  T_CREATEUSER  INT            NULL,
  T_CREATETAR   DATETIME       NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (T_APARTID, T_YIL, T_AY),
  KEY IX_BUTCE_AY_GRUP (T_APARTID, T_GRUP),
  CONSTRAINT CK_BUTCE_AY CHECK (T_AY BETWEEN 1 AND 12)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;
