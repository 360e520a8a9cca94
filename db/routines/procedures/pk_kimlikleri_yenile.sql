-- Identities whose rights are older than the list get the current ones now, not at their
-- next sign-in.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kimlikleri_yenile()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_user INT;
  DECLARE v_bitti INT DEFAULT 0;
  DECLARE c CURSOR FOR
    SELECT K.T_USERID FROM A_KIMLIK K JOIN A_KULLANICILAR U ON U.T_USERID = K.T_USERID
     WHERE K.T_YETKI_SURUM IS NOT NULL AND NOT (K.T_YETKI_SURUM <=> pk_ayar('YETKI_SURUM'))
       AND NVL(U.T_AKTIF, 1) <> 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;
  OPEN c;
  kimlikler: LOOP
    FETCH c INTO v_user;
    IF v_bitti THEN LEAVE kimlikler; END IF;
    BEGIN
      -- A building whose own transaction holds its views open keeps its older rights until
      -- its next sign-in; the others go on.
      DECLARE CONTINUE HANDLER FOR 1205 BEGIN END;
      CALL pk_kimlik_yetki(v_user);
    END;
  END LOOP;
  CLOSE c;
END//
DELIMITER ;
