-- How long the building's views and rights may wait for a lock that a building's own open
-- transaction holds, before the sign-in that remakes them gives up (and frees the
-- preparation for every other building) instead of waiting with it.
INSERT IGNORE INTO A_SUNUCU_AYAR (T_AD, T_DEGER) VALUES ('DDL_BEKLE_SANIYE', '5');
