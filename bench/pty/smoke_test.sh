#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the pty driver itself works: a 30-line document compiled into a pageview program,
# driven against less with the smallest counts. Nothing is timed against a limit; it only has to
# print every row. Exit 77 (skipped) when less is not installed.
# Usage: smoke_test.sh PTY_BENCH DOCBUILD PAGEVIEW_RUNTIME
set -euo pipefail
pty_bench=$1 docbuild=$2 runtime=$3
less_path=$(command -v less) || { echo "less is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for i in $(seq 0 29); do printf 'Zeile %d\tmit \xce\xb1Markup\xce\xb1 und \xc3\xa4\n' "$i"; done >"$work/tiny.txt"
"$docbuild" --program pageview --target image -o "$work/tiny.img" "$work/tiny.txt"
"$docbuild" --program pageview --target native --runtime "$runtime" -o "$work/pageview-tiny" "$work/tiny.txt"

"$pty_bench" --ours "$work/pageview-tiny" --image "$work/tiny.img" --peer "$less_path" --quick \
  --startups 1 >"$work/out.tsv"
cat "$work/out.tsv"

for figure in "bytes to the terminal" "start-up" "key to frame" "idle CPU" "peak memory"; do
  grep -q "^row	$figure" "$work/out.tsv" || { echo "no row for \"$figure\""; exit 1; }
done
# Every row has its seven fields.
awk -F'\t' '$1 == "row" && NF != 7 { print "malformed row: " $0; bad = 1 } END { exit bad }' "$work/out.tsv"
