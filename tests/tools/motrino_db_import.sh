#!/usr/bin/env bash
# The import as a user starts it from the command line: its output, exit codes and files.
set -uo pipefail
TOOL=$1
FIXTURE=$2
WORK=$(mktemp -d /tmp/motrino-db-import.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
export QT_QPA_PLATFORM=offscreen
failures=0
fail() { echo "FAIL: $*"; cat "$WORK/out"; failures=$((failures + 1)); }

"$TOOL" import "$FIXTURE" >out 2>&1 || fail "import into garvik.dbfx: exit $?"
grep -Eq '^Total +761 +761 +0$' out || fail "summary totals"
grep -q 'Kilometri *142 *142 *0' out || fail "summary per table"
"$TOOL" check >out 2>&1 || fail "the imported file does not pass check"
[ "$(sqlite3 garvik.dbfx "SELECT Iznos FROM Odrzavanje WHERE ID = 29")" = 9223372036854775807 ] || fail "largest amount"

"$TOOL" import "$FIXTURE" >out 2>&1; [ $? = 1 ] || fail "an existing target is refused"
"$TOOL" import >out 2>&1; [ $? = 2 ] || fail "import without a file"
printf 'ID;Registracija\n1;ZG 1234-AB\n' >export.csv
"$TOOL" import export.csv new.dbfx >out 2>&1; [ $? = 1 ] || fail "a file that is not a Jet database"
grep -q 'not a Jet database' out || fail "the message names what is wrong"
[ ! -e new.dbfx ] || fail "a failed import left a target"

[ $failures = 0 ] && echo "motrino-db import: all checks passed"
exit $failures
