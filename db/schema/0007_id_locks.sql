-- One row per table whose ids are the highest id + 1 over the whole table. Allocating
-- clients lock the row first, so two of them never read the same highest id.
CREATE TABLE IF NOT EXISTS A_KILIT (
  T_AD  VARCHAR(64) NOT NULL,
  PRIMARY KEY (T_AD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

INSERT IGNORE INTO A_KILIT (T_AD) VALUES
 ('A_PELKORAN_TANIM'), ('A_KULLANICILAR'), ('A_KULLANICI_GIRIS'), ('A_FATURA');
