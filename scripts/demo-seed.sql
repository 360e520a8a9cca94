-- A demo building for trying the program: two blocks, twenty units with land shares,
-- residents, four months of dues with payments, building income and expenses, installations
-- and invoices, and a draft of this year's operating budget.
-- Expects @demo_email and, for an account that signs in, the password's salt, cost and
-- derived key (@demo_salt, @demo_ops, @demo_memory, @demo_key) to be set by the caller. Dates follow today's
-- date, so the demo always looks current. Runs as one transaction.

START TRANSACTION;

SET @b := (SELECT NVL(MAX(T_ID), 0) + 1 FROM A_PELKORAN_TANIM FOR UPDATE);
SET @u := (SELECT NVL(MAX(T_USERID), 0) + 1 FROM A_KULLANICILAR FOR UPDATE);
SET @month0 := DATE_SUB(CURDATE(), INTERVAL DAYOFMONTH(CURDATE()) - 1 DAY);

INSERT INTO A_PELKORAN_TANIM (T_ID, T_PELKORAN_ADI, T_ADRES, T_IL, T_ILCE, T_ISINMA_TURU, T_M2,
  T_IBAN_BANKA, T_IBAN_NO, T_YON_DOGALGAZ, T_KAPICI_DOGALGAZ, T_KAPICI_VARMI, T_KAPICI_SAYISI,
  T_KAPICI_MAAS, T_FAIZ, T_FAIZORAN, T_SONODEME_GUN, T_DUYURU, T_HAREKETID, T_AIDAT_HARID,
  T_GELIRRENK, T_GIDERRENK, T_ISKAN_ELEKTRIK, T_ISKAN_SU, T_KARSILAMA)
VALUES (@b, 'Demo Çınar Sitesi', 'Caferağa Mah. Moda Cad. No: 12', 34,
  (SELECT T_ILCEID FROM A_ILCE WHERE T_PLAKA = 34 AND T_ILCEADI = 'Kadıköy'),
  2, 0, 'Türkiye İş Bankası', '640006400000112345678901', 0, 1, 1, 1, '17002.12', 0, 0, 10,
  'Çınar Sitesi yönetim sistemine hoş geldiniz. Aidatlar her ayın 10''una kadar ödenir.',
  1, 1, 'clLime', 'clRed', 1, 1, 0);

INSERT INTO A_KULLANICILAR (T_USERID, T_APART_ID, T_KULLANICIKODU, T_KULLANICIADI, T_MAILADRES,
  T_SIFRE, T_AKTIF, T_TELNO, T_YENIVERSIYON, T_NOT)
VALUES (@u, @b, @demo_email, 'Demo Yönetici', @demo_email, NULL, 1,
  '(532)555-12-34', 'Versiyon: Q4T-22.08', 'Asansör bakımını ayın 20''sinde hatırlat.');
