-- A wrong key counts against the user; enough of them in a row block the sign-in a while.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_hatali_anahtar(IN p_user INT, OUT o_durum INT, OUT o_kilit DATETIME)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  INSERT IGNORE INTO A_KIMLIK (T_USERID) VALUES (p_user);
  -- (Assignments run left to right, each seeing the ones before it.)
  UPDATE A_KIMLIK
     SET T_KILIT_BITIS = IF(T_HATA + 1 >= pk_ayar('HATA_SINIRI'),
                            NOW() + INTERVAL pk_ayar('KILIT_DAKIKA') MINUTE, NULL),
         T_HATA = T_HATA + 1
   WHERE T_USERID = p_user;
  SELECT T_KILIT_BITIS INTO o_kilit FROM A_KIMLIK WHERE T_USERID = p_user;
  SET o_durum = IF(o_kilit IS NULL, 1, 2);
END//
DELIMITER ;
