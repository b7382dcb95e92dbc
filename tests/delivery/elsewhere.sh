#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# elsewhere.sh OUT MODE FILE...: for each FILE (a program of the build), a script OUT/<its name>
# that runs it elsewhere than on this system as it is:
#   root       in an empty root holding only the program (in_root.sh)
#   qemu       under qemu-aarch64-static, the user-mode emulator called directly
#   root-qemu  both: the emulator and the program are then the root's only files
# The tests that take a program by its path run the same scenarios through these scripts.
set -euo pipefail
out=$1 mode=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$out"
mkdir -p "$out"
root=$out.root
if [[ $mode == root* ]]; then
  rm -rf "$root"
  mkdir -p "$root/dev/pts" "$root/work" "$root/bin"
fi
emulator=()
if [[ $mode == *qemu ]]; then
  qemu=$(command -v qemu-aarch64-static) || { echo "elsewhere: no qemu-aarch64-static" >&2; exit 1; }
  emulator=("$qemu")
  if [[ $mode == root* ]]; then
    cp "$qemu" "$root/qemu-aarch64-static"
    emulator=(/qemu-aarch64-static)
  fi
fi

for file in "$@"; do
  name=$(basename "$file")
  run=("${emulator[@]}")
  if [[ $mode == root* ]]; then
    cp "$file" "$root/bin/$name"
    run=("$here/in_root.sh" "$root" "${emulator[@]}" "/bin/$name")
  else
    run+=("$(realpath "$file")")
  fi
  printf '#!/bin/sh\nexec %s "$@"\n' "$(printf '%q ' "${run[@]}")" > "$out/$name"
  chmod +x "$out/$name"
done
