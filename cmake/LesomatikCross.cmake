# SPDX-License-Identifier: MIT
# The runtimes for other machines, so that docbuild --arch can make a program for them: the
# terminal runtimes of 64-bit ARM Linux (aarch64) and the console runtimes of 64-bit Windows
# (windows-x86_64, <program>.exe). Each is a second build of this source tree with that machine's
# cross compiler, which makes only the runtimes (nothing else of it could run here) and puts
# them into this build's lib/lesomatik/<arch>/. It is part of the default build and of the
# install.
#
# Builds for checking (sanitizers, fuzzing) and builds for another machine make none.
include(ExternalProject)

set(cross_default "")
if(NOT LESOMATIK_SANITIZE AND NOT LESOMATIK_FUZZ AND NOT CMAKE_CROSSCOMPILING
   AND LESOMATIK_ARCH STREQUAL "x86_64")
  set(cross_default aarch64)
endif()
set(LESOMATIK_CROSS_ARCHS "${cross_default}" CACHE STRING
    "Other Linux machines to build the terminal runtimes for (aarch64), or empty")
# Its own setting, so that a build configured before the Windows runtimes came gets them too.
set(windows_default OFF)
if(cross_default)
  set(windows_default ON)
endif()
option(LESOMATIK_WINDOWS_RUNTIMES "Build the Windows console runtimes (windows-x86_64)"
       ${windows_default})

set(LESOMATIK_RUNTIME_NAMES pageview listview listprint)
set(LESOMATIK_OTHER_ARCHS ${LESOMATIK_CROSS_ARCHS})
if(LESOMATIK_WINDOWS_RUNTIMES)
  list(APPEND LESOMATIK_OTHER_ARCHS windows-x86_64)
endif()

foreach(arch IN LISTS LESOMATIK_OTHER_ARCHS)
  if(arch STREQUAL "windows-x86_64")
    set(toolchain ${CMAKE_CURRENT_LIST_DIR}/toolchain-windows-x86_64.cmake)
    set(compiler x86_64-w64-mingw32-g++-posix)
    set(package g++-mingw-w64-x86-64-posix)
    set(suffix .exe)
    set(switch "-DLESOMATIK_WINDOWS_RUNTIMES=OFF")
    set(extra_targets console_probe)  # the wine tests' (tests/windows)
    set(relink OFF)  # no part of a Windows runtime asks to be linked again
  else()
    set(toolchain ${CMAKE_CURRENT_LIST_DIR}/toolchain-${arch}-linux-gnu.cmake)
    set(compiler ${arch}-linux-gnu-g++)
    set(package g++-${arch}-linux-gnu)
    set(suffix "")
    set(switch "-DLESOMATIK_CROSS_ARCHS=")
    set(extra_targets "")
    set(relink ON)
  endif()
  if(NOT EXISTS ${toolchain})
    message(FATAL_ERROR "LESOMATIK_CROSS_ARCHS: no ${toolchain}")
  endif()
  string(MAKE_C_IDENTIFIER "${arch}" id)
  find_program(LESOMATIK_CXX_${id} ${compiler})
  if(NOT LESOMATIK_CXX_${id})
    message(FATAL_ERROR "No ${compiler} for the ${arch} runtimes: install ${package} "
                        "(scripts/setup.sh does), or configure with ${switch} to build none")
  endif()
  set(products "")
  set(targets "")
  foreach(name IN LISTS LESOMATIK_RUNTIME_NAMES)
    list(APPEND products ${LESOMATIK_LIB_DIR}/${arch}/${name}${suffix})
    list(APPEND targets ${name}_runtime)
    if(relink)
      list(APPEND products ${LESOMATIK_LIB_DIR}/relink/${arch}/${name}.o)
      list(APPEND targets ${name}_runtime_relink)
    endif()
  endforeach()
  foreach(name IN LISTS extra_targets)
    list(APPEND products ${CMAKE_BINARY_DIR}/cross/${arch}/bin/${name}${suffix})
  endforeach()
  ExternalProject_Add(runtimes_${id}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/cross/${arch}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
               -DLESOMATIK_WERROR=${LESOMATIK_WERROR}
               -DLESOMATIK_LIB_DIR=${LESOMATIK_LIB_DIR}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${targets} ${extra_targets}
    INSTALL_COMMAND ""
    # The inner build knows its sources; asking it each time costs a no-op build.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${products})
endforeach()
# The wine tests' probe of the console, from the Windows build.
set(LESOMATIK_CONSOLE_PROBE ${CMAKE_BINARY_DIR}/cross/windows-x86_64/bin/console_probe.exe)
