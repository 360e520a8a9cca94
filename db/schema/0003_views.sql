-- The server views the client reads. Each is written so that a filter on the building id
-- reaches the building-first index of every table it reads: sums are correlated look-ups on
-- covering indexes, never a grouping of a whole table.

-- One row per building, unit and account holder: every resident who ever lived in the unit,
-- and the absent owner (T_UYEID 0) when the owner does not live there or has movements.
CREATE OR REPLACE VIEW UYE_BORCODEME AS
SELECT U.T_APARTID,
       U.T_BLOKID,
       B.T_BLOKADI,
       U.T_DAIREID,
       D.T_KAPINO,
       U.T_SIRA AS T_UYEID,
       U.T_ADISOYADI AS ADISOYADI,
       U.T_AKTIF AS UYEAKTIF,
       (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H
         WHERE H.T_APARTID = U.T_APARTID AND H.T_DAIREID = U.T_DAIREID
           AND H.T_UYEID = U.T_SIRA AND H.T_TUR = 0) AS BORC,
       (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H
         WHERE H.T_APARTID = U.T_APARTID AND H.T_DAIREID = U.T_DAIREID
           AND H.T_UYEID = U.T_SIRA AND H.T_TUR = 1) AS ODEME,
       (SELECT NVL(SUM(CASE WHEN H.T_TUR = 0 THEN H.T_TUTAR ELSE -H.T_TUTAR END), 0)
          FROM A_UYE_HAREKET H
         WHERE H.T_APARTID = U.T_APARTID AND H.T_DAIREID = U.T_DAIREID
           AND H.T_UYEID = U.T_SIRA) AS KALAN
  FROM A_UYE U
  LEFT JOIN A_TANIM_DAIRE D ON D.T_APARTID = U.T_APARTID AND D.T_SIRA = U.T_DAIREID
  LEFT JOIN A_TANIM_BLOK B ON B.T_APARTID = U.T_APARTID AND B.T_BLOKID = U.T_BLOKID
UNION ALL
SELECT D.T_APARTID,
       D.T_BLOKID,
       B.T_BLOKADI,
       D.T_SIRA,
       D.T_KAPINO,
       0,
       CONCAT('Ev Sahibinin Borcu - ', NVL(D.T_M_ADI_SOYADI, '')),
       1,
       (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H
         WHERE H.T_APARTID = D.T_APARTID AND H.T_DAIREID = D.T_SIRA
           AND H.T_UYEID = 0 AND H.T_TUR = 0),
       (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H
         WHERE H.T_APARTID = D.T_APARTID AND H.T_DAIREID = D.T_SIRA
           AND H.T_UYEID = 0 AND H.T_TUR = 1),
       (SELECT NVL(SUM(CASE WHEN H.T_TUR = 0 THEN H.T_TUTAR ELSE -H.T_TUTAR END), 0)
          FROM A_UYE_HAREKET H
         WHERE H.T_APARTID = D.T_APARTID AND H.T_DAIREID = D.T_SIRA
           AND H.T_UYEID = 0)
  FROM A_TANIM_DAIRE D
  LEFT JOIN A_TANIM_BLOK B ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID
 WHERE NOT EXISTS (SELECT 1 FROM A_UYE O
                    WHERE O.T_APARTID = D.T_APARTID AND O.T_DAIREID = D.T_SIRA
                      AND O.T_AKTIF = 1 AND O.T_MULKIYET_SAHIBI_OTURUYOR = 1)
    OR EXISTS (SELECT 1 FROM A_UYE_HAREKET H
                WHERE H.T_APARTID = D.T_APARTID AND H.T_DAIREID = D.T_SIRA AND H.T_UYEID = 0);

