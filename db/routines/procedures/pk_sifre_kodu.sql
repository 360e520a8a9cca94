-- A password reset code for an address, texted to the user's registered phone. The answer
-- is the same whether or not the address is registered (a row is made either way, with no
-- message for an unknown or passive user), so it tells nothing. o_durum 0 or 2 (too many).
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_sifre_kodu(IN p_mail VARCHAR(255), IN p_pc VARCHAR(255), IN p_ip VARCHAR(45),
                                          OUT o_durum INT, OUT o_sira BIGINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_tel VARCHAR(20) DEFAULT NULL;
  DECLARE v_tuz CHAR(32);
  SET o_durum = 0, o_sira = NULL;
  SELECT U.T_TELNO INTO v_tel FROM A_KULLANICILAR U
   WHERE U.T_KULLANICIKODU = p_mail AND NVL(U.T_AKTIF, 1) <> 0 LIMIT 1;
  IF pk_kod_sinirda(p_mail, RIGHT(REGEXP_REPLACE(NVL(v_tel, ''), '[^0-9]', ''), 10)) THEN
    SET o_durum = 2;
  ELSE
    CALL pk_kod_uret(1, p_mail, NVL(v_tel, ''), 'SifreSifirla', v_tel IS NOT NULL AND v_tel <> '', p_pc, p_ip,
                     o_sira, v_tuz);
  END IF;
END//
DELIMITER ;
