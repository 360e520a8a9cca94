-- On a Galera cluster a locking read is seen by its own node only: the commit-time conflict
-- check between nodes looks at the rows a transaction wrote. So the id locks also count up a
-- number on the row they lock; two nodes taking the same lock at once then conflict, and one
-- of them runs its action again, as with a deadlock on a single server.
ALTER TABLE A_PELKORAN_TANIM ADD COLUMN IF NOT EXISTS T_KILIT_SAYAC BIGINT UNSIGNED NOT NULL DEFAULT 0;
ALTER TABLE A_KILIT ADD COLUMN IF NOT EXISTS T_KILIT_SAYAC BIGINT UNSIGNED NOT NULL DEFAULT 0;
