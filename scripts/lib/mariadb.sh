# Helpers for a private MariaDB server run by these scripts (no systemd, no root service).
# Source this file; it defines functions only.
#
# The server's administrator is reachable only through its unix socket, and only by the
# system user who runs it (unix_socket authentication): root@localhost when that user is
# root, otherwise an account named after the user. It has no password to steal, and TCP
# logins are left to the accounts the scripts create with passwords.

# mariadb_admin_user — the server account of the system user running these scripts.
mariadb_admin_user() {
  id -un
}

# mariadb_server_binary — mariadbd where Debian puts it; /usr/sbin is not on an ordinary
# user's PATH.
mariadb_server_binary() {
  local candidate
  for candidate in "$(command -v mariadbd 2>/dev/null || true)" /usr/sbin/mariadbd /usr/libexec/mariadbd \
    /usr/local/sbin/mariadbd; do
    if [[ -n $candidate && -x $candidate ]]; then
      echo "$candidate"
      return 0
    fi
  done
  echo "mariadbd bulunamadı (PATH, /usr/sbin, /usr/libexec): mariadb-server paketi kurulu mu? scripts/deps" >&2
  return 1
}

# mariadb_ping DATADIR — true when the server on DATADIR's socket answers.
mariadb_ping() {
  mariadb-admin --no-defaults --socket="$1/mysqld.sock" -u"$(mariadb_admin_user)" ping >/dev/null 2>&1
}

