-- The preparation every sign-in that makes identities or views takes, one at a time in the
-- whole cluster. p_al 1: waits (at most a minute) and marks it as this connection's, by
-- server (host:port) and connection id; 2: the holder says it is still at work; 0: frees it
-- (only its own holder's mark).
-- A holder on this server lives while its connection is still running a statement: one
-- whose connection ended, or that is idle with its call cut short, or from before the
-- server started, is taken over at once; a live one is never taken over (a waiter gives up
-- after a minute with "Sunucu meşgul").
-- A cluster refuses GET_LOCK and a node sees only its own connections, so a holder on
-- another node is taken over when it has said nothing for a minute.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_hazirlik(IN p_al TINYINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_dugum VARCHAR(128) DEFAULT CONCAT(@@hostname, ':', @@port);
  DECLARE v_basladi DATETIME;
  DECLARE v_sahip_dugum VARCHAR(128);
  DECLARE v_sahip BIGINT UNSIGNED;
  DECLARE v_serbest INT;
  DECLARE v_alindi INT DEFAULT 0;
  DECLARE v_tur INT DEFAULT 0;
  -- Without PROCESS the definer sees only its own connections: a holder would look dead.
  DECLARE v_gorur INT DEFAULT EXISTS (
    SELECT 1 FROM information_schema.USER_PRIVILEGES
     WHERE PRIVILEGE_TYPE = 'PROCESS'
       AND GRANTEE = CONCAT('''', SUBSTRING_INDEX(CURRENT_USER(), '@', 1), '''@''',
                            SUBSTRING_INDEX(CURRENT_USER(), '@', -1), ''''));
  IF p_al = 0 THEN
    UPDATE A_HAZIRLIK SET T_BASLADI = NULL, T_DUGUM = NULL, T_BAGLANTI = NULL
     WHERE T_AD = 'KIMLIK' AND T_DUGUM <=> v_dugum AND T_BAGLANTI <=> CONNECTION_ID();
  ELSEIF p_al = 2 THEN
    BEGIN
      -- A waiter on another node taking it over at this moment wins; the work goes on.
      DECLARE CONTINUE HANDLER FOR 1213, 1205 BEGIN END;
      UPDATE A_HAZIRLIK SET T_BASLADI = NOW()
       WHERE T_AD = 'KIMLIK' AND T_DUGUM <=> v_dugum AND T_BAGLANTI <=> CONNECTION_ID();
    END;
  ELSE
    -- Inside the caller's transaction the mark would stay locked until the caller ends it.
    CALL pk_islem_disi();
    WHILE NOT v_alindi DO
      BEGIN
        -- Taken on another node at the same moment: refused at certification; try again.
        DECLARE EXIT HANDLER FOR 1213, 1205 BEGIN END;
        SELECT T_BASLADI, T_DUGUM, T_BAGLANTI INTO v_basladi, v_sahip_dugum, v_sahip
          FROM A_HAZIRLIK WHERE T_AD = 'KIMLIK';
        IF v_basladi IS NULL THEN
          SET v_serbest = 1;
        ELSEIF v_sahip_dugum <=> v_dugum AND v_gorur THEN
          SET v_serbest = v_basladi < NOW() - INTERVAL
                            (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME') SECOND
                       OR NOT EXISTS (SELECT 1 FROM information_schema.PROCESSLIST
                                       WHERE ID = v_sahip AND COMMAND <> 'Sleep');
        ELSE
          SET v_serbest = v_basladi < NOW() - INTERVAL 60 SECOND;
        END IF;
        IF v_serbest THEN
          -- Only the mark just read: of two waiters, one takes it.
          UPDATE A_HAZIRLIK SET T_BASLADI = NOW(), T_DUGUM = v_dugum, T_BAGLANTI = CONNECTION_ID()
           WHERE T_AD = 'KIMLIK' AND T_BASLADI <=> v_basladi AND T_DUGUM <=> v_sahip_dugum
             AND T_BAGLANTI <=> v_sahip;
          SET v_alindi = ROW_COUNT() > 0;
        END IF;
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
