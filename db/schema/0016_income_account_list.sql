-- The income screen lists a building's accounts from UYE_BORCODEME; two plans made that
-- list take seconds for a 2,000-unit building.
--
-- Whether a flat's owner lives in it is asked once per flat (is the absent owner's account
-- listed?). Without the owner flag in an index the server walked all of the building's
-- residents for every flat.
CREATE INDEX IF NOT EXISTS IX_UYE_DAIRE_SAHIP ON A_UYE (T_APARTID, T_DAIREID, T_AKTIF, T_MULKIYET_SAHIBI_OTURUYOR);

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
