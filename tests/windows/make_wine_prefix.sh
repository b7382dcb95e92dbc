#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# make_wine_prefix.sh <wine64> <prefix>: a new wine prefix for this test run. When wine cannot
# make one, <prefix>.unusable says why and the wine tests skip with that message.
set -uo pipefail
wine=$1 prefix=$2
rm -rf "$prefix" "$prefix.unusable"
mkdir -p "$(dirname "$prefix")"
# No X display, no Gecko or Mono to offer: the console programs need neither.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY='' CUPS_SERVER=/nonexistent/cups.sock
if ! out=$(timeout 200 "$wine" wineboot --init 2>&1) || [ ! -f "$prefix/system.reg" ]; then
  echo "wine cannot start ($wine wineboot --init): ${out:-no output}" | tee "$prefix.unusable"
  exit 0
fi
timeout 60 "$(dirname "$wine")/wineserver" -w 2>/dev/null || true
echo "wine prefix ready: $prefix"
