-- Checks the code typed for row p_sira, made for p_mail as a code of kind p_tur (0 sign-up,
-- 1 password reset), and locks the row until the caller's transaction ends, so run it inside
-- one. o_durum 0 right (o_tuz the salt the code was made with); 1 wrong, its try counted and
-- committed at once, so that rolling back cannot buy more guesses; 2 no such code, another
-- kind or address, used, expired, or five wrong tries already. A NULL code is never right:
-- a caller that must refuse whatever is typed passes NULL and the try counts as a wrong one.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kod_dogrula(IN p_sira BIGINT, IN p_tur INT, IN p_mail VARCHAR(255),
                                           IN p_kod VARCHAR(10), OUT o_durum INT, OUT o_tuz CHAR(32))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_ozet CHAR(64);
  DECLARE v_tuz CHAR(32);
  DECLARE v_son DATETIME;
  DECLARE v_deneme INT;
  DECLARE v_kullanildi INT;
  DECLARE v_mail VARCHAR(255);
  DECLARE v_tur INT;
  SET o_durum = 2, o_tuz = NULL;
  SELECT T_KOD_OZET, T_TUZ, T_SON, T_DENEME, T_KULLANILDI, T_MAIL, T_TUR
    INTO v_ozet, v_tuz, v_son, v_deneme, v_kullanildi, v_mail, v_tur
    FROM A_KAYIT_KODU WHERE T_SIRA = p_sira FOR UPDATE;
  IF v_ozet IS NULL OR v_tur <> p_tur OR v_kullanildi OR v_son < NOW() OR v_deneme >= 5 OR v_mail <> p_mail THEN
    SET o_durum = 2;
  ELSEIF p_kod IS NULL OR SHA2(CONCAT(v_tuz, p_kod), 256) <> v_ozet THEN
    UPDATE A_KAYIT_KODU SET T_DENEME = T_DENEME + 1 WHERE T_SIRA = p_sira;
    COMMIT;
    SET o_durum = 1;
  ELSE
    SET o_durum = 0, o_tuz = v_tuz;
  END IF;
END//
DELIMITER ;
