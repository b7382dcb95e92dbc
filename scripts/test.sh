#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything (the 16-bit core check included) and runs every
# test; then builds the whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs it once more. Any failure or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j"$jobs"

# The second build uses the other generator (build/ is Ninja's where Ninja is there), so that
# both generators keep working.
grep -qx 'LESOMATIK_WERROR:BOOL=ON' build-asan/CMakeCache.txt 2>/dev/null ||
  cmake -S . -B build-asan -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug -DLESOMATIK_SANITIZE=ON \
    -DLESOMATIK_WERROR=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
# A few seconds of every fuzz target (clang, libFuzzer), its seed corpus and regression cases first.
scripts/fuzz.sh 5
