-- Whether another code may be made: per address, per number and per source within the hour.
DELIMITER //
CREATE OR REPLACE FUNCTION pk_kod_sinirda(p_mail VARCHAR(255), p_rakam VARCHAR(10)) RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN (SELECT COUNT(*) FROM A_KAYIT_KODU WHERE T_MAIL = p_mail AND T_CREATETAR > NOW() - INTERVAL 1 HOUR)
           >= CAST(pk_ayar('KOD_MAIL_SINIRI') AS INT)
      OR (p_rakam <> '' AND (SELECT COUNT(*) FROM A_KAYIT_KODU
                              WHERE T_TEL_RAKAM = p_rakam AND T_CREATETAR > NOW() - INTERVAL 1 HOUR)
                             >= CAST(pk_ayar('KOD_TEL_SINIRI') AS INT))
      OR (SELECT COUNT(*) FROM A_KAYIT_KODU WHERE T_KAYNAK = pk_kaynak() AND T_CREATETAR > NOW() - INTERVAL 1 HOUR)
           >= CAST(pk_ayar('KOD_KAYNAK_SINIRI') AS INT);
END//
DELIMITER ;
