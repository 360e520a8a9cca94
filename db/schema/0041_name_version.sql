-- A version of each building's names (its residents, its units' owners and its codes),
-- moved by the server in the same transaction as any change to them. A list that puts names
-- beside thousands of rows keeps the names it read and reads them again only when the
-- version has moved: for a large building they are thousands of rows on every query.
-- A building without a row has never changed a name since this file: version 0.

ALTER TABLE A_PELKORAN_OZET ADD COLUMN IF NOT EXISTS T_AD_SURUM BIGINT NOT NULL DEFAULT 0;
