#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# commit_msg_test.sh HOOK: the commit-msg hook takes subjects of up to 72 characters (counted as
# characters, not bytes) and refuses longer and empty ones; git's comment lines do not count.
set -euo pipefail
hook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

seventy_two=$(printf 'x%.0s' $(seq 72))
umlauts=$(printf 'ä%.0s' $(seq 72))  # 72 characters, 144 bytes
# message|expected exit (0 taken, 1 refused)
cases=(
  "$seventy_two|0"
  "${seventy_two}y|1"
  "$umlauts|0"
  "${umlauts}ö|1"
  "# Please enter the commit message\n$seventy_two\n\nA body line that is much longer than seventy-two characters is no subject at all.|0"
  "# only a comment|1"
  "|1"
)
for c in "${cases[@]}"; do
  message=${c%|*} expected=${c##*|}
  printf '%b\n' "$message" >"$work/msg"
  status=0
  bash "$hook" "$work/msg" 2>"$work/err" || status=$?
  [ "$status" -eq "$expected" ] || fail "exit $status, not $expected, for: $message ($(cat "$work/err"))"
done
echo "ok: commit-msg takes subjects of up to 72 characters (${#cases[@]} cases)"
