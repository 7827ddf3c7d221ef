#!/usr/bin/env bash
# The database tool as a user meets it: what it creates, what it refuses, its exit codes.
set -uo pipefail
TOOL=$1
WORK=$(mktemp -d /tmp/motrino-db-test.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
export QT_QPA_PLATFORM=offscreen
failures=0

expect() { # expect CODE DESCRIPTION -- COMMAND...
    local code=$1 what=$2
    shift 3
    "$@" >"$WORK/out" 2>&1
    local got=$?
    if [ "$got" != "$code" ]; then
        echo "FAIL: $what: exit $got, expected $code"; cat "$WORK/out"; failures=$((failures + 1))
    fi
}

expect 0 "help" -- "$TOOL" --help
grep -q "motrino-db COMMAND" "$WORK/out" || { echo "FAIL: help text"; failures=$((failures + 1)); }
expect 2 "no command" -- "$TOOL"
expect 2 "unknown command" -- "$TOOL" frobnicate
expect 2 "too many arguments" -- "$TOOL" init a b

expect 0 "init in the working directory" -- "$TOOL" init
[ -f garvik.dbfx ] || { echo "FAIL: init made no garvik.dbfx"; failures=$((failures + 1)); }
[ "$(sqlite3 garvik.dbfx "SELECT KorisnikX || ' ' || Lozinka || ' ' || VozniAdmin || UpozServis || VoziloWord FROM Administracija")" \
  = "Administrator e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855 111" ] \
    || { echo "FAIL: the first account"; failures=$((failures + 1)); }
[ "$(sqlite3 garvik.dbfx 'SELECT count(*) FROM Vozilo_Osnovno')" = 0 ] || { echo "FAIL: init made vehicles"; failures=$((failures + 1)); }
before=$(md5sum garvik.dbfx)
expect 1 "init refuses an existing file" -- "$TOOL" init
[ "$(md5sum garvik.dbfx)" = "$before" ] || { echo "FAIL: init touched an existing file"; failures=$((failures + 1)); }
expect 0 "check a sound file" -- "$TOOL" check
grep -qx "garvik.dbfx: sound" "$WORK/out" || { echo "FAIL: check does not say sound"; cat "$WORK/out"; failures=$((failures + 1)); }
expect 2 "check with a wait that is not a number" -- "$TOOL" check --wait soon

expect 0 "demo" -- "$TOOL" demo demo.dbfx
[ "$(sqlite3 demo.dbfx 'SELECT count(*) FROM Vozilo_Osnovno')" -ge 25 ] || { echo "FAIL: demo fleet too small"; failures=$((failures + 1)); }
for t in Gume Odrzavanje Popravci Leasing OsigPreg OstaliTroskovi Kilometri; do
    [ "$(sqlite3 demo.dbfx "SELECT count(*) FROM Vozilo_Osnovno WHERE ID NOT IN (SELECT IDVozilo FROM $t)")" = 0 ] \
        || { echo "FAIL: a demo vehicle has no rows in $t"; failures=$((failures + 1)); }
done
[ "$(sqlite3 demo.dbfx "SELECT count(*) FROM Vozilo_Osnovno WHERE Slika1 IS NOT NULL AND hex(substr(Slika1, 1, 2)) = '424D'")" -ge 1 ] \
    || { echo "FAIL: no bitmap pictures in the demo"; failures=$((failures + 1)); }
expect 0 "check the demo" -- "$TOOL" check demo.dbfx

printf 'not a database\n' >garbage.dbfx
expect 1 "check garbage" -- "$TOOL" check garbage.dbfx
grep -qx "garbage.dbfx: not a fleet database" "$WORK/out" || { echo "FAIL: garbage not named"; cat "$WORK/out"; failures=$((failures + 1)); }
expect 1 "check a missing file" -- "$TOOL" check missing.dbfx
[ -e missing.dbfx ] && { echo "FAIL: check created a file"; failures=$((failures + 1)); }
sqlite3 demo.dbfx "PRAGMA foreign_keys=OFF; INSERT INTO Gume (IDVozilo) VALUES (99999);"
expect 1 "check finds a row of a vehicle that does not exist" -- "$TOOL" check demo.dbfx
sqlite3 demo.dbfx "DELETE FROM Gume WHERE IDVozilo = 99999; INSERT INTO Odrzavanje (IDVozilo) VALUES (NULL);"
expect 1 "check finds a row that belongs to no vehicle" -- "$TOOL" check demo.dbfx
grep -q "1 rows of Odrzavanje belong to no vehicle" "$WORK/out" || { echo "FAIL: the row without a vehicle is not named"; failures=$((failures + 1)); }
expect 1 "init into a folder that does not exist" -- "$TOOL" init no/such/folder.dbfx

# Backups: made beside the database or into a folder, listed, put back.
cp demo.dbfx fleet.dbfx
sqlite3 fleet.dbfx "DELETE FROM Gume WHERE IDVozilo = 99999"
expect 0 "backup" -- "$TOOL" backup fleet.dbfx
written=$(cat "$WORK/out")
[[ "$written" =~ ^$WORK/backups/fleet-[0-9]{8}-[0-9]{6}\.dbfx$ ]] && [ -f "$written" ] \
    || { echo "FAIL: backup printed '$written'"; failures=$((failures + 1)); }
[ "$(sqlite3 "$written" 'SELECT count(*) FROM Vozilo_Osnovno')" = 30 ] || { echo "FAIL: the backup lacks vehicles"; failures=$((failures + 1)); }
expect 0 "backup into a folder" -- "$TOOL" backup fleet.dbfx --to "$WORK/usb stick"
ls "$WORK/usb stick"/fleet-*.dbfx >/dev/null 2>&1 || { echo "FAIL: no backup in the named folder"; failures=$((failures + 1)); }
expect 0 "list the backups" -- "$TOOL" backups fleet.dbfx
grep -Eq "^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} +[0-9.]+ [kM]B +30 vehicles +$(basename "$written")\$" "$WORK/out" \
    || { echo "FAIL: backups listing"; cat "$WORK/out"; failures=$((failures + 1)); }
# Dates and sizes do not change with the user's language.
listing=$(cat "$WORK/out")
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 "$TOOL" backups fleet.dbfx >"$WORK/out" 2>&1
[ "$(cat "$WORK/out")" = "$listing" ] || { echo "FAIL: the listing changes with the locale"; cat "$WORK/out"; failures=$((failures + 1)); }
expect 0 "no backups yet" -- "$TOOL" backups demo.dbfx
grep -q "No backups of demo.dbfx" "$WORK/out" || { echo "FAIL: empty listing"; failures=$((failures + 1)); }
expect 2 "--to without a folder" -- "$TOOL" backup fleet.dbfx --to
expect 2 "restore without a backup" -- "$TOOL" restore
expect 1 "restore a database onto itself" -- "$TOOL" restore fleet.dbfx fleet.dbfx
expect 1 "backup of a file that is not ours" -- "$TOOL" backup garbage.dbfx
expect 1 "backup of a server database" -- "$TOOL" backup postgresql://fleet.example/garvik
grep -q "pg_dump" "$WORK/out" || { echo "FAIL: a server database is not pointed to pg_dump"; failures=$((failures + 1)); }

sqlite3 fleet.dbfx "PRAGMA foreign_keys=ON; DELETE FROM Vozilo_Osnovno WHERE ID > 10;"
before=$(md5sum <fleet.dbfx)
expect 1 "restore refuses a damaged backup" -- "$TOOL" restore garbage.dbfx fleet.dbfx
grep -q "not a sound backup" "$WORK/out" || { echo "FAIL: damaged backup message"; cat "$WORK/out"; failures=$((failures + 1)); }
[ "$(md5sum <fleet.dbfx)" = "$before" ] || { echo "FAIL: a refused restore changed the file"; failures=$((failures + 1)); }
expect 0 "restore" -- "$TOOL" restore "$written" fleet.dbfx
[ "$(sqlite3 fleet.dbfx 'SELECT count(*) FROM Vozilo_Osnovno')" = 30 ] || { echo "FAIL: restore did not bring the vehicles back"; failures=$((failures + 1)); }
aside=$(ls fleet-before-restore-*.dbfx 2>/dev/null | head -1)
{ [ -n "$aside" ] && [ "$(md5sum <"$aside")" = "$before" ]; } || { echo "FAIL: the previous file was not kept"; failures=$((failures + 1)); }
grep -q "The previous file is kept as .*$aside" "$WORK/out" || { echo "FAIL: restore message"; cat "$WORK/out"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "motrino-db behaves" || exit 1
