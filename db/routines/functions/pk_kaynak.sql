-- Where a connection comes from: the host part of its login.
DELIMITER //
CREATE OR REPLACE FUNCTION pk_kaynak() RETURNS VARCHAR(255)
  NO SQL SQL SECURITY DEFINER
BEGIN
  RETURN SUBSTRING_INDEX(USER(), '@', -1);
END//
DELIMITER ;
