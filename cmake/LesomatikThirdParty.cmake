# SPDX-License-Identifier: MIT
# The licences of the libraries built into the programs, as the packages that built them state
# them: their Debian copyright files and the full licence texts these refer to, copied at
# configure time into ${LESOMATIK_THIRD_PARTY_DIR} and installed into
# share/doc/lesomatik/third-party/ (NOTICE says which program holds which).
set(LESOMATIK_THIRD_PARTY_DIR ${CMAKE_BINARY_DIR}/third-party)
# GCC's runtime: that of the compiler where it is GCC; with clang (the fuzz build), the one GCC
# of the system whose libstdc++ clang takes.
string(REGEX MATCH "^[0-9]+" gcc_major "${CMAKE_CXX_COMPILER_VERSION}")
set(gcc_copyright /usr/share/doc/gcc-${gcc_major}-base/copyright)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT EXISTS ${gcc_copyright})
  file(GLOB gcc_copyrights /usr/share/doc/gcc-*-base/copyright)
  list(FILTER gcc_copyrights INCLUDE REGEX "/gcc-[0-9]+-base/copyright$")
  list(SORT gcc_copyrights COMPARE NATURAL)
  list(POP_BACK gcc_copyrights gcc_copyright)
endif()
# <name in the tree>|<file it is copied from>
set(third_party_files
  "glibc.copyright|/usr/share/doc/libc6/copyright"
  "gcc-runtime.copyright|${gcc_copyright}"
  "ncurses.copyright|/usr/share/doc/libtinfo6/copyright"
  "wasi-libc.copyright|/usr/share/doc/wasi-libc/copyright"
  # libc++ and libc++abi, one LLVM source and one copyright file.
  "llvm-libc++.copyright|/usr/share/doc/libc++-14-dev-wasm32/copyright"
  # The Windows runtimes: MinGW-w64's runtime and winpthreads, and its GCC's runtime.
  "mingw-w64.copyright|/usr/share/doc/mingw-w64-common/copyright"
  "gcc-mingw-w64-runtime.copyright|/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright"
  "LGPL-2.1|/usr/share/common-licenses/LGPL-2.1"
  "GPL-3|/usr/share/common-licenses/GPL-3"
  "Apache-2.0|/usr/share/common-licenses/Apache-2.0")
file(MAKE_DIRECTORY ${LESOMATIK_THIRD_PARTY_DIR})
foreach(entry IN LISTS third_party_files)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 from)
  if(NOT EXISTS ${from})
    message(FATAL_ERROR "${from} is missing, the licence of a library the programs hold: "
                        "run scripts/setup.sh")
  endif()
  configure_file(${from} ${LESOMATIK_THIRD_PARTY_DIR}/${name} COPYONLY)
endforeach()
