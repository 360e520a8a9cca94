-- A sign-up code for this address and phone, texted by the sender; the caller gets the
-- code's row and the salt the new password's key is to be derived under, never the code.
-- o_durum 0: the code is on its way; 1: the address is taken; 2: too many codes asked
-- (for this address, this number or from this source) within the hour.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kayit_kodu(IN p_mail VARCHAR(255), IN p_tel VARCHAR(20), IN p_tekrar INT,
                                         IN p_pc VARCHAR(255), IN p_ip VARCHAR(45),
                                         OUT o_durum INT, OUT o_sira BIGINT, OUT o_tuz CHAR(32), OUT o_ops INT, OUT o_mem INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  SET o_durum = 0, o_sira = NULL, o_tuz = NULL, o_ops = pk_ayar('KDF_OPS'), o_mem = pk_ayar('KDF_MEM');
  IF EXISTS (SELECT 1 FROM A_KULLANICILAR WHERE T_KULLANICIKODU = p_mail) THEN
    SET o_durum = 1;
  ELSEIF pk_kod_sinirda(p_mail, RIGHT(REGEXP_REPLACE(p_tel, '[^0-9]', ''), 10)) THEN
    SET o_durum = 2;
  ELSE
    CALL pk_kod_uret(0, p_mail, p_tel, IF(p_tekrar, 'YeniKayıtTekrar', 'YeniKayıt'), 1, p_pc, p_ip, o_sira, o_tuz);
  END IF;
END//
DELIMITER ;
