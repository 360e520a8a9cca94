-- Revokes from an account each privilege named in p_eski but not in p_yeni (both as the grant
-- tables write them, e.g. 'Select,Insert') on one view, or on one of its columns when p_sutun
-- is given.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_fazla_al(IN p_sema VARCHAR(64), IN p_nesne VARCHAR(64), IN p_sutun VARCHAR(64),
                                        IN p_eski VARCHAR(500), IN p_yeni VARCHAR(500), IN p_hesap VARCHAR(300))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  -- The privileges as the grant tables name them, and as REVOKE says them.
  DECLARE v_adlar JSON DEFAULT '[["Select","SELECT"],["Insert","INSERT"],["Update","UPDATE"],["Delete","DELETE"],
    ["Create","CREATE"],["Drop","DROP"],["Grant","GRANT OPTION"],["References","REFERENCES"],["Index","INDEX"],
    ["Alter","ALTER"],["Create View","CREATE VIEW"],["Show view","SHOW VIEW"],["Trigger","TRIGGER"],
    ["Delete versioning rows","DELETE HISTORY"]]';
  DECLARE v_ad VARCHAR(64);
  DECLARE v_i INT DEFAULT 0;
  WHILE v_i < JSON_LENGTH(v_adlar) DO
    SET v_ad = JSON_VALUE(v_adlar, CONCAT('$[', v_i, '][0]'));
    IF FIND_IN_SET(v_ad, p_eski) AND NOT FIND_IN_SET(v_ad, p_yeni) THEN
      SET @pk_sql = CONCAT('REVOKE ', JSON_VALUE(v_adlar, CONCAT('$[', v_i, '][1]')),
                           IF(p_sutun IS NULL, '', CONCAT(' (`', REPLACE(p_sutun, '`', '``'), '`)')),
                           ' ON `', p_sema, '`.`', REPLACE(p_nesne, '`', '``'), '` FROM ', p_hesap);
      PREPARE s FROM @pk_sql; EXECUTE s; DEALLOCATE PREPARE s;
    END IF;
    SET v_i = v_i + 1;
  END WHILE;
END//
DELIMITER ;