-- One row per building. Cash on hand = other income + members' payments - expenses,
-- invoice payments (kind 2) counted as expenses. Materialised per building only: the
-- building filter is pushed into the derived table, so each sum runs once.
CREATE OR REPLACE ALGORITHM = TEMPTABLE VIEW A_GENEL_GELIRGIDER AS
SELECT X.T_ID,
       X.A_GELIR,
       X.A_GIDER,
       X.U_GELIR,
       X.A_GELIR + X.U_GELIR - X.A_GIDER AS KALAN
  FROM (SELECT T.T_ID,
               (SELECT NVL(SUM(A.T_TUTAR), 0) FROM A_APART_HAREKET A
                 WHERE A.T_APARTID = T.T_ID AND A.T_TUR = 0) AS A_GELIR,
               (SELECT NVL(SUM(A.T_TUTAR), 0) FROM A_APART_HAREKET A
                 WHERE A.T_APARTID = T.T_ID AND A.T_TUR IN (1, 2)) AS A_GIDER,
               (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H
                 WHERE H.T_APARTID = T.T_ID AND H.T_TUR = 1) AS U_GELIR
          FROM A_PELKORAN_TANIM T) X;

-- One row per unit with its owner and its current resident (none when vacant).
CREATE OR REPLACE VIEW TUM_UYELER AS
SELECT D.T_APARTID AS APARTID,
       B.T_BLOKADI AS BLOK,
       D.T_BLOKID AS BLOKID,
       D.T_KAT AS KAT,
       D.T_KAPINO AS KAPINO,
       D.T_ODA AS ODA,
       D.T_M2 AS M2,
       CASE WHEN U.T_SIRA IS NULL THEN 'Boş'
            WHEN U.T_MULKIYET_SAHIBI_OTURUYOR = 1 THEN 'Ev Sahibi'
            ELSE 'Kiracı' END AS MULKIYETDURUMU,
       D.T_M_ADI_SOYADI AS MULKIYETSAHIBI_ADISOYADI,
       D.T_M_TELEFON AS MULKIYETSAHIBI_TEL,
       U.T_MULKIYET_SAHIBI_OTURUYOR,
       U.T_ADISOYADI AS UYE_ADISOYADI,
       U.T_TEL AS UYE_TEL,
       U.T_OTURDUGU_TARIH AS UYE_OTURDUGUTAR,
       U.T_AKTIF AS UYE_AKTIF,
       P.T_PELKORAN_ADI
  FROM A_TANIM_DAIRE D
  JOIN A_PELKORAN_TANIM P ON P.T_ID = D.T_APARTID
  LEFT JOIN A_TANIM_BLOK B ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID
  LEFT JOIN A_UYE U ON U.T_APARTID = D.T_APARTID AND U.T_SIRA = D.T_OTURAN_UYEID AND U.T_AKTIF = 1;

