-- Refuses a call made inside the caller's open transaction, plain or XA: a routine that
-- counts a try commits the count before it compares, and a caller's rollback must not be
-- able to take it back (inside XA the routine's own commit would be refused).
DELIMITER //
CREATE OR REPLACE PROCEDURE pk_islem_disi()
  NO SQL SQL SECURITY DEFINER
BEGIN
  IF @@in_transaction THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Bu işlem açık bir veritabanı işleminin içinden yapılamaz';
  END IF;
END//
DELIMITER ;