-- A caller that never signs in (the books' and restore drills) sets no key.
INSERT INTO A_KIMLIK (T_USERID, T_TUZ, T_OPS, T_MEM, T_DOGRULAMA)
SELECT @u, @demo_salt, @demo_ops, @demo_memory, SHA2(@demo_key, 256) FROM DUAL WHERE @demo_key IS NOT NULL;

-- The building's item codes start as a copy of the template.
INSERT INTO A_GENELKOD (T_APARTID, T_TUR, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF, T_CREATEUSER)
SELECT @b, T_TUR, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF, @u FROM A_GENELKOD WHERE T_APARTID = -7;

-- One item the building no longer uses, to show how passive items look.
UPDATE A_GENELKOD SET T_AKTIF = 0 WHERE T_APARTID = @b AND T_TUR = 0 AND T_KODADI = 'Reklam Geliri';

INSERT INTO A_TANIM_BLOK (T_APARTID, T_BLOKID, T_BLOKADI, T_CREATEUSER) VALUES
  (@b, 1, 'A', @u), (@b, 2, 'B', @u);

-- Ten units per block, numbered across the building; B-9 and B-10 are shops.
INSERT INTO A_TANIM_DAIRE (T_APARTID, T_SIRA, T_BLOKID, T_KAPINO, T_KAT, T_ODA, T_M2, T_KULLANIMTURU,
  T_M_ADI_SOYADI, T_M_TC, T_M_TELEFON, T_M_TELEFON_II, T_CIHAZ_SERINO, T_OTURAN_UYEID, T_CREATEUSER)
SELECT @b, S.seq, 1 + (S.seq > 10), CAST(1 + MOD(S.seq - 1, 10) AS CHAR),
       CASE WHEN MOD(S.seq - 1, 10) < 2 THEN 'Giriş Kat' ELSE CAST(1 + FLOOR((MOD(S.seq - 1, 10) - 2) / 2) AS CHAR) END,
       CASE WHEN S.seq > 18 THEN '1+0' WHEN MOD(S.seq, 3) = 0 THEN '2+1' ELSE '3+1' END,
       CASE WHEN S.seq > 18 THEN 60 ELSE 95 + MOD(S.seq * 7, 40) END,
       CASE WHEN S.seq > 18 THEN 2 ELSE 1 END,
       ELT(S.seq, 'Ahmet Yılmaz', 'Ayşe Kaya', 'Mehmet Demir', 'Fatma Şahin', 'Mustafa Çelik',
           'Emine Yıldız', 'Ali Öztürk', 'Hatice Aydın', 'Hüseyin Arslan', 'Zeynep Doğan',
           'İbrahim Kılıç', 'Elif Aslan', 'Hasan Çetin', 'Merve Kara', 'Osman Koç',
           'Gülşen Kurt', 'Murat Özdemir', 'Şükran Erdoğan', 'Cemil Güneş', 'Sevgi Akın'),
       '0', CONCAT('(532)', 100 + S.seq, '-', LPAD(10 + S.seq, 2, '0'), '-', LPAD(30 + S.seq, 2, '0')),
       '(   )   -  -  ', '', 0, @u
  FROM seq_1_to_20 S;

-- Residents: owners live in the even units, tenants in the odd ones; A-3 and B-5 stand
-- empty. The manager owns and lives in A-2, the doorman rents B-1.
INSERT INTO A_UYE (T_APARTID, T_SIRA, T_BLOKID, T_DAIREID, T_AKTIF, T_ADISOYADI, T_TC, T_DOGUMTARIHI,
  T_ARAC_PLAKA, T_TEL, T_TELII, T_OTURDUGU_TARIH, T_EMAIL, T_YONETICI_MI, T_KAPICI_MI,
  T_MULKIYET_SAHIBI_OTURUYOR, T_AYRILDIGI_TARIH, T_CREATEUSER)
SELECT @b, ROW_NUMBER() OVER (ORDER BY D.T_SIRA), D.T_BLOKID, D.T_SIRA, 1,
       CASE WHEN MOD(D.T_SIRA, 2) = 0 THEN D.T_M_ADI_SOYADI
            ELSE ELT((D.T_SIRA + 1) DIV 2, 'Kenan Sarı', 'Derya Polat', 'Serkan Uçar', 'Büşra Tekin',
                     'Tolga Işık', 'Kapıcı Rıza Güler', 'Nur Ekinci', 'Barış Yalçın', 'Ece Öztürk', 'Cengiz Bulut') END,
       '0', DATE_SUB(CURDATE(), INTERVAL 25 + D.T_SIRA YEAR),
       CASE WHEN MOD(D.T_SIRA, 4) = 1 THEN CONCAT('34 AB ', 100 + D.T_SIRA) ELSE '' END,
       CONCAT('(555)', 200 + D.T_SIRA, '-', LPAD(40 + D.T_SIRA, 2, '0'), '-', LPAD(60 + D.T_SIRA, 2, '0')),
       '(   )   -  -  ', DATE_SUB(CURDATE(), INTERVAL 6 + D.T_SIRA MONTH),
       -- An address for every resident but two, so the mail page has someone to name.
       CASE WHEN D.T_SIRA IN (7, 12) THEN '' ELSE CONCAT('daire', D.T_SIRA, '@ornek.com') END,
       CASE WHEN D.T_SIRA = 2 THEN 1 ELSE 0 END,
       CASE WHEN D.T_SIRA = 11 THEN 1 ELSE 0 END,
       CASE WHEN MOD(D.T_SIRA, 2) = 0 THEN 1 ELSE 0 END,
       '1999-01-01', @u
  FROM A_TANIM_DAIRE D
 WHERE D.T_APARTID = @b AND D.T_SIRA NOT IN (3, 15);

-- A tenant of A-3 who moved out five months ago, still owing part of a due.
SET @leaver := (SELECT MAX(T_SIRA) + 1 FROM A_UYE WHERE T_APARTID = @b);
INSERT INTO A_UYE (T_APARTID, T_SIRA, T_BLOKID, T_DAIREID, T_AKTIF, T_ADISOYADI, T_TC, T_TEL, T_TELII,
  T_OTURDUGU_TARIH, T_EMAIL, T_YONETICI_MI, T_KAPICI_MI, T_MULKIYET_SAHIBI_OTURUYOR, T_AYRILDIGI_TARIH, T_CREATEUSER)
VALUES (@b, @leaver, 1, 3, 0, 'Eski Kiracı Oğuz Tan', '0', '(555)999-11-22', '(   )   -  -  ',
  DATE_SUB(CURDATE(), INTERVAL 2 YEAR), '', 0, 0, 0, DATE_SUB(@month0, INTERVAL 5 MONTH), @u);

UPDATE A_TANIM_DAIRE D
   SET D.T_OTURAN_UYEID = NVL((SELECT U.T_SIRA FROM A_UYE U
                                WHERE U.T_APARTID = D.T_APARTID AND U.T_DAIREID = D.T_SIRA AND U.T_AKTIF = 1), 0)
 WHERE D.T_APARTID = @b;

-- Four months of dues, one posting group a month, to the resident or, for an empty
-- unit, to its owner (member 0). Movement ids follow the building's counter from 2 on.
INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TUR_DETAY_SIRA,
  T_ACIKLAMA, T_TUTAR, T_SK_TARIH, T_TARIH, T_DONEM, T_KATEGORI, T_CREATEUSER)
