-- What the program's database accounts may do, and nothing more; scripts/db-grant applies
-- this list and nothing else gives rights. The schema belongs to the account that runs
-- db-apply: the views, triggers and routines run with its rights (SQL SECURITY DEFINER).
--
-- Two kinds of account:
--  * the sign-in account (@ACCOUNT@), the only one a PC holds before sign-in: the GRANT
--    lines below, on this database (@DB@);
--  * each user's own identity after sign-in, made by the sign-in routine: the BUILDING
--    lines, each one view in the building's own schema that shows only that building's rows
--    (@BINA@ is the building id, @DB@ this database) and one grant on it:
--      BUILDING <rights> ON <table or view> [WHERE <condition>] [HIDE <columns>];
--    A view with a condition and any write right refuses a row outside the condition
--    (WITH CHECK OPTION). Objects without a condition are read-only reference lists.

-- The sign-in account: the published version, the sign-in, the sign-up and the password
-- change. No building's rows, no user's row, no digest.
GRANT SELECT (T_ID, T_VERSIYON, T_VERSIYON_BOYUT, T_VERSIYON_NOT, T_GUNCELLEYICI_SHA256, T_UYGULAMA_SHA256, T_AKTIF) ON `@DB@`.`A_OPTIONS` TO @ACCOUNT@;
GRANT EXECUTE ON PROCEDURE `@DB@`.`pk_giris_tuz` TO @ACCOUNT@;
GRANT EXECUTE ON PROCEDURE `@DB@`.`pk_giris` TO @ACCOUNT@;
GRANT EXECUTE ON PROCEDURE `@DB@`.`pk_cikis` TO @ACCOUNT@;
GRANT EXECUTE ON PROCEDURE `@DB@`.`pk_sifre_degistir` TO @ACCOUNT@;
GRANT EXECUTE ON PROCEDURE `@DB@`.`pk_kayit_mail` TO @ACCOUNT@;
GRANT EXECUTE ON PROCEDURE `@DB@`.`pk_kayit_kodu` TO @ACCOUNT@;
GRANT EXECUTE ON PROCEDURE `@DB@`.`pk_kayit` TO @ACCOUNT@;
GRANT EXECUTE ON PROCEDURE `@DB@`.`pk_sifre_kodu` TO @ACCOUNT@;
GRANT EXECUTE ON PROCEDURE `@DB@`.`pk_sifre_sifirla` TO @ACCOUNT@;

-- The SMS sender service's own account (@SENDER@, scripts/db-grant makes it when
-- PELKORAN_SMSD_USER is set): it claims and marks the outbox, reads the refused numbers and
-- the campaigns' stop marks, and writes the log. Nothing else; the gateway account is its own.
SENDER GRANT SELECT, UPDATE (T_DURUM, T_DENEME, T_SONRAKI, T_SAHIP, T_SONUC, T_GUNCELTAR, T_MESAJ) ON `@DB@`.`SMS_GIDEN` TO @SENDER@;
SENDER GRANT SELECT ON `@DB@`.`SMS_KAMPANYA` TO @SENDER@;
SENDER GRANT SELECT ON `@DB@`.`SMS_ENGEL` TO @SENDER@;
SENDER GRANT INSERT ON `@DB@`.`SMS_LOG` TO @SENDER@;
SENDER GRANT EXECUTE ON PROCEDURE `@DB@`.`pk_sms_gonder_basla` TO @SENDER@;
-- The same for mail: the outbox's states (and the attachment dropped once sent), the stop
-- marks and the opted-out addresses.
SENDER GRANT SELECT, UPDATE (T_DURUM, T_DENEME, T_SONRAKI, T_SAHIP, T_SONUC, T_GUNCELTAR, T_EK) ON `@DB@`.`MAIL_GIDEN` TO @SENDER@;
SENDER GRANT SELECT ON `@DB@`.`MAIL_KAMPANYA` TO @SENDER@;
SENDER GRANT SELECT ON `@DB@`.`MAIL_ENGEL` TO @SENDER@;
SENDER GRANT EXECUTE ON PROCEDURE `@DB@`.`pk_mail_gonder_basla` TO @SENDER@;

