-- After a schema or grant change: every building's views made anew, every identity given
-- the rights of the current list at its next sign-in (or now, for those that exist).
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_binalari_yenile()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_apart INT;
  DECLARE v_bitti INT DEFAULT 0;
  DECLARE c CURSOR FOR
    SELECT T.T_ID FROM A_PELKORAN_TANIM T
     WHERE EXISTS (SELECT 1 FROM information_schema.SCHEMATA S
                    WHERE S.SCHEMA_NAME = CONCAT(DATABASE(), '_b', T.T_ID));
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;
  OPEN c;
  binalar: LOOP
    FETCH c INTO v_apart;
    IF v_bitti THEN LEAVE binalar; END IF;
    CALL pk_bina_hazirla(v_apart);
  END LOOP;
  CLOSE c;
  CALL pk_kimlikleri_yenile();
END//
DELIMITER ;
