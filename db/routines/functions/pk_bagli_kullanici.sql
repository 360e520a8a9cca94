-- The user behind this connection: the id in the identity's name (this database, "_u", the
-- id). An operator's own account has none; then the user the operator names in
-- @pk_sil_kullanici counts, as operators are trusted with the server anyway.
DELIMITER //
CREATE OR REPLACE FUNCTION pk_bagli_kullanici() RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_login VARCHAR(128) DEFAULT SUBSTRING_INDEX(USER(), '@', 1);
  DECLARE v_onek VARCHAR(128) DEFAULT CONCAT(DATABASE(), '_u');
  IF LEFT(v_login, LENGTH(v_onek)) = v_onek AND SUBSTRING(v_login, LENGTH(v_onek) + 1) REGEXP '^[0-9]+$' THEN
    RETURN CAST(SUBSTRING(v_login, LENGTH(v_onek) + 1) AS INT);
  END IF;
  RETURN NVL(@pk_sil_kullanici, 0);
END//
DELIMITER ;
