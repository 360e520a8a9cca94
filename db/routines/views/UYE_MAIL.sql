-- Each resident's address and whether it asked for no more mail: a building learns this of
-- its own residents' addresses only, never the list itself.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW UYE_MAIL AS
SELECT U.T_APARTID, U.T_SIRA AS T_UYEID, U.T_EMAIL,
       CASE WHEN EXISTS (SELECT 1 FROM MAIL_ENGEL E WHERE E.T_EMAIL = LOWER(TRIM(U.T_EMAIL))) THEN 1 ELSE 0 END AS T_ENGEL
  FROM A_UYE U;
