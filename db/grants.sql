-- What the program's database account may do, and nothing more: scripts/run grants it
-- to the program's account and the tests connect with exactly these rights. scripts/db-grant
-- fills in @DB@ (the database) and @ACCOUNT@ ('user'@'host') and revokes everything
-- else first. No schema changes: the schema belongs to the account that runs db-apply.
-- The views and triggers run with their definer's rights (SQL SECURITY DEFINER), so
-- reading a view needs only SELECT on it, and the balances kept by the triggers need no
-- rights at all.

-- Read only: the published update, the schema version, the shared reference lists, the
-- refused phone numbers (filled outside the program).
GRANT SELECT ON `@DB@`.`A_OPTIONS` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`A_SEMA_VERSIYON` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`A_IL` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`A_ILCE` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`A_BANKALAR_YENI` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`QKZ_GENELKOD` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`A_DONEM` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`SMS_ENGEL` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`A_UYE_BAKIYE` TO @ACCOUNT@;

-- The rows ids are locked on: taking a lock counts up its one number, nothing else changes.
GRANT SELECT, UPDATE (T_KILIT_SAYAC) ON `@DB@`.`A_KILIT` TO @ACCOUNT@;

-- The views.
GRANT SELECT ON `@DB@`.`UYE_BORCODEME` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`A_GENEL_GELIRGIDER` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`TUM_UYELER` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`A_M2` TO @ACCOUNT@;
GRANT SELECT ON `@DB@`.`A_TESISAT_SONENDEKS_UYE` TO @ACCOUNT@;

-- Append only: the copies of deleted rows and the sent messages.
GRANT SELECT, INSERT ON `@DB@`.`A_UYE_HAREKET_LOG` TO @ACCOUNT@;
GRANT SELECT, INSERT ON `@DB@`.`A_APART_HAREKET_LOG` TO @ACCOUNT@;
GRANT SELECT, INSERT ON `@DB@`.`A_FATURA_LOG` TO @ACCOUNT@;
GRANT SELECT, INSERT ON `@DB@`.`A_TESISAT_LOG` TO @ACCOUNT@;
GRANT SELECT, INSERT ON `@DB@`.`SMS_LOG` TO @ACCOUNT@;

-- Buildings, users and sign-ins are made and changed, never deleted.
GRANT SELECT, INSERT, UPDATE ON `@DB@`.`A_PELKORAN_TANIM` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE ON `@DB@`.`A_KULLANICILAR` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE ON `@DB@`.`A_KULLANICI_GIRIS` TO @ACCOUNT@;

-- The building's definitions, ledger and invoices.
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`A_GENELKOD` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`A_TANIM_BLOK` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`A_TANIM_DAIRE` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`A_UYE` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`A_TESISAT` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`A_UYE_HAREKET` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`A_UYE_HAREKET_TEMP` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`A_APART_HAREKET` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`A_FATURA` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`A_FATURA_ISKAN` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`A_FATURA_ISKAN_TMP` TO @ACCOUNT@;
