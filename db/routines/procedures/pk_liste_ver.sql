-- Grants the current list (A_BINA_YETKI) on a building's views to an account.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_liste_ver(IN p_sema VARCHAR(64), IN p_hesap VARCHAR(300))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_nesne VARCHAR(64);
  DECLARE v_yetki VARCHAR(500);
  DECLARE v_bitti INT DEFAULT 0;
  DECLARE c CURSOR FOR SELECT T_NESNE, T_YETKI FROM A_BINA_YETKI ORDER BY T_NESNE;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_bitti = 1;
  OPEN c;
  nesneler: LOOP
    FETCH c INTO v_nesne, v_yetki;
    IF v_bitti THEN LEAVE nesneler; END IF;
    -- A table-level grant takes the schema's name as it is (no wildcards there).
    SET @pk_sql = CONCAT('GRANT ', v_yetki, ' ON `', p_sema, '`.`', v_nesne, '` TO ', p_hesap);
    PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
  END LOOP;
  CLOSE c;
END//
DELIMITER ;
