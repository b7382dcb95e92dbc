#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows pageview beside the Linux one: the size of the program docbuild makes from
# info.txt, and its start-up under wine in an 80x25 tmux pane (from the start of the command to
# the first page on the screen, median of 5, wine's prefix made beforehand and its server kept
# running, as on a reader's second start) against the Linux program's in the same pane. Prints
# table rows and notes as pty_bench does:
#   row<TAB>figure<TAB>ours<TAB>peer<TAB>ratio<TAB>target<TAB>verdict
#   note<TAB>text
# Usage: windows_programs.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: windows_programs.sh BUILD_DIR}")
root=$(cd "$(dirname "$0")/.." && pwd)
wine=/usr/lib/wine/wine64
work=$(mktemp -d)
socket="lesomatik-bench-windows-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  WINEPREFIX=$work/prefix "$(dirname "$wine")/wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ ! -x "$wine" ] || [ ! -f "$build/lib/lesomatik/windows-x86_64/pageview.exe" ]; then
  printf 'row\tWindows pageview (size, start-up under wine)\tmissing (no wine64 or no Windows runtime)\t—\t—\t—\tmissing\n'
  exit 0
fi
"$build/bin/docbuild" --program pageview -o "$work/info" "$root/documents/info.txt"
"$build/bin/docbuild" --program pageview --arch windows-x86_64 -o "$work/info.exe" \
  "$root/documents/info.txt"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
"$wine" wineboot --init >/dev/null 2>&1
"$(dirname "$wine")/wineserver" -p60 || true  # kept running between the starts

# start_ms <command>: milliseconds from the command's start in a new pane to the first page.
start_ms() {
  tm kill-server 2>/dev/null || true
  local t0 t1
  t0=$(date +%s%N)
  tm new-session -d -x 80 -y 25 -e WINEPREFIX="$WINEPREFIX" -e WINEDEBUG=-all "cd $work; $1; sleep 30"
  for _ in $(seq 2000); do
    if tm capture-pane -p -t 0 2>/dev/null | grep -q 'Seite 1 von'; then break; fi
    sleep 0.005
  done
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}
median() { sort -n | sed -n 3p; }

start_ms "$wine info.exe" >/dev/null  # the first start fills wine's caches
windows=$(for _ in 1 2 3 4 5; do start_ms "$wine info.exe"; done | median)
linux=$(for _ in 1 2 3 4 5; do start_ms "./info"; done | median)
exe_size=$(stat -c %s "$work/info.exe")
elf_size=$(stat -c %s "$work/info")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }
printf 'row\tWindows info.exe size (bytes; Linux program as peer)\t%s\t%s\t%s\treport\treported\n' \
  "$exe_size" "$elf_size" "$(ratio "$exe_size" "$elf_size")"
printf 'row\tWindows start-up to page 1 under wine in tmux (ms, median of 5; Linux program as peer)\t%s\t%s\t%s\treport\treported\n' \
  "$windows" "$linux" "$(ratio "$windows" "$linux")"
printf '%s\t%s\n' note "The start-up under wine counts wine's own start (its server kept running), which a reader on Windows does not have."
