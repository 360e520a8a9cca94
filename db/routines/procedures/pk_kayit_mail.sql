-- Whether an address is already registered (asked before a sign-up code is offered).
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kayit_mail(IN p_mail VARCHAR(255), OUT o_kayitli INT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SET o_kayitli = EXISTS (SELECT 1 FROM A_KULLANICILAR WHERE T_KULLANICIKODU = p_mail);
END//
DELIMITER ;