SELECT 1 + ROW_NUMBER() OVER (ORDER BY M.seq DESC, D.T_SIRA), @b, D.T_OTURAN_UYEID, D.T_SIRA, 0, 1, 4 - M.seq,
       CONCAT(M.DONEM, ' Aidatı'), CASE WHEN D.T_KULLANIMTURU = 2 THEN 500 ELSE 750 END,
       DATE_ADD(M.AY, INTERVAL 9 DAY), M.AY, M.DONEM, 1, @u
  FROM A_TANIM_DAIRE D
 CROSS JOIN (SELECT seq, DATE_SUB(@month0, INTERVAL seq MONTH) AS AY,
                    CONCAT(ELT(MONTH(DATE_SUB(@month0, INTERVAL seq MONTH)), 'Ocak', 'Şubat', 'Mart', 'Nisan', 'Mayıs',
                                'Haziran', 'Temmuz', 'Ağustos', 'Eylül', 'Ekim', 'Kasım', 'Aralık'),
                           ' ', YEAR(DATE_SUB(@month0, INTERVAL seq MONTH))) AS DONEM
               FROM seq_0_to_3) M
 WHERE D.T_APARTID = @b;

-- Past months are paid two days before the due date, except by A-7 and by the owners of
-- the empty units; this month only A-1, A-2 and A-4 have paid so far.
SET @h := (SELECT MAX(T_HAREKETID) FROM A_UYE_HAREKET WHERE T_APARTID = @b);
INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY,
  T_ACIKLAMA, T_TUTAR, T_TARIH, T_DONEM, T_CREATEUSER)
SELECT @h + ROW_NUMBER() OVER (ORDER BY H.T_HAREKETID), @b, H.T_UYEID, H.T_DAIREID, 1, 4,
       'Aidat ödemesi', H.T_TUTAR, LEAST(DATE_SUB(H.T_SK_TARIH, INTERVAL 2 DAY), CURDATE()), H.T_DONEM, @u
  FROM A_UYE_HAREKET H
 WHERE H.T_APARTID = @b AND H.T_TUR = 0 AND H.T_DAIREID NOT IN (3, 7, 15)
   AND (H.T_TARIH < @month0 OR H.T_DAIREID IN (1, 2, 4));

