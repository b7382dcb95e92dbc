#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# pageview in a real terminal: tmux runs it in an 80x25 pane (or another size), send-keys types
# and clicks, capture-pane reads the screen. One case per run:
#   pageview_in_tmux.sh <pageview> <its document> <empty runtime> <case>
set -euo pipefail

program=$(realpath -m "$1") document=$(realpath -m "$2") runtime=$(realpath -m "$3") case=$4
export LC_ALL=C.UTF-8 LANG=C.UTF-8

fail() { echo "FAIL ($case): $*" >&2; exit 1; }
[ -x "$program" ] || fail "$program is not built"
[ -f "$document" ] || fail "$document is missing"

work=$(mktemp -d)
socket="lesomatik-terminal-$$-$case"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# The pane's shell notes the terminal's modes, runs the program (its process id in pid, its
# exit status in status), notes the modes again and stays, so that the screen can be read.
cat > "$work/pane.sh" <<'PANE'
cd "$1"
ulimit -c 0  # the signals that dump core leave none here
[ -z "${FILE_LIMIT:-}" ] || ulimit -f "$FILE_LIMIT"
echo "the shell before the program"
stty -g > stty.before
sh -c 'echo $$ > pid; exec "$@"' sh "$2" 2> stderr
echo $? > status
stty -g > stty.after
echo "the shell after the program"
exec sleep 600
PANE

# start [--small | --size WxH] [VAR=value ...]: the program in a new pane of 80x25 (60x20, WxH),
# with these variables.
start() {
  local size=(-x 80 -y 25)
  if [ "${1:-}" = "--small" ]; then size=(-x 60 -y 20); shift; fi
  if [ "${1:-}" = "--size" ]; then size=(-x "${2%x*}" -y "${2#*x}"); shift 2; fi
  local vars=()
  for v in "$@"; do vars+=(-e "$v"); done
  tm new-session -d "${size[@]}" "${vars[@]}" -e LC_ALL=C.UTF-8 sh "$work/pane.sh" "$work" "$program"
}

