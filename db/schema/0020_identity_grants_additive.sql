-- Identities made safely while many sign in at once, also on a cluster.
--
-- Two sign-ins of the same user at once (two PCs, or the first sign-ins after an upgrade)
-- each found the identity's rights not yet recorded and each took every right away before
-- granting the list again: a statement of the other, already signed in, was refused in
-- between. And on a Galera cluster, sign-ins on different nodes making the same building's
-- schema and views at the same moment (each a schema change replicated in total order)
-- locked each other for good. Now
--  * making an identity or a building's views is done by one sign-in at a time in the whole
--    cluster: it takes the row below (a conflict on another node is refused and tried again),
--    and whoever waited finds the work done and skips it;
--  * an identity without recorded rights (a new one, one stopped or moved) keeps what it
--    has on its own building's views while the list is granted on top; only rights
--    elsewhere are taken away first. A new list (after db-grant) is still given from nothing;
--  * the views are made when the building's schema lacks some (db-grant makes every
--    existing schema's views anew), the account only when it does not exist.

CREATE TABLE IF NOT EXISTS A_HAZIRLIK (
  T_AD       VARCHAR(64) NOT NULL,
  T_BASLADI  DATETIME    NULL,    -- when the sign-in now at work took it; NULL when free
  PRIMARY KEY (T_AD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

INSERT IGNORE INTO A_HAZIRLIK (T_AD) VALUES ('KIMLIK');