-- The leaver's old due and part payment; B-3 paid ahead and is in credit.
SET @h := (SELECT MAX(T_HAREKETID) FROM A_UYE_HAREKET WHERE T_APARTID = @b);
INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TUR_DETAY_SIRA,
  T_ACIKLAMA, T_TUTAR, T_SK_TARIH, T_TARIH, T_DONEM, T_KATEGORI, T_CREATEUSER) VALUES
 (@h + 1, @b, @leaver, 3, 0, 1, 0, 'Devreden aidat', 750, DATE_ADD(DATE_SUB(@month0, INTERVAL 6 MONTH), INTERVAL 9 DAY),
  DATE_SUB(@month0, INTERVAL 6 MONTH), '', 1, @u),
 (@h + 2, @b, @leaver, 3, 1, 4, NULL, 'Kısmi ödeme', 450, NULL, DATE_SUB(@month0, INTERVAL 5 MONTH), '', NULL, @u),
 (@h + 3, @b, (SELECT T_OTURAN_UYEID FROM A_TANIM_DAIRE WHERE T_APARTID = @b AND T_SIRA = 13), 13, 1, 4, NULL,
  'Peşin ödeme', 1000, NULL, CURDATE(), '', NULL, @u);
SET @h := @h + 3;

-- The building's own income and expenses.
INSERT INTO A_APART_HAREKET (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ACIKLAMA, T_ODEMETAR, T_CREATEUSER) VALUES
 (@h + 1, @b, 0, 1, 1500.00, 'Çatı baz istasyonu kirası', DATE_ADD(DATE_SUB(@month0, INTERVAL 2 MONTH), INTERVAL 4 DAY), @u),
 (@h + 2, @b, 0, 2, 320.50, 'Eski kazan hurdası', DATE_ADD(DATE_SUB(@month0, INTERVAL 1 MONTH), INTERVAL 11 DAY), @u),
 (@h + 3, @b, 1, 1, 8500.00, 'Kapıcı maaşı', DATE_ADD(DATE_SUB(@month0, INTERVAL 3 MONTH), INTERVAL 27 DAY), @u),
 (@h + 4, @b, 1, 1, 8500.00, 'Kapıcı maaşı', DATE_ADD(DATE_SUB(@month0, INTERVAL 2 MONTH), INTERVAL 27 DAY), @u),
 (@h + 5, @b, 1, 1, 8500.00, 'Kapıcı maaşı', DATE_ADD(DATE_SUB(@month0, INTERVAL 1 MONTH), INTERVAL 27 DAY), @u),
 (@h + 6, @b, 1, 3, 1250.75, 'Deterjan ve çöp poşeti', DATE_ADD(DATE_SUB(@month0, INTERVAL 1 MONTH), INTERVAL 6 DAY), @u),
 (@h + 7, @b, 1, 4, 2400.00, 'Asansör periyodik bakım', LEAST(DATE_ADD(@month0, INTERVAL 2 DAY), CURDATE()), @u);
SET @h := @h + 7;

INSERT INTO A_TESISAT (T_APARTID, T_TESISAT_NEREDE, T_TESISAT_TUR, T_TESISAT_NO, T_AKTIF, T_CREATE_USERID) VALUES
 (@b, 0, 1, '1000234', 1, @u),
 (@b, 2, 1, '1000235', 1, @u),
 (@b, 0, 2, '5500120', 1, @u),
 (@b, 0, 4, '7781203', 1, @u);

