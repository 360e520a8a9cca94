-- A new building gets its figures' row.
DELIMITER //

-- A new building gets its row when it is made, so the dashboard finds one from the start.
CREATE OR REPLACE TRIGGER TR_PELKORAN_OZET_EKLE AFTER INSERT ON A_PELKORAN_TANIM FOR EACH ROW
  INSERT IGNORE INTO A_PELKORAN_OZET (T_APARTID) VALUES (NEW.T_ID)//

DELIMITER ;
