#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds into build/ (programs in build/bin/), warnings as errors. A build dir
# configured without LESOMATIK_WERROR (by hand, or before the option existed) is configured again
# with it, keeping its generator.
set -euo pipefail
cd "$(dirname "$0")/.."
configure=(-S . -B build -DLESOMATIK_WERROR=ON)
if [ ! -f build/CMakeCache.txt ]; then
  command -v ninja >/dev/null && configure+=(-G Ninja)
  cmake "${configure[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif ! grep -qx 'LESOMATIK_WERROR:BOOL=ON' build/CMakeCache.txt || (($#)); then
  cmake "${configure[@]}" "$@"
fi
cmake --build build -j"$(nproc)"
