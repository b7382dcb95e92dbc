#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# pageview in a bare pseudo-terminal (script(1)), where every byte the program writes can be
# seen, also those tmux would take for itself. One case per run:
#   pageview_in_raw_pty.sh <pageview> <case>
set -euo pipefail

program=$(realpath -m "$1") case=$2
export LC_ALL=C.UTF-8 LANG=C.UTF-8

fail() { echo "FAIL ($case): $*" >&2; exit 1; }
[ -x "$program" ] || fail "$program is not built"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run TERM [input script...]: the program in a pty with that TERM; the input is typed by the
# commands given (a shell snippet with sleeps and printf), then the pty stays open 0.3 s.
# Afterwards "$work/out" holds every byte the pty showed, and the shell in it has printed
# "rc=<exit status>" and, from what was typed after the program ended, one line.
run() {
  local term=$1 input=$2
  (eval "$input"; sleep 0.3) |
    env TERM="$term" timeout 20 script -qec "'$program'; echo rc=\$?; head -n 1" /dev/null > "$work/out" ||
    true
}
has() { grep -qaF -- "$1" "$work/out"; }
lacks() { ! grep -qaE -- "$1" "$work/out"; }
shown() { od -c "$work/out" | head -20 >&2; }

case "$case" in
  refused_dumb)
    # One line and exit status 2, before anything else reaches the terminal.
    for term in dumb ""; do
      run "$term" "sleep 0.5; printf 'after\n'"
      first=$(head -n 1 "$work/out" | tr -d '\r')
      [[ "$first" == "$(basename "$program"): "*"TERM"* ]] || { shown; fail "TERM='$term': '$first'"; }
      [ "$(sed -n 2p "$work/out" | tr -d '\r')" = rc=2 ] || { shown; fail "TERM='$term': no exit status 2"; }
      lacks $'\e' || { shown; fail "TERM='$term': an escape sequence was written"; }
    done
    ;;
  linux_console)
    # No alternate screen (the screen is cleared at the end), no mouse or keyboard modes, no
    # cursor shapes, bright foregrounds in bold and no bright colour codes.
    run linux "sleep 0.5; printf '\033'; sleep 0.2"
    has 'rc=0' || { shown; fail "no exit status 0"; }
    lacks $'\e\\[\\?1049' || fail "the alternate screen"
    lacks $'\e\\[\\?100[0-6]h' || fail "a mouse mode"
    lacks $'\e\\[[<>]' || fail "a keyboard mode"
    lacks $'\e\\[[0-9]* q' || fail "a cursor shape"
    lacks $'\e\\[([0-9]*;)*(9[0-7]|10[0-7])[;m]' || fail "a bright colour code"
    has $'\e[0;1;37;44m' || fail "bright white on blue not as bold white"
    has $'\e[H\e[Jrc=0' || fail "the screen not cleared at the end"
    ;;
  xterm)
    # xterm's modes, set and undone; and the colours of sixteen.
    run xterm-256color "sleep 0.5; printf '\033'; sleep 0.2"
    has 'rc=0' || { shown; fail "no exit status 0"; }
    has $'\e[?1049h' || fail "no alternate screen"
    has $'\e[?1002h\e[?1006h' || fail "no button-event tracking"
    lacks $'\e\\[\\?1003h' || fail "any-motion tracking"
    has $'\e[>1u\e[>4;2m' || fail "no keyboard modes"
    has $'\e[<u\e[>4m' || fail "keyboard modes not undone"
    has $'\e[0;97;44m' || fail "no bright white on blue"
    lacks $'\e\\[c' || fail "a device attributes query"
    # The cursor's style is the user's: never shown, it is never set, nor reset at the end.
    lacks $'\e\\[[0-9]* q' || fail "a cursor style set or reset in a run that never showed the cursor"
    ;;
  latin9)
    # A terminal in a Latin-9 locale: the page in that set (ü as one byte), the lines through the
    # alternate character set, nothing in UTF-8.
    LC_ALL=de_DE.ISO-8859-15 run xterm-256color "sleep 0.5; printf '\033'; sleep 0.2"
    has 'rc=0' || { shown; fail "no exit status 0"; }
    LC_ALL=C grep -qa $'Gute Programme f\xfcr B\xfcro' "$work/out" || { shown; fail "no ü in Latin-9"; }
    has $'\e(0q\e(B\e(0q\e(B' || fail "the rule of the page not in the alternate character set"
    ! LC_ALL=C grep -qaE $'[\xc2-\xf4][\x80-\xbf]' "$work/out" || fail "UTF-8 on a Latin-9 terminal"
    ;;
  cursor_style)
    # A field shows the cursor in the PC's shape; the end puts back the style as terminfo's Se
    # gives it (xterm's: steady block), not DECSCUSR 0.
    run xterm-256color "sleep 0.5; printf s; sleep 0.3; printf '\033'; sleep 0.3; printf '\033'; sleep 0.2"
    has 'rc=0' || { shown; fail "no exit status 0"; }
    has $'\e[3 q' || fail "the field's cursor not in the PC's shape"
    lacks $'\e\\[0 q' || fail "DECSCUSR 0 at the end"
    [ "$(grep -aoE $'\e\\[[0-9]* q' "$work/out" | tail -n 1)" = $'\e[2 q' ] || fail "the style not reset with Se last"
    ;;
  mouse_release)
    # A right click ends the program on its press; its release, reported 60 ms later, is taken
    # before mouse reporting goes off, so the shell's next line holds only what was typed.
    run xterm-256color "sleep 0.5; printf '\033[<2;40;12M'; sleep 0.06; printf '\033[<2;40;12m'; sleep 0.3; printf 'for-the-shell\n'"
    has 'rc=0' || { shown; fail "no exit status 0"; }
    lacks '2;40;12m' || { shown; fail "the release report reached the shell"; }
    [ "$(grep -ac 'for-the-shell' "$work/out")" = 2 ] || { shown; fail "the shell did not get the line"; }
    ;;
  typed_ahead)
    # What is typed after ESC for the shell reaches the shell: the end neither reads nor waits.
    # The pty answers no query, which used to cost half a second and swallow this line.
    run xterm-256color "sleep 0.5; printf '\033'; sleep 0.06; printf 'for-the-shell\n'"
    has 'rc=0' || { shown; fail "no exit status 0"; }
    [ "$(grep -ac 'for-the-shell' "$work/out")" = 2 ] || { shown; fail "the shell did not get the line"; }
    ;;
  own_terminfo)
    # The runtime carries the terminfo library (no shared libtinfo) and reads the database the
    # user names: an entry of its own in $TERMINFO, without an alternate screen.
    ! readelf -d "$program" | grep -q 'libtinfo' || fail "linked against a shared libtinfo"
    printf 'lesomatik-plain|an ANSI terminal of eight colours and no alternate screen,\n' > "$work/entry"
    printf '  colors#8, cup=\\E[%%i%%p1%%d;%%p2%%dH, clear=\\E[2J\\E[H,\n' >> "$work/entry"
    tic -o "$work/terminfo" "$work/entry"
    TERMINFO="$work/terminfo" run lesomatik-plain "sleep 0.5; printf '\033'; sleep 0.2"
    has 'rc=0' || { shown; fail "no exit status 0"; }
    lacks $'\e\\[\\?1049' || fail "the alternate screen of a terminal that has none"
    has $'\e[2J\e[Hrc=0' || fail "the entry's clear not used at the end"
    ;;
  *)
    fail "no such case"
    ;;
esac
echo "ok ($case)"