-- Read only: the published update, the schema version, the shared reference lists, the
-- refused phone numbers (filled outside the program), and the balances and the dashboard's
-- figures kept by triggers.
BUILDING SELECT ON A_OPTIONS;
BUILDING SELECT ON A_SEMA_VERSIYON;
BUILDING SELECT ON A_IL;
BUILDING SELECT ON A_ILCE;
BUILDING SELECT ON A_BANKALAR_YENI;
BUILDING SELECT ON QKZ_GENELKOD;
BUILDING SELECT ON A_DONEM;
BUILDING SELECT ON SMS_ENGEL;
BUILDING SELECT ON A_UYE_BAKIYE WHERE T_APARTID = @BINA@;
BUILDING SELECT ON A_PELKORAN_OZET WHERE T_APARTID = @BINA@;
BUILDING SELECT ON A_PELKORAN_AYLIK WHERE T_APARTID = @BINA@;

-- The server's views.
BUILDING SELECT ON UYE_BORCODEME WHERE T_APARTID = @BINA@;
BUILDING SELECT ON A_GENEL_GELIRGIDER WHERE T_ID = @BINA@;
BUILDING SELECT ON TUM_UYELER WHERE APARTID = @BINA@;
BUILDING SELECT ON A_M2 WHERE T_ID = @BINA@;
BUILDING SELECT ON A_TESISAT_SONENDEKS_UYE WHERE T_ID = @BINA@;

-- The copies of deleted rows are written by the server as it deletes (who from the
-- connection, when from its clock): the program only reads them, so none can be skipped,
-- forged or taken away. The sent messages' log is written by the sender service alone.
BUILDING SELECT ON A_UYE_HAREKET_LOG WHERE T_APARTID = @BINA@;
BUILDING SELECT ON A_APART_HAREKET_LOG WHERE T_APARTID = @BINA@;
BUILDING SELECT ON A_FATURA_LOG WHERE T_APARTID = @BINA@;
BUILDING SELECT ON A_TESISAT_LOG WHERE T_APARTID = @BINA@;
BUILDING SELECT ON A_FATURA_ISKAN_LOG WHERE T_APARTID = @BINA@;
BUILDING SELECT ON SMS_LOG WHERE T_ORTAKID = @BINA@;

-- Text messages: a campaign is queued (its declared parts charged against the daily quota
-- as a whole, its messages then take its places and parts) and may be stopped; its messages'
-- states are read. The outbox's states and times are the sender's: the program cannot set
-- them. What a campaign has left (SMS_KAMPANYA_HAK) is the server's alone.
BUILDING SELECT, INSERT (T_ORTAKID, T_EKRAN, T_ADET, T_ATLANAN, T_PARCA), UPDATE (T_IPTAL) ON SMS_KAMPANYA WHERE T_ORTAKID = @BINA@;
BUILDING SELECT, INSERT (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_MESAJ, T_TEL, T_ALICI, T_PC, T_IP) ON SMS_GIDEN WHERE T_ORTAKID = @BINA@;
BUILDING SELECT ON SMS_KOTA WHERE T_APARTID = @BINA@;

-- E-mail, the same way: a campaign and its messages (with the attachment's bytes) are queued
-- and a campaign stopped; the sender's name and the Reply-To are the server's. The residents'
-- addresses are read with whether each asked for no more mail, never the opt-out list.
BUILDING SELECT, INSERT (T_ORTAKID, T_EKRAN, T_ADET, T_ATLANAN), UPDATE (T_IPTAL) ON MAIL_KAMPANYA WHERE T_ORTAKID = @BINA@;
BUILDING SELECT, INSERT (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_ALICI, T_KONU, T_METIN, T_EK_AD, T_EK, T_PC, T_IP) ON MAIL_GIDEN WHERE T_ORTAKID = @BINA@;
BUILDING SELECT ON MAIL_KOTA WHERE T_APARTID = @BINA@;
BUILDING SELECT ON UYE_MAIL WHERE T_APARTID = @BINA@;

-- The building's settings and counters, changed but never made or removed here (sign-up
-- makes a building): the settings screen's columns, the help flag, the movement and posting
-- counters and the lock count. Its users, whose sign-in secrets live elsewhere and whose old
-- digest is never shown: the manager changes only the personal note. The sign-in log is
-- written by the sign-in and the sign-out routines alone, so no building holds a lock on it.
BUILDING SELECT, UPDATE (T_IL, T_ILCE, T_IBAN_BANKA, T_IBAN_NO, T_YON_DOGALGAZ, T_KAPICI_DOGALGAZ, T_KAPICI_VARMI, T_KAPICI_SAYISI, T_KAPICI_MAAS, T_FAIZ, T_FAIZORAN, T_SONODEME_GUN, T_GELIRRENK, T_GIDERRENK, T_ISKAN_ELEKTRIK, T_ISKAN_SU, T_KARSILAMA, T_HAREKETID, T_AIDAT_HARID, T_KILIT_SAYAC, T_GECIKME_SAYAC, T_ARSA_PAYDA) ON A_PELKORAN_TANIM WHERE T_ID = @BINA@;
BUILDING SELECT, UPDATE (T_NOT) ON A_KULLANICILAR WHERE T_APART_ID = @BINA@ HIDE T_SIFRE;
BUILDING SELECT ON A_KULLANICI_GIRIS WHERE T_USERID IN (SELECT U.T_USERID FROM @DB@.A_KULLANICILAR U WHERE U.T_APART_ID = @BINA@);

