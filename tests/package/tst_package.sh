#!/usr/bin/env bash
# The Debian package as an operator gets it: made by CPack from this build folder and
# unpacked with dpkg-deb -x. Its desktop entry and metadata validate; its own db-apply and
# db-grant set up a fresh database on the test server; the program started from the
# unpacked tree (offscreen) shows its main window and reaches that database.
#   tst_package.sh BUILD_DIR
set -euo pipefail

build=$1
tmp=$(mktemp -d /tmp/pelkoran-package.XXXXXX)
db=paket_$(date +%s)_$$
account=paket_$$
export PELKORAN_DB_HOST=$PELKORAN_TEST_DB_HOST PELKORAN_DB_PORT=$PELKORAN_TEST_DB_PORT \
  PELKORAN_DB_USER=$PELKORAN_TEST_DB_USER PELKORAN_DB_PASSWORD=${PELKORAN_TEST_DB_PASSWORD:-} PELKORAN_DB_NAME=$db

fail() { echo "HATA: $*" >&2; exit 1; }
admin() { mariadb --defaults-file="$tmp/admin.cnf" --batch --skip-column-names "$@"; }
cleanup() {
  if [[ -f $tmp/admin.cnf ]]; then
    admin -e "DROP DATABASE IF EXISTS \`$db\`; DROP USER IF EXISTS '$account'@'127.0.0.1'" || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(echo "$tmp"/out/q4t-pelkoran_*.deb)
[[ -f $deb ]] || fail "paket yok"
dpkg-deb -f "$deb" Depends | grep -q "libqt6core6" || fail "bağımlılıklar hesaplanmamış: $(dpkg-deb -f "$deb" Depends)"
# the dashboard draws its charts with Qt Charts
dpkg-deb -f "$deb" Depends | grep -q "libqt6charts6" || fail "Qt Charts bağımlılıklarda yok: $(dpkg-deb -f "$deb" Depends)"
# The Excel files' libraries: .xls read, .xlsx read (minizip) and written.
for lib in libfreexl1 libminizip1 libxlsxwriter; do
  dpkg-deb -f "$deb" Depends | grep -q "$lib" || fail "$lib bağımlılığı yok: $(dpkg-deb -f "$deb" Depends)"
done

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
lib="$root/usr/lib/q4t-pelkoran"
share="$root/usr/share/q4t-pelkoran"
for f in "$lib/Q4T-Pelkoran" "$lib/Kyupdate" "$lib/package-managed" "$root/usr/bin/q4t-pelkoran" \
  "$share/scripts/db-apply" "$share/scripts/db-grant" "$share/db/grants.sql" "$share/db/schema/0001_structure.sql" \
  "$share/db/routines/procedures/pk_giris.sql" \
  "$root/etc/q4t-pelkoran/pelkoran.ini" "$root/usr/share/icons/hicolor/48x48/apps/tr.com.q4t.Pelkoran.png" \
  "$root/usr/share/doc/q4t-pelkoran/ornek-banka-ekstresi.csv"; do
  [[ -e $f ]] || fail "pakette yok: ${f#"$root"}"
done
[[ $(readlink -f "$root/usr/bin/q4t-pelkoran") == "$lib/Q4T-Pelkoran" ]] || fail "q4t-pelkoran bağlantısı"
desktop-file-validate "$root/usr/share/applications/tr.com.q4t.Pelkoran.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/tr.com.q4t.Pelkoran.metainfo.xml" >"$tmp/appstream.log" 2>&1 ||
  { cat "$tmp/appstream.log"; fail "appstreamcli"; }

# The operator's path: the database from the package's own scripts and schema.
source "$share/scripts/lib/mariadb.sh"
client_option_file "$tmp/admin.cnf"
"$share/scripts/db-apply" --create >"$tmp/db-apply.log" 2>&1 || { cat "$tmp/db-apply.log"; fail "db-apply"; }
app_password=$(random_secret 20)
PELKORAN_APP_PASSWORD=$app_password "$share/scripts/db-grant" "$account" 127.0.0.1

mkdir -p "$tmp/home/.config/q4t-pelkoran" "$tmp/run"
chmod 700 "$tmp/run"
cat >"$tmp/home/.config/q4t-pelkoran/pelkoran.ini" <<INI
[database]
host = 127.0.0.1
port = $PELKORAN_TEST_DB_PORT
user = $account
password = $app_password
name = $db
INI

out=$(env -u PELKORAN_DB_HOST -u PELKORAN_DB_PORT -u PELKORAN_DB_USER -u PELKORAN_DB_PASSWORD -u PELKORAN_DB_NAME \
  -u PELKORAN_CONFIG HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share" \
  XDG_RUNTIME_DIR="$tmp/run" PELKORAN_SYSTEM_CONFIG="$tmp/yok.ini" QT_QPA_PLATFORM=offscreen \
  timeout 60 "$root/usr/bin/q4t-pelkoran" --self-check 2>"$tmp/program.err") || {
  echo "$out"; cat "$tmp/program.err"; fail "program --self-check"
}
echo "$out"
grep -q "Ana pencere açıldı: Q4T- Pelkoran Yönet" <<<"$out" || fail "ana pencere görülmedi"
grep -q "Veritabanı bağlantısı kuruldu" <<<"$out" || fail "veritabanına bağlanmadı"
