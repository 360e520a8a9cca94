-- Adds the given changes to a building's row, making it when it is missing. Only the
-- triggers call it; no account is granted it.
DELIMITER //
CREATE OR REPLACE PROCEDURE ozet_ekle(IN p_apart INT, IN p_daire INT, IN p_isyeri INT, IN p_bos INT,
                                      IN p_evsahibi INT, IN p_kiraci INT, IN p_fatura DECIMAL(14,2))
  MODIFIES SQL DATA
BEGIN
  IF p_daire <> 0 OR p_isyeri <> 0 OR p_bos <> 0 OR p_evsahibi <> 0 OR p_kiraci <> 0 OR p_fatura <> 0 THEN
    INSERT INTO A_PELKORAN_OZET (T_APARTID, T_DAIRE, T_ISYERI, T_BOS, T_EVSAHIBI, T_KIRACI, T_ODEME_BEK_FAT)
    VALUES (p_apart, p_daire, p_isyeri, p_bos, p_evsahibi, p_kiraci, p_fatura)
    ON DUPLICATE KEY UPDATE T_DAIRE = T_DAIRE + p_daire, T_ISYERI = T_ISYERI + p_isyeri, T_BOS = T_BOS + p_bos,
                            T_EVSAHIBI = T_EVSAHIBI + p_evsahibi, T_KIRACI = T_KIRACI + p_kiraci,
                            T_ODEME_BEK_FAT = T_ODEME_BEK_FAT + p_fatura;
  END IF;
END//
DELIMITER ;
