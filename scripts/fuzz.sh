#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in build-fuzz/ and runs each for
# SECONDS (default 5), several at once, on a working corpus in build-fuzz/corpus/<target>/: the
# seed corpus of tests/fuzz/<target>/ and whatever earlier runs here added (the repository is
# never written). Any fault fails the run; the input that found it is kept in
# build-fuzz/artifacts/ (add it to the target's corpus as a regression case once it is fixed).
#   scripts/fuzz.sh           a short run of every target (part of scripts/test.sh)
#   scripts/fuzz.sh 600       ten minutes each
#   scripts/fuzz.sh 60 pageview docbuild    only these targets
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
shift || true
jobs=${FUZZ_JOBS:-$(nproc)}

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  cmake -S . -B build-fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLESOMATIK_FUZZ=ON \
    -DLESOMATIK_WERROR=ON >/dev/null
elif ! grep -qx 'LESOMATIK_WERROR:BOOL=ON' build-fuzz/CMakeCache.txt; then
  cmake -S . -B build-fuzz -DLESOMATIK_WERROR=ON >/dev/null
fi
cmake --build build-fuzz --target fuzzers -j"$(nproc)"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in build-fuzz/fuzz/*_fuzzer; do
    name=$(basename "$f")
    targets+=("${name%_fuzzer}")
  done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lesomatik-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/artifacts

# Lengths that reach the interesting sizes: docbuild needs more than 6144 lines' worth of bytes.
max_len() {
  case $1 in
    docbuild) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local target=$1
  local corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  [ -d "tests/fuzz/$target" ] && cp "tests/fuzz/$target/"* "$corpus/"
  # Each fuzzer gets its own temporary directory (docbuild writes and syncs its files there: in
  # memory when the machine has /dev/shm).
  local scratch=$work/tmp-$target
  [ -d /dev/shm ] && [ -w /dev/shm ] && scratch=$(mktemp -d /dev/shm/lesomatik-fuzz.XXXXXX)
  mkdir -p "$scratch"
  local status=0
  TMPDIR=$scratch ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len="$(max_len "$target")" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/${target}-" "$corpus" >"$work/$target.log" 2>&1 || status=$?
  [ "$scratch" = "$work/tmp-$target" ] || rm -rf "$scratch"
  return $status
}

pids=()
names=()
for target in "${targets[@]}"; do
  if [ ! -x "build-fuzz/fuzz/${target}_fuzzer" ]; then
    echo "fuzz: no fuzz target '$target'" >&2
    exit 1
  fi
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run_one "$target" &
  pids+=($!)
  names+=("$target")
done

failed=0
for i in "${!pids[@]}"; do
  target=${names[$i]}
  log=$work/$target.log
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz: $target: ${runs:-?} runs in ${seconds} s, no fault"
  else
    failed=1
    echo "fuzz: $target: FAULT" >&2
    grep -E "fuzzer:|ERROR|runtime error|SUMMARY|Test unit written" "$log" | head -20 >&2 || tail -30 "$log" >&2
    echo "fuzz: full log of $target:" >&2
    tail -60 "$log" >&2
  fi
done
exit $failed