# mariadb_start DATADIR PORT [mariadbd options...] — initialises DATADIR on first use,
# starts the server on 127.0.0.1:PORT and DATADIR/mysqld.sock unless it already runs
# there, and waits for it. When it does not come up, whatever was started is stopped and
# the end of the server's log is shown.
mariadb_start() {
  local datadir=$1 port=$2
  shift 2
  local sock="$datadir/mysqld.sock" pidfile="$datadir/mysqld.pid" log="$datadir/mysqld.err"
  mkdir -p "$datadir"
  if [[ ${#sock} -ge 100 ]]; then
    echo "Soket yolu çok uzun: $sock" >&2
    return 1
  fi
  local server
  server=$(mariadb_server_binary) || return 1
  if mariadb_ping "$datadir"; then
    mariadb_secure_admin "$datadir" "$port"
    return 0
  fi
  # mariadbd takes the first --user it is given, so a caller that needs the server to
  # run as another system user says so here (MARIADB_SERVER_USER).
  local user_opt=(--user="${MARIADB_SERVER_USER:-$(id -un)}")
  if [[ ! -d "$datadir/mysql" ]]; then
    mariadb-install-db --no-defaults --datadir="$datadir" "${user_opt[@]}" \
      --auth-root-authentication-method=socket --skip-test-db --skip-name-resolve \
      >"$datadir/install.log" 2>&1 || {
      echo "MariaDB veri klasörü hazırlanamadı ($datadir); günlük:" >&2
      tail -n 20 "$datadir/install.log" >&2
      return 1
    }
  fi
  # Its own temporary folder, beside the data (inside, it would show as a database): the
  # shared /tmp once lost the server's temporary file in the middle of a long generation.
  local tmpdir="${datadir%/}.tmp"
  mkdir -p "$tmpdir"
  chmod 700 "$tmpdir"
  if [[ -n ${MARIADB_SERVER_USER:-} && $MARIADB_SERVER_USER != "$(id -un)" ]]; then
    chown "$MARIADB_SERVER_USER" "$tmpdir"
  fi
  nohup "$server" --no-defaults --datadir="$datadir" --socket="$sock" --port="$port" \
    --bind-address=127.0.0.1 "${user_opt[@]}" --pid-file="$pidfile" --tmpdir="$tmpdir" \
    --log-error="$log" --skip-name-resolve \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_turkish_ci \
    --innodb-buffer-pool-size="${PELKORAN_DB_BUFFER_POOL:-256M}" \
    --max-connections=200 "$@" >/dev/null 2>&1 &
  local started=$!
  local i
  for i in $(seq 1 150); do
    if mariadb_ping "$datadir"; then
      mariadb_secure_admin "$datadir" "$port"
      return 0
    fi
    # A server that already exited will not answer later either.
    kill -0 "$started" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$started" 2>/dev/null; then
    kill "$started" 2>/dev/null || true
    for i in $(seq 1 50); do
      kill -0 "$started" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$started" 2>/dev/null || true
  fi
  echo "MariaDB başlatılamadı ($server); sunucu günlüğünün sonu ($log):" >&2
  tail -n 20 "$log" >&2 2>/dev/null || echo "(günlük yok)" >&2
  return 1
}

# mariadb_secure_admin DATADIR PORT — a data folder made before socket authentication
# has root accounts without a password that any local user can use, also over TCP: turn
# root@localhost into a socket-only account, give the system user its own, drop the rest.
mariadb_secure_admin() {
  local datadir=$1 port=$2 admin open=0
  admin=$(mariadb_admin_user)
  local sock=(--no-defaults --socket="$datadir/mysqld.sock")
  if mariadb --no-defaults --protocol=tcp --host=127.0.0.1 --port="$port" -uroot --password= \
    -e "SELECT 1" >/dev/null 2>&1; then
    open=1
  fi
  if [[ $admin != root ]] && mariadb "${sock[@]}" -uroot --password= -e "SELECT 1" >/dev/null 2>&1; then
    open=1
  fi
  ((open)) || return 0
  local as=(-u"$admin")
  mariadb "${sock[@]}" "${as[@]}" -e "SELECT 1" >/dev/null 2>&1 || as=(-uroot --password=)
  local others
  others=$(mariadb "${sock[@]}" "${as[@]}" -N -e \
    "SELECT CONCAT('DROP USER ''root''@''', Host, ''';') FROM mysql.user WHERE User = 'root' AND Host <> 'localhost'")
  mariadb "${sock[@]}" "${as[@]}" <<SQL
CREATE USER IF NOT EXISTS '$admin'@'localhost' IDENTIFIED VIA unix_socket;
GRANT ALL PRIVILEGES ON *.* TO '$admin'@'localhost' WITH GRANT OPTION;
ALTER USER 'root'@'localhost' IDENTIFIED VIA unix_socket;
$others
SQL
  echo "Sunucunun yönetici hesabı artık yalnızca soketten ve yalnızca $admin kullanıcısına açık."
}

# mariadb_stop DATADIR — stops the server started on DATADIR, if any.
mariadb_stop() {
  local datadir=$1
  local pidfile="$datadir/mysqld.pid"
  if [[ -f "$pidfile" ]]; then
    local pid
    pid=$(cat "$pidfile" 2>/dev/null || true)
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      local i
      for i in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
      done
      kill -9 "$pid" 2>/dev/null || true
    fi
  fi
}

# mariadb_root DATADIR [mariadb args...] — the command-line client as the server's
# administrator over the socket.
mariadb_root() {
  local datadir=$1
  shift
  mariadb --no-defaults --default-character-set=utf8mb4 --socket="$datadir/mysqld.sock" \
    -u"$(mariadb_admin_user)" "$@"
}

# option_value TEXT — TEXT as a quoted option-file value: '#' would start a comment and
# blanks at either end would be dropped, so the value is double-quoted and \ " ' and
# control characters are escaped the way the client library reads them back.
option_value() {
  local v=$1
  v=${v//\\/\\\\}
  v=${v//\"/\\\"}
  v=${v//\'/\\\'}
  v=${v//$'\n'/\\n}
  v=${v//$'\r'/\\r}
  v=${v//$'\t'/\\t}
  printf '"%s"' "$v"
}

# client_option_file FILE — writes a private [client] option file for the connection in
# PELKORAN_DB_HOST/PORT/SOCKET/USER/PASSWORD, so the password never shows in the process
# list.
client_option_file() {
  local file=$1
  (umask 077 && : >"$file")
  chmod 600 "$file"
  {
    echo "[client]"
    echo "user=$(option_value "${PELKORAN_DB_USER:-root}")"
    if [[ -n ${PELKORAN_DB_PASSWORD:-} ]]; then echo "password=$(option_value "$PELKORAN_DB_PASSWORD")"; fi
    if [[ -n ${PELKORAN_DB_SOCKET:-} ]]; then
      echo "socket=$(option_value "$PELKORAN_DB_SOCKET")"
    else
      echo "host=$(option_value "${PELKORAN_DB_HOST:-127.0.0.1}")"
      echo "port=${PELKORAN_DB_PORT:-3306}"
      echo "protocol=tcp"
    fi
    echo "default-character-set=utf8mb4"
  } >"$file"
}

# free_port — a TCP port nobody listens on right now.
free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

# random_secret [LEN] — letters and digits only, safe inside SQL quotes and config files.
random_secret() {
  local len=${1:-20}
  /usr/bin/python3 -c 'import secrets, string, sys
alphabet = string.ascii_letters + string.digits
print("".join(secrets.choice(alphabet) for _ in range(int(sys.argv[1]))))' "$len"
}
