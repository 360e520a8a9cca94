-- The same for a building's month; the date may be any day of it.
DELIMITER //
CREATE OR REPLACE PROCEDURE aylik_ekle(IN p_apart INT, IN p_tarih DATE, IN p_uye DECIMAL(14,2),
                                       IN p_gelir DECIMAL(14,2), IN p_gider DECIMAL(14,2))
  MODIFIES SQL DATA
BEGIN
  IF p_uye <> 0 OR p_gelir <> 0 OR p_gider <> 0 THEN
    INSERT INTO A_PELKORAN_AYLIK (T_APARTID, T_AY, T_UYE_GELIR, T_APART_GELIR, T_APART_GIDER)
    VALUES (p_apart, DATE_FORMAT(p_tarih, '%Y-%m-01'), p_uye, p_gelir, p_gider)
    ON DUPLICATE KEY UPDATE T_UYE_GELIR = T_UYE_GELIR + p_uye, T_APART_GELIR = T_APART_GELIR + p_gelir,
                            T_APART_GIDER = T_APART_GIDER + p_gider;
  END IF;
END//
DELIMITER ;
