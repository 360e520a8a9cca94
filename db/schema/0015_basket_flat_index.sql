-- The charge screen asks for every flat whether it is in the building's basket, and takes
-- single flats out of it: both look a basket row up by building and flat.
CREATE INDEX IF NOT EXISTS IX_UYEHARTEMP_DAIRE ON A_UYE_HAREKET_TEMP (T_APARTID, T_DAIREID);
