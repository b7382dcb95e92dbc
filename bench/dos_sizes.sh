#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The DOS programs' sizes from their linker maps: code and data (records_start - 45) against the
# original programs, and the largest document each program's .EXE files accept (the room for
# line records between records_start and .bss). Prints table rows and notes as pty_bench does:
#   row<TAB>figure<TAB>ours<TAB>peer<TAB>ratio<TAB>target<TAB>verdict
#   note<TAB>text
# Usage: dos_sizes.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: dos_sizes.sh BUILD_DIR}
dos=$build/dos
image_base=256  # the image is loaded at offset 100h of its segment

# program|original code+data|its .EXE files|their documents
programs=(
  "pageview|3893|INFO.EXE HANDBUCH.EXE SHARE.EXE BESTELL.EXE|info handbuch share bestell"
  "listview|1754|LISTVIEW.EXE|preise"
  "listprint|392|LISTPRNT.EXE|preisdr"
)

# The value of a symbol assignment in a GNU ld map ("0x00001713   dos_records_start = ...").
map_symbol() {
  local hex
  hex=$(awk -v sym="$2" '$2 == sym && $3 == "=" { print $1; exit }' "$1")
  [[ $hex == 0x* ]] || return 1
  echo $((hex))
}

for entry in "${programs[@]}"; do
  IFS='|' read -r program original exes documents <<<"$entry"
  map=$dos/$program.map
  if [[ ! -f $map ]]; then
    printf 'row\tDOS %s: code+data (records_start - 45), bytes\tmissing (no %s)\t%s (original)\t—\t<= %s\tmissing\n' \
      "$program" "${map#"$build"/}" "$original" "$original"
    continue
  fi
  if ! records=$(map_symbol "$map" dos_records_start) || ! limit=$(map_symbol "$map" dos_image_limit); then
    printf 'row\tDOS %s: code+data (records_start - 45), bytes\tmissing (no dos_records_start in the map)\t%s (original)\t—\t<= %s\tmissing\n' \
      "$program" "$original" "$original"
    continue
  fi
  records_start=$((records - image_base))
  code=$((records_start - 45))
  room=$((limit - records))
  ratio=$(awk -v a="$code" -v b="$original" 'BEGIN { printf "%.2f", a / b }')
  verdict=MISSED
  ((code <= original)) && verdict=met
  printf 'row\tDOS %s: code+data (records_start - 45), bytes\t%d\t%d (original)\t%s\t<= %d\t%s\n' \
    "$program" "$code" "$original" "$ratio" "$original" "$verdict"

  carried=""
  read -r -a exe_list <<<"$exes"
  read -r -a doc_list <<<"$documents"
  for i in "${!exe_list[@]}"; do
    img=$build/documents/${doc_list[$i]}.img
    exe=$dos/${exe_list[$i]}
    [[ -f $exe && -f $img ]] || continue
    carried+="${carried:+, }${exe_list[$i]} $(($(stat -c %s "$img") - 45))"
  done
  printf 'row\tDOS %s: largest document its .EXE accepts, bytes of line records\t%d%s\t—\t—\treport\treported\n' \
    "$program" "$room" "${carried:+ (carried now: $carried)}"

  # Where the bytes go: the largest pieces of code and data.
  elf=$dos/$program.elf
  if [[ -f $elf ]] && command -v nm >/dev/null; then
    largest=$(nm --size-sort -S -C "$elf" | awk '$3 ~ /^[TtDdRr]$/' | tail -5 | sort -k2,2r |
      while read -r _ size _ name; do printf '%s%s %d' "${sep-}" "$name" $((16#$size)); sep=", "; done)
    printf 'note\tDOS %s: largest pieces of its %d bytes: %s.\n' "$program" "$code" "$largest"
  fi
done
