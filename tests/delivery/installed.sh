#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# installed.sh BUILD_DIR SOURCE_DIR install|package: docbuild as a user gets it, from
# `cmake --install` under a DESTDIR, or from the Debian package (cpack) unpacked with dpkg-deb
# into a scratch root: the installed tree holds what it must, and its docbuild, which finds its
# runtimes beside itself, makes programs that run and equal those the build made.
set -euo pipefail
build=$(realpath "$1") src=$(realpath "$2") how=$3
fail() { echo "FAIL ($how): $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
arch=$(uname -m)

case $how in
  install)
    DESTDIR=$work/dest cmake --install "$build" --prefix /opt/lesomatik --strip >"$work/install.log"
    tree=$work/dest/opt/lesomatik
    [ "$(readelf -S "$tree/bin/docbuild" | grep -c '\.symtab')" = 0 ] || fail "--strip left docbuild unstripped"
    # The relink objects keep the symbols a link needs.
    [ "$(nm "$tree/lib/lesomatik/relink/$arch/listprint.o" | grep -c ' T main$')" = 1 ] ||
      fail "relink/$arch/listprint.o has lost its symbols"
    # The delivered programs only when asked for.
    [ ! -e "$tree/bin/pageview-info" ] || fail "the deliveries were installed without being asked for"
    DESTDIR=$work/deliveries cmake --install "$build" --prefix /usr --component deliveries \
      >>"$work/install.log"
    for file in bin/pageview-{info,handbuch,share,bestell} bin/listview bin/listprint \
                share/lesomatik/dos/{INFO,HANDBUCH,SHARE,BESTELL,LISTVIEW,LISTPRNT}.EXE; do
      [ -f "$work/deliveries/usr/$file" ] || fail "the deliveries have no $file"
    done
    [ ! -e "$work/deliveries/usr/bin/docbuild" ] || fail "the deliveries hold docbuild"
    ;;
  package)
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log") ||
      { cat "$work/cpack.log" >&2; fail "cpack"; }
    deb=$(ls "$work"/pkg/lesomatik_*.deb)
    [ "$(dpkg-deb -f "$deb" Package)" = lesomatik ] || fail "package name $(dpkg-deb -f "$deb" Package)"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
      fail "architecture $(dpkg-deb -f "$deb" Architecture)"
    dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no dependency on libc6: $(dpkg-deb -f "$deb" Depends)"
    # Every package unpacked into one root, as installing them all would: another machine's
    # runtimes come in a package of their own.
    for each in "$work"/pkg/*.deb; do dpkg-deb -x "$each" "$work/root"; done
    tree=$work/root/usr
    ;;
  *) fail "no such way: $how" ;;
esac

for file in bin/docbuild lib/lesomatik/"$arch"/{pageview,listview,listprint} \
            lib/lesomatik/dos/{pageview,listview,listprint}.bin \
            lib/lesomatik/relink/"$arch"/{pageview.o,listview.o,listprint.o,LINK} \
            share/man/man1/{docbuild,lesomatik,pageview,listview,listprint}.1.gz \
            share/doc/lesomatik/{LICENSE,NOTICE} share/doc/lesomatik/third-party/glibc.copyright; do
  [ -f "$tree/$file" ] || fail "no $file in the installed tree"
done
[ -x "$tree/bin/docbuild" ] || fail "docbuild is not executable"
for other in "$build"/lib/lesomatik/*/; do
  name=$(basename "$other")
  [ -d "$tree/lib/lesomatik/$name" ] || fail "lib/lesomatik/$name of the build is not installed"
done
# man finds the programs' page under each program's name.
MANWIDTH=80 man -M "$tree/share/man" pageview 2>&1 | grep -q LESOMATIK_PRINTER ||
  fail "man pageview does not show lesomatik(1)"
echo "ok ($how): the tree holds docbuild, $(ls "$tree/lib/lesomatik" | tr '\n' ' ')and the manuals"

cd "$work"
docbuild=$tree/bin/docbuild
doc=$src/documents/preisdr.txt
# A terminal program, made with the runtime the tree holds, prints what the build's does.
"$docbuild" --program listprint --tabs keep -o "$work/preisliste" "$doc" || fail "docbuild --target native"
printf j | LESOMATIK_PRINTER=installed.prn "$work/preisliste" >installed.out ||
  fail "the program made by the installed docbuild failed"