# start_job: the same, as a job that an interactive shell with job control runs in the pane.
# start_job_with VAR=value: with that variable.
start_job() { start_job_with; }
start_job_with() {
  local vars=()
  [ $# = 0 ] || vars=(-e "$1")
  tm new-session -d -x 80 -y 25 -e LC_ALL=C.UTF-8 -e PS1='job-shell$ ' "${vars[@]}" bash --norc --noprofile -i
  until_true "the job shell's prompt" shows 'job-shell$'
  tm send-keys -t 0 -l "sh $work/pane.sh $work $program"
  tm send-keys -t 0 Enter
}

screen() { tm capture-pane -p -t 0; }
row() { screen | sed -n "$(($1 + 1))p"; }

# until <what> <command...>: polls the command for up to 10 s.
until_true() {
  local what=$1; shift
  for _ in $(seq 200); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  echo "--- screen:" >&2; screen >&2 || true
  fail "timed out waiting for $what"
}

# The text of document line i as the page shows it: each TAB 8 blanks, the markup characters of
# pairs 1 to 3 (alpha, Gamma) not shown, trailing blanks as capture-pane drops them.
line() { sed -n "$(($1 + 1))p" "$document" | sed -e 's/\t/        /g' -e 's/α//g' -e 's/Γ//g' -e 's/ *$//'; }
status_row=' ESC:Ende   F1:Hilfe  S:Suche  W:Wiederhole Suche  #:Seite  Pos1  End  Bild↑↓'

row_is() { [ "$(row "$1")" = "$2" ]; }
page_from() { row_is 0 "$(line "$1")" && row_is 23 "$(line $(($1 + 23)))"; }
# centred_page_from <first line> <rows above> <columns left>: the page of a centred screen.
centred_page_from() {
  local top=$2 indent
  indent=$(printf "%${3}s" '')
  for i in 0 23; do
    [ "$(row $((top + i)))" = "$(printf '%s%s' "$indent" "$(line $(($1 + i)))" | sed 's/ *$//')" ] || return 1
  done
}
shows() { screen | grep -qF -- "$1"; }
# bytes <text>: the text typed into the pane byte for byte (escape sequences as a terminal sends).
# shellcheck disable=SC2046  # each hex byte is an argument of its own
bytes() { tm send-keys -t 0 -H $(printf '%s' "$1" | od -An -tx1); }
pid() { cat "$work/pid"; }
stopped() { ps -o stat= -p "$1" | grep -q T; }
pane_stty() { stty -F "$(flags '#{pane_tty}')" -g; }
ended() { [ -s "$work/status" ] && [ -s "$work/stty.after" ]; }
flags() { tm display -p -t 0 "$1"; }

check_restored() {
  until_true "the program's end" ended
  cmp -s "$work/stty.before" "$work/stty.after" || fail "stty -g changed: $(cat "$work/stty.before") -> $(cat "$work/stty.after")"
  # alternate screen, cursor, autowrap, keypad and mouse modes as the shell had them
  local modes
  modes=$(flags '#{alternate_on} #{cursor_flag} #{wrap_flag} #{keypad_flag} #{keypad_cursor_flag} #{mouse_any_flag} #{mouse_all_flag} #{mouse_sgr_flag}')
  [ "$modes" = "0 1 1 0 0 0 0 0" ] || fail "terminal modes after the end: $modes"
  until_true "the shell's screen back" sh -c "$(declare -f tm screen); socket=$socket; screen | grep -q 'the shell before the program'"
}

lines=$(wc -l < "$document")
case "$case" in
  first_screen)
    start
    until_true "the status row" row_is 24 "$status_row"
    for i in $(seq 0 23); do
      [ "$(row "$i")" = "$(line "$i")" ] || fail "row $i is '$(row "$i")', line $i is '$(line "$i")'"
    done
    # The status row in its colours (4Eh: yellow on red), the page in 1Fh (white on blue).
    tm capture-pane -p -e -t 0 -S 24 -E 24 | grep -qE $'\e\\[([0-9;]*;)?93(;[0-9;]*)?m' || fail "status row not bright yellow"
    tm capture-pane -p -e -t 0 -S 24 -E 24 | grep -qE $'\e\\[([0-9;]*;)?41(;[0-9;]*)?m' || fail "status row not on red"
    tm capture-pane -p -e -t 0 -S 13 -E 13 | grep -qE $'\e\\[([0-9;]*;)?44(;[0-9;]*)?m' || fail "page not on blue"
    # Button-event tracking, not any-motion tracking: hovering reports nothing.
    running='#{cursor_flag} #{alternate_on} #{wrap_flag} #{mouse_button_flag} #{mouse_all_flag} #{mouse_sgr_flag}'
    [ "$(flags "$running")" = "0 1 0 1 0 1" ] || fail "running modes: $(flags "$running")"
    ;;
  paging)
    start
    until_true "the first page" page_from 0
    tm send-keys -t 0 NPage
    until_true "the second page after PgDn" page_from 24
    tm send-keys -t 0 End
    until_true "the last page after End" page_from $((lines - 24))
    tm send-keys -t 0 PPage
    until_true "the page before after PgUp" page_from $((lines - 48))
    tm send-keys -t 0 Home
    until_true "the first page after Home" page_from 0
    ;;
  mouse_click)
    start
    until_true "the first page" page_from 0
    # A left click whose release the program sees: PgDn. Press and release in SGR encoding.
    tm send-keys -t 0 -H 1b 5b 3c 30 3b 34 30 3b 31 32 4d 1b 5b 3c 30 3b 34 30 3b 31 32 6d
    until_true "the second page after a click" page_from 24
    # A wheel notch turns a page: down is PgDn, up PgUp.
    tm send-keys -t 0 -l $'\e[<65;40;12M'
    until_true "the third page after a notch down" page_from 48
    tm send-keys -t 0 -l $'\e[<64;40;12M'
    until_true "the second page after a notch up" page_from 24
    # The right button ends the program like ESC.
    tm send-keys -t 0 -l $'\e[<2;40;12M\e[<2;40;12m'
    check_restored
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") after a right click"
    ;;
  mouse_off)
    start LESOMATIK_MOUSE=off
    until_true "the first page" page_from 0
    [ "$(flags '#{mouse_any_flag} #{mouse_all_flag}')" = "0 0" ] || fail "mouse reporting on with LESOMATIK_MOUSE=off"
    tm send-keys -t 0 -H 1b 5b 3c 30 3b 34 30 3b 31 32 4d 1b 5b 3c 30 3b 34 30 3b 31 32 6d
    tm send-keys -t 0 NPage  # keys still work, and the click before it did nothing
    until_true "the second page after PgDn" page_from 24
    tm send-keys -t 0 Escape
    check_restored
    ;;
  bell)
    # A search that finds nothing rings the terminal's bell; the page stays.
    start
    until_true "the first page" page_from 0
    [ "$(flags '#{window_bell_flag}')" = 0 ] || fail "a bell before any search"
    tm send-keys -t 0 s
    until_true "the search prompt" sh -c "$(declare -f tm screen); socket=$socket; screen | grep -q ' Such:'"
    tm send-keys -t 0 -l 'qqqxz'
    tm send-keys -t 0 Enter
    until_true "the bell" sh -c "[ \"\$(tmux -L $socket -f /dev/null display -p -t 0 '#{window_bell_flag}')\" = 1 ]"
    until_true "the status row back" row_is 24 "$status_row"
    page_from 0 || fail "the page moved after a failed search"
    ;;
  escape)
    start
    until_true "the first page" page_from 0
    tm send-keys -t 0 Escape
    check_restored
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") after ESC"
    ;;
  ctrl_c)
    start
    until_true "the first page" page_from 0
    tm send-keys -t 0 C-c
    check_restored
    [ "$(cat "$work/status")" = 130 ] || fail "exit status $(cat "$work/status") after Ctrl-C"
    ;;
  sigterm)
    start
    until_true "the first page" page_from 0
    until_true "the program's process id" test -s "$work/pid"
    kill -TERM "$(cat "$work/pid")"
    check_restored
    [ "$(cat "$work/status")" = 143 ] || fail "exit status $(cat "$work/status") after SIGTERM"
    ;;
  small_terminal)
    start --small
    until_true "the notice" sh -c "$(declare -f tm screen); socket=$socket; screen | grep -q '80x23.*60x20'"
    tm send-keys -t 0 NPage  # not for a program the user cannot see
    tm resize-window -t 0 -x 80 -y 25
    until_true "the first page once resized" page_from 0
    until_true "the status row" row_is 24 "$status_row"
    tm send-keys -t 0 Escape
    check_restored
    ;;
  export_failure)
    # The export file cannot be created (a directory has its name): the program ends with the
    # DOS error, and the front end says why on stderr once the terminal is back.
    mkdir "$work/INFOTXT.TXT"
    start
    until_true "the first page" page_from 0
    tm send-keys -t 0 M-d
    until_true "the export question" sh -c "$(declare -f tm screen); socket=$socket; screen | grep -q 'Weiter  j/n'"
    tm send-keys -t 0 j
    check_restored
    [ "$(cat "$work/status")" = 1 ] || fail "exit status $(cat "$work/status") after a failed export"
    [ "$(cat "$work/stderr")" = "$(basename "$program"): DOS Fehler ! INFOTXT.TXT: Is a directory" ] ||
      fail "stderr: $(cat "$work/stderr")"
    ;;
  file_size_limit)
    # Under a file-size limit the export and a print into a file fail as a full disk does:
    # the DOS error, the reason once the terminal is back, exit status 1, no file left behind
    # by the export and the earlier one as it was.
    echo "the earlier export" > "$work/INFOTXT.TXT"
    for key in M-d M-p; do
      case=file_size_limit/$key
      tm kill-server 2>/dev/null || true
      socket="lesomatik-terminal-$$-limit-$key"
      rm -f "$work/pid" "$work/status" "$work/stty.before" "$work/stty.after" "$work/limited.prn"
      start FILE_LIMIT=8 LESOMATIK_PRINTER=limited.prn
      until_true "the first page" page_from 0
      tm send-keys -t 0 "$key"
      until_true "the question" sh -c "$(declare -f tm screen); socket=$socket; screen | grep -q 'j/n'"
      tm send-keys -t 0 j
      check_restored
      [ "$(cat "$work/status")" = 1 ] || fail "exit status $(cat "$work/status")"
      if [ "$key" = M-d ]; then
        [ "$(cat "$work/stderr")" = "$(basename "$program"): DOS Fehler ! INFOTXT.TXT: File too large" ] ||
          fail "stderr: $(cat "$work/stderr")"
        [ "$(cat "$work/INFOTXT.TXT")" = "the earlier export" ] || fail "the earlier export was spoilt"
        [ -z "$(find "$work" -name '.INFOTXT*')" ] || fail "a hidden file was left: $(ls -a "$work")"
      else
        [ "$(cat "$work/stderr")" = "$(basename "$program"): DOS Fehler ! limited.prn: File too large" ] ||
          fail "stderr: $(cat "$work/stderr")"
      fi
    done
    case=file_size_limit
    ;;
  printer_failure)
    # The printer command fails only when the job is done: told after the end, exit status 1.
    start 'LESOMATIK_PRINTER=|cat >/dev/null; exit 3'
    until_true "the first page" page_from 0
    tm send-keys -t 0 M-p
    until_true "the printer question" sh -c "$(declare -f tm screen); socket=$socket; screen | grep -q 'Drucker bereit j/n'"
    tm send-keys -t 0 j
    until_true "the page after printing" page_from 0
    tm send-keys -t 0 Escape
    check_restored
    [ "$(cat "$work/status")" = 1 ] || fail "exit status $(cat "$work/status") after a failed print job"
    grep -q "^$(basename "$program"): .*exited with status 3" "$work/stderr" || fail "stderr: $(cat "$work/stderr")"
    ;;
  hover)
    # The pointer passing over the window (even from a terminal that reports it) moves nothing:
    # the next PgDn pages.
    start
    until_true "the first page" page_from 0
    bytes $'\e[<35;10;5M\e[<35;10;9M\e[<35;40;20M\e[<35;2;2M'
    tm send-keys -t 0 NPage
    until_true "the second page after hovering and PgDn" page_from 24
    tm send-keys -t 0 NPage
    until_true "the third page" page_from 48
    tm send-keys -t 0 Escape
    check_restored
    ;;
  size_80x24)
    # 80x24: the page rows while reading, rows 1-24 while a prompt is typed on the status row.
    start --size 80x24
    until_true "the first page" page_from 0
    tm send-keys -t 0 NPage
    until_true "the second page" page_from 24
    tm send-keys -t 0 s
    until_true "the search prompt in the last row" sh -c "$(declare -f tm screen row); socket=$socket; row 23 | grep -q '^ ESC:Ende.* Such:'"
    row_is 0 "$(line 25)" || fail "row 0 during the prompt: '$(row 0)'"
    tm send-keys -t 0 -l 'qqqxz'
    tm send-keys -t 0 Enter
    until_true "the page rows after the search" page_from 24
    tm send-keys -t 0 3
    until_true "the page prompt in the last row" sh -c "$(declare -f tm screen row); socket=$socket; row 23 | grep -q 'Seite:'"
    tm send-keys -t 0 1 Enter
    until_true "page 1 after the jump" page_from 0
    tm send-keys -t 0 F1
    until_true "the help" shows 'ESC: Return'
    shows 'Alt-D' || fail "the help without its keys"
    tm send-keys -t 0 Escape
    until_true "the page after the help" page_from 0
    tm send-keys -t 0 Escape
    check_restored
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
    ;;
  size_80x23)
    # tmux's own pane in an 80x24 terminal: the page rows 0-22 while reading, F12 the rows 1-23
    # until the next key, the prompt on the status row with the 22 rows above it.
    start --size 80x23
    rows_from() {  # rows_from <first line> <rows>: terminal rows 0 on show lines first on
      for i in $(seq 0 $(($2 - 1))); do row_is "$i" "$(line $(($1 + i)))" || return 1; done
    }
    until_true "the page rows 0-22" rows_from 0 23
    tm send-keys -t 0 F12
    until_true "the page rows 1-23 after F12" rows_from 1 23
    tm send-keys -t 0 F12
    until_true "the page rows 0-22 after F12 again" rows_from 0 23
    tm send-keys -t 0 F12
    until_true "the page rows 1-23" rows_from 1 23
    tm send-keys -t 0 NPage  # a key for the program: the next page, from its top
    until_true "the second page's rows 0-22" rows_from 24 23
    tm send-keys -t 0 s
    until_true "the search prompt in the last row" sh -c "$(declare -f tm screen row); socket=$socket; row 22 | grep -q '^ ESC:Ende.* Such:'"
    row_is 0 "$(line 26)" || fail "row 0 during the prompt: '$(row 0)'"
    tm send-keys -t 0 Escape
    until_true "the page rows after the prompt" rows_from 24 23
    # A search hit in the page's last row (line 23's "Seite 1 von") brings that row into view.
    tm send-keys -t 0 Home
    until_true "the first page's rows 0-22" rows_from 0 23
    tm send-keys -t 0 s
    until_true "the search prompt" shows ' Such:'
    tm send-keys -t 0 -l 'Seite 1 von'
    tm send-keys -t 0 Enter
    until_true "the rows 1-23 with the hit" rows_from 1 23
    tm send-keys -t 0 Escape
    check_restored
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
    ;;
  notice_escape)
    start --small
    until_true "the notice" shows 'ESC'
    tm send-keys -t 0 Escape
    check_restored
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") after ESC in the notice"
    ;;
  centred)
    # 100x31: the screen centred (3 rows above, 10 columns left), the surround in the
    # terminal's own colours, a click in the middle of the screen counted there.
    start --size 100x31
    until_true "the centred first page" centred_page_from 0 3 10
    [ "$(row 27)" = "          $status_row" ] || fail "status row: '$(row 27)'"
    tm capture-pane -p -e -t 0 -S 0 -E 2 | grep -q $'\e\[' && fail "colours above the screen"
    # (Row 4: capture-pane leaves out the erased cells at a row's end, whatever their colour,
    # and row 3 is all blanks.)
    tm capture-pane -p -e -t 0 -S 4 -E 4 | grep -q $'^          \e\[' || fail "colours left of the screen"
    bytes $'\e[<0;50;15M\e[<0;50;15m'
    until_true "the second page after a click" centred_page_from 24 3 10
    tm send-keys -t 0 Escape
    check_restored
    ;;
  alt_forms)
    # Alt-D and Alt-P as the kitty keyboard protocol and xterm's modifyOtherKeys send them; Alt-]
    # ends the program as ESC does.
    start
    until_true "the first page" page_from 0
    for alt_d in $'\e[100;3u' $'\e[27;3;100~' $'\ed'; do
      bytes "$alt_d"
      until_true "the export question after $(printf %q "$alt_d")" shows 'Weiter  j/n'
      tm send-keys -t 0 n
      until_true "the page after the question" page_from 0
    done
    bytes $'\e[112;3u'
    until_true "the printer question" shows 'Drucker bereit j/n'
    tm send-keys -t 0 n
    until_true "the page after the question" page_from 0
    bytes $'\e[93;3u'
    check_restored
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") after Alt-]"
    [ ! -e "$work/INFOTXT.TXT" ] || fail "an export file after n"
    ;;
  eight_bit_meta)
    # xterm's 8-bit meta as tmux passes it on (UTF-8) where the terminal between answers neither
    # keyboard query: Alt at the page, text in the search field.
    start
    until_true "the first page" page_from 0
    bytes $'\xc3\xb0'  # Alt-P
    until_true "the printer question after U+00F0" shows 'Drucker bereit j/n'
    tm send-keys -t 0 n
    until_true "the page after the question" page_from 0
    bytes $'\xc3\xa4'  # Alt-D
    until_true "the export question after U+00E4" shows 'Weiter  j/n'
    tm send-keys -t 0 n
    until_true "the page after the question" page_from 0
    tm send-keys -t 0 s
    until_true "the search prompt" shows ' Such:'
    bytes $'\xc3\xa4\xc3\xb6'  # ä ö, which as Alt would be Alt-D and Alt-V
    until_true "the search text as typed" shows ' Such:äö'
    tm send-keys -t 0 Escape
    until_true "the status row after the search" row_is 24 "$status_row"
    bytes $'\xc3\x9d'  # Alt-], which ends as ESC does
    check_restored
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") after U+00DD"
    [ ! -e "$work/INFOTXT.TXT" ] || fail "an export file after n"
    ;;
  gnu_screen)
    # GNU screen in the pane, with its own defaults. While it reports the mouse, screen holds a
    # lone ESC until the next key comes, so there the program leaves the mouse off and ESC
    # closes the help. Its alternate screen is off: the end clears the screen, and the shell's
    # next line starts at column 0.
    command -v screen >/dev/null || { echo "SKIP ($case): no GNU screen (scripts/setup.sh installs it)"; exit 0; }
    # Its defaults, but for autodetach: when the test's tmux server ends, screen ends with it
    # instead of staying behind detached.
    echo "autodetach off" > "$work/screenrc"
    tm new-session -d -x 80 -y 25 -e LC_ALL=C.UTF-8 \
      "screen -q -c $work/screenrc sh $work/pane.sh $work $program"
    until_true "the first page" page_from 0
    [ "$(flags '#{mouse_any_flag}')" = 0 ] || fail "mouse reporting on under GNU screen"
    tm send-keys -t 0 F1
    until_true "the help" shows 'ESC: Return'
    tm send-keys -t 0 Escape
    until_true "the page after ESC in the help" page_from 0
    tm send-keys -t 0 Escape
    until_true "the program's end" ended
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
    until_true "the shell's line at column 0" sh -c "$(declare -f tm screen); socket=$socket; screen | grep -qx 'the shell after the program'"
    ! shows 'ESC:Ende' || fail "the program's screen stays after its end"
    ;;
  ctrl_c_kitty)
    # Under the kitty keyboard protocol Ctrl-C arrives as CSI 99;5u and still ends at once.
    start
    until_true "the first page" page_from 0
    bytes $'\e[99;5u'
    check_restored
    [ "$(cat "$work/status")" = 130 ] || fail "exit status $(cat "$work/status") after Ctrl-C"
    ;;
  sigtstp | ctrl_z)
    # Stopped, the program leaves the shell's terminal as it was; continued, it draws its whole
    # screen again in its own modes. Ctrl-Z stops the whole job, and fg brings it back.
    start_job
    until_true "the first page" page_from 0
    until_true "the program's process id" test -s "$work/pid"
    if [ "$case" = sigtstp ]; then
      kill -TSTP "$(pid)"
    else
      tm send-keys -t 0 C-z
    fi
    until_true "the program stopped" stopped "$(pid)"
    if [ "$case" = ctrl_z ]; then
      stopped "$(ps -o ppid= -p "$(pid)" | tr -d ' ')" || fail "the rest of the job goes on"
      until_true "the job shell's prompt" sh -c "$(declare -f tm screen); socket=$socket; screen | grep -q 'Stopped'"
    fi
    modes=$(flags '#{alternate_on} #{cursor_flag} #{wrap_flag} #{keypad_cursor_flag} #{mouse_any_flag}')
    [ "$modes" = "0 1 1 0 0" ] || fail "terminal modes while stopped: $modes"
    if [ "$case" = sigtstp ]; then
      [ "$(pane_stty)" = "$(cat "$work/stty.before")" ] || fail "stty while stopped: $(pane_stty)"
    else  # the job shell's line editor has the terminal; a command it runs gets the modes of before
      tm send-keys -t 0 -l "stty -g > $work/stty.stopped"
      tm send-keys -t 0 Enter
      until_true "stty in the job shell" test -s "$work/stty.stopped"
      cmp -s "$work/stty.before" "$work/stty.stopped" || fail "stty while stopped: $(cat "$work/stty.stopped")"
    fi
    until_true "the shell's screen while stopped" shows 'the shell before the program'
    if [ "$case" = sigtstp ]; then
      kill -CONT "$(pid)"
    else
      tm send-keys -t 0 -l fg
      tm send-keys -t 0 Enter
    fi
    until_true "the page drawn again" page_from 0
    until_true "the status row drawn again" row_is 24 "$status_row"
    modes=$(flags '#{alternate_on} #{cursor_flag} #{mouse_button_flag}')
    [ "$modes" = "1 0 1" ] || fail "terminal modes once continued: $modes"
    stty -F "$(flags '#{pane_tty}')" -a | grep -q -- '-icanon' || fail "not in raw mode once continued"
    tm send-keys -t 0 NPage  # no key reached the program for the stop
    until_true "the second page" page_from 24
    tm send-keys -t 0 Escape
    check_restored
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
    ;;
  sigstop)
    # SIGSTOP cannot be caught: the job shell takes the terminal back in its own modes, over the
    # program's screen. Continued in the background (kill -CONT) the program writes nothing and
    # the shell's lines stay; fg gives it its modes and its whole screen again, and ESC ends it.
    start_job
    until_true "the first page" page_from 0
    until_true "the program's process id" test -s "$work/pid"
    kill -STOP -- "-$(ps -o pgid= -p "$(pid)" | tr -d ' ')"
    until_true "the job shell's prompt" shows 'Stopped'
    kill -CONT "$(pid)"
    until_true "the program running in the background" sh -c "! ps -o stat= -p $(pid) | grep -q T"
    sleep 0.5
    shows 'Stopped' || fail "the program drew its screen in the background"
    tm send-keys -t 0 -l fg
    tm send-keys -t 0 Enter
    until_true "the page drawn again" page_from 0
    until_true "the status row drawn again" row_is 24 "$status_row"
    stty -F "$(flags '#{pane_tty}')" -a | grep -q -- '-icanon' || fail "not in raw mode once in the foreground"
    tm send-keys -t 0 NPage
    until_true "the second page" page_from 24
    tm send-keys -t 0 Escape
    check_restored
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") after ESC"
    ;;
  ctrl_z_printing)
    # Ctrl-Z while a slow print command holds the print: fg shows the program's screen (the
    # printer question it prints under) at once, not once the print is done.
    start_job_with 'LESOMATIK_PRINTER=|sleep 4.1; cat > /dev/null'
    until_true "the first page" page_from 0
    tm send-keys -t 0 M-p
    until_true "the printer question" shows 'Drucker bereit j/n'
    tm send-keys -t 0 j
    sleep 0.3
    tm send-keys -t 0 C-z
    until_true "the job shell's prompt" shows 'Stopped'
    tm send-keys -t 0 -l fg
    tm send-keys -t 0 Enter
    until_true "the question again while the command sleeps" sh -c "$(declare -f tm screen); socket=$socket; screen | grep -q 'Drucker bereit j/n' && ! screen | grep -q Stopped"
    pgrep -f 'sleep 4.1' >/dev/null || fail "the print was over before the screen came back"
    until_true "the page after printing" page_from 0
    tm send-keys -t 0 Escape
    check_restored
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
    ;;
  fatal_signals)
    # Every signal whose default action ends the process, sent from outside: the terminal as the
    # shell had it (tty modes and screen modes), and the exit status of that signal. SIGPIPE and
    # SIGXFSZ are ignored (a write then fails and is told): the program reads on.
    signals="HUP INT QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 ALRM TERM STKFLT XCPU VTALRM PROF IO
             PWR SYS PIPE XFSZ"
    # A program of another machine runs under qemu's user mode, which keeps the host's real-time
    # signals for itself; on this machine's they are sent too.
    machine=$(od -An -tu2 -j18 -N2 "$program" | tr -d ' ')
    [ "$machine" != "$(od -An -tu2 -j18 -N2 "$(command -v bash)" | tr -d ' ')" ] || signals+=" RTMIN RTMAX"
    for sig in $signals; do
      case=fatal_signals/$sig
      tm kill-server 2>/dev/null || true
      socket="lesomatik-terminal-$$-signal-$sig"  # a new server: the last one may still be going
      rm -f "$work/pid" "$work/status" "$work/stty.before" "$work/stty.after"
      start
      until_true "the first page" page_from 0
      until_true "the program's process id" test -s "$work/pid"
      kill -s "$sig" "$(pid)"
      if [ "$sig" = PIPE ] || [ "$sig" = XFSZ ]; then
        tm send-keys -t 0 NPage
        until_true "the second page after SIG$sig" page_from 24
        tm send-keys -t 0 Escape
        expected=0
      else
        expected=$((128 + $(kill -l "$sig")))
      fi
      check_restored
      [ "$(cat "$work/status")" = "$expected" ] || fail "exit status $(cat "$work/status"), not $expected"
    done
    case=fatal_signals
    ;;
  refusals)
    # No terminal, a bad display, an empty runtime: one line and exit status 2, before the
    # terminal is touched.
    set +e
    out=$("$program" </dev/null 2>&1 >/dev/null); rc=$?
    [ $rc = 2 ] && [ "$out" = "$(basename "$program"): standard input and standard output must be a terminal" ] ||
      fail "no terminal: $rc '$out'"
    out=$(LESOMATIK_VIDEO=vga "$program" </dev/null 2>&1 >/dev/null); rc=$?
    [ $rc = 2 ] && [ "$(echo "$out" | wc -l)" = 1 ] && echo "$out" | grep -q 'LESOMATIK_VIDEO' || fail "bad display: $rc '$out'"
    out=$("$runtime" </dev/null 2>&1 >/dev/null); rc=$?
    [ $rc = 2 ] && [ "$out" = "$(basename "$runtime"): this runtime carries no document; make a program with docbuild" ] ||
      fail "empty runtime: $rc '$out'"
    set -e
    ;;
  *)
    fail "no such case"
    ;;
esac
echo "ok ($case)"
