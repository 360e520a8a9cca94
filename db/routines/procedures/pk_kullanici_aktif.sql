-- For operators: a user set passive, or back to active, with the identity following at once.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kullanici_aktif(IN p_user INT, IN p_aktif TINYINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  UPDATE A_KULLANICILAR SET T_AKTIF = p_aktif WHERE T_USERID = p_user;
  IF p_aktif = 0 THEN
    CALL pk_kimlik_durdur(p_user);
  END IF;
END//
DELIMITER ;
