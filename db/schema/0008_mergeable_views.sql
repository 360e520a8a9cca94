-- The client binds the building id as a parameter, and the server pushes a bound filter
-- only into views it can merge into the statement. Both money views are therefore single
-- SELECTs without a UNION or a derived table of their own, so the filter reaches the
-- building-first index of every table they read.

-- One row per building, unit and account holder. Each unit appears twice through the
-- two-row table W: once per resident who ever lived there (K = 1), and once for the
-- absent owner (K = 0, member 0) when no owner lives there or the owner's account has
-- movements.
CREATE OR REPLACE ALGORITHM = MERGE VIEW UYE_BORCODEME AS
SELECT D.T_APARTID,
       D.T_BLOKID,
       B.T_BLOKADI,
       D.T_SIRA AS T_DAIREID,
       D.T_KAPINO,
       NVL(U.T_SIRA, 0) AS T_UYEID,
       CASE WHEN W.K = 1 THEN U.T_ADISOYADI
            ELSE CONCAT('Ev Sahibinin Borcu - ', NVL(D.T_M_ADI_SOYADI, '')) END AS ADISOYADI,
       CASE WHEN W.K = 1 THEN U.T_AKTIF ELSE 1 END AS UYEAKTIF,
       (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H
         WHERE H.T_APARTID = D.T_APARTID AND H.T_DAIREID = D.T_SIRA
           AND H.T_UYEID = NVL(U.T_SIRA, 0) AND H.T_TUR = 0) AS BORC,
       (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H
         WHERE H.T_APARTID = D.T_APARTID AND H.T_DAIREID = D.T_SIRA
           AND H.T_UYEID = NVL(U.T_SIRA, 0) AND H.T_TUR = 1) AS ODEME,
       (SELECT NVL(SUM(CASE WHEN H.T_TUR = 0 THEN H.T_TUTAR ELSE -H.T_TUTAR END), 0)
          FROM A_UYE_HAREKET H
         WHERE H.T_APARTID = D.T_APARTID AND H.T_DAIREID = D.T_SIRA
           AND H.T_UYEID = NVL(U.T_SIRA, 0)) AS KALAN
  FROM A_TANIM_DAIRE D
  JOIN (SELECT 0 AS K UNION ALL SELECT 1) W
  LEFT JOIN A_UYE U ON W.K = 1 AND U.T_APARTID = D.T_APARTID AND U.T_DAIREID = D.T_SIRA
  LEFT JOIN A_TANIM_BLOK B ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID
 WHERE (W.K = 1 AND U.T_SIRA IS NOT NULL)
    OR (W.K = 0
        AND ((SELECT COUNT(*) FROM A_UYE O
               WHERE O.T_APARTID = D.T_APARTID AND O.T_DAIREID = D.T_SIRA
                 AND O.T_AKTIF = 1 AND O.T_MULKIYET_SAHIBI_OTURUYOR = 1) = 0
             OR EXISTS (SELECT 1 FROM A_UYE_HAREKET H
                         WHERE H.T_APARTID = D.T_APARTID AND H.T_DAIREID = D.T_SIRA AND H.T_UYEID = 0)));

-- One row per building. Cash on hand = other income + members' payments - expenses,
-- invoice payments (kind 2) counted as expenses.
CREATE OR REPLACE ALGORITHM = MERGE VIEW A_GENEL_GELIRGIDER AS
SELECT T.T_ID,
       (SELECT NVL(SUM(A.T_TUTAR), 0) FROM A_APART_HAREKET A
         WHERE A.T_APARTID = T.T_ID AND A.T_TUR = 0) AS A_GELIR,
       (SELECT NVL(SUM(A.T_TUTAR), 0) FROM A_APART_HAREKET A
         WHERE A.T_APARTID = T.T_ID AND A.T_TUR IN (1, 2)) AS A_GIDER,
       (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H
         WHERE H.T_APARTID = T.T_ID AND H.T_TUR = 1) AS U_GELIR,
       (SELECT NVL(SUM(CASE WHEN A.T_TUR = 0 THEN A.T_TUTAR ELSE -A.T_TUTAR END), 0) FROM A_APART_HAREKET A
         WHERE A.T_APARTID = T.T_ID)
       + (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H
           WHERE H.T_APARTID = T.T_ID AND H.T_TUR = 1) AS KALAN
  FROM A_PELKORAN_TANIM T;
