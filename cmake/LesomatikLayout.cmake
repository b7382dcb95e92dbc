# SPDX-License-Identifier: MIT
# Where the build puts what docbuild copies: one tree, lib/lesomatik/ beside bin/, laid out as
# an installed tree is, so that docbuild's one rule (tools/docbuild/runtime_lookup.h) finds its
# runtimes in both:
#   lib/lesomatik/<arch>/<program>    the terminal runtimes, one folder per machine
#   lib/lesomatik/dos/<program>.bin   the DOS code images
#   lib/lesomatik/web/<program>.html  the page runtimes
set(LESOMATIK_LIB_DIR ${CMAKE_BINARY_DIR}/lib/lesomatik CACHE PATH
    "The lib/lesomatik tree this build fills")
mark_as_advanced(LESOMATIK_LIB_DIR)

# The machine the runtimes are built for, by the name docbuild --arch takes.
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" LESOMATIK_ARCH)
if(LESOMATIK_ARCH MATCHES "^(amd64|x64)$")
  set(LESOMATIK_ARCH x86_64)
elseif(LESOMATIK_ARCH STREQUAL "arm64")
  set(LESOMATIK_ARCH aarch64)
endif()

# This build's runtimes.
set(LESOMATIK_LIBEXEC_DIR ${LESOMATIK_LIB_DIR}/${LESOMATIK_ARCH})
set(LESOMATIK_CODE_IMAGE_DIR ${LESOMATIK_LIB_DIR}/dos)
# The manual pages, as man roff.
set(LESOMATIK_MAN_DIR ${CMAKE_BINARY_DIR}/man)
