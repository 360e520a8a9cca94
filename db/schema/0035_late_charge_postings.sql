-- How many late-charge postings the building has made. A preview remembers it and a posting
-- checks it under the building row's lock: a preview another posting overtook is refused, so
-- the same days are never charged twice, without computing the charges again in the posting.

ALTER TABLE A_PELKORAN_TANIM ADD COLUMN IF NOT EXISTS T_GECIKME_SAYAC INT NOT NULL DEFAULT 0;
