#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the benchmark suite and prints its one table: pageview against less in an 80x25
# pseudo-terminal (bench/pty), every kind of screen change against its byte limit and over slow
# lines (bench/limit), the core's instructions on the emulated PC (bench/core), the DOS
# programs' sizes (bench/dos_sizes.sh), the Windows program's size and start-up under wine
# (bench/windows_programs.sh), docbuild's memory and time on inputs of any size
# (bench/docbuild), the soak program's rates (bench/soak, when present) and the web pages' size
# and times in Chromium (bench/web).
# Writes bench/RESULTS.md and the table in README.md. Takes a few minutes; nothing here is a test.
#
# Environment: LESOMATIK_BENCH_BUILD  build directory (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LESOMATIK_BENCH_BUILD:-build}
results=bench/RESULTS.md
findings=bench/FINDINGS.md

scripts/setup.sh --bench

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake "$build" >/dev/null  # picks up folders added since the last configure (bench/soak, ...)

load_start=$(cut -d' ' -f1-3 /proc/loadavg)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows=$work/rows.tsv
: >"$rows"

say() { printf 'bench: %s\n' "$*" >&2; }
missing_row() {  # figure, why
  printf 'row\t%s\tmissing (%s)\t—\t—\t—\tmissing\n' "$1" "$2" >>"$rows"
}

# Builds one target; false (and the log kept) when it cannot be built here.
built() {
  if cmake --build "$build" -j"$(nproc)" --target "$1" >"$work/build-$1.log" 2>&1; then
    return 0
  fi
  say "cannot build $1 (see below); its figures are reported as missing"
  tail -5 "$work/build-$1.log" >&2
  return 1
}

# The programs measured run on one CPU (ours and the peers alike, LESOMATIK_BENCH_VIEWER_CPU),
# the drivers on another, so that a key wakes each viewer the same way.
pinned=()
if (($(nproc) >= 2)) && command -v taskset >/dev/null; then
  export LESOMATIK_BENCH_VIEWER_CPU=$(($(nproc) - 1))
  pinned=(taskset -c $(($(nproc) - 2)))
fi

# ---- pageview against less in the pseudo-terminal
say "building"
have_pty=1
for t in pty_bench pageview-info listview document_info document_preise; do built "$t" || have_pty=0; done
if ((have_pty)); then
  say "terminal figures (pageview-info and listview against less; about three minutes)"
  if ! "${pinned[@]}" "$build/bin/pty_bench" --ours "$build/bin/pageview-info" --image "$build/documents/info.img" \
      --listview "$build/bin/listview" --list-image "$build/documents/preise.img" \
      --peer "$(command -v less)" >>"$rows" 2>"$work/pty.log"; then
    cat "$work/pty.log" >&2
    missing_row "terminal figures (pty_bench)" "$(tail -1 "$work/pty.log")"
  fi
else
  missing_row "terminal figures (bytes, start-up, key to frame, idle CPU, peak memory)" "bin/pageview-info or pty_bench not built"
fi

# ---- every kind of screen change against the fewest bytes that give it, and slow lines
have_limit=1
for t in screen_limit pageview-info listview document_info document_preise; do built "$t" || have_limit=0; done
if ((have_limit)); then
  say "screen changes against the limit, slow lines (pageview-info, listview, less, most; the model's search takes well over half an hour)"
  most=()
  if command -v most >/dev/null; then most=(--most "$(command -v most)"); fi
  if ! "${pinned[@]}" "$build/bin/screen_limit" --pageview "$build/bin/pageview-info" --info-image "$build/documents/info.img" \
      --listview "$build/bin/listview" --list-image "$build/documents/preise.img" \
      --peer "$(command -v less)" "${most[@]}" >>"$rows" 2>"$work/limit.log"; then
    cat "$work/limit.log" >&2
    missing_row "screen changes against the limit (screen_limit)" "$(tail -1 "$work/limit.log")"
  fi
