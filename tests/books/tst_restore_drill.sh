#!/usr/bin/env bash
# The restore drill on a server of its own that keeps a binary log: a full backup of the
# demo building, dues and a payment posted after it, the time noted, a movement deleted by
# mistake; a restore to the noted time has the movement back, the postings kept and no trace
# of the deletion, and the books checker passes; a restore to the end has the deletion.
#   tst_restore_drill.sh SOURCE_DIR
set -euo pipefail

src=$1
source "$src/scripts/lib/mariadb.sh"
tmp=$(mktemp -d /tmp/pelkoran-drill.XXXXXX)
server="$tmp/db"
cleanup() {
  mariadb_stop "$tmp/copy1"
  mariadb_stop "$tmp/copy2"
  mariadb_stop "$tmp/copy3"
  mariadb_stop "$server"
  rm -rf "$tmp" "$server.tmp" "$tmp"/copy*.tmp
}
trap cleanup EXIT
fail() { echo "HATA: $*" >&2; exit 1; }

mariadb_start "$server" "$(free_port)" --log-bin="$server/binlog" --binlog-format=ROW --server-id=1 >/dev/null
export PELKORAN_DB_SOCKET="$server/mysqld.sock" PELKORAN_DB_USER=$(mariadb_admin_user) PELKORAN_DB_PASSWORD= \
  PELKORAN_DB_NAME=drill
db=drill
sql() { mariadb_root "$1" --batch --skip-column-names "$db" -e "$2"; }

"$src/scripts/db-apply" --create >"$tmp/apply.log" 2>&1 || { cat "$tmp/apply.log"; fail "db-apply"; }
{ echo "SET @demo_email := 'tatbikat@pelkoran.local'; SET @demo_password := 'tatbikat';"
  cat "$src/scripts/demo-seed.sql"; } | mariadb_root "$server" "$db" >/dev/null

"$src/scripts/backup" "$tmp/backups" >"$tmp/backup.log" 2>&1 || { cat "$tmp/backup.log"; fail "tam yedek"; }

# After the backup: this month's extra dues to every unit's occupant (one posting group) and a
# payment, the way the program numbers them, each action in one transaction.
b=$(sql "$server" "SELECT MIN(T_ID) FROM A_PELKORAN_TANIM WHERE T_ID > 0")
sql "$server" "START TRANSACTION;
  SELECT T_HAREKETID, T_AIDAT_HARID INTO @h, @g FROM A_PELKORAN_TANIM WHERE T_ID = $b FOR UPDATE;
  INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TUR_DETAY_SIRA,
                             T_ACIKLAMA, T_TUTAR, T_SK_TARIH, T_TARIH, T_DONEM, T_KATEGORI, T_CREATEUSER)
  SELECT @h + ROW_NUMBER() OVER (ORDER BY T_SIRA), $b, T_OTURAN_UYEID, T_SIRA, 0, 1, @g, 'Asansör payı',
         125.50, CURDATE() + INTERVAL 10 DAY, CURDATE(), '', 1, 1
    FROM A_TANIM_DAIRE WHERE T_APARTID = $b;
  UPDATE A_PELKORAN_TANIM SET T_HAREKETID = @h + ROW_COUNT(), T_AIDAT_HARID = @g + 1 WHERE T_ID = $b;
  COMMIT;
  START TRANSACTION;
  SELECT T_HAREKETID INTO @h FROM A_PELKORAN_TANIM WHERE T_ID = $b FOR UPDATE;
  INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_ACIKLAMA, T_TUTAR,
                             T_TARIH, T_DONEM, T_CREATEUSER)
  SELECT @h + 1, $b, T_OTURAN_UYEID, T_SIRA, 1, 4, 'Asansör payı ödemesi', 125.50, CURDATE(), '', 1
    FROM A_TANIM_DAIRE WHERE T_APARTID = $b ORDER BY T_SIRA LIMIT 1;
  UPDATE A_PELKORAN_TANIM SET T_HAREKETID = @h + 1 WHERE T_ID = $b;
  COMMIT"
posted=$(sql "$server" "SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = $b AND T_ACIKLAMA LIKE 'Asansör payı%'")
((posted > 2)) || fail "gönderilen hareket yok ($posted)"
victim=$(sql "$server" "SELECT MIN(T_HAREKETID) FROM A_UYE_HAREKET WHERE T_APARTID = $b AND T_ACIKLAMA = 'Asansör payı'")
before=$(sql "$server" "SELECT COUNT(*), SUM(T_TUTAR) FROM A_UYE_HAREKET WHERE T_APARTID = $b")

# Whole seconds: the noted moment lies strictly between the postings and the deletion.
sleep 1.1
noted=$(date '+%Y-%m-%d %H:%M:%S')
sleep 1.1
sql "$server" "SET @pk_sil_aciklama = 'Yanlışlıkla'; DELETE FROM A_UYE_HAREKET WHERE T_APARTID = $b AND T_HAREKETID = $victim"
[[ $(sql "$server" "SELECT COUNT(*) FROM A_UYE_HAREKET_LOG WHERE T_HAREKETID = $victim") == 1 ]] || fail "silme kopyası yok"
"$src/scripts/backup" --binlog "$tmp/backups" >>"$tmp/backup.log" 2>&1 || { cat "$tmp/backup.log"; fail "ikili günlük"; }

