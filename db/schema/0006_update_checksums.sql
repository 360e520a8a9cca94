-- The published update is verified before anything of it runs: the SHA-256 of the
-- updater and of the new client, as lower-case hexadecimal, published with the version.
ALTER TABLE A_OPTIONS
  ADD COLUMN IF NOT EXISTS T_GUNCELLEYICI_SHA256 CHAR(64) NULL AFTER T_VERSIYON_NOT,
  ADD COLUMN IF NOT EXISTS T_UYGULAMA_SHA256 CHAR(64) NULL AFTER T_GUNCELLEYICI_SHA256;
