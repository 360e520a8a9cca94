-- The readings archive belongs to an invoice of one building: its key and every join to the
-- invoices carry the building, and the readings leave with their invoice, so an invoice id
-- given out again can never take over another invoice's readings.

CREATE TABLE IF NOT EXISTS A_FATURA_ISKAN_LOG (
  T_LOG_SIRA            BIGINT        NOT NULL AUTO_INCREMENT,
  T_ID                  INT           NULL,
  T_APARTID             INT           NOT NULL,
  T_UYEID               INT           NULL,
  T_DAIREID             INT           NULL,
  T_ILK_ENDEKS          INT           NULL,
  T_SON_ENDEKS          INT           NULL,
  T_HESAPLANAN_ENDEKS   INT           NULL,
  T_HESAPLANAN_BIRIMF   DECIMAL(18,6) NULL,
  T_HESAPLANAN_GTOPLAM  DECIMAL(12,2) NULL,
  T_CREATE_USERID       INT           NULL,
  T_LOG_USER            INT           NULL,
  T_LOG_PC              VARCHAR(255)  NULL,
  T_LOG_ACIKLAMA        VARCHAR(500)  NULL,
  T_LOG_TAR             DATETIME      NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (T_LOG_SIRA),
  KEY IX_FATURAISKANLOG_APART (T_APARTID, T_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Repair: readings left behind by deleted invoices go to the log. A reading is stale when its
-- building has no invoice of that id, or when the invoice of that id was made after an invoice
-- of the same id and building was deleted and no share of the new one matches the reading
-- (a deleted readings invoice lost its shares first).
CREATE TEMPORARY TABLE TMP_ESKI_ISKAN AS
SELECT I.T_ID, I.T_APARTID, I.T_UYEID, I.T_DAIREID
  FROM A_FATURA_ISKAN I
  LEFT JOIN A_FATURA F ON F.T_ID = I.T_ID AND F.T_APARTID = I.T_APARTID
 WHERE F.T_ID IS NULL
    OR (EXISTS (SELECT 1 FROM A_FATURA_LOG L
                 WHERE L.T_ID = I.T_ID AND L.T_APARTID = I.T_APARTID AND L.T_LOG_TAR <= F.T_CREATE_TAR)
        AND NOT EXISTS (SELECT 1 FROM A_UYE_HAREKET H
                         WHERE H.T_APARTID = I.T_APARTID AND H.T_TUR = 0 AND H.T_TUR_DETAY IN (6, 7)
                           AND H.T_TUR_DETAY_SIRA = I.T_ID AND H.T_DAIREID = I.T_DAIREID
                           AND H.T_UYEID = I.T_UYEID));

INSERT INTO A_FATURA_ISKAN_LOG (T_ID, T_APARTID, T_UYEID, T_DAIREID, T_ILK_ENDEKS, T_SON_ENDEKS,
                                T_HESAPLANAN_ENDEKS, T_HESAPLANAN_BIRIMF, T_HESAPLANAN_GTOPLAM, T_CREATE_USERID,
                                T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA)
SELECT I.T_ID, I.T_APARTID, I.T_UYEID, I.T_DAIREID, I.T_ILK_ENDEKS, I.T_SON_ENDEKS,
       I.T_HESAPLANAN_ENDEKS, I.T_HESAPLANAN_BIRIMF, I.T_HESAPLANAN_GTOPLAM, I.T_CREATE_USERID,
       NULL, NULL, 'Silinmiş faturanın kalan endeksleri'
  FROM A_FATURA_ISKAN I
  JOIN TMP_ESKI_ISKAN E ON E.T_ID = I.T_ID AND E.T_APARTID = I.T_APARTID
                       AND E.T_UYEID = I.T_UYEID AND E.T_DAIREID = I.T_DAIREID;

DELETE I FROM A_FATURA_ISKAN I
  JOIN TMP_ESKI_ISKAN E ON E.T_ID = I.T_ID AND E.T_APARTID = I.T_APARTID
                       AND E.T_UYEID = I.T_UYEID AND E.T_DAIREID = I.T_DAIREID;

DROP TEMPORARY TABLE TMP_ESKI_ISKAN;

ALTER TABLE A_FATURA_ISKAN DROP PRIMARY KEY, ADD PRIMARY KEY (T_APARTID, T_ID, T_DAIREID, T_UYEID);

-- However an invoice goes, its readings go to the log with it, in the same statement and so
-- in the same transaction, carrying the user, computer and reason of the invoice's own log
-- row when the deletion wrote one. The server does it so that no client can leave them behind.
DROP TRIGGER IF EXISTS TR_FATURA_ISKAN_SIL;
