-- Whether a number may be texted: a Turkish mobile number (5 and nine digits, with or
-- without 0 or 90 before it, any marks between), or, when the operator allows others
-- (SMS_YURTDISI = 1), any number of 8 to 15 digits.
DELIMITER //
CREATE OR REPLACE FUNCTION pk_sms_numara(p_tel VARCHAR(40)) RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v VARCHAR(40) DEFAULT REGEXP_REPLACE(NVL(p_tel, ''), '[^0-9]', '');
  IF v REGEXP '^(90|0)?5[0-9]{9}$' THEN
    RETURN 1;
  END IF;
  RETURN NVL(pk_ayar('SMS_YURTDISI'), '0') = '1' AND CHAR_LENGTH(v) BETWEEN 8 AND 15;
END//
DELIMITER ;
