#!/usr/bin/env bash
# The books checker on the demo building: clean books give no finding and exit 0; each
# planted fault is named and makes it exit 1; the fault is then taken back and the books
# are clean again, so every case starts from the same books.
#   tst_check_books.sh SOURCE_DIR
set -euo pipefail

src=$1
tmp=$(mktemp -d /tmp/pelkoran-books.XXXXXX)
db=defter_$(date +%s)_$$
export PELKORAN_DB_HOST=$PELKORAN_TEST_DB_HOST PELKORAN_DB_PORT=$PELKORAN_TEST_DB_PORT \
  PELKORAN_DB_USER=$PELKORAN_TEST_DB_USER PELKORAN_DB_PASSWORD=${PELKORAN_TEST_DB_PASSWORD:-} PELKORAN_DB_NAME=$db

source "$src/scripts/lib/mariadb.sh"
client_option_file "$tmp/admin.cnf"
sql() { mariadb --defaults-file="$tmp/admin.cnf" --batch --skip-column-names "$db" "$@"; }
cleanup() {
  mariadb --defaults-file="$tmp/admin.cnf" -e "DROP DATABASE IF EXISTS \`$db\`" || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "HATA: $*" >&2; exit 1; }

"$src/scripts/db-apply" --create >"$tmp/apply.log" 2>&1 || { cat "$tmp/apply.log"; fail "db-apply"; }
{ echo "SET @demo_email := 'defter@pelkoran.local'; SET @demo_password := 'defter';"
  cat "$src/scripts/demo-seed.sql"; } | sql >/dev/null

check() { "$src/scripts/check-books" >"$tmp/out" 2>&1; }

if ! check; then cat "$tmp/out"; fail "demo defteri temiz değil"; fi
grep -q "Bulgu yok: 1 bina denetlendi." "$tmp/out" || { cat "$tmp/out"; fail "özet yok"; }

