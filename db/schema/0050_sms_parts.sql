-- A message costs its parts, as the gateway bills them: the daily quota counts parts, a
-- message has at most SMS_EN_COK_PARCA of them, and numbers are Turkish mobile numbers
-- unless the operator allows others (SMS_YURTDISI = 1).
ALTER TABLE SMS_GIDEN
  ADD COLUMN IF NOT EXISTS T_PARCA INT NOT NULL DEFAULT 1,
  -- Whom the message was for, as the page listed them: the page and the report name the
  -- member of a message that did not go or whose outcome is unknown.
  ADD COLUMN IF NOT EXISTS T_ALICI VARCHAR(200) NULL,
  ADD INDEX IF NOT EXISTS IX_SMSGIDEN_TARIH (T_ORTAKID, T_CREATETAR),
  -- Claims are healed by their age, on every round of every sender.
  ADD INDEX IF NOT EXISTS IX_SMSGIDEN_SAHIP (T_DURUM, T_GUNCELTAR);

INSERT IGNORE INTO A_SUNUCU_AYAR (T_AD, T_DEGER) VALUES
 ('SMS_EN_COK_PARCA', '6'),
 ('SMS_YURTDISI', '0');
