-- A campaign is charged against the building's daily quota once, when it is made, for the
-- parts its messages declare (T_PARCA); each message then draws its own parts, as the server
-- counts them, and its place from what the campaign has left. So queueing a campaign writes
-- the day's quota row once instead of once a message.
ALTER TABLE SMS_KAMPANYA
  ADD COLUMN IF NOT EXISTS T_PARCA INT NOT NULL DEFAULT 0;

-- What a campaign may still add to the outbox: messages, parts, and the most parts one
-- message may have (the setting when the campaign was made). Written only by the triggers of
-- SMS_KAMPANYA and SMS_GIDEN, read by no building; it has no triggers of its own, so a
-- message's draw on it is one plain row update. A stopped campaign has nothing left.
-- SMS_KAMPANYA.T_KALAN keeps the campaign's count as made and is no longer counted down.
CREATE TABLE IF NOT EXISTS SMS_KAMPANYA_HAK (
  T_SIRA          BIGINT  NOT NULL,
  T_ORTAKID       INT     NOT NULL,
  T_KALAN         INT     NOT NULL,
  T_KALAN_PARCA   INT     NOT NULL,
  T_EN_COK_PARCA  INT     NOT NULL,
  PRIMARY KEY (T_SIRA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;
