-- Refuses a change to a budget's lines, chosen flats or shares once the budget is approved:
-- the approved budget is what the advances are posted from.
DELIMITER //
CREATE OR REPLACE PROCEDURE butce_taslak(IN p_apart INT, IN p_yil SMALLINT)
  READS SQL DATA
BEGIN
  IF EXISTS (SELECT 1 FROM A_BUTCE B WHERE B.T_APARTID = p_apart AND B.T_YIL = p_yil AND B.T_ONAY_TARIH IS NOT NULL) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Onaylanmış bütçe değiştirilemez', MYSQL_ERRNO = 30070;
  END IF;
END//
DELIMITER ;
