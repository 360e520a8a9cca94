-- A new password: the current one's key first, then the new salt, cost and key.
-- o_durum as pk_giris (0 changed, 1 wrong current password, 2 blocked).
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_sifre_degistir(IN p_mail VARCHAR(255), IN p_anahtar VARCHAR(64),
                                              IN p_yeni_tuz VARCHAR(32), IN p_yeni_ops INT, IN p_yeni_mem INT,
                                              IN p_yeni_anahtar VARCHAR(64), OUT o_durum INT, OUT o_kilit DATETIME)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_user INT;
  DECLARE v_dogru CHAR(64);
  DECLARE v_kilit DATETIME;
  SET o_durum = 1, o_kilit = NULL;
  SELECT U.T_USERID, K.T_DOGRULAMA, K.T_KILIT_BITIS INTO v_user, v_dogru, v_kilit
    FROM A_KULLANICILAR U JOIN A_KIMLIK K ON K.T_USERID = U.T_USERID
   WHERE U.T_KULLANICIKODU = p_mail AND NVL(U.T_AKTIF, 1) <> 0
   LIMIT 1;
  degistir: BEGIN
    IF v_user IS NULL OR v_dogru IS NULL THEN
      LEAVE degistir;
    END IF;
    IF v_kilit IS NOT NULL AND v_kilit > NOW() THEN
      SET o_durum = 2, o_kilit = v_kilit;
      LEAVE degistir;
    END IF;
    IF SHA2(LOWER(NVL(p_anahtar, '')), 256) <> v_dogru THEN
      CALL pk_hatali_anahtar(v_user, o_durum, o_kilit);
      LEAVE degistir;
    END IF;
    IF NVL(p_yeni_tuz, '') NOT REGEXP '^[0-9a-f]{32}$' OR NVL(p_yeni_anahtar, '') NOT REGEXP '^[0-9a-f]{64}$'
       OR NVL(p_yeni_ops, 0) < 1 OR NVL(p_yeni_mem, 0) < 8192 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Geçersiz şifre bilgisi';
    END IF;
    UPDATE A_KIMLIK
       SET T_TUZ = p_yeni_tuz, T_OPS = p_yeni_ops, T_MEM = p_yeni_mem,
           T_DOGRULAMA = SHA2(p_yeni_anahtar, 256), T_HATA = 0, T_KILIT_BITIS = NULL
     WHERE T_USERID = v_user;
    SET o_durum = 0;
  END degistir;
END//
DELIMITER ;
