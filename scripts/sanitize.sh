#!/usr/bin/env bash
# Builds the tree with AddressSanitizer, LeakSanitizer and UBSan into
# build-asan/ (or $MOTRINO_ASAN_BUILD_DIR) and runs the unit and widget tests
# under them. Any report of a sanitizer ends the program that made it with a
# failure, so the run fails. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=${MOTRINO_ASAN_BUILD_DIR:-build-asan}
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# -O1 keeps the build and the run quick; line tables are enough for the
# reports' stacks.
cmake -S . -B "$BUILD_DIR" -DMOTRINO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

SUPPRESSIONS="$PWD/tests/sanitizers"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$SUPPRESSIONS/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# GCC 12's AddressSanitizer cannot place its shadow memory reliably when the
# kernel randomises mappings with more than 28 bits (newer kernels may); there
# the tests run without address randomisation.
RUN=()
if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ]; then
    RUN=(setarch "$(uname -m)" -R)
fi
"${RUN[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"
