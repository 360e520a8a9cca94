-- The books guard themselves: a deleted member movement, building movement, invoice or
-- installation is copied to its log by the server, in the same statement that deletes it,
-- with who did it taken from the connected identity and when from the server's clock. The
-- program only says why and from which computer (session variables @pk_sil_aciklama and
-- @pk_sil_pc, set just before the delete); its identities can no longer write the logs.

DELIMITER //

-- The user behind this connection: the id in the identity's name (this database, "_u", the
-- id). An operator's own account has none; then the user the operator names in
-- @pk_sil_kullanici counts, as operators are trusted with the server anyway.
CREATE OR REPLACE FUNCTION pk_bagli_kullanici() RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_login VARCHAR(128) DEFAULT SUBSTRING_INDEX(USER(), '@', 1);
  DECLARE v_onek VARCHAR(128) DEFAULT CONCAT(DATABASE(), '_u');
  IF LEFT(v_login, LENGTH(v_onek)) = v_onek AND SUBSTRING(v_login, LENGTH(v_onek) + 1) REGEXP '^[0-9]+$' THEN
    RETURN CAST(SUBSTRING(v_login, LENGTH(v_onek) + 1) AS INT);
  END IF;
  RETURN NVL(@pk_sil_kullanici, 0);
END//

CREATE OR REPLACE TRIGGER TR_UYEHAR_SIL_KOPYA BEFORE DELETE ON A_UYE_HAREKET FOR EACH ROW
BEGIN
  INSERT INTO A_UYE_HAREKET_LOG (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TUR_DETAY_SIRA,
                                 T_ACIKLAMA, T_TARIH, T_SK_TARIH, T_TUTAR, T_DONEM, T_KATEGORI, T_CREATE_TAR,
                                 T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA, T_LOG_TAR)
  VALUES (OLD.T_HAREKETID, OLD.T_APARTID, OLD.T_UYEID, OLD.T_DAIREID, OLD.T_TUR, OLD.T_TUR_DETAY, OLD.T_TUR_DETAY_SIRA,
          OLD.T_ACIKLAMA, OLD.T_TARIH, OLD.T_SK_TARIH, OLD.T_TUTAR, OLD.T_DONEM, OLD.T_KATEGORI, OLD.T_CREATE_TAR,
          pk_bagli_kullanici(), @pk_sil_pc, @pk_sil_aciklama, NOW());
END//

CREATE OR REPLACE TRIGGER TR_APARTHAR_SIL_KOPYA BEFORE DELETE ON A_APART_HAREKET FOR EACH ROW
BEGIN
  INSERT INTO A_APART_HAREKET_LOG (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ACIKLAMA, T_ODEMETAR,
                                   T_CREATETAR, T_CREATEUSER, T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA, T_LOG_TAR)
  VALUES (OLD.T_HAREKETID, OLD.T_APARTID, OLD.T_TUR, OLD.T_TUR_DETAY, OLD.T_TUTAR, OLD.T_ACIKLAMA, OLD.T_ODEMETAR,
          OLD.T_CREATETAR, OLD.T_CREATEUSER, pk_bagli_kullanici(), @pk_sil_pc, @pk_sil_aciklama, NOW());
END//

-- Before the readings' own copy (made after the delete from this row).
CREATE OR REPLACE TRIGGER TR_FATURA_SIL_KOPYA BEFORE DELETE ON A_FATURA FOR EACH ROW
BEGIN
  INSERT INTO A_FATURA_LOG (T_ID, T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_NO, T_FATURA_TAR, T_FATURA_STAR,
                            T_FATURA_TUTAR, T_FATURA_ILKENDEKS, T_FATURA_SONENDEKS, T_FATURA_TUKETIM, T_ODENDIMI,
                            T_ODENDIMI_HAREKETID, T_YONETICI, T_KAPICI, T_CREATE_USERID, T_CREATE_TAR,
                            T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA, T_LOG_TAR)
  VALUES (OLD.T_ID, OLD.T_APARTID, OLD.T_TESISATNO, OLD.T_FATURA_TUR, OLD.T_FATURA_NO, OLD.T_FATURA_TAR,
          OLD.T_FATURA_STAR, OLD.T_FATURA_TUTAR, OLD.T_FATURA_ILKENDEKS, OLD.T_FATURA_SONENDEKS, OLD.T_FATURA_TUKETIM,
          OLD.T_ODENDIMI, OLD.T_ODENDIMI_HAREKETID, OLD.T_YONETICI, OLD.T_KAPICI, OLD.T_CREATE_USERID, OLD.T_CREATE_TAR,
          pk_bagli_kullanici(), @pk_sil_pc, @pk_sil_aciklama, NOW());
END//

CREATE OR REPLACE TRIGGER TR_TESISAT_SIL_KOPYA BEFORE DELETE ON A_TESISAT FOR EACH ROW
BEGIN
  INSERT INTO A_TESISAT_LOG (T_APARTID, T_TESISAT_NEREDE, T_TESISAT_TUR, T_TESISAT_NO, T_AKTIF, T_CREATE_USERID,
                             T_CREATE_TAR, T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA, T_LOG_TAR)
  VALUES (OLD.T_APARTID, OLD.T_TESISAT_NEREDE, OLD.T_TESISAT_TUR, OLD.T_TESISAT_NO, OLD.T_AKTIF, OLD.T_CREATE_USERID,
          OLD.T_CREATE_TAR, pk_bagli_kullanici(), @pk_sil_pc, @pk_sil_aciklama, NOW());
END//

DELIMITER ;
