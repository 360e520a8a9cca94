# Helpers for a private MariaDB server run by these scripts (no systemd, no root service).
# Source this file; it defines functions only.

# mariadb_start DATADIR PORT — initialises DATADIR on first use, starts the server on
# 127.0.0.1:PORT and DATADIR/mysqld.sock unless it already runs there, and waits for it.
mariadb_start() {
  local datadir=$1 port=$2
  local sock="$datadir/mysqld.sock" pidfile="$datadir/mysqld.pid"
  mkdir -p "$datadir"
  if [[ ${#sock} -ge 100 ]]; then
    echo "Soket yolu çok uzun: $sock" >&2
    return 1
  fi
  if mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; then
    return 0
  fi
  if [[ ! -d "$datadir/mysql" ]]; then
    mariadb-install-db --no-defaults --datadir="$datadir" --user="$(id -un)" \
      --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve \
      >"$datadir/install.log" 2>&1 || { cat "$datadir/install.log" >&2; return 1; }
  fi
  local user_opt=()
  if [[ $(id -u) -eq 0 ]]; then user_opt=(--user=root); fi
  nohup mariadbd --no-defaults --datadir="$datadir" --socket="$sock" --port="$port" \
    --bind-address=127.0.0.1 "${user_opt[@]}" --pid-file="$pidfile" \
    --log-error="$datadir/mysqld.err" --skip-name-resolve \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_turkish_ci \
    --innodb-buffer-pool-size="${PELKORAN_DB_BUFFER_POOL:-256M}" \
    --max-connections=200 >/dev/null 2>&1 &
  local i
  for i in $(seq 1 150); do
    if mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.2
  done
  echo "MariaDB başlatılamadı; günlük: $datadir/mysqld.err" >&2
  tail -n 20 "$datadir/mysqld.err" >&2 || true
  return 1
}

# mariadb_stop DATADIR — stops the server started on DATADIR, if any.
mariadb_stop() {
  local datadir=$1
  local sock="$datadir/mysqld.sock" pidfile="$datadir/mysqld.pid"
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

# mariadb_root DATADIR [mariadb args...] — the command-line client as root over the socket.
mariadb_root() {
  local datadir=$1
  shift
  mariadb --no-defaults --default-character-set=utf8mb4 --socket="$datadir/mysqld.sock" -uroot "$@"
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
