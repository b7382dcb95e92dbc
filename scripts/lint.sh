#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lint.sh format|js|shell: the habits of the tree as checks (the test command runs each).
#   format  every C++ file as .clang-format says (clang-format --dry-run)
#   js      the JavaScript under ESLint's recommended rules (scripts/lint/eslint.config.mjs,
#           ESLint from scripts/lint/node_modules, which scripts/setup.sh installs from the lock)
#   shell   the shell scripts under shellcheck, warnings and errors
set -euo pipefail
cd "$(dirname "$0")/.."

# The tree's files matching the patterns: what git tracks, else what lies outside build trees.
files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- "$@" | grep -v '/node_modules/' || true
  else
    local names=()
    for pattern in "$@"; do names+=(-o -name "${pattern#\*\*/}"); done
    find . \( -name 'build*' -o -name node_modules -o -name '.*' ! -name . \) -prune -o \
      -type f \( "${names[@]:1}" \) -print | sed 's|^\./||'
  fi
}

case "${1:-}" in
  format)
    mapfile -t sources < <(files '*.cc' '*.h' '*.cpp')
    clang-format --dry-run -Werror "${sources[@]}"
    echo "lint: ${#sources[@]} C++ files as .clang-format says"
    ;;
  js)
    eslint=scripts/lint/node_modules/.bin/eslint
    [ -x "$eslint" ] || { echo "lint: $eslint is missing; run scripts/setup.sh" >&2; exit 1; }
    mapfile -t scripts < <(files '*.js' '*.mjs')
    "$eslint" --max-warnings 0 --config scripts/lint/eslint.config.mjs "${scripts[@]}"
    echo "lint: ${#scripts[@]} JavaScript files under ESLint's recommended rules"
    ;;
  shell)
    mapfile -t scripts < <(files '*.sh' '.ci/run' 'scripts/hooks/*')
    shellcheck --severity=warning "${scripts[@]}"
    echo "lint: ${#scripts[@]} shell scripts under shellcheck"
    ;;
  *)
    echo "usage: scripts/lint.sh format|js|shell" >&2
    exit 2
    ;;
esac
