#!/usr/bin/env bash
# Configures and builds into build/ (or $MOTRINO_BUILD_DIR). Uses ccache when
# it is installed, so several checkouts of the tree share compiled objects.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${MOTRINO_BUILD_DIR:-build}
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
