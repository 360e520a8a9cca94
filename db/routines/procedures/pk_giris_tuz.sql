-- The salt and cost under which the program derives the key of this address. An address
-- without a key of its own (unknown, or a user still on the old digest) gets a steady salt
-- made from a server secret; both are worked out for every call, so neither the answer nor
-- its time tells who is registered.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_giris_tuz(IN p_mail VARCHAR(255), OUT o_tuz CHAR(32), OUT o_ops INT, OUT o_mem INT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_tuz CHAR(32);
  DECLARE v_ops INT;
  DECLARE v_mem INT;
  SET o_tuz = LEFT(SHA2(CONCAT(pk_ayar('SAHTE_TUZ_SIRRI'), ':', LOWER(NVL(p_mail, ''))), 256), 32),
      o_ops = pk_ayar('KDF_OPS'), o_mem = pk_ayar('KDF_MEM');
  SELECT K.T_TUZ, K.T_OPS, K.T_MEM INTO v_tuz, v_ops, v_mem
    FROM A_KULLANICILAR U LEFT JOIN A_KIMLIK K ON K.T_USERID = U.T_USERID AND K.T_DOGRULAMA IS NOT NULL
   WHERE U.T_KULLANICIKODU = p_mail
   LIMIT 1;
  IF v_tuz IS NOT NULL THEN
    SET o_tuz = v_tuz, o_ops = v_ops, o_mem = v_mem;
  END IF;
END//
DELIMITER ;
