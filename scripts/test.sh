#!/usr/bin/env bash
# Installs what is missing, builds everything (the 16-bit core check included) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
