-- Which grant list each building's views were last made for: db-grant makes every
-- building's views once and each identity's new rights no longer remake them, and a
-- building's first sign-in after a list change remakes them only when no one did.
CREATE TABLE IF NOT EXISTS A_BINA_GORUNUM (
  T_APARTID  INT         NOT NULL,
  T_SURUM    VARCHAR(64) NOT NULL,
  PRIMARY KEY (T_APARTID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;
