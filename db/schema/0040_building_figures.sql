-- The dashboard's figures, kept by the server beside the rows they count: one row per
-- building (unit and resident counts, unpaid invoices) and one per building and month (the
-- cash's income and expense). Each dashboard refresh used to open nine views and count
-- thousands of index entries for a large building; now it reads two keys and the account
-- totals. The triggers change the figures in the same transaction as the row they follow.

CREATE TABLE IF NOT EXISTS A_PELKORAN_OZET (
  T_APARTID      INT           NOT NULL,
  T_DAIRE        INT           NOT NULL DEFAULT 0, -- units used as flats
  T_ISYERI       INT           NOT NULL DEFAULT 0, -- units used as workplaces
  T_BOS          INT           NOT NULL DEFAULT 0, -- units without an occupant
  T_EVSAHIBI     INT           NOT NULL DEFAULT 0, -- active residents who own their unit
  T_KIRACI       INT           NOT NULL DEFAULT 0, -- active tenants
  T_ODEME_BEK_FAT DECIMAL(14,2) NOT NULL DEFAULT 0, -- unpaid invoices
  PRIMARY KEY (T_APARTID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- T_AY is the first day of the month; member payments by their date, the building's
-- movements by their payment date.
CREATE TABLE IF NOT EXISTS A_PELKORAN_AYLIK (
  T_APARTID      INT           NOT NULL,
  T_AY           DATE          NOT NULL,
  T_UYE_GELIR    DECIMAL(14,2) NOT NULL DEFAULT 0, -- members' payments
  T_APART_GELIR  DECIMAL(14,2) NOT NULL DEFAULT 0, -- the building's other income
  T_APART_GIDER  DECIMAL(14,2) NOT NULL DEFAULT 0, -- the building's expenses
  PRIMARY KEY (T_APARTID, T_AY)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Each account's balance as a column of its totals, indexed per building: the dashboard's
-- ten largest debts are the last ten entries of the index, not a sort of every account.
ALTER TABLE A_UYE_BAKIYE
  ADD COLUMN IF NOT EXISTS T_KALAN DECIMAL(14,2) AS (T_BORC - T_ODEME) PERSISTENT,
  ADD KEY IF NOT EXISTS IX_BAKIYE_KALAN (T_APARTID, T_KALAN);

DROP TRIGGER IF EXISTS TR_DAIRE_OZET_EKLE;
DROP TRIGGER IF EXISTS TR_DAIRE_OZET_SIL;
DROP TRIGGER IF EXISTS TR_DAIRE_OZET_DEGISTIR;
DROP TRIGGER IF EXISTS TR_UYE_OZET_EKLE;
DROP TRIGGER IF EXISTS TR_UYE_OZET_SIL;
DROP TRIGGER IF EXISTS TR_UYE_OZET_DEGISTIR;
DROP TRIGGER IF EXISTS TR_FATURA_OZET_EKLE;
DROP TRIGGER IF EXISTS TR_FATURA_OZET_SIL;
DROP TRIGGER IF EXISTS TR_FATURA_OZET_DEGISTIR;
DROP TRIGGER IF EXISTS TR_UYEHAR_AYLIK_EKLE;
DROP TRIGGER IF EXISTS TR_UYEHAR_AYLIK_SIL;
DROP TRIGGER IF EXISTS TR_UYEHAR_AYLIK_DEGISTIR;
DROP TRIGGER IF EXISTS TR_APARTHAR_AYLIK_EKLE;
DROP TRIGGER IF EXISTS TR_APARTHAR_AYLIK_SIL;
DROP TRIGGER IF EXISTS TR_APARTHAR_AYLIK_DEGISTIR;

-- Rebuilt from the rows, so applying this file again (or on an old database) starts from
-- the truth. A building without units, residents or invoices still gets its row.
DELETE FROM A_PELKORAN_OZET;
INSERT INTO A_PELKORAN_OZET (T_APARTID, T_DAIRE, T_ISYERI, T_BOS, T_EVSAHIBI, T_KIRACI, T_ODEME_BEK_FAT)
SELECT T.T_ID,
       (SELECT COUNT(*) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID AND D.T_KULLANIMTURU = 1),
       (SELECT COUNT(*) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID AND D.T_KULLANIMTURU = 2),
       (SELECT COUNT(*) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID
           AND (D.T_OTURAN_UYEID IS NULL OR D.T_OTURAN_UYEID = 0)),
       (SELECT COUNT(*) FROM A_UYE U WHERE U.T_APARTID = T.T_ID AND U.T_AKTIF = 1 AND U.T_MULKIYET_SAHIBI_OTURUYOR = 1),
       (SELECT COUNT(*) FROM A_UYE U WHERE U.T_APARTID = T.T_ID AND U.T_AKTIF = 1 AND U.T_MULKIYET_SAHIBI_OTURUYOR = 0),
       (SELECT NVL(SUM(F.T_FATURA_TUTAR), 0) FROM A_FATURA F WHERE F.T_APARTID = T.T_ID AND F.T_ODENDIMI = 0)
  FROM A_PELKORAN_TANIM T;

DELETE FROM A_PELKORAN_AYLIK;
INSERT INTO A_PELKORAN_AYLIK (T_APARTID, T_AY, T_UYE_GELIR, T_APART_GELIR, T_APART_GIDER)
SELECT M.T_APARTID, M.T_AY, SUM(M.UYE), SUM(M.GELIR), SUM(M.GIDER)
  FROM (SELECT H.T_APARTID, DATE_FORMAT(H.T_TARIH, '%Y-%m-01') AS T_AY, SUM(H.T_TUTAR) AS UYE, 0 AS GELIR, 0 AS GIDER
          FROM A_UYE_HAREKET H WHERE H.T_TUR = 1
         GROUP BY H.T_APARTID, DATE_FORMAT(H.T_TARIH, '%Y-%m-01')
        UNION ALL
        SELECT A.T_APARTID, DATE_FORMAT(A.T_ODEMETAR, '%Y-%m-01'), 0,
               SUM(CASE WHEN A.T_TUR = 0 THEN A.T_TUTAR ELSE 0 END),
               SUM(CASE WHEN A.T_TUR = 0 THEN 0 ELSE A.T_TUTAR END)
          FROM A_APART_HAREKET A
         GROUP BY A.T_APARTID, DATE_FORMAT(A.T_ODEMETAR, '%Y-%m-01')) M
 GROUP BY M.T_APARTID, M.T_AY;
