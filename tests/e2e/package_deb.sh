#!/usr/bin/env bash
# Builds the .deb from the build tree, unpacks it into a scratch root and runs
# the database tool from there.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d /tmp/motrino-package.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

(cd "$WORK" && cpack --config "$BUILD/CPackConfig.cmake" -G DEB >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; exit 1; }
deb=$(ls "$WORK"/*.deb | head -1)
[ -n "$deb" ] || { echo "no package was made"; exit 1; }
ddeb=$(ls "$WORK"/motrino-dbgsym_*.ddeb 2>/dev/null | head -1)
[ -n "$ddeb" ] || { echo "no debug symbols package was made"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libsqlite3 libpq5 fonts-liberation; do
    echo "$depends" | grep -q "$needed" || { echo "the package does not declare $needed"; exit 1; }
done

dpkg -x "$deb" "$WORK/root"
for f in usr/bin/motrino usr/bin/motrino-db usr/bin/motrino-desktop usr/share/applications/motrino.desktop \
         usr/share/icons/hicolor/scalable/apps/motrino.svg; do
    [ -e "$WORK/root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
grep -q '^Categories=Office;' "$WORK/root/usr/share/applications/motrino.desktop"

# The programs ship stripped; the symbols package holds each one's debug
# information under its build id, and depends on this very version.
dpkg -x "$ddeb" "$WORK/dbgsym"
for program in motrino motrino-db; do
    binary="$WORK/root/usr/bin/$program"
    file "$binary" | grep -q ', stripped' || { echo "$program is not stripped: $(file -b "$binary")"; exit 1; }
    id=$(readelf -n "$binary" | sed -n 's/^ *Build ID: //p')
    [ -n "$id" ] || { echo "$program has no build id"; exit 1; }
    [ -s "$WORK/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] \
        || { echo "no debug information for $program (build id $id)"; exit 1; }
done
[ "$(dpkg-deb -f "$ddeb" Depends)" = "motrino (= $(dpkg-deb -f "$deb" Version))" ] \
    || { echo "the symbols package depends on: $(dpkg-deb -f "$ddeb" Depends)"; exit 1; }
echo "programs $(du -k "$WORK/root/usr/bin/motrino" | cut -f1) KiB stripped, symbols in $(basename "$ddeb")"

QT_QPA_PLATFORM=offscreen "$WORK/root/usr/bin/motrino-db" --help | grep -q "motrino-db COMMAND"
(cd "$WORK" && QT_QPA_PLATFORM=offscreen "$WORK/root/usr/bin/motrino-db" init test.dbfx >/dev/null \
    && QT_QPA_PLATFORM=offscreen "$WORK/root/usr/bin/motrino-db" check test.dbfx >/dev/null)
# The desktop launcher: a database named in motrino.conf is passed on as it
# stands, and then no file is made; without one, garvik.dbfx in ~/Motrino.
mkdir -p "$WORK/fake" "$WORK/home/.config/motrino"
printf '#!/bin/sh\necho "$PWD" "$@" >"$HOME/started"\n' >"$WORK/fake/motrino"
chmod +x "$WORK/fake/motrino"
cp "$WORK/root/usr/bin/motrino-db" "$WORK/fake/"
launch() { HOME="$WORK/home" XDG_CONFIG_HOME= PATH="$WORK/fake:$PATH" QT_QPA_PLATFORM=offscreen sh "$WORK/root/usr/bin/motrino-desktop"; }
printf '# the office server\ndatabase = postgresql://fleet@server/fleet?service=x  \n' >"$WORK/home/.config/motrino/motrino.conf"
launch
[ "$(cat "$WORK/home/started")" = "$WORK/home/Motrino --database postgresql://fleet@server/fleet?service=x" ] \
    || { echo "the launcher started: $(cat "$WORK/home/started")"; exit 1; }
[ ! -e "$WORK/home/Motrino/garvik.dbfx" ] || { echo "the launcher made a file beside a configured server"; exit 1; }
rm "$WORK/home/.config/motrino/motrino.conf"
launch
[ "$(cat "$WORK/home/started")" = "$WORK/home/Motrino" ] || { echo "the launcher started: $(cat "$WORK/home/started")"; exit 1; }
[ -f "$WORK/home/Motrino/garvik.dbfx" ] || { echo "the launcher made no database file"; exit 1; }
echo "package $(basename "$deb") installs and runs"
