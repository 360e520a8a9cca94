-- What the building's page reads: today's quota in parts, what is used of it, and the rules a
-- message must meet (the most parts, whether numbers abroad may be texted).
CREATE OR REPLACE SQL SECURITY DEFINER VIEW SMS_KOTA AS
SELECT T.T_ID AS T_APARTID,
       CAST(pk_ayar('SMS_GUNLUK_KOTA') AS INT) AS T_KOTA,
       NVL((SELECT K.T_KULLANILAN FROM A_SMS_KOTA K WHERE K.T_APARTID = T.T_ID AND K.T_GUN = CURDATE()), 0)
         AS T_KULLANILAN,
       CAST(NVL(pk_ayar('SMS_EN_COK_PARCA'), '6') AS INT) AS T_EN_COK_PARCA,
       CAST(NVL(pk_ayar('SMS_YURTDISI'), '0') AS INT) AS T_YURTDISI
  FROM A_PELKORAN_TANIM T;
