-- The door: counters no caller's transaction can take back, ids no building can hold.
--
-- Failed sign-ins and password changes are counted per address and source (the host the
-- server sees), per source over every address, and per address over every source; each
-- counter is charged in a commit of its own before the key is compared. The key is a
-- digest of the kind and the names, so an address that was only guessed is not stored.
CREATE TABLE IF NOT EXISTS A_GIRIS_DENEME (
  T_ANAHTAR      CHAR(64)  NOT NULL,   -- SHA-256 of the kind, the address and the source
  T_HATA         INT       NOT NULL DEFAULT 0,
  T_SON          DATETIME  NOT NULL,   -- the last failure counted
  T_BEKLE_BITIS  DATETIME  NULL,       -- no comparison for this key before then
  PRIMARY KEY (T_ANAHTAR),
  KEY IX_GIRISDENEME_SON (T_SON)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Sources a user has signed in from: the limit over every source spares them, so a
-- stranger's failures elsewhere do not lock the owner out.
CREATE TABLE IF NOT EXISTS A_GIRIS_BILINEN (
  T_USERID  INT           NOT NULL,
  T_KAYNAK  VARCHAR(255)  NOT NULL,
  T_SON     DATETIME      NOT NULL,
  PRIMARY KEY (T_USERID, T_KAYNAK)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- The failures now live in A_GIRIS_DENEME; the identity's password of this sign-in is kept
-- as a digest, so the sign-out can prove it holds it.
ALTER TABLE A_KIMLIK
  DROP COLUMN IF EXISTS T_HATA,
  DROP COLUMN IF EXISTS T_KILIT_BITIS,
  ADD COLUMN IF NOT EXISTS T_PAROLA_OZET CHAR(64) NULL;

-- The limits, in the one table of the operator's settings. HATA_SINIRI failures of one
-- address from one source are compared; then that pair waits GIRIS_BEKLE_SANIYE, doubled
-- with every further failure up to GIRIS_BEKLE_UST_SANIYE. KAYNAK_HATA_SINIRI failures an
-- hour from one source over all addresses, and HESAP_HATA_SINIRI an hour of one address
-- from sources it never signed in from, make those wait the same way.
INSERT IGNORE INTO A_SUNUCU_AYAR (T_AD, T_DEGER) VALUES
 ('GIRIS_BEKLE_SANIYE', '60'),
 ('GIRIS_BEKLE_UST_SANIYE', '3600'),
 ('KAYNAK_HATA_SINIRI', '50'),
 ('HESAP_HATA_SINIRI', '20');
DELETE FROM A_SUNUCU_AYAR WHERE T_AD = 'KILIT_DAKIKA';

-- Ids from the tables' own counters: taken in no caller's transaction, so a building that
-- holds a transaction open delays no other building's sign-in, sign-up or invoice, and an
-- id once given never comes back (the counter is kept across restarts). Row 0 of the login
-- log stays row 0.
SET @pk_kip = @@SESSION.sql_mode;
SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_AUTO_VALUE_ON_ZERO');
ALTER TABLE A_KULLANICI_GIRIS MODIFY T_SIRA INT NOT NULL AUTO_INCREMENT;
ALTER TABLE A_KULLANICILAR MODIFY T_USERID INT NOT NULL AUTO_INCREMENT;
ALTER TABLE A_PELKORAN_TANIM MODIFY T_ID INT NOT NULL AUTO_INCREMENT;
ALTER TABLE A_FATURA MODIFY T_ID INT NOT NULL AUTO_INCREMENT;
SET SESSION sql_mode = @pk_kip;

-- Invoice ids go on from the last one the lock gave, a deleted invoice's included.
SELECT GREATEST(NVL((SELECT MAX(T_SON_ID) FROM A_KILIT WHERE T_AD = 'A_FATURA'), 0),
                NVL((SELECT MAX(T_ID) FROM A_FATURA), 0), NVL((SELECT MAX(T_ID) FROM A_FATURA_LOG), 0)) + 1
  INTO @pk_sonraki;
SET @pk_sql = CONCAT('ALTER TABLE A_FATURA AUTO_INCREMENT = ', @pk_sonraki);
PREPARE s FROM @pk_sql;
EXECUTE s;
DEALLOCATE PREPARE s;

-- The id locks and the invoices' trigger served the ids the counters now give.
DROP TRIGGER IF EXISTS TR_KILIT_SON_ID;
DROP TABLE IF EXISTS A_KILIT;

-- The lockout's own routine; A_GIRIS_DENEME's counters took its place.
DROP PROCEDURE IF EXISTS pk_hatali_anahtar;
