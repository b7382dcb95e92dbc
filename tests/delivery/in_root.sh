#!/bin/sh
# SPDX-License-Identifier: MIT
# in_root.sh ROOT PROGRAM [ARG...]: runs PROGRAM (a path inside ROOT) with ROOT as its whole file
# system, as on a system that has nothing a program could load: ROOT holds the program (and the
# emulator that runs it, where there is one), /dev/pts, the terminal's terminfo entry, and, as
# /work, the directory it is started in (where its printer and export files go). The mounts live
# in a mount namespace of the program's own, which ends with it.
set -eu
root=$1
shift

# The entry of the terminal the program is started in, where a terminfo reader looks first.
if [ -n "${TERM:-}" ]; then
  for dir in /etc/terminfo /lib/terminfo /usr/share/terminfo; do
    entry=$dir/$(printf %.1s "$TERM")/$TERM
    if [ -f "$entry" ] && [ ! -f "$root$entry" ]; then
      mkdir -p "$root${entry%/*}"
      cp "$entry" "$root$entry.$$" && mv "$root$entry.$$" "$root$entry"
      break
    fi
  done
fi

namespaces=--mount
[ "$(id -u)" = 0 ] || namespaces="--user --map-root-user --mount"
# shellcheck disable=SC2086 # the options are words
exec unshare $namespaces -- sh -c '
  root=$1; shift
  mount --bind /dev/pts "$root/dev/pts"
  mount --bind "$PWD" "$root/work"
  exec unshare --root="$root" --wd=/work -- "$@"' sh "$root" "$@"
