-- Deleting one posting's rows finds them by building and group id alone.
CREATE INDEX IF NOT EXISTS IX_UYEHAR_GRUPSIRA ON A_UYE_HAREKET (T_APARTID, T_TUR_DETAY_SIRA);
