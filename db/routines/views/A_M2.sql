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