-- The building's definitions. Posted rows are made and deleted (with the server's copy),
-- never changed in place; only what a screen legitimately changes can be:
--  items: switched on and off; blocks and flats: made and removed, a flat's occupant and
--  land share set;
--  residents: never removed, their details edited and their moving out (passive, the date).
BUILDING SELECT, INSERT, UPDATE (T_AKTIF) ON A_GENELKOD WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT, DELETE ON A_TANIM_BLOK WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT, UPDATE (T_OTURAN_UYEID, T_ARSA_PAYI), DELETE ON A_TANIM_DAIRE WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT, UPDATE (T_ADISOYADI, T_TC, T_DOGUMTARIHI, T_ARAC_PLAKA, T_TEL, T_TELII, T_OTURDUGU_TARIH, T_EMAIL, T_YONETICI_MI, T_KAPICI_MI, T_MULKIYET_SAHIBI_OTURUYOR, T_AKTIF, T_AYRILDIGI_TARIH) ON A_UYE WHERE T_APARTID = @BINA@;
--  installations: switched on and off.
BUILDING SELECT, INSERT, UPDATE (T_AKTIF), DELETE ON A_TESISAT WHERE T_APARTID = @BINA@;

-- The ledger: a movement is posted or deleted, never changed. An invoice is entered (its id
-- from the table's own counter, which no building may name or move), marked paid (and
-- unpaid when its payment is deleted) or deleted; its archived readings are written once and
-- leave with it.
BUILDING SELECT, INSERT, DELETE ON A_UYE_HAREKET WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT, DELETE ON A_APART_HAREKET WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT (T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_NO, T_FATURA_TAR, T_FATURA_STAR, T_FATURA_TUTAR, T_FATURA_ILKENDEKS, T_FATURA_SONENDEKS, T_FATURA_TUKETIM, T_ODENDIMI, T_ODENDIMI_HAREKETID, T_YONETICI, T_KAPICI, T_CREATE_USERID, T_CREATE_TAR), UPDATE (T_ODENDIMI, T_ODENDIMI_HAREKETID), DELETE ON A_FATURA WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT ON A_FATURA_ISKAN WHERE T_APARTID = @BINA@;

-- Bank statements: a bank's column mapping is made and changed; a posted line's fingerprint
-- is written once and stays, so the line is never posted again.
BUILDING SELECT, INSERT, UPDATE (T_SUTUN_TARIH, T_SUTUN_ACIKLAMA, T_SUTUN_TUTAR, T_SUTUN_ALACAK, T_SUTUN_BORC, T_SUTUN_REFERANS, T_CREATEUSER) ON A_BANKA_ESLEME WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT ON A_EKSTRE_SATIR WHERE T_APARTID = @BINA@;

-- Scratch tables of the screens (the dues basket, the readings being typed).
BUILDING SELECT, INSERT, UPDATE, DELETE ON A_UYE_HAREKET_TEMP WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT, UPDATE, DELETE ON A_FATURA_ISKAN_TMP WHERE T_APARTID = @BINA@;

-- The yearly operating budget: a draft's settings, lines and chosen flats are made, changed
-- and removed; its flats' shares are written at approval. The server's triggers freeze an
-- approved budget and keep its approval while a month is posted. A posted month's guard row
-- is written with its advances and leaves only with the last of them (never by the program).
BUILDING SELECT, INSERT, UPDATE (T_FARK_DAIREID, T_YONETICI_MUAF, T_KAPICI_MUAF, T_KATEGORI, T_ONAY_TARIH) ON A_BUTCE WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT, DELETE ON A_BUTCE_KALEM WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT, DELETE ON A_BUTCE_KALEM_DAIRE WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT, DELETE ON A_BUTCE_PAY WHERE T_APARTID = @BINA@;
BUILDING SELECT, INSERT ON A_BUTCE_AY WHERE T_APARTID = @BINA@;
