# SPDX-License-Identifier: MIT
# Debian's cross compiler for 64-bit ARM (g++-aarch64-linux-gnu); the arm64 libraries come from
# the multiarch packages of the same release (libfoo-dev:arm64, in /usr/lib/aarch64-linux-gnu).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and packages for the target only; programs run here are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# The user-mode emulator runs a program of this machine on the host, with no binfmt set-up.
find_program(LESOMATIK_QEMU_AARCH64 qemu-aarch64-static)
if(LESOMATIK_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LESOMATIK_QEMU_AARCH64})
endif()
