#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_static.sh DOCBUILD ARCH:FILE...: each FILE (a runtime, or a program made from one) is a
# program for ARCH that needs nothing of the system it runs on: no shared library, no program
# interpreter. And it starts in an empty root, where a dynamic program such as DOCBUILD cannot.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
docbuild=$1
shift
fail() { echo "FAIL: $*" >&2; exit 1; }

for entry in "$@"; do
  arch=${entry%%:*} file=${entry#*:}
  [ -f "$file" ] || fail "$file is not built"
  case $arch in
    x86_64) machine='Advanced Micro Devices X86-64' ;;
    aarch64) machine='AArch64' ;;
    *) fail "no such machine: $arch" ;;
  esac
  got=$(readelf -h "$file" | sed -n 's/^ *Machine: *//p')
  [ "$got" = "$machine" ] || fail "$file is for '$got', not $arch"
  needed=$(readelf -d "$file" | grep NEEDED || true)
  [ -z "$needed" ] || fail "$file needs shared libraries:"$'\n'"$needed"
  ! readelf -l "$file" | grep -q 'program interpreter' || fail "$file asks for a program interpreter"
  echo "ok: $file, $arch, $(stat -c %s "$file") bytes, no shared library"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The control: the root really lacks what a dynamic program loads.
bash "$here/elsewhere.sh" "$work/dynamic" root "$docbuild"
set +e
out=$("$work/dynamic/$(basename "$docbuild")" --version 2>&1); rc=$?
set -e
[ $rc = 127 ] || fail "docbuild in an empty root: exit status $rc, '$out'"
echo "ok: docbuild does not start in an empty root ($out)"
# Each runtime starts there (qemu for another machine's) and says that it carries no document.
for entry in "$@"; do
  arch=${entry%%:*} file=${entry#*:}
  mode=root
  [ "$arch" = "$(uname -m)" ] || mode=root-qemu
  bash "$here/elsewhere.sh" "$work/static" "$mode" "$file"
  set +e
  out=$("$work/static/$(basename "$file")" </dev/null 2>&1 >/dev/null); rc=$?
  set -e
  case "$out" in
    *"carries no document"* | *"must be a terminal"*) echo "ok: $file starts in an empty root ($rc: $out)" ;;
    *) fail "$file in an empty root: exit status $rc, '$out'" ;;
  esac
done
