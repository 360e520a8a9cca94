-- Every schema on which the routines gave an identity rights. An identity without a list
-- (new, stopped or moved) loses its rights elsewhere before it gets its building's: read
-- from here and then from the grant tables by their key (host, schema, user), instead of
-- scanning every building's grants by user.
CREATE TABLE IF NOT EXISTS A_KIMLIK_SEMA (
  T_USERID  INT         NOT NULL,
  T_SEMA    VARCHAR(64) NOT NULL,
  PRIMARY KEY (T_USERID, T_SEMA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- What identities hold today, found once by the scan this table replaces (one pass over
-- the grant tables, each identity then found by its key).
INSERT IGNORE INTO A_KIMLIK_SEMA (T_USERID, T_SEMA)
  SELECT K.T_USERID, P.Db
    FROM (SELECT User, Db FROM mysql.tables_priv UNION SELECT User, Db FROM mysql.columns_priv) P
    JOIN A_KIMLIK K ON K.T_USERID = CAST(SUBSTRING(P.User, CHAR_LENGTH(DATABASE()) + 3) AS UNSIGNED)
   WHERE LEFT(P.User, CHAR_LENGTH(DATABASE()) + 2) = CONCAT(DATABASE(), '_u')
     AND SUBSTRING(P.User, CHAR_LENGTH(DATABASE()) + 3) REGEXP '^[0-9]+$';
