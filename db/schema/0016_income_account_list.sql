-- The income screen lists a building's accounts from UYE_BORCODEME; two plans made that
-- list take seconds for a 2,000-unit building.
--
-- Whether a flat's owner lives in it is asked once per flat (is the absent owner's account
-- listed?). Without the owner flag in an index the server walked all of the building's
-- residents for every flat.
CREATE INDEX IF NOT EXISTS IX_UYE_DAIRE_SAHIP ON A_UYE (T_APARTID, T_DAIREID, T_AKTIF, T_MULKIYET_SAHIBI_OTURUYOR);
