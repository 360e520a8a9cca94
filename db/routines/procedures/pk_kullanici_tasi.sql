-- For operators: a user moved to another building loses the old building at once; the next
-- sign-in gives the identity the new one.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kullanici_tasi(IN p_user INT, IN p_apart INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  IF NOT EXISTS (SELECT 1 FROM A_PELKORAN_TANIM WHERE T_ID = p_apart) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Bina bulunamadı';
  END IF;
  UPDATE A_KULLANICILAR SET T_APART_ID = p_apart WHERE T_USERID = p_user;
  CALL pk_kimlik_durdur(p_user);
END//
DELIMITER ;