printf j | LESOMATIK_PRINTER=built.prn "$build/bin/listprint" >built.out
[ -s installed.prn ] && cmp -s installed.prn built.prn || fail "its printout differs from the build's"
cmp -s installed.out built.out || fail "its screen differs from the build's"
# The DOS program equals the delivered one: the code image came from the tree.
"$docbuild" --program listprint --tabs keep --target dos -o "$work/LISTPRNT.EXE" "$doc" || fail "docbuild --target dos"
cmp -s "$work/LISTPRNT.EXE" "$build/dos/LISTPRNT.EXE" || fail "LISTPRNT.EXE differs from the build's"
# The page equals the delivered one: the page runtime came from the tree.
"$docbuild" --program listprint --tabs keep --target web -o "$work/listprint.html" "$doc" || fail "docbuild --target web"
cmp -s "$work/listprint.html" "$build/web/listprint.html" || fail "listprint.html differs from the build's"
echo "ok ($how): the installed docbuild makes listprint for $arch, DOS and the web, as the build does"
# The C library's licence asks that a reader can link the program again with another one: the
# runtime, linked anew from the tree's relink files by the command they give, takes a document
# through --runtime and prints as the build's does.
relink=$work/relink
cp -r "$tree/lib/lesomatik/relink/$arch" "$relink"
grep -q '^[^#]' "$relink/LINK" || fail "relink/$arch/LINK holds no command"
(cd "$relink" && sh -e LINK) || fail "the commands of relink/$arch/LINK failed"
"$docbuild" --program listprint --tabs keep --runtime "$relink/listprint" -o "$work/relinked" "$doc" ||
  fail "docbuild --runtime with the relinked listprint"
printf j | LESOMATIK_PRINTER=relinked.prn "$work/relinked" >relinked.out ||
  fail "the program made from the relinked runtime failed"
cmp -s relinked.prn built.prn && cmp -s relinked.out built.out ||
  fail "the program made from the relinked runtime prints otherwise"
echo "ok ($how): runtimes linked again from lib/lesomatik/relink/$arch make a working program"
# And for the other machine, where there is one, run under its emulator.
if [ -d "$tree/lib/lesomatik/aarch64" ] && [ "$arch" != aarch64 ]; then
  "$docbuild" --program listprint --tabs keep --arch aarch64 -o "$work/preisliste-arm" "$doc" ||
    fail "docbuild --arch aarch64"
  printf j | LESOMATIK_PRINTER=arm.prn qemu-aarch64-static "$work/preisliste-arm" >arm.out ||
    fail "the aarch64 program failed under qemu"
  cmp -s arm.prn built.prn && cmp -s arm.out built.out || fail "the aarch64 program prints otherwise"
  echo "ok ($how): and for aarch64, which prints the same under qemu-aarch64-static"
  # Its relink files, linked by their own commands with the cross compiler.
  cp -r "$tree/lib/lesomatik/relink/aarch64" "$work/relink-arm"
  (cd "$work/relink-arm" && sh -e LINK) || fail "the commands of relink/aarch64/LINK failed"
  "$docbuild" --program listprint --tabs keep --runtime "$work/relink-arm/listprint" \
    -o "$work/relinked-arm" "$doc" || fail "docbuild --runtime with the relinked aarch64 listprint"
  printf j | LESOMATIK_PRINTER=relinked-arm.prn qemu-aarch64-static "$work/relinked-arm" \
    >relinked-arm.out || fail "the program made from the relinked aarch64 runtime failed"
  cmp -s relinked-arm.prn built.prn && cmp -s relinked-arm.out built.out ||
    fail "the program made from the relinked aarch64 runtime prints otherwise"
  echo "ok ($how): and so does one made from the aarch64 runtime linked anew"
fi
# A viewer, in a terminal.
"$docbuild" --program pageview --tabs keep -o "$work/pageview-info" "$src/documents/info.txt"
bash "$src/tests/terminal/pageview_in_tmux.sh" "$work/pageview-info" "$src/documents/info.txt" \
  "$tree/lib/lesomatik/$arch/pageview" first_screen >/dev/null || fail "pageview in tmux"
echo "ok ($how): pageview made by the installed docbuild shows its first page in tmux"
