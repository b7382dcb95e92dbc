#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# package.sh BUILD_DIR: the Debian packages (cpack -G DEB) as a distribution takes them. cpack
# makes them twice, a second apart: the two are the same bytes. What each holds is where Debian
# wants it (copyright, changelog.Debian.gz, manuals gzipped with their other names as links,
# docbuild stripped, another machine's runtimes in a package of that machine's architecture),
# and lintian finds no error and no warning in them: what is intended is overridden in
# packaging/deb/, each with its reason. Without lintian that last check is skipped, saying so.
set -euo pipefail
build=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for n in 1 2; do
  mkdir "$work/$n"
  (cd "$work/$n" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/$n" >cpack.log 2>&1) ||
    { cat "$work/$n/cpack.log" >&2; fail "cpack"; }
  [ "$n" = 2 ] || sleep 1  # a time the clock gave would differ now
done
debs=("$work"/1/*.deb)
[ -e "${debs[0]}" ] || fail "cpack made no package"
for deb in "${debs[@]}"; do
  cmp -s "$deb" "$work/2/$(basename "$deb")" || fail "two builds of $(basename "$deb") differ"
done
echo "ok: ${#debs[@]} packages, each the same bytes when made again"

native=$(dpkg --print-architecture)
for deb in "${debs[@]}"; do
  package=$(dpkg-deb -f "$deb" Package) version=$(dpkg-deb -f "$deb" Version)
  architecture=$(dpkg-deb -f "$deb" Architecture)
  root=$work/root-$package
  dpkg-deb -x "$deb" "$root"
  doc=$root/usr/share/doc/$package
  head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$package: usr/share/doc/$package/copyright is not in the DEP-5 form"
  [ "$(gzip -dc "$doc/changelog.Debian.gz" | head -1 | cut -d' ' -f2)" = "($version)" ] ||
    fail "$package: changelog.Debian.gz does not begin with $version"
  # The ELF files in it are of the package's architecture.
  while IFS= read -r -d '' file; do
    machine=$(readelf -h "$file" | sed -n 's/^ *Machine: *//p')
    case $architecture:$machine in
      amd64:*X86-64* | arm64:AArch64) ;;
      *) fail "$package ($architecture) holds ${file#"$root"/}, $machine" ;;
    esac
  done < <(find "$root" -type f -exec sh -c 'head -c4 "$1" | grep -q "^.ELF"' _ {} \; -print0)
  if [ "$package" = lesomatik ]; then
    [ "$architecture" = "$native" ] || fail "lesomatik is of architecture $architecture"
    [ "$(readelf -S "$root/usr/bin/docbuild" | grep -c '\.symtab')" = 0 ] || fail "docbuild is not stripped"
    man1=$root/usr/share/man/man1
    for page in docbuild lesomatik; do
      gzip -t "$man1/$page.1.gz" || fail "$page.1.gz is no gzip file"
    done
    for alias in pageview listview listprint; do
      [ "$(readlink "$man1/$alias.1.gz")" = lesomatik.1.gz ] || fail "$alias.1.gz is no link to lesomatik.1.gz"
    done
    [ -z "$(find "$root/usr/share/man" -type f ! -name '*.gz')" ] || fail "a manual that is not gzipped"
  fi
done
echo "ok: copyright, changelog, manuals, stripped docbuild, each machine's files in its package"

if ! command -v lintian >/dev/null; then
  echo "SKIP: lintian is not installed (scripts/setup.sh installs it)"
  exit 77
fi
status=0
lintian --fail-on error,warning "${debs[@]}" >"$work/lintian.log" 2>&1 || status=$?
# As root, lintian says it would rather not be run so: that line is no finding.
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$status" = 0 ] || fail "lintian: errors or warnings (exit status $status)"
echo "ok: lintian finds no error and no warning"