-- Invoices: last month's electricity is paid from the cash; gas and the block B
-- electricity fall due soon, water is already overdue.
SET @f := (SELECT NVL(MAX(T_ID), 0) FROM A_FATURA FOR UPDATE);
INSERT INTO A_FATURA (T_ID, T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_NO, T_FATURA_TAR, T_FATURA_STAR,
  T_FATURA_TUTAR, T_FATURA_ILKENDEKS, T_FATURA_SONENDEKS, T_FATURA_TUKETIM, T_ODENDIMI, T_ODENDIMI_HAREKETID,
  T_YONETICI, T_KAPICI, T_CREATE_USERID) VALUES
 (@f + 1, @b, '1000234', 1, 'BED2024001', DATE_ADD(DATE_SUB(@month0, INTERVAL 1 MONTH), INTERVAL 3 DAY),
  DATE_ADD(DATE_SUB(@month0, INTERVAL 1 MONTH), INTERVAL 20 DAY), 1845.30, 48210, 49655, 1445, 1, @h + 1, 0, 1, @u),
 (@f + 2, @b, '7781203', 4, 'IGD7781203', DATE_SUB(CURDATE(), INTERVAL 5 DAY), DATE_ADD(CURDATE(), INTERVAL 8 DAY),
  9870.40, 0, 0, 0, 0, 0, 0, 1, @u),
 (@f + 3, @b, '5500120', 2, 'ISK5500120', DATE_SUB(CURDATE(), INTERVAL 20 DAY), DATE_SUB(CURDATE(), INTERVAL 3 DAY),
  1120.00, 3320, 3410, 90, 0, 0, 0, 1, @u),
 (@f + 4, @b, '1000235', 1, 'BED2024002', DATE_SUB(CURDATE(), INTERVAL 2 DAY), DATE_ADD(CURDATE(), INTERVAL 25 DAY),
  420.60, 1200, 1410, 210, 0, 0, 0, 1, @u);

INSERT INTO A_APART_HAREKET (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ACIKLAMA, T_ODEMETAR, T_CREATEUSER) VALUES
 (@h + 1, @b, 2, @f + 1, 1845.30, 'Fatura Seri No: BED2024001',
  DATE_ADD(DATE_SUB(@month0, INTERVAL 1 MONTH), INTERVAL 18 DAY), @u);
SET @h := @h + 1;

-- A-7's tenant answered "HAYIR" to an earlier reminder: SMS runs skip the number.
INSERT IGNORE INTO SMS_ENGEL (T_TEL, T_CREATETAR)
SELECT U.T_TEL, DATE_SUB(NOW(), INTERVAL 20 DAY) FROM A_UYE U
 WHERE U.T_APARTID = @b AND U.T_DAIREID = 7 AND U.T_AKTIF = 1;
-- No electricity occupancy permit: electricity can be shared by each flat's meter reading.
-- Last month's electricity invoice was shared by the readings, which this month's start
-- from: each flat's share is the invoice amount times its consumption over the total, and
-- each share is one debt of that invoice, as the invoice screen posts them.
UPDATE A_PELKORAN_TANIM SET T_ISKAN_ELEKTRIK = 0 WHERE T_ID = @b;
SET @tuketim := (SELECT SUM(60 + T_SIRA * 4) FROM A_TANIM_DAIRE WHERE T_APARTID = @b);
INSERT INTO A_FATURA_ISKAN (T_ID, T_APARTID, T_UYEID, T_DAIREID, T_ILK_ENDEKS, T_SON_ENDEKS,
  T_HESAPLANAN_ENDEKS, T_HESAPLANAN_BIRIMF, T_HESAPLANAN_GTOPLAM, T_CREATE_USERID)
SELECT @f + 1, D.T_APARTID, NVL(D.T_OTURAN_UYEID, 0), D.T_SIRA, 2000 + D.T_SIRA * 37, 2060 + D.T_SIRA * 41,
       60 + D.T_SIRA * 4, ROUND(1845.30 / @tuketim, 6), ROUND(1845.30 * (60 + D.T_SIRA * 4) / @tuketim, 2), @u
  FROM A_TANIM_DAIRE D WHERE D.T_APARTID = @b;
SET @elektrik := DATE_ADD(DATE_SUB(@month0, INTERVAL 1 MONTH), INTERVAL 3 DAY);
INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TUR_DETAY_SIRA,
  T_ACIKLAMA, T_TUTAR, T_SK_TARIH, T_TARIH, T_DONEM, T_CREATEUSER)
