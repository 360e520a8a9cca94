-- A campaign bounds how many messages it may put into the outbox; their parts are counted
-- against the building's daily quota as they are queued (SMS_GIDEN's triggers).
DELIMITER //

CREATE OR REPLACE TRIGGER TR_SMSKAMPANYA_EKLE BEFORE INSERT ON SMS_KAMPANYA FOR EACH ROW
BEGIN
  IF NEW.T_ADET IS NULL OR NEW.T_ADET < 1 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Boş SMS gönderimi';
  END IF;
  SET NEW.T_KALAN = NEW.T_ADET, NEW.T_IPTAL = 0, NEW.T_GONDERIM = 0, NEW.T_CREATETAR = NOW();
END//

-- A stopped campaign stays stopped.
CREATE OR REPLACE TRIGGER TR_SMSKAMPANYA_DEGISTIR BEFORE UPDATE ON SMS_KAMPANYA FOR EACH ROW
BEGIN
  SET NEW.T_IPTAL = GREATEST(OLD.T_IPTAL, NEW.T_IPTAL);
END//

-- Stopping writes the messages that have not begun, not a row the senders share: a sender
-- about to post one conflicts with the stop on that message's row, on any cluster node.
CREATE OR REPLACE TRIGGER TR_SMSKAMPANYA_DURDUR AFTER UPDATE ON SMS_KAMPANYA FOR EACH ROW
BEGIN
  IF OLD.T_IPTAL = 0 AND NEW.T_IPTAL <> 0 THEN
    UPDATE SMS_GIDEN SET T_DURUM = 5, T_GUNCELTAR = NOW(3)
     WHERE T_ORTAKID = NEW.T_ORTAKID AND T_KAMPANYA = NEW.T_SIRA AND T_DURUM IN (0, 1);
  END IF;
END//

DELIMITER ;