else
  missing_row "screen changes against the limit, slow lines" "bin/screen_limit, pageview-info or listview not built"
fi

# ---- the core on the emulated PC: instructions (callgrind) and time (Google Benchmark)
declare -A instr=() micro=()
microseconds() {  # value, Google Benchmark's time unit
  awk -v t="$1" -v u="$2" 'BEGIN { f = u == "ns" ? 0.001 : u == "ms" ? 1000 : u == "s" ? 1e6 : 1
                                   printf "%.1f µs", t * f }'
}
if built count_instructions && built core_bench; then
  say "instruction counts (callgrind)"
  for w in search draw-first draw-last render-forward render-line; do
    out=$work/callgrind.$w
    if valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
        "$build/bin/count_instructions" "$w" >"$work/callgrind-$w.log" 2>&1; then
      instr[$w]=$(awk '/^totals:/ { print $2 }' "$out")
    else
      tail -3 "$work/callgrind-$w.log" >&2
    fi
  done
  say "wall time per operation (Google Benchmark)"
  if "$build/bin/core_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
      --benchmark_min_time=0.5 --benchmark_format=csv >"$work/core.csv" 2>"$work/core.log"; then
    # name,iterations,real_time,cpu_time,time_unit,...
    while IFS=, read -r name _ real _ unit _; do
      name=${name//\"/}
      case $name in
        BM_SearchPass_median) micro[search]=$(microseconds "$real" "$unit") ;;
        BM_DrawPage/first_median) micro[draw-first]=$(microseconds "$real" "$unit") ;;
        BM_DrawPage/last_median) micro[draw-last]=$(microseconds "$real" "$unit") ;;
      esac
    done <"$work/core.csv"
  else
    cat "$work/core.log" >&2
  fi
fi

# The previous counts: the last line of the history in the old results.
history=$work/history.md
: >"$history"
if [[ -f $results ]]; then
  awk '/^## Instruction counts, run by run/ { on = 1; next } /^## / { on = 0 } on && /^\| [0-9]/' "$results" >"$history"
fi
previous=$(tail -1 "$history")
prev_commit=$(awk -F'|' '{ gsub(/ /, "", $3); print $3 }' <<<"$previous")
prev_count() {  # column 4, 5, 6 of the history row: search, draw first, draw last
  awk -F'|' -v c="$1" '{ gsub(/[ ,]/, "", $c); print $c }' <<<"$previous"
}
declare -A prev=([search]=$(prev_count 4) [draw-first]=$(prev_count 5) [draw-last]=$(prev_count 6))
declare -A label=(
  [search]="instructions for one full search pass over info.txt (lines 1 to 527, text absent), emulated PC"
  [draw-first]="instructions for one draw_page (page 1 of info.txt), emulated PC"
  [draw-last]="instructions for one draw_page (page 22 of info.txt, the longest find_line walk), emulated PC")
growth=0
for w in search draw-first draw-last; do
  count=${instr[$w]-}
  if [[ -z $count ]]; then
    missing_row "${label[$w]}" "no callgrind count"
    continue
  fi
  p=${prev[$w]-}
  if [[ -z $p ]]; then
    verdict="first count"
  elif ((count > p)); then
    verdict="GREW by $((count - p)) since $prev_commit ($p)"
    growth=1
  else
    verdict="no growth (was $p at $prev_commit)"
  fi
  time=${micro[$w]:-no timing}
  printf 'row\t%s\t%s instructions (%s per call, Google Benchmark median of 5)\t—\t—\treport; must not grow\t%s\n' \
    "${label[$w]}" "$count" "$time" "$verdict" >>"$rows"
done

# The terminal renderer's share of a key (host work, beside the core's on the emulated PC).
declare -A render_label=(
  [render-forward]="instructions of the terminal renderer for the 21 frames of a page forward through info.txt (xterm-256color with REP)"
  [render-line]="instructions of the terminal renderer for the 30 frames of a line down through info.txt (xterm-256color with REP)")