# name | planted fault | what the checker must say | how the fault is taken back
cases=(
  "tutulan toplam|UPDATE A_UYE_BAKIYE SET T_BORC = T_BORC + 1 WHERE T_DAIREID = 2 AND T_UYEID <> 0|tutulan borç/ödeme|UPDATE A_UYE_BAKIYE SET T_BORC = T_BORC - 1 WHERE T_DAIREID = 2 AND T_UYEID <> 0"
  "pano sayısı|UPDATE A_PELKORAN_OZET SET T_BOS = T_BOS + 1|pano sayıları|UPDATE A_PELKORAN_OZET SET T_BOS = T_BOS - 1"
  "aylık toplam|UPDATE A_PELKORAN_AYLIK SET T_APART_GIDER = T_APART_GIDER + 1 WHERE T_APART_GIDER > 0 ORDER BY T_AY LIMIT 1|tutulan üye/gelir/gider|UPDATE A_PELKORAN_AYLIK SET T_APART_GIDER = T_APART_GIDER - 1 WHERE T_APART_GIDER > 0 ORDER BY T_AY LIMIT 1"
  "sayaç geride|UPDATE A_PELKORAN_TANIM SET T_HAREKETID = T_HAREKETID - 1|sayaçtan büyük|UPDATE A_PELKORAN_TANIM SET T_HAREKETID = T_HAREKETID + 1"
  "grup sayacı geride|UPDATE A_PELKORAN_TANIM SET T_AIDAT_HARID = 2|grup sayacının altında değil|UPDATE A_PELKORAN_TANIM SET T_AIDAT_HARID = 5"
  # (a copy lost afterwards: the server itself never deletes without one)
  "kayıtsız silme|CREATE TABLE SAKLA AS SELECT * FROM A_UYE_HAREKET WHERE T_HAREKETID = 5; DELETE FROM A_UYE_HAREKET WHERE T_HAREKETID = 5; DELETE FROM A_UYE_HAREKET_LOG WHERE T_HAREKETID = 5|hareket no 5 yok ve silme kaydı da yok|INSERT INTO A_UYE_HAREKET SELECT * FROM SAKLA; DROP TABLE SAKLA"
  "ödemesiz fatura|UPDATE A_FATURA SET T_ODENDIMI_HAREKETID = 99999 WHERE T_ODENDIMI = 1|ödeme hareketi 99999 yok|UPDATE A_FATURA F SET F.T_ODENDIMI_HAREKETID = (SELECT A.T_HAREKETID FROM A_APART_HAREKET A WHERE A.T_TUR = 2) WHERE F.T_ODENDIMI = 1"
  "payı kayan borç|UPDATE A_UYE_HAREKET SET T_TUTAR = T_TUTAR + 5 WHERE T_TUR_DETAY = 6 AND T_DAIREID = 3|okuma payı|UPDATE A_UYE_HAREKET SET T_TUTAR = T_TUTAR - 5 WHERE T_TUR_DETAY = 6 AND T_DAIREID = 3"
  "tutmayan paylar|UPDATE A_UYE_HAREKET SET T_TUTAR = T_TUTAR + 5 WHERE T_TUR_DETAY = 6 AND T_DAIREID = 3|payın toplamı|UPDATE A_UYE_HAREKET SET T_TUTAR = T_TUTAR - 5 WHERE T_TUR_DETAY = 6 AND T_DAIREID = 3"
  "sahipsiz pay|UPDATE A_UYE_HAREKET SET T_TUR_DETAY_SIRA = 99999 WHERE T_TUR_DETAY = 6 AND T_DAIREID = 4|fatura 99999 yok ya da türü başka|UPDATE A_UYE_HAREKET SET T_TUR_DETAY_SIRA = (SELECT MIN(T_ID) FROM A_FATURA) WHERE T_TUR_DETAY = 6 AND T_DAIREID = 4"
  # an approved budget's month whose posting group holds other debts than its shares
  "avansı tutmayan ay|INSERT INTO A_BUTCE (T_APARTID, T_YIL, T_FARK_DAIREID) SELECT T_ID, 2099, 1 FROM A_PELKORAN_TANIM WHERE T_ID > 0; INSERT INTO A_BUTCE_KALEM (T_APARTID, T_YIL, T_SIRA, T_KALEM_TUR, T_KALEM_KOD, T_TUTAR, T_KURAL) SELECT T_ID, 2099, 1, 1, 1, 120, 1 FROM A_PELKORAN_TANIM WHERE T_ID > 0; INSERT INTO A_BUTCE_PAY (T_APARTID, T_YIL, T_DAIREID, T_YILLIK, T_AYLIK, T_SON_AY) SELECT T_ID, 2099, 1, 120, 10, 10 FROM A_PELKORAN_TANIM WHERE T_ID > 0; UPDATE A_BUTCE SET T_ONAY_TARIH = '2099-01-05' WHERE T_YIL = 2099; INSERT INTO A_BUTCE_AY (T_APARTID, T_YIL, T_AY, T_GRUP, T_TUTAR) SELECT T_ID, 2099, 1, 1, 10 FROM A_PELKORAN_TANIM WHERE T_ID > 0|bütçe 2099 ay 1 daire 1: borçlandırılan avans|DELETE FROM A_BUTCE_AY WHERE T_YIL = 2099; UPDATE A_BUTCE SET T_ONAY_TARIH = NULL WHERE T_YIL = 2099; DELETE FROM A_BUTCE_PAY WHERE T_YIL = 2099; DELETE FROM A_BUTCE_KALEM WHERE T_YIL = 2099; DELETE FROM A_BUTCE WHERE T_YIL = 2099"
  "eksi kasa|UPDATE A_APART_HAREKET SET T_TUTAR = T_TUTAR + 1000000 WHERE T_TUR = 1 AND T_ACIKLAMA = 'Deterjan ve çöp poşeti'|kasayı -|UPDATE A_APART_HAREKET SET T_TUTAR = T_TUTAR - 1000000 WHERE T_TUR = 1 AND T_ACIKLAMA = 'Deterjan ve çöp poşeti'"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name plant expect undo <<<"$c"
  sql -e "$plant"
  status=0
  check || status=$?
  [[ $status == 1 ]] || { cat "$tmp/out"; fail "$name: çıkış kodu $status, 1 bekleniyordu"; }
  grep -qF -- "$expect" "$tmp/out" || { cat "$tmp/out"; fail "$name: \"$expect\" bulunamadı"; }
  sql -e "$undo"
  check || { cat "$tmp/out"; fail "$name: geri alındıktan sonra bulgu kaldı"; }
  echo "tamam: $name"
done

# --summary counts the findings per kind instead of naming them.
sql -e "UPDATE A_UYE_BAKIYE SET T_BORC = T_BORC + 1 WHERE T_DAIREID IN (2, 3) AND T_UYEID <> 0"
status=0
"$src/scripts/check-books" --summary >"$tmp/out" 2>&1 || status=$?
[[ $status == 1 ]] && grep -qx "hesap toplamı: 2 bulgu, 1 bina" "$tmp/out" && ! grep -q "^bina " "$tmp/out" ||
  { cat "$tmp/out"; fail "--summary"; }
sql -e "UPDATE A_UYE_BAKIYE SET T_BORC = T_BORC - 1 WHERE T_DAIREID IN (2, 3) AND T_UYEID <> 0"
echo "tamam: --summary"

# A movement deleted with its copy in the log (the server writes it as it deletes) is no finding.
sql -e "DELETE FROM A_UYE_HAREKET WHERE T_HAREKETID = 9"
check || { cat "$tmp/out"; fail "kayıtlı silme bulgu sayıldı"; }

# Times have whole seconds: an expense deleted in the same second as the next one was made
# may have gone first, so the later expense that spends the whole cash is no finding.
sql -e "SET @b := (SELECT MIN(T_ID) FROM A_PELKORAN_TANIM WHERE T_ID > 0); SET @t := NOW();
        SET @k := (SELECT KALAN FROM A_GENEL_GELIRGIDER WHERE T_ID = @b);
        SET @h := (SELECT T_HAREKETID FROM A_PELKORAN_TANIM WHERE T_ID = @b);
        INSERT INTO A_APART_HAREKET_LOG (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ODEMETAR, T_CREATETAR, T_LOG_TAR)
        VALUES (@h + 1, @b, 1, 1, @k, CURDATE(), @t, @t);
        INSERT INTO A_APART_HAREKET (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ODEMETAR, T_CREATETAR)
        VALUES (@h + 2, @b, 1, 1, @k, CURDATE(), @t);
        UPDATE A_PELKORAN_TANIM SET T_HAREKETID = @h + 2 WHERE T_ID = @b"
check || { cat "$tmp/out"; fail "aynı saniyede silinen gider kasayı eksi gösterdi"; }

# An income deleted after an expense held the cash up when the expense was made: no finding.
# An income already deleted when an expense was made did not: the expense is named. (Times
# after the cases above, in the order of the ids, as the server gives them.)
sql -e "SET @b := (SELECT MIN(T_ID) FROM A_PELKORAN_TANIM WHERE T_ID > 0);
        SET @k := (SELECT KALAN FROM A_GENEL_GELIRGIDER WHERE T_ID = @b);
        SET @h := (SELECT T_HAREKETID FROM A_PELKORAN_TANIM WHERE T_ID = @b);
        INSERT INTO A_APART_HAREKET_LOG (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ODEMETAR, T_CREATETAR, T_LOG_TAR)
          VALUES (@h + 1, @b, 0, 1, 300, CURDATE(), NOW() + INTERVAL 1 MINUTE, NOW() + INTERVAL 3 MINUTE);
        INSERT INTO A_APART_HAREKET (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ODEMETAR, T_CREATETAR)
          VALUES (@h + 2, @b, 1, 1, @k + 300, CURDATE(), NOW() + INTERVAL 2 MINUTE);
        UPDATE A_PELKORAN_TANIM SET T_HAREKETID = @h + 2 WHERE T_ID = @b"
check || { cat "$tmp/out"; fail "sonradan silinen gelir kasayı eksi gösterdi"; }
sql -e "SET @b := (SELECT MIN(T_ID) FROM A_PELKORAN_TANIM WHERE T_ID > 0);
        SET @h := (SELECT T_HAREKETID FROM A_PELKORAN_TANIM WHERE T_ID = @b);
        INSERT INTO A_APART_HAREKET (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ODEMETAR, T_CREATETAR)
          VALUES (@h + 1, @b, 0, 1, 300, CURDATE(), NOW() + INTERVAL 4 MINUTE);
        INSERT INTO A_APART_HAREKET_LOG (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ODEMETAR, T_CREATETAR, T_LOG_TAR)
          VALUES (@h + 2, @b, 0, 1, 40, CURDATE(), NOW() + INTERVAL 5 MINUTE, NOW() + INTERVAL 6 MINUTE);
        INSERT INTO A_APART_HAREKET (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ODEMETAR, T_CREATETAR)
          VALUES (@h + 3, @b, 1, 1, 40, CURDATE(), NOW() + INTERVAL 7 MINUTE);
        UPDATE A_PELKORAN_TANIM SET T_HAREKETID = @h + 3 WHERE T_ID = @b"
status=0
check || status=$?
[[ $status == 1 ]] && grep -q "(40.00) kasayı -40.00 yaptı" "$tmp/out" || { cat "$tmp/out"; fail "önceden silinen gelir kasayı tuttu"; }
[[ $(grep -c "kasayı" "$tmp/out") == 1 ]] || { cat "$tmp/out"; fail "fazla kasa bulgusu"; }

# Generated books are clean books: no id left out, no expense beyond the cash.
gen=${db}_uretilen
cleanup_gen() { mariadb --defaults-file="$tmp/admin.cnf" -e "DROP DATABASE IF EXISTS \`$gen\`" || true; cleanup; }
trap cleanup_gen EXIT
PELKORAN_DB_NAME=$gen "$src/scripts/generate-data" --create -n 4 -m 9 -y 2 --big-flats 30 --big-years 1 --batch 2 \
  >"$tmp/gen.log" 2>&1 || { cat "$tmp/gen.log"; fail "generate-data"; }
PELKORAN_DB_NAME=$gen "$src/scripts/check-books" >"$tmp/out" 2>&1 || { head -20 "$tmp/out"; fail "üretilen defterde bulgu"; }
grep -q "Bulgu yok: 5 bina denetlendi." "$tmp/out" || { cat "$tmp/out"; fail "üretilen defterin özeti"; }
echo "tamam: üretilen defter temiz"

# A checker that cannot reach its database says so with its own exit code.
status=0
PELKORAN_DB_NAME=yok_$$ "$src/scripts/check-books" >"$tmp/out" 2>&1 || status=$?
[[ $status == 2 ]] || { cat "$tmp/out"; fail "ulaşılamayan veritabanında çıkış kodu $status"; }
echo "tamam"
