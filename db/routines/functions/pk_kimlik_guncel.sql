-- Whether the user's identity exists and holds the current list's rights on its building.
DELIMITER //
CREATE OR REPLACE FUNCTION pk_kimlik_guncel(p_user INT, p_apart INT, p_surum VARCHAR(64)) RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN EXISTS (SELECT 1 FROM A_KIMLIK WHERE T_USERID = p_user AND T_YETKI_SURUM <=> p_surum AND T_YETKI_APART <=> p_apart)
     AND EXISTS (SELECT 1 FROM mysql.global_priv
                  WHERE User = CONCAT(DATABASE(), '_u', p_user) AND Host = pk_ayar('KIMLIK_HOST'));
END//
DELIMITER ;
