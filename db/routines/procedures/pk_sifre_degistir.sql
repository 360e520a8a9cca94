-- A new password: the current one's key first, then the new salt, cost and key. o_durum as
-- pk_giris (0 changed, 1 wrong current password or a malformed call, 2 refused until
-- o_kilit). Refused inside the caller's transaction; the try is charged against the same
-- counters as a sign-in, in its own commit, before the key is compared.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_sifre_degistir(IN p_mail VARCHAR(255), IN p_anahtar VARCHAR(64),
                                              IN p_yeni_tuz VARCHAR(32), IN p_yeni_ops INT, IN p_yeni_mem INT,
                                              IN p_yeni_anahtar VARCHAR(64), OUT o_durum INT, OUT o_kilit DATETIME)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_user INT;
  DECLARE v_dogru CHAR(64);
  SET o_durum = 1, o_kilit = NULL;
  CALL pk_islem_disi();
  degistir: BEGIN
    IF NVL(p_anahtar, '') NOT REGEXP '^[0-9a-f]{64}$' OR NVL(p_mail, '') = ''
       OR NVL(p_yeni_tuz, '') NOT REGEXP '^[0-9a-f]{32}$' OR NVL(p_yeni_anahtar, '') NOT REGEXP '^[0-9a-f]{64}$'
       OR NVL(p_yeni_ops, 0) < 1 OR NVL(p_yeni_mem, 0) < 8192 THEN
      LEAVE degistir;
    END IF;
    SELECT U.T_USERID, K.T_DOGRULAMA INTO v_user, v_dogru
      FROM A_KULLANICILAR U JOIN A_KIMLIK K ON K.T_USERID = U.T_USERID
     WHERE U.T_KULLANICIKODU = p_mail AND NVL(U.T_AKTIF, 1) <> 0
     LIMIT 1;
    CALL pk_giris_ode(p_mail, v_user, o_kilit);
    IF o_kilit IS NOT NULL THEN
      SET o_durum = 2;
      LEAVE degistir;
    END IF;
    IF v_user IS NULL OR v_dogru IS NULL OR SHA2(LOWER(p_anahtar), 256) <> v_dogru THEN
      LEAVE degistir;
    END IF;
    CALL pk_giris_iade(p_mail, v_user, 1);
    UPDATE A_KIMLIK
       SET T_TUZ = p_yeni_tuz, T_OPS = p_yeni_ops, T_MEM = p_yeni_mem, T_DOGRULAMA = SHA2(LOWER(p_yeni_anahtar), 256)
     WHERE T_USERID = v_user;
    COMMIT;
    SET o_durum = 0;
  END degistir;
END//
DELIMITER ;
