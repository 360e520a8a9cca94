-- The history reads half a year of a building's ledger rows by date. Through the
-- (building, date) index each row costs a second look-up in the table itself, and a large
-- building's half year is tens of thousands of rows; this index carries every column the
-- history reads, so the rows come from the index alone. It starts with the same two
-- columns, so it serves every date-range read the old one served, and replaces it.
CREATE INDEX IF NOT EXISTS IX_UYEHAR_TARIH_SATIR ON A_UYE_HAREKET
  (T_APARTID, T_TARIH, T_TUR, T_TUR_DETAY, T_TUR_DETAY_SIRA, T_UYEID, T_DAIREID, T_KATEGORI, T_TUTAR, T_ACIKLAMA);
DROP INDEX IF EXISTS IX_UYEHAR_TARIH ON A_UYE_HAREKET;
