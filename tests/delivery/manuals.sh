#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# manuals.sh MAN_DIR SOURCE_DIR DOCBUILD: the manual pages render without a warning, as man
# shows them and through groff's own checks, and tell what the programs take: every option of
# docbuild --help is in docbuild(1), every LESOMATIK_ variable the programs read in lesomatik(1).
set -euo pipefail
man_dir=$1 src=$2 docbuild=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8 MANWIDTH=80

# The text as man shows it, without its overstrikes for bold and underline.
rendered() { man --warnings -l "$man_dir/$1" 2>/dev/null | sed 's/.\x08//g'; }

for page in docbuild.1 lesomatik.1; do
  [ -f "$man_dir/$page" ] || fail "$man_dir/$page is not built"
  warnings=$(groff -k -Tutf8 -ww -z -man -t "$man_dir/$page" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $page:"$'\n'"$warnings"
  warnings=$(man --warnings -l "$man_dir/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page:"$'\n'"$warnings"
  text=$(rendered "$page")
  for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' FILES 'SEE ALSO'; do
    grep -q "^$section\$" <<<"$text" || fail "$page has no section $section"
  done
  echo "ok: $page renders clean ($(wc -l <<<"$text") lines)"
done

text=$(rendered docbuild.1)
options=$("$docbuild" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "docbuild --help lists no option"
for option in $options; do
  grep -qF -- "$option" <<<"$text" || fail "docbuild(1) does not tell of $option"
done
echo "ok: docbuild(1) tells of every option:" $options
# The targets, as docbuild names them when it is given none of them.
targets=$({ "$docbuild" --program pageview --target '?' -o /dev/null /dev/null 2>&1 || true; } |
            sed -n "s/.*is not a target (\(.*\))$/\1/p" | tr -d ',')
[ -n "$targets" ] || fail "docbuild names no targets"
for target in $targets; do
  grep -qE -- "(^| )$target( \(the default\))?: " <<<"$text" || fail "docbuild(1) does not tell of --target $target"
done
echo "ok: docbuild(1) tells of every target:" $targets

text=$(rendered lesomatik.1)
variables=$(grep -rhoE --include=*.cc --include=*.h --exclude=*_test.cc '"LESOMATIK_[A-Z_]+"' \
              "$src/frontends" "$src/devices" "$src/platform" | tr -d '"' | sort -u)
[ -n "$variables" ] || fail "no LESOMATIK_ variable found in the sources"
for variable in $variables; do
  grep -qF "$variable" <<<"$text" || fail "lesomatik(1) does not tell of $variable"
done
echo "ok: lesomatik(1) tells of every variable:" $variables