for w in render-forward render-line; do
  frames=21
  [[ $w == render-line ]] && frames=30
  if [[ -n ${instr[$w]-} ]]; then
    printf 'row\t%s\t%s instructions (%s per frame)\t—\t—\treport\treported\n' "${render_label[$w]}" \
      "${instr[$w]}" "$((instr[$w] / frames))" >>"$rows"
  else
    missing_row "${render_label[$w]}" "no callgrind count"
  fi
done

# ---- DOS sizes from the linker maps
dos_ok=1
for t in dos_pageview dos_listview dos_listprint dos_deliveries document_handbuch document_share \
         document_bestell document_preise document_preisdr; do
  built "$t" || dos_ok=0
done
((dos_ok)) || say "some DOS targets are missing; dos_sizes reports what is there"
bash bench/dos_sizes.sh "$build" >>"$rows"
# ---- the Windows pageview beside the Linux one: size, start-up under wine
say "Windows program (size, start-up under wine; about a minute)"
if built docbuild && built runtimes_windows_x86_64; then
  bash bench/windows_programs.sh "$build" >>"$rows" 2>"$work/windows.log" ||
    missing_row "Windows program (windows_programs.sh)" "$(tail -1 "$work/windows.log")"
else
  missing_row "Windows program (size, start-up under wine)" "runtimes_windows_x86_64 not built"
fi

# ---- docbuild on inputs of any size (bench/docbuild)
if built docbuild_bench && built docbuild; then
  say "docbuild on /dev/zero, /dev/urandom and 100 MB files"
  if ! "$build/bin/docbuild_bench" --docbuild "$build/bin/docbuild" --document documents/info.txt \
      >>"$rows" 2>"$work/docbuild_bench.log"; then
    cat "$work/docbuild_bench.log" >&2
    missing_row "docbuild on large inputs" "$(tail -1 "$work/docbuild_bench.log")"
  fi
else
  missing_row "docbuild on large inputs" "docbuild_bench not built"
fi

# ---- the soak program of bench/soak, when it is there
if [[ -f bench/soak/CMakeLists.txt ]]; then
  if built soak; then
    say "soak (bench/soak)"
    soak_status=0
    timeout 600 "$build/bin/soak" >"$work/soak.out" 2>"$work/soak.log" || soak_status=$?
    if grep -qE ' events/s ' "$work/soak.out"; then
      # "soak: <program>  <n> events  <n> runs  <rate> events/s  <n> faults", one line each.
      awk '$1 == "soak:" && / events\/s / {
             for (i = 2; i <= NF; ++i) {
               if ($i == "events" && !events) events = $(i - 1)
               if ($i == "events/s") rate = $(i - 1)
               if ($i == "faults") faults = $(i - 1)
             }
             verdict = faults == 0 ? "reported (0 faults)" : "FAULTS: " faults
             printf "row\tsoak: %s, %s random inputs, events/s\t%s\t—\t—\treport\t%s\n", $2, events, rate, verdict
             events = 0; faults = 0
           }' "$work/soak.out" >>"$rows"
      grep -E '^soak: .*(FAULT|skipped)' "$work/soak.out" | sed 's/^/note\t/' >>"$rows" || true
      ((soak_status == 0)) || printf 'note\tbin/soak ended with status %d.\n' "$soak_status" >>"$rows"
    else
      tail -3 "$work/soak.log" >&2
      missing_row "soak rates" "bin/soak printed no rates (status $soak_status): $(tail -1 "$work/soak.log")"
    fi
  else
    missing_row "soak rates" "the soak target is not built"
  fi
fi

# ---- the web pages: their size, and start-up and key to frame in headless Chromium (bench/web)
if built web_deliveries; then
  say "web pages (headless Chromium)"
  if ! node bench/web/web_bench.mjs "$build" >>"$rows" 2>"$work/web.log"; then
    tail -3 "$work/web.log" >&2
    missing_row "web page figures (bench/web)" "$(tail -1 "$work/web.log")"
  fi