-- One row per unit with its resident (T_UYEID 0 and the owner's name when vacant), for the
-- sharing of invoices by area. Column order matters: the client addresses the block name
-- (8), the door number (11) and the name (13) by position. EKSI_M2 is the area of the
-- units whose resident pays no gas: the manager when the manager does not pay, the doorman
-- when the doorman does not pay.
CREATE OR REPLACE VIEW A_M2 AS
SELECT D.T_APARTID AS T_ID,
       D.T_BLOKID,
       NVL(U.T_SIRA, 0) AS T_UYEID,
       D.T_SIRA AS DAIRE_ID,
       D.T_M2 AS DAIRE_M2,
       (SELECT SUM(D2.T_M2) FROM A_TANIM_DAIRE D2
         WHERE D2.T_APARTID = D.T_APARTID AND D2.T_BLOKID = D.T_BLOKID) AS BLOK_M2,
       (SELECT SUM(D2.T_M2) FROM A_TANIM_DAIRE D2
         WHERE D2.T_APARTID = D.T_APARTID) AS TOPLAM_M2,
       B.T_BLOKADI,
       (SELECT NVL(SUM(D3.T_M2), 0) FROM A_TANIM_DAIRE D3
          JOIN A_UYE U3 ON U3.T_APARTID = D3.T_APARTID AND U3.T_SIRA = D3.T_OTURAN_UYEID
                       AND U3.T_AKTIF = 1
         WHERE D3.T_APARTID = D.T_APARTID
           AND ((P.T_YON_DOGALGAZ = 0 AND U3.T_YONETICI_MI = 1)
             OR (P.T_KAPICI_DOGALGAZ = 0 AND U3.T_KAPICI_MI = 1))) AS EKSI_M2,
       NVL(U.T_YONETICI_MI, 0) AS YONETICI_MI,
       D.T_KAPINO,
       NVL(U.T_KAPICI_MI, 0) AS KAPICI_MI,
       NVL(U.T_ADISOYADI, D.T_M_ADI_SOYADI) AS ADI_SOYADI,
       P.T_YON_DOGALGAZ,
       P.T_KAPICI_DOGALGAZ,
       D.T_KULLANIMTURU
  FROM A_TANIM_DAIRE D
  JOIN A_PELKORAN_TANIM P ON P.T_ID = D.T_APARTID
  LEFT JOIN A_TANIM_BLOK B ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID
  LEFT JOIN A_UYE U ON U.T_APARTID = D.T_APARTID AND U.T_SIRA = D.T_OTURAN_UYEID AND U.T_AKTIF = 1;

-- One row per unit with the last meter index archived for it per utility kind
-- (1 electricity, 2 water, 3 telephone, 4 natural gas); 0 before the first reading.
-- Readings of deleted invoices no longer count.
CREATE OR REPLACE VIEW A_TESISAT_SONENDEKS_UYE AS
SELECT D.T_APARTID AS T_ID,
       D.T_BLOKID,
       NVL(U.T_SIRA, 0) AS T_UYEID,
       D.T_SIRA AS DAIRE_ID,
       B.T_BLOKADI,
       D.T_KAPINO,
       NVL(U.T_ADISOYADI, D.T_M_ADI_SOYADI) AS ADI_SOYADI,
       NVL((SELECT I.T_SON_ENDEKS FROM A_FATURA_ISKAN I
              JOIN A_FATURA F ON F.T_ID = I.T_ID
             WHERE I.T_APARTID = D.T_APARTID AND I.T_DAIREID = D.T_SIRA AND F.T_FATURA_TUR = 1
             ORDER BY F.T_FATURA_TAR DESC, I.T_ID DESC LIMIT 1), 0) AS ELEKTRIK,
       NVL((SELECT I.T_SON_ENDEKS FROM A_FATURA_ISKAN I
              JOIN A_FATURA F ON F.T_ID = I.T_ID
             WHERE I.T_APARTID = D.T_APARTID AND I.T_DAIREID = D.T_SIRA AND F.T_FATURA_TUR = 2
             ORDER BY F.T_FATURA_TAR DESC, I.T_ID DESC LIMIT 1), 0) AS SU,
       NVL((SELECT I.T_SON_ENDEKS FROM A_FATURA_ISKAN I
              JOIN A_FATURA F ON F.T_ID = I.T_ID
             WHERE I.T_APARTID = D.T_APARTID AND I.T_DAIREID = D.T_SIRA AND F.T_FATURA_TUR = 3
             ORDER BY F.T_FATURA_TAR DESC, I.T_ID DESC LIMIT 1), 0) AS TELEFON,
       NVL((SELECT I.T_SON_ENDEKS FROM A_FATURA_ISKAN I
              JOIN A_FATURA F ON F.T_ID = I.T_ID
             WHERE I.T_APARTID = D.T_APARTID AND I.T_DAIREID = D.T_SIRA AND F.T_FATURA_TUR = 4
             ORDER BY F.T_FATURA_TAR DESC, I.T_ID DESC LIMIT 1), 0) AS DOGALGAZ
  FROM A_TANIM_DAIRE D
  LEFT JOIN A_TANIM_BLOK B ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID
  LEFT JOIN A_UYE U ON U.T_APARTID = D.T_APARTID AND U.T_SIRA = D.T_OTURAN_UYEID AND U.T_AKTIF = 1;
