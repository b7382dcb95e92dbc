#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and testing Lesomatik needs on a Debian 12 machine.
# Safe to run again: it asks apt only for packages that are missing.
#   --hooks  also makes git use scripts/hooks (commit-msg: subjects of at most 72 characters)
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  tmux less valgrind
  # GNU screen: the terminal tests run the programs under it as under tmux.
  screen
  libvterm-dev
  libunicorn-dev
  dosbox xvfb xdotool imagemagick
  cups cups-client cups-bsd
  cups-filters zlib1g-dev
  clang libclang-rt-14-dev
  ncurses-bin
  # docbuild's line breaking, display widths and composition of decomposed text
  libunistring-dev
  # The habits the test command checks (scripts/lint.sh): the C++ layout and the shell scripts.
  clang-format shellcheck
)
# The runtimes for 64-bit ARM: Debian's cross compiler, that machine's libraries through
# multiarch (GoogleTest for the cross build's configure step), and the user-mode emulator the
# tests run them under. The manuals (scdoc, checked with groff and man) and the package (cpack
# asks dpkg-shlibdeps for docbuild's dependencies; lintian checks them as a distribution would).
delivery_packages=(
  g++-aarch64-linux-gnu qemu-user-static
  libncurses-dev libncurses-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  scdoc groff-base man-db dpkg-dev lintian
)
packages+=("${delivery_packages[@]}")
# The Windows console runtimes: Debian's MinGW-w64 cross compiler (its POSIX-threads flavour,
# whose C++ library links statically) and wine64, which runs them in the tests.
windows_packages=(g++-mingw-w64-x86-64-posix wine64 wine)
packages+=("${windows_packages[@]}")
# The web pages: clang's wasm32 target with the WASI C library and libc++, binaryen's wasm-opt
# (Asyncify), zlib (the module goes into a page compressed); Chromium and JSON for their
# browser tests.
web_packages=(
  lld binaryen wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32
  zlib1g-dev chromium nlohmann-json3-dev
)
packages+=("${web_packages[@]}")
# The benchmarks' second peer (scripts/bench.sh asks for it with --bench): the pager most. No
# test needs it.
if [[ ${1:-} == --bench ]]; then packages+=(most); fi
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  dpkg --print-foreign-architectures | grep -qx arm64 || "${sudo_cmd[@]}" dpkg --add-architecture arm64
  # Several installs may run at once on one machine: wait for apt's lock rather than fail.
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' npm packages, from the committed lock file into tests/web/node_modules:
# Playwright's core, which downloads no browser (the tests use the system's Chromium), and
# axe-core, whose accessibility rules the page tests run, and MDN's browser compatibility data,
# from which bench/web/browser_minimum.mjs reads the oldest browsers the page runs in. No
# package may run an install script, and the full "playwright" package (whose command fetches
# browsers) is not one of them.
web_tests="$(dirname "$0")/../tests/web"
if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.lesomatik-lock" 2>/dev/null; then
  if grep -qE '"hasInstallScript"|"node_modules/playwright"' "$web_tests/package-lock.json"; then
    echo "setup: $web_tests/package-lock.json names a package that may download a browser" >&2
    exit 1
  fi
  echo "setup: installing the browser tests' npm packages"
  (cd "$web_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp "$web_tests/package-lock.json" "$web_tests/node_modules/.lesomatik-lock"
fi

# The JavaScript linter (scripts/lint.sh js), from its committed lock file into
# scripts/lint/node_modules; no package may run an install script.
lint="$(dirname "$0")/lint"
if ! cmp -s "$lint/package-lock.json" "$lint/node_modules/.lesomatik-lock" 2>/dev/null; then
  if grep -q '"hasInstallScript"' "$lint/package-lock.json"; then
    echo "setup: $lint/package-lock.json names a package with an install script" >&2
    exit 1
  fi
  echo "setup: installing the linter's npm packages"
  (cd "$lint" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp "$lint/package-lock.json" "$lint/node_modules/.lesomatik-lock"
fi

# For a developer who asks: git checks each commit's subject before it is made.
if [ "${1:-}" = --hooks ]; then
  git -C "$(dirname "$0")/.." config core.hooksPath scripts/hooks
  echo "setup: git now runs scripts/hooks (commit-msg)"
fi
