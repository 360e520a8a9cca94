-- Moves the version of p_apart and, when a row went over to another building, of p_diger
-- too (NULL or the same building: none). Only the triggers call it; no account is granted it.
DELIMITER //
CREATE OR REPLACE PROCEDURE ad_surum_artir(IN p_apart INT, IN p_diger INT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO A_PELKORAN_OZET (T_APARTID, T_AD_SURUM) VALUES (p_apart, 1)
  ON DUPLICATE KEY UPDATE T_AD_SURUM = T_AD_SURUM + 1;
  IF p_diger IS NOT NULL AND p_diger <> p_apart THEN
    INSERT INTO A_PELKORAN_OZET (T_APARTID, T_AD_SURUM) VALUES (p_diger, 1)
    ON DUPLICATE KEY UPDATE T_AD_SURUM = T_AD_SURUM + 1;
  END IF;
END//
DELIMITER ;
