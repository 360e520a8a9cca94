-- The preparation (identities and views made one sign-in at a time) was a time mark taken
-- over after a minute: a holder that died held every new building for a minute, and one
-- that lived longer than a minute ran beside the next. GET_LOCK would say at once whether
-- the holder lives, but a cluster refuses it. The mark now names the holder's server and
-- connection, which a waiter on the same server can look up in its process list.
ALTER TABLE A_HAZIRLIK
  ADD COLUMN IF NOT EXISTS T_DUGUM    VARCHAR(128)    NULL,   -- the holder's server (host:port)
  ADD COLUMN IF NOT EXISTS T_BAGLANTI BIGINT UNSIGNED NULL;   -- ... and its connection id
