-- p_al 1: waits (at most a minute) until no other sign-in is making identities or views, and
-- marks the work as this one's; 0: frees it. One left behind by a session that died is free
-- again after a minute.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_hazirlik(IN p_al TINYINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_alindi INT DEFAULT 0;
  DECLARE v_tur INT DEFAULT 0;
  IF NOT p_al THEN
    UPDATE A_HAZIRLIK SET T_BASLADI = NULL WHERE T_AD = 'KIMLIK';
  ELSE
    WHILE NOT v_alindi DO
      BEGIN
        -- Taken on another node at the same moment: refused at certification; try again.
        DECLARE EXIT HANDLER FOR 1213, 1205 BEGIN END;
        UPDATE A_HAZIRLIK SET T_BASLADI = NOW()
         WHERE T_AD = 'KIMLIK' AND (T_BASLADI IS NULL OR T_BASLADI < NOW() - INTERVAL 60 SECOND);
        SET v_alindi = ROW_COUNT() > 0;
      END;
      IF NOT v_alindi THEN
        SET v_tur = v_tur + 1;
        IF v_tur > 600 THEN
          SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sunucu meşgul; biraz sonra yeniden deneyin';
        END IF;
        DO SLEEP(0.1);
      END IF;
    END WHILE;
  END IF;
END//
DELIMITER ;
