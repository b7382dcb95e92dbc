# SPDX-License-Identifier: MIT
# The terminal runtimes for other machines, so that docbuild --arch can make a program for them.
# Each is a second build of this source tree with that machine's cross compiler, which makes only
# the runtimes (nothing else of it could run here) and puts them into this build's
# lib/lesomatik/<arch>/. It is part of the default build and of the install.
#
# Builds for checking (sanitizers, fuzzing) and builds for another machine make none.
include(ExternalProject)

set(cross_default "")
if(NOT LESOMATIK_SANITIZE AND NOT LESOMATIK_FUZZ AND NOT CMAKE_CROSSCOMPILING
   AND LESOMATIK_ARCH STREQUAL "x86_64")
  set(cross_default aarch64)
endif()
set(LESOMATIK_CROSS_ARCHS "${cross_default}" CACHE STRING
    "Other machines to build the terminal runtimes for (aarch64), or empty")

set(LESOMATIK_RUNTIME_NAMES pageview listview listprint)
foreach(arch IN LISTS LESOMATIK_CROSS_ARCHS)
  set(toolchain ${CMAKE_CURRENT_LIST_DIR}/toolchain-${arch}-linux-gnu.cmake)
  if(NOT EXISTS ${toolchain})
    message(FATAL_ERROR "LESOMATIK_CROSS_ARCHS: no cmake/toolchain-${arch}-linux-gnu.cmake")
  endif()
  find_program(LESOMATIK_CXX_${arch} ${arch}-linux-gnu-g++)
  if(NOT LESOMATIK_CXX_${arch})
    message(FATAL_ERROR "No ${arch}-linux-gnu-g++ for the ${arch} runtimes: install "
                        "g++-${arch}-linux-gnu (scripts/setup.sh does), or configure with "
                        "-DLESOMATIK_CROSS_ARCHS= to build none")
  endif()
  set(products "")
  set(targets "")
  foreach(name IN LISTS LESOMATIK_RUNTIME_NAMES)
    list(APPEND products ${LESOMATIK_LIB_DIR}/${arch}/${name}
                         ${LESOMATIK_LIB_DIR}/relink/${arch}/${name}.o)
    list(APPEND targets ${name}_runtime ${name}_runtime_relink)
  endforeach()
  ExternalProject_Add(runtimes_${arch}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/cross/${arch}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
               -DLESOMATIK_WERROR=${LESOMATIK_WERROR}
               -DLESOMATIK_LIB_DIR=${LESOMATIK_LIB_DIR}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${targets}
    INSTALL_COMMAND ""
    # The inner build knows its sources; asking it each time costs a no-op build.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${products})
endforeach()
