#!/usr/bin/env bash
# The long runs of the reliability tests, for figures rather than a verdict in
# CI: several workstations writing the same rows of one file, and a batch
# writer killed at random moments. Each prints its own counts.
#
#   bench/reliability.sh [BUILD_DIR]      (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
# A hundred kills take minutes; QtTest would stop a test function after five.
export QTEST_FUNCTION_TIMEOUT=3600000

echo "== concurrent writers: 8 runs of 4 processes x 1000 writes on 3 shared rows"
"$BUILD_DIR/tests/data/concurrent_writers" --processes 4 --writes 1000 --runs 8

echo "== crash loop: 100 kills of a batch writer, 50 of motrino-db init and demo"
MOTRINO_CRASH_LOOPS=100 MOTRINO_CREATE_LOOPS=50 "$BUILD_DIR/tests/data/tst_CrashLoop" 2>&1 \
    | grep -E "crash loop:|interrupted creation:|^(FAIL|Totals)"
