#!/usr/bin/env bash
# The import into a server database of the test run's PostgreSQL cluster.
set -uo pipefail
TOOL=$1
FIXTURE=$2
SOCKET=${MOTRINO_TEST_POSTGRES_DIR:?the socket folder of the test cluster}
WORK=$(mktemp -d /tmp/motrino-db-import-server.XXXXXX)
cd "$WORK"
export QT_QPA_PLATFORM=offscreen
failures=0
db=motrino_import_$$
url="postgresql:///$db?host=$SOCKET&user=postgres"
sql() { psql -X -q -t -A -v ON_ERROR_STOP=1 "postgresql:///$1?host=$SOCKET&user=postgres" -c "$2"; }
fail() { echo "FAIL: $*"; cat "$WORK/out"; failures=$((failures + 1)); }
sql postgres "CREATE DATABASE $db" || exit 1
trap 'sql postgres "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1; rm -rf "$WORK"' EXIT

printf 'not a database\n' >notjet.dbfx
"$TOOL" import notjet.dbfx "$url" >out 2>&1; [ $? = 1 ] || fail "a file that is not a Jet database"
[ "$(sql $db "SELECT count(*) FROM pg_tables WHERE tablename = 'Gume'")" = 0 ] || fail "a failed import created tables"

"$TOOL" import "$FIXTURE" "$url" >out 2>&1 || fail "import into the server: exit $?"
grep -Eq '^Total +761 +761 +0$' out || fail "summary totals"
"$TOOL" check "$url" >out 2>&1 || fail "the imported database does not pass check"
[ "$(sql $db 'SELECT "Iznos" FROM "Odrzavanje" WHERE "ID" = 29')" = 922337203685477.5807 ] || fail "largest amount"
[ "$(sql $db 'SELECT count(*) FROM "Vozilo_Osnovno" WHERE "Napomena" = '"''"'')" = 1 ] || fail "empty text kept apart from null"
"$TOOL" import "$FIXTURE" "$url" >out 2>&1; [ $? = 1 ] || fail "a database that holds the tables is refused"

[ $failures = 0 ] && echo "motrino-db import into a server: all checks passed"
exit $failures