else
  missing_row "web page figures (bench/web)" "the web pages are not built"
fi

# ---- the table
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD -- . 2>/dev/null || commit="$commit+changes"
date=$(date -u '+%Y-%m-%d %H:%M UTC')
cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
machine="$cpu, $(nproc) cores, $(awk '/^MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), Linux $(uname -r), load $load_start at the start and $(cut -d' ' -f1-3 /proc/loadavg) at the end; ${LESOMATIK_BENCH_VIEWER_CPU:+programs measured on CPU $LESOMATIK_BENCH_VIEWER_CPU, drivers on CPU $((LESOMATIK_BENCH_VIEWER_CPU - 1))}"
toolchain="$(g++ --version | head -1); $(less --version | head -1); most $(dpkg-query -W -f='${Version}' most 2>/dev/null || echo missing); $(valgrind --version)"

table=$work/table.md
{
  echo '| figure | ours | peer | ratio | target | verdict |'
  echo '|---|---|---|---|---|---|'
  awk -F'\t' '$1 == "row" { printf "| %s | %s | %s | %s | %s | %s |\n", $2, $3, $4, $5, $6, $7 }' "$rows"
} >"$table"
legend="Times: median (first–third quartile); bytes: median (smallest–largest); ratio: ours ÷ less, the median (quartiles) of the pairwise ratios of one run, each pair measured back to back."

cat "$table"
awk -F'\t' '$1 == "note" { print "- " $2 }' "$rows"

# ---- bench/RESULTS.md: this run, the findings, and the instruction counts of every run
missed=$(awk -F'\t' '$1 == "row" && ($7 == "MISSED" || $7 ~ /^GREW/ || $7 == "missing") { printf "- %s: %s (ours %s, peer %s, ratio %s, target %s).\n", $2, $7, $3, $4, $5, $6 }' "$rows")
{
  echo "# Benchmark results"
  echo
  echo "Written by \`bash scripts/bench.sh\`; what each figure means and how it is taken is in"
  echo "[README.md](README.md)."
  echo
  echo "- Date: $date"
  echo "- Commit: $commit"
  echo "- Machine: $machine"
  echo "- Tools: $toolchain"
  echo
  echo "$legend"
  echo
  cat "$table"
  echo
  echo "## Notes of this run"
  echo
  awk -F'\t' '$1 == "note" { print "- " $2 }' "$rows"
  echo
  echo "## Targets missed in this run"
  echo
  if [[ -n $missed ]]; then echo "$missed"; else echo "None."; fi
  echo
  if [[ -f $findings ]]; then
    cat "$findings"
    echo
  fi
  echo "## Instruction counts, run by run"
  echo
  echo "Callgrind's instruction counts on the emulated PC; a count that grows from one run to the next"
  echo "is flagged in the table above (a new compiler can move them too)."
  echo
  echo "| date | commit | search pass | draw_page (page 1) | draw_page (page 22) |"
  echo "|---|---|---|---|---|"
  cat "$history"
  if [[ -n ${instr[search]-} && -n ${instr[draw-first]-} && -n ${instr[draw-last]-} ]]; then
    echo "| $date | $commit | ${instr[search]} | ${instr[draw-first]} | ${instr[draw-last]} |"
  fi
} >"$work/RESULTS.md"
mv "$work/RESULTS.md" "$results"

# ---- the README shows the latest table
if grep -q '<!-- bench-table:begin -->' README.md && grep -q '<!-- bench-table:end -->' README.md; then
  {
    awk '{ print } /<!-- bench-table:begin -->/ { exit }' README.md
    echo
    echo "Latest run: $date, commit $commit, $cpu ($(nproc) cores). $legend"
    echo
    cat "$table"
    echo
    awk '/<!-- bench-table:end -->/ { on = 1 } on { print }' README.md
  } >"$work/README.md"
  cat "$work/README.md" >README.md
fi

say "wrote $results"
((growth == 0)) || say "an instruction count grew since the last run: see the table"
