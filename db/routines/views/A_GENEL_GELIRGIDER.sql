-- A building's income, expense and cash. Mergeable (one SELECT, no UNION, no derived
-- table), so a bound building filter reaches the building-first index of every table.
-- Members' payments come from the totals too.
CREATE OR REPLACE ALGORITHM = MERGE VIEW A_GENEL_GELIRGIDER AS
SELECT T.T_ID,
       (SELECT NVL(SUM(A.T_TUTAR), 0) FROM A_APART_HAREKET A
         WHERE A.T_APARTID = T.T_ID AND A.T_TUR = 0) AS A_GELIR,
       (SELECT NVL(SUM(A.T_TUTAR), 0) FROM A_APART_HAREKET A
         WHERE A.T_APARTID = T.T_ID AND A.T_TUR IN (1, 2)) AS A_GIDER,
       (SELECT NVL(SUM(K.T_ODEME), 0) FROM A_UYE_BAKIYE K WHERE K.T_APARTID = T.T_ID) AS U_GELIR,
       (SELECT NVL(SUM(CASE WHEN A.T_TUR = 0 THEN A.T_TUTAR ELSE -A.T_TUTAR END), 0) FROM A_APART_HAREKET A
         WHERE A.T_APARTID = T.T_ID)
       + (SELECT NVL(SUM(K.T_ODEME), 0) FROM A_UYE_BAKIYE K WHERE K.T_APARTID = T.T_ID) AS KALAN
  FROM A_PELKORAN_TANIM T;
