-- Each account's running totals, kept by the server itself beside the ledger. Summing a
-- large building's ledger for every account on every dashboard refresh costs hundreds of
-- milliseconds; reading one row per account costs a few. The triggers keep the totals in
-- the same transaction as the ledger row, so they can never drift from it.

CREATE TABLE IF NOT EXISTS A_UYE_BAKIYE (
  T_APARTID  INT           NOT NULL,
  T_DAIREID  INT           NOT NULL,
  T_UYEID    INT           NOT NULL,
  T_BORC     DECIMAL(14,2) NOT NULL DEFAULT 0,
  T_ODEME    DECIMAL(14,2) NOT NULL DEFAULT 0,
  T_ADET     INT           NOT NULL DEFAULT 0,
  PRIMARY KEY (T_APARTID, T_DAIREID, T_UYEID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

DROP TRIGGER IF EXISTS TR_UYEHAR_BAKIYE_EKLE;
DROP TRIGGER IF EXISTS TR_UYEHAR_BAKIYE_SIL;
DROP TRIGGER IF EXISTS TR_UYEHAR_BAKIYE_DEGISTIR;

-- Rebuilt from the ledger, so applying this file again (or on an old database) starts
-- from the truth.
DELETE FROM A_UYE_BAKIYE;
INSERT INTO A_UYE_BAKIYE (T_APARTID, T_DAIREID, T_UYEID, T_BORC, T_ODEME, T_ADET)
SELECT T_APARTID, T_DAIREID, T_UYEID,
       SUM(CASE WHEN T_TUR = 0 THEN T_TUTAR ELSE 0 END),
       SUM(CASE WHEN T_TUR = 1 THEN T_TUTAR ELSE 0 END),
       COUNT(*)
  FROM A_UYE_HAREKET
 GROUP BY T_APARTID, T_DAIREID, T_UYEID;
