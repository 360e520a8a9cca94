-- Statement lines whose payment or expense was deleted before deletions freed them are
-- freed now, so they can be imported again.
DELETE S FROM A_EKSTRE_SATIR S
 WHERE NOT EXISTS (SELECT 1 FROM A_UYE_HAREKET H WHERE H.T_APARTID = S.T_APARTID AND H.T_HAREKETID = S.T_HAREKETID)
   AND NOT EXISTS (SELECT 1 FROM A_APART_HAREKET A WHERE A.T_APARTID = S.T_APARTID AND A.T_HAREKETID = S.T_HAREKETID);
