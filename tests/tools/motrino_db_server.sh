#!/usr/bin/env bash
# The database tool against the test run's PostgreSQL server: init, demo and
# check on a URL, and copy between file and server both ways.
set -uo pipefail
TOOL=$1
SOCKET=${MOTRINO_TEST_POSTGRES_DIR:?the socket folder of the test cluster}
WORK=$(mktemp -d /tmp/motrino-db-server-test.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
export QT_QPA_PLATFORM=offscreen
failures=0
url() { echo "postgresql:///$1?host=$SOCKET&user=postgres"; }
sql() { psql -X -q -t -A -v ON_ERROR_STOP=1 "$(url "$1")" -c "$2"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() { # expect CODE DESCRIPTION -- COMMAND...
    local code=$1 what=$2
    shift 3
    "$@" >"$WORK/out" 2>&1
    local got=$?
    if [ "$got" != "$code" ]; then
        fail "$what: exit $got, expected $code"; cat "$WORK/out"
    fi
}
prefix=motrino_tool_$$
for db in fresh fleet other broken; do
    sql postgres "CREATE DATABASE ${prefix}_$db" || exit 1
done
cleanup() {
    for db in fresh fleet other broken; do sql postgres "DROP DATABASE IF EXISTS ${prefix}_$db WITH (FORCE)" >/dev/null 2>&1; done
    rm -rf "$WORK"
}
trap cleanup EXIT

# init, demo and check take a URL where they take a file.
expect 0 "init on the server" -- "$TOOL" init "$(url ${prefix}_fresh)"
[ "$(sql ${prefix}_fresh 'SELECT "KorisnikX" || "VozniAdmin"::text FROM "Administracija"')" = "Administratortrue" ] || fail "the first account"
expect 1 "init refuses a database that holds the tables" -- "$TOOL" init "$(url ${prefix}_fresh)"
expect 0 "check a sound server database" -- "$TOOL" check "$(url ${prefix}_fresh)"
expect 1 "check a database without the tables" -- "$TOOL" check "$(url ${prefix}_other)"
grep -q "Table Administracija is missing" "$WORK/out" || fail "check names the missing table"

# File to server and back: keys kept, every value identical.
expect 0 "demo file" -- "$TOOL" demo demo.dbfx
expect 0 "copy file to server" -- "$TOOL" copy demo.dbfx "$(url ${prefix}_fleet)"
vehicles=$(sqlite3 demo.dbfx 'SELECT count(*) FROM Vozilo_Osnovno')
grep -Eq "Vozilo_Osnovno +$vehicles rows" "$WORK/out" || { fail "summary of rows per table"; cat "$WORK/out"; }
expect 0 "check the copy on the server" -- "$TOOL" check "$(url ${prefix}_fleet)"
# The costs of the fleet read from the server are those of the file.
"$TOOL" costs "$(url ${prefix}_fleet)" >server-costs.csv 2>"$WORK/out" || { fail "costs on the server"; cat "$WORK/out"; }
"$TOOL" costs demo.dbfx >file-costs.csv 2>/dev/null || fail "costs of the file"
[ "$(wc -l <file-costs.csv)" -gt 1 ] && cmp -s server-costs.csv file-costs.csv || fail "the costs on the server differ from the file's"
expect 0 "copy server to file" -- "$TOOL" copy "$(url ${prefix}_fleet)" back.dbfx
expect 0 "check the copy back" -- "$TOOL" check back.dbfx
for t in Administracija AdminLog Vozilo_Osnovno Gume Odrzavanje Popravci Leasing OsigPreg OstaliTroskovi Kilometri; do
    order=ID; [ "$t" = Administracija ] && order=KorisnikX
    a=$(sqlite3 demo.dbfx "SELECT * FROM $t ORDER BY $order" | md5sum)
    b=$(sqlite3 back.dbfx "SELECT * FROM $t ORDER BY $order" | md5sum)
    [ "$a" = "$b" ] || fail "table $t differs after the trip to the server and back"
done
[ "$(sqlite3 demo.dbfx 'SELECT hex(Slika1) FROM Vozilo_Osnovno ORDER BY ID' | md5sum)" = \
  "$(sqlite3 back.dbfx 'SELECT hex(Slika1) FROM Vozilo_Osnovno ORDER BY ID' | md5sum)" ] || fail "pictures differ"

# The server goes on numbering after the copied keys.
largest=$(sql ${prefix}_fleet 'SELECT max("ID") FROM "Gume"')
[ "$(sql ${prefix}_fleet 'INSERT INTO "Gume" ("IDVozilo") SELECT min("ID") FROM "Vozilo_Osnovno" RETURNING "ID"')" = "$((largest + 1))" ] \
    || fail "a new row after the copy repeats or skips keys"
sql ${prefix}_fleet "SELECT setval(pg_get_serial_sequence('\"Gume\"', 'ID'), 1)" >/dev/null
expect 1 "check finds a key sequence behind the keys" -- "$TOOL" check "$(url ${prefix}_fleet)"
grep -q "would repeat an existing key" "$WORK/out" || fail "check names the key sequence"

# A non-empty target is refused and left as it was.
before=$(sql ${prefix}_fleet 'SELECT count(*) FROM "Gume"')
expect 1 "copy refuses a server database that holds the tables" -- "$TOOL" copy demo.dbfx "$(url ${prefix}_fleet)"
[ "$(sql ${prefix}_fleet 'SELECT count(*) FROM "Gume"')" = "$before" ] || fail "a refused copy touched the target"
expect 1 "copy refuses an existing file" -- "$TOOL" copy "$(url ${prefix}_fresh)" demo.dbfx

# All or nothing: a value the server cannot store, in the last table copied, leaves no tables behind.
cp demo.dbfx nul.dbfx
sqlite3 nul.dbfx "UPDATE Kilometri SET MjsGod = 'a' || char(0) || 'b' WHERE ID = (SELECT max(ID) FROM Kilometri)"
expect 1 "copy of a value the server refuses" -- "$TOOL" copy nul.dbfx "$(url ${prefix}_broken)"
grep -q "NUL character" "$WORK/out" || { fail "the reason of the failed copy"; cat "$WORK/out"; }
[ "$(sql ${prefix}_broken "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")" = 0 ] || fail "a failed copy left tables behind"

[ "$failures" = 0 ] && echo "motrino-db behaves on the server" || exit 1
