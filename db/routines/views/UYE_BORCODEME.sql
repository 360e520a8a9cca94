-- The client binds the building id as a parameter, and the server pushes a bound filter
-- only into views it can merge into the statement: a single SELECT without a UNION or a
-- derived table of its own, so the filter reaches the building-first index of every table.
--
-- One row per building, unit and account holder. Each unit appears twice through the
-- two-row table W: once per resident who ever lived there (K = 1), and once for the
-- absent owner (K = 0, member 0) when no owner lives there or the owner's account has
-- movements.
--
-- The block's name is found by the block's key: with the building fixed the server otherwise
-- chose to read every block of the building by name for each account.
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
       CAST(NVL(K.T_BORC, 0) AS DECIMAL(14,2)) AS BORC,
       CAST(NVL(K.T_ODEME, 0) AS DECIMAL(14,2)) AS ODEME,
       CAST(NVL(K.T_BORC, 0) - NVL(K.T_ODEME, 0) AS DECIMAL(14,2)) AS KALAN
  FROM A_TANIM_DAIRE D
  JOIN (SELECT 0 AS K UNION ALL SELECT 1) W
  LEFT JOIN A_UYE U ON W.K = 1 AND U.T_APARTID = D.T_APARTID AND U.T_DAIREID = D.T_SIRA
  LEFT JOIN A_TANIM_BLOK B FORCE INDEX (PRIMARY) ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID
  LEFT JOIN A_UYE_BAKIYE K ON K.T_APARTID = D.T_APARTID AND K.T_DAIREID = D.T_SIRA AND K.T_UYEID = NVL(U.T_SIRA, 0)
 WHERE (W.K = 1 AND U.T_SIRA IS NOT NULL)
    OR (W.K = 0
        AND ((SELECT COUNT(*) FROM A_UYE O
               WHERE O.T_APARTID = D.T_APARTID AND O.T_DAIREID = D.T_SIRA
                 AND O.T_AKTIF = 1 AND O.T_MULKIYET_SAHIBI_OTURUYOR = 1) = 0
             OR K.T_APARTID IS NOT NULL));
