-- Whether an address can be written to as it stands: one "@", a plain local part and a
-- domain of letters, digits and hyphens with a dot; no blank, no line break, nothing a mail
-- header would read as its own syntax. The program's check (domain/MailAddress.h) is the same.
DELIMITER //
CREATE OR REPLACE FUNCTION pk_mail_adres(p_adres VARCHAR(200)) RETURNS INT
  DETERMINISTIC NO SQL SQL SECURITY INVOKER
BEGIN
  RETURN p_adres IS NOT NULL AND CHAR_LENGTH(p_adres) <= 150
     AND p_adres REGEXP '^[A-Za-z0-9!#$%&''*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&''*+/=?^_`{|}~-]+)*@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*\\.[A-Za-z]{2,}\\z';
END//
DELIMITER ;
