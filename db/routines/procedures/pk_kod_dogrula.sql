-- One check of a texted code, for the sign-up and the password reset alike. The caller has
-- refused its caller's transaction (pk_islem_disi) and checked the call's form. The try is
-- charged in a commit of its own before the code is compared, and only while the row is of
-- this kind and address, unused, unexpired and has tries left, so five tries per code hold
-- however the calls are wrapped or run at once. o_durum 0 right (o_tuz the salt the code
-- was made with); 1 wrong (a NULL code too: a caller that must refuse whatever is typed
-- passes NULL); 2 no such live code for this address, or no tries left.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kod_dogrula(IN p_sira BIGINT, IN p_tur INT, IN p_mail VARCHAR(255),
                                           IN p_kod VARCHAR(10), OUT o_durum INT, OUT o_tuz CHAR(32))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_ozet CHAR(64);
  DECLARE v_tuz CHAR(32);
  DECLARE v_odendi INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET o_durum = 2, o_tuz = NULL;
  START TRANSACTION;
  UPDATE A_KAYIT_KODU SET T_DENEME = T_DENEME + 1
   WHERE T_SIRA = p_sira AND T_TUR = p_tur AND T_MAIL = NVL(p_mail, '') AND T_KULLANILDI = 0 AND T_SON >= NOW()
     AND T_DENEME < 5;
  SET v_odendi = ROW_COUNT();
  COMMIT;
  IF v_odendi = 1 THEN
    SELECT T_KOD_OZET, T_TUZ INTO v_ozet, v_tuz FROM A_KAYIT_KODU WHERE T_SIRA = p_sira;
    IF p_kod IS NULL OR SHA2(CONCAT(v_tuz, p_kod), 256) <> v_ozet THEN
      SET o_durum = 1;
    ELSE
      SET o_durum = 0, o_tuz = v_tuz;
    END IF;
  END IF;
END//
DELIMITER ;
