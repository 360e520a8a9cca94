-- One key of A_GIRIS_DENEME, locked inside the caller's transaction (the caller commits
-- before it compares anything). p_say 0 only asks whether the key waits (o_kilit: until
-- when); p_say 1 counts one failure: from the p_sinir-th on, the key then waits
-- GIRIS_BEKLE_SANIYE, doubled with each further failure, at most GIRIS_BEKLE_UST_SANIYE.
-- A key left alone for p_pencere_saat hours starts again from zero.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_deneme_say(IN p_anahtar CHAR(64), IN p_say INT, IN p_sinir INT,
                                          IN p_pencere_saat INT, OUT o_kilit DATETIME)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_hata INT;
  DECLARE v_son DATETIME;
  DECLARE v_bekle DATETIME;
  DECLARE v_ilk INT DEFAULT CAST(pk_ayar('GIRIS_BEKLE_SANIYE') AS INT);
  DECLARE v_ust INT DEFAULT CAST(pk_ayar('GIRIS_BEKLE_UST_SANIYE') AS INT);
  SET o_kilit = NULL;
  INSERT INTO A_GIRIS_DENEME (T_ANAHTAR, T_HATA, T_SON) VALUES (p_anahtar, 0, NOW())
    ON DUPLICATE KEY UPDATE T_ANAHTAR = T_ANAHTAR;
  SELECT T_HATA, T_SON, T_BEKLE_BITIS INTO v_hata, v_son, v_bekle
    FROM A_GIRIS_DENEME WHERE T_ANAHTAR = p_anahtar FOR UPDATE;
  IF v_bekle IS NOT NULL AND v_bekle > NOW() THEN
    SET o_kilit = v_bekle;
  ELSEIF p_say THEN
    IF v_son < NOW() - INTERVAL p_pencere_saat HOUR THEN
      SET v_hata = 0;
    END IF;
    SET v_hata = v_hata + 1;
    UPDATE A_GIRIS_DENEME
       SET T_HATA = v_hata, T_SON = NOW(),
           T_BEKLE_BITIS = IF(v_hata >= p_sinir,
                              NOW() + INTERVAL LEAST(v_ilk * POW(2, LEAST(v_hata - p_sinir, 20)), v_ust) SECOND, NULL)
     WHERE T_ANAHTAR = p_anahtar;
  END IF;
END//
DELIMITER ;
