-- The salt and cost under which the program derives the key of this address. An unknown
-- address gets a steady salt made from a server secret, so the answer does not tell who is
-- registered; a user still on the old digest gets the salt the upgrade will store (o_eski 1).
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_giris_tuz(IN p_mail VARCHAR(255), OUT o_tuz CHAR(32), OUT o_ops INT, OUT o_mem INT,
                                         OUT o_eski INT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_user INT;
  SET o_tuz = NULL, o_eski = 0;
  SELECT U.T_USERID, K.T_TUZ, K.T_OPS, K.T_MEM, (K.T_DOGRULAMA IS NULL AND NVL(U.T_SIFRE, '') <> '')
    INTO v_user, o_tuz, o_ops, o_mem, o_eski
    FROM A_KULLANICILAR U LEFT JOIN A_KIMLIK K ON K.T_USERID = U.T_USERID
   WHERE U.T_KULLANICIKODU = p_mail
   LIMIT 1;
  IF o_tuz IS NULL OR o_eski THEN
    SET o_tuz = LEFT(SHA2(CONCAT(pk_ayar('SAHTE_TUZ_SIRRI'), ':', LOWER(NVL(p_mail, ''))), 256), 32);
    SET o_ops = pk_ayar('KDF_OPS');
    SET o_mem = pk_ayar('KDF_MEM');
  END IF;
  SET o_eski = NVL(o_eski, 0);
END//
DELIMITER ;