SELECT @h + ROW_NUMBER() OVER (ORDER BY I.T_DAIREID), @b, I.T_UYEID, I.T_DAIREID, 0, 6, I.T_ID,
       'Fatura No: BED2024001', I.T_HESAPLANAN_GTOPLAM, DATE_ADD(@elektrik, INTERVAL 20 DAY), @elektrik,
       CONCAT(ELT(MONTH(@elektrik), 'Ocak', 'Şubat', 'Mart', 'Nisan', 'Mayıs', 'Haziran', 'Temmuz', 'Ağustos',
                  'Eylül', 'Ekim', 'Kasım', 'Aralık'), ' ', YEAR(@elektrik)), @u
  FROM A_FATURA_ISKAN I WHERE I.T_APARTID = @b AND I.T_ID = @f + 1;
SET @h := @h + ROW_COUNT();

-- Land shares as the title deeds write them, over the building's denominator (the whole
-- building's area, so they add up), and this year's operating budget as a draft, for the
-- manager to check, approve with the assembly's date and post month by month.
UPDATE A_TANIM_DAIRE SET T_ARSA_PAYI = T_M2 WHERE T_APARTID = @b;
UPDATE A_PELKORAN_TANIM SET T_ARSA_PAYDA = (SELECT SUM(T_M2) FROM A_TANIM_DAIRE WHERE T_APARTID = @b) WHERE T_ID = @b;
SET @yil := YEAR(CURDATE());
INSERT INTO A_BUTCE (T_APARTID, T_YIL, T_FARK_DAIREID, T_YONETICI_MUAF, T_KAPICI_MUAF, T_KATEGORI, T_CREATEUSER)
VALUES (@b, @yil, 1, 0, 1, 1, @u);
INSERT INTO A_BUTCE_KALEM (T_APARTID, T_YIL, T_SIRA, T_KALEM_TUR, T_KALEM_KOD, T_TUTAR, T_KURAL) VALUES
  (@b, @yil, 1, 1, (SELECT T_KOD FROM A_GENELKOD WHERE T_APARTID = @b AND T_TUR = 1 AND T_KODADI = 'Kapıcı Maaşı'), 204025.44, 1),
  (@b, @yil, 2, 1, (SELECT T_KOD FROM A_GENELKOD WHERE T_APARTID = @b AND T_TUR = 1 AND T_KODADI = 'SGK Primi'), 61200.00, 1),
  (@b, @yil, 3, 1, (SELECT T_KOD FROM A_GENELKOD WHERE T_APARTID = @b AND T_TUR = 1 AND T_KODADI = 'Asansör Bakımı'), 28800.00, 4),
  (@b, @yil, 4, 1, (SELECT T_KOD FROM A_GENELKOD WHERE T_APARTID = @b AND T_TUR = 1 AND T_KODADI = 'Temizlik Malzemesi'), 6000.00, 3),
  (@b, @yil, 5, 1, (SELECT T_KOD FROM A_GENELKOD WHERE T_APARTID = @b AND T_TUR = 1 AND T_KODADI = 'Sigorta'), 8500.00, 2),
  (@b, @yil, 6, 2, 1, 22000.00, 1);
-- The lift is paid by the flats above the ground floor.
INSERT INTO A_BUTCE_KALEM_DAIRE (T_APARTID, T_YIL, T_SIRA, T_DAIREID)
SELECT @b, @yil, 3, T_SIRA FROM A_TANIM_DAIRE WHERE T_APARTID = @b AND T_KULLANIMTURU = 1 AND T_KAT <> 'Giriş Kat';

-- The counters hold the last movement id and the next posting group.
UPDATE A_PELKORAN_TANIM
   SET T_HAREKETID = @h,
       T_AIDAT_HARID = 5,
       T_M2 = (SELECT SUM(T_M2) FROM A_TANIM_DAIRE WHERE T_APARTID = @b)
 WHERE T_ID = @b;

COMMIT;

SELECT @b AS demo_building, @u AS demo_user;
