-- A new code row and its message in the outbox; the code, six digits, leaves the server
-- only in the message, and the log keeps the text with the code masked. A code that is not
-- sent (no phone, an unknown address) gets a digest no code matches: the row answers like
-- any other, but nothing typed can ever use it.
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_kod_uret(IN p_tur INT, IN p_mail VARCHAR(255), IN p_tel VARCHAR(20),
                                        IN p_ekran VARCHAR(50), IN p_gonder INT, IN p_pc VARCHAR(255),
                                        IN p_ip VARCHAR(45), OUT o_sira BIGINT, OUT o_tuz CHAR(32))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_kod CHAR(6) DEFAULT CAST(100000 + CONV(HEX(RANDOM_BYTES(4)), 16, 10) MOD 900000 AS CHAR);
  DECLARE v_metin TEXT;
  SET o_tuz = LOWER(HEX(RANDOM_BYTES(16)));
  INSERT INTO A_KAYIT_KODU (T_MAIL, T_TEL, T_KOD_OZET, T_TUZ, T_SON, T_TUR, T_TEL_RAKAM, T_KAYNAK)
  VALUES (p_mail, p_tel, IF(p_gonder, SHA2(CONCAT(o_tuz, v_kod), 256), SHA2(RANDOM_BYTES(32), 256)), o_tuz, NOW() + INTERVAL 180 SECOND, p_tur,
          RIGHT(REGEXP_REPLACE(p_tel, '[^0-9]', ''), 10), pk_kaynak());
  SET o_sira = LAST_INSERT_ID();
  IF p_gonder THEN
    IF p_tur = 0 THEN
      SET v_metin = CONCAT('Site-Pelkoran programına üyelik için tek seferlik onay kodunuz : ', v_kod,
                           '\r ', pk_ayar('SMS_WEB'), ' \r İşlerinizi Kolaylaştırın.');
    ELSE
      SET v_metin = CONCAT('Site-Pelkoran şifre sıfırlama kodunuz : ', v_kod,
                           '\r Bu isteği siz yapmadıysanız bu mesajı dikkate almayınız.');
    END IF;
    INSERT INTO SMS_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_MESAJ, T_LOG_MESAJ, T_TEL, T_PC, T_IP)
    VALUES (NULL, NULL, p_ekran, v_metin, REPLACE(v_metin, v_kod, '****'), p_tel, p_pc, p_ip);
  END IF;
END//
DELIMITER ;
