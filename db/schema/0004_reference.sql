-- Reference and template data shared by every building. INSERT IGNORE keeps it repeatable
-- and leaves rows an operator has since changed alone.

-- Banks operating in Turkey (deposit, participation and development banks offered for an IBAN).
INSERT IGNORE INTO A_BANKALAR_YENI (T_SIRAID, T_BANKAADI, T_AKTIF) VALUES
 (1, 'Türkiye Cumhuriyeti Ziraat Bankası', 1),
 (2, 'Türkiye Halk Bankası', 1),
 (3, 'Türkiye Vakıflar Bankası', 1),
 (4, 'Türkiye İş Bankası', 1),
 (5, 'Yapı ve Kredi Bankası', 1),
 (6, 'Akbank', 1),
 (7, 'Türkiye Garanti Bankası (Garanti BBVA)', 1),
 (8, 'QNB Bank', 1),
 (9, 'Denizbank', 1),
 (10, 'Türk Ekonomi Bankası (TEB)', 1),
 (11, 'ING Bank', 1),
 (12, 'HSBC Bank', 1),
 (13, 'Şekerbank', 1),
 (14, 'Fibabanka', 1),
 (15, 'Odeabank', 1),
 (16, 'Alternatifbank', 1),
 (17, 'Anadolubank', 1),
 (18, 'Burgan Bank', 1),
 (19, 'ICBC Turkey Bank', 1),
 (20, 'Citibank', 1),
 (21, 'Deutsche Bank', 1),
 (22, 'Turkish Bank', 1),
 (23, 'Arap Türk Bankası (A&T Bank)', 1),
 (24, 'Bank of China Turkey', 1),
 (25, 'MUFG Bank Turkey', 1),
 (26, 'Rabobank', 1),
 (27, 'Enpara Bank', 1),
 (28, 'Kuveyt Türk Katılım Bankası', 1),
 (29, 'Türkiye Finans Katılım Bankası', 1),
 (30, 'Albaraka Türk Katılım Bankası', 1),
 (31, 'Vakıf Katılım Bankası', 1),
 (32, 'Ziraat Katılım Bankası', 1),
 (33, 'Türkiye Emlak Katılım Bankası', 1),
 (34, 'Hayat Finans Katılım Bankası', 1),
 (35, 'T.O.M. Katılım Bankası', 1),
 (36, 'Dünya Katılım Bankası', 1),
 (37, 'Türk Eximbank', 1),
 (38, 'İller Bankası', 1),
 (39, 'Türkiye Kalkınma ve Yatırım Bankası', 1),
 (40, 'Aktif Yatırım Bankası', 1),
 (41, 'Colendi Bank', 1),
 (42, 'Papara', 0);

-- Utility kinds, as the invoice lists name them.
INSERT IGNORE INTO QKZ_GENELKOD (T_MODUL, T_EKRAN, T_KOD, T_ADI) VALUES
 (2, 'FaturaAbone', 1, 'Elektirik'),
 (2, 'FaturaAbone', 2, 'Su'),
 (2, 'FaturaAbone', 3, 'Telefon'),
 (2, 'FaturaAbone', 4, 'Doğalgaz');

-- The published client version; the client compares its version text with this row.
INSERT IGNORE INTO A_OPTIONS (T_ID, T_VERSIYON, T_VERSIYON_BOYUT, T_VERSIYON_NOT, T_AKTIF) VALUES
 (1, 'Versiyon: Q4T-22.08', '', 'İlk sürüm', 1);

-- Monthly accounting periods of kind 1, January 2015 to December 2035.
INSERT IGNORE INTO A_DONEM (T_SIRA, T_TUR, T_AKTIF, T_BASTAR, T_BITTAR, T_ADI)
WITH RECURSIVE AYLAR (N) AS (
  SELECT 0
  UNION ALL
  SELECT N + 1 FROM AYLAR WHERE N < 251
)
SELECT N + 1,
       1,
       1,
       DATE_ADD(DATE '2015-01-01', INTERVAL N MONTH),
       LAST_DAY(DATE_ADD(DATE '2015-01-01', INTERVAL N MONTH)),
       CONCAT(ELT(MONTH(DATE_ADD(DATE '2015-01-01', INTERVAL N MONTH)),
                  'Ocak', 'Şubat', 'Mart', 'Nisan', 'Mayıs', 'Haziran',
                  'Temmuz', 'Ağustos', 'Eylül', 'Ekim', 'Kasım', 'Aralık'),
              ' ', YEAR(DATE_ADD(DATE '2015-01-01', INTERVAL N MONTH)))
  FROM AYLAR;

-- Template item codes (building -7), copied into every new building at sign-up.
-- Debt categories 1-4 carry fixed codes the client relies on.
INSERT IGNORE INTO A_GENELKOD (T_APARTID, T_TUR, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF, T_CREATEUSER) VALUES
 (-7, 2, 'Kategori', 1, 'Aidat', 'Kategori', 1, 0),
 (-7, 2, 'Kategori', 2, 'Demirbaş', 'Kategori', 1, 0),
 (-7, 2, 'Kategori', 3, 'Bakım Onarım', 'Kategori', 1, 0),
 (-7, 2, 'Kategori', 4, 'Diğer Borçlandırma', 'Kategori', 1, 0),
 (-7, 0, 'Gelir', 1, 'Kira Geliri', 'Gelir Kalemleri', 1, 0),
 (-7, 0, 'Gelir', 2, 'Hurda Satışı', 'Gelir Kalemleri', 1, 0),
 (-7, 0, 'Gelir', 3, 'Reklam Geliri', 'Gelir Kalemleri', 1, 0),
 (-7, 0, 'Gelir', 4, 'Faiz Geliri', 'Gelir Kalemleri', 1, 0),
 (-7, 0, 'Gelir', 5, 'Bağış', 'Gelir Kalemleri', 1, 0),
 (-7, 0, 'Gelir', 6, 'Diğer Gelirler', 'Gelir Kalemleri', 1, 0),
 (-7, 1, 'Gider', 1, 'Kapıcı Maaşı', 'Gider Kalemleri', 1, 0),
 (-7, 1, 'Gider', 2, 'SGK Primi', 'Gider Kalemleri', 1, 0),
 (-7, 1, 'Gider', 3, 'Temizlik Malzemesi', 'Gider Kalemleri', 1, 0),
 (-7, 1, 'Gider', 4, 'Asansör Bakımı', 'Gider Kalemleri', 1, 0),
 (-7, 1, 'Gider', 5, 'Bahçe Bakımı', 'Gider Kalemleri', 1, 0),
 (-7, 1, 'Gider', 6, 'Tamirat', 'Gider Kalemleri', 1, 0),
 (-7, 1, 'Gider', 7, 'Kırtasiye', 'Gider Kalemleri', 1, 0),
 (-7, 1, 'Gider', 8, 'Banka Masrafı', 'Gider Kalemleri', 1, 0),
 (-7, 1, 'Gider', 9, 'Sigorta', 'Gider Kalemleri', 1, 0),
 (-7, 1, 'Gider', 10, 'Diğer Giderler', 'Gider Kalemleri', 1, 0);