# To the noted moment: everything posted is there, the deleted movement too, its log copy not.
status=0
"$src/scripts/restore" --until "$noted" --keep-running "$tmp/backups" "$tmp/copy1" >"$tmp/restore1.log" 2>&1 || status=$?
[[ $status == 0 ]] || { cat "$tmp/restore1.log"; fail "geri yükleme çıkış kodu $status"; }
grep -q "Bulgu yok: 1 bina denetlendi." "$tmp/restore1.log" || { cat "$tmp/restore1.log"; fail "denetimin kararı yok"; }
grep -q "Kopyalanmış ikili günlük .* anına kadar uzanıyor." "$tmp/restore1.log" || { cat "$tmp/restore1.log"; fail "günlüğün ulaştığı an söylenmedi"; }
[[ $(sql "$tmp/copy1" "SELECT COUNT(*), SUM(T_TUTAR) FROM A_UYE_HAREKET WHERE T_APARTID = $b") == "$before" ]] ||
  fail "kopyadaki hareketler silmeden önceki gibi değil"
[[ $(sql "$tmp/copy1" "SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_HAREKETID = $victim") == 1 ]] || fail "silinen hareket geri gelmedi"
[[ $(sql "$tmp/copy1" "SELECT COUNT(*) FROM A_UYE_HAREKET_LOG WHERE T_HAREKETID = $victim") == 0 ]] || fail "sonraki silme kopyada"
echo "tamam: $noted anına geri yükleme"

# To the end of the kept log: the deletion and its copy are there, the books clean too.
"$src/scripts/restore" "$tmp/backups" "$tmp/copy2" >"$tmp/restore2.log" 2>&1 || { cat "$tmp/restore2.log"; fail "sona kadar"; }
grep -q "Bulgu yok" "$tmp/restore2.log" || { cat "$tmp/restore2.log"; fail "sona kadar: denetim"; }
mariadb_start "$tmp/copy2" "$(free_port)" >/dev/null
[[ $(sql "$tmp/copy2" "SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_HAREKETID = $victim") == 0 ]] || fail "sona kadar: hareket silinmemiş"
[[ $(sql "$tmp/copy2" "SELECT T_LOG_ACIKLAMA FROM A_UYE_HAREKET_LOG WHERE T_HAREKETID = $victim") == "Yanlışlıkla" ]] ||
  fail "sona kadar: silme kopyası yok"
echo "tamam: sona kadar geri yükleme"

# Refusals: a folder that holds anything, a moment before every backup, a malformed moment.
status=0
"$src/scripts/restore" "$tmp/backups" "$tmp/copy1" >"$tmp/out" 2>&1 || status=$?
[[ $status == 2 ]] && grep -q "boş değil" "$tmp/out" || { cat "$tmp/out"; fail "dolu klasör reddedilmedi"; }
status=0
"$src/scripts/restore" --until "2001-01-01 00:00:00" "$tmp/backups" "$tmp/copy3" >"$tmp/out" 2>&1 || status=$?
[[ $status == 2 ]] && grep -q "tam yedek yok" "$tmp/out" || { cat "$tmp/out"; fail "yedekten önceki an reddedilmedi"; }
status=0
"$src/scripts/restore" --until "dün" "$tmp/backups" "$tmp/copy3" >"$tmp/out" 2>&1 || status=$?
[[ $status == 2 ]] || { cat "$tmp/out"; fail "bozuk zaman reddedilmedi"; }

# Each refusal says why in Turkish, exits 2 and leaves no folder behind, so a corrected retry
# goes at once.
refused() { # refused WHY PATTERN ARGS...
  local why=$1 pattern=$2 status=0
  shift 2
  "$src/scripts/restore" "$@" >"$tmp/out" 2>&1 || status=$?
  [[ $status == 2 ]] && grep -q "$pattern" "$tmp/out" || { cat "$tmp/out"; fail "$why: çıkış $status"; }
  [[ ! -e $tmp/copy3 ]] || fail "$why: klasör bırakıldı"
}
refused "olmayan yedek klasörü" "yedek klasörü yok" "$tmp/yok" "$tmp/copy3"
refused "olmayan ay ve saat" "geçerli bir" --until "2026-13-45 25:61:61" "$tmp/backups" "$tmp/copy3"
refused "olmayan gün" "geçerli bir" --until "2026-02-30 10:00:00" "$tmp/backups" "$tmp/copy3"
later=$(date -d '+1 hour' '+%Y-%m-%d %H:%M:%S')
refused "günlüğün ötesi" "kopyalanmış günlüğün ulaştığı andan" --until "$later" "$tmp/backups" "$tmp/copy3"
# Asked for by name, the moment past the copied log restores up to the log's end.
status=0
"$src/scripts/restore" --until "$later" --beyond-copied-log "$tmp/backups" "$tmp/copy3" >"$tmp/out" 2>&1 || status=$?
[[ $status == 0 ]] && grep -q "UYARI: .* anından sonraki işler kopyada yok" "$tmp/out" ||
  { cat "$tmp/out"; fail "--beyond-copied-log: çıkış $status"; }
echo "tamam"
