#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database when there is
# none, and starts Motrino in demo/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

mkdir -p demo
if [ ! -f demo/garvik.dbfx ]; then
    build/motrino-db demo demo/garvik.dbfx
fi
if [ -f manual/Motrino.html ]; then
    cp -f manual/Motrino.html demo/
    [ -d manual/images ] && mkdir -p demo/images && cp -f manual/images/* demo/images/ 2>/dev/null || true
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty), so Motrino cannot open its window."
    echo "The demo database is ready in demo/garvik.dbfx; run ./run.sh again from a desktop session."
    exit 0
fi
cd demo
exec ../build/motrino
