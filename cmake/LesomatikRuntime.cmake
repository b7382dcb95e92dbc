# SPDX-License-Identifier: MIT
# How a runtime (the prebuilt program docbuild copies a document into) is linked. Outside
# sanitizer builds it is a static PIE: no shared library at all, the C library and the C++ library
# built in, so that a program an author sends runs on any Linux of its machine, whatever that
# system's libraries are, and still gets a randomised address space. Outside Debug builds it
# carries no symbols or debug information either.
#
# The linker's warnings are errors here: a static C library warns about each function that would
# still load a shared library at run time (user and host look-ups, dlopen), which a program run
# on another system, or in an empty root, would not find.
set(LESOMATIK_RUNTIME_LINK_FLAGS -static-pie -Wl,--fatal-warnings)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND LESOMATIK_RUNTIME_LINK_FLAGS -s)
endif()
function(lesomatik_runtime_link_options target)
  if(NOT LESOMATIK_SANITIZE)
    target_link_options(${target} PRIVATE ${LESOMATIK_RUNTIME_LINK_FLAGS})
  endif()
endfunction()

# The relink files, for the C library's licence (LGPL-2.1+), which asks that whoever gets a
# program linked with it statically can link that program again with a changed library:
# lib/lesomatik/relink/<arch>/<program>.o, all of the runtime but the C and C++ libraries and
# the start files (ld -r of its own objects, our libraries and libtinfo), and LINK, the command
# that makes the runtime of it, as the build makes it. docbuild --runtime then puts a document
# into such a runtime.
set(LESOMATIK_RELINK_DIR ${LESOMATIK_LIB_DIR}/relink/${LESOMATIK_ARCH})
function(lesomatik_relink_object target program)
  # Without debug information, which would make each object some 15 MB.
  target_link_options(${target} PRIVATE -r -nostdlib -Wl,--strip-debug)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${program}.o
    RUNTIME_OUTPUT_DIRECTORY ${LESOMATIK_RELINK_DIR})
endfunction()
if(NOT LESOMATIK_SANITIZE AND NOT WIN32)
  list(JOIN LESOMATIK_RUNTIME_LINK_FLAGS " " flags)
  string(CONCAT link_text
    "# The runtimes for ${LESOMATIK_ARCH} Linux, linked as the Lesomatik build links them, in this\n"
    "# folder; put another C library first on the compiler's library path, or give it\n"
    "# -L DIR, to link them with that one. Then: docbuild --runtime ./pageview ...\n")
  foreach(program IN ITEMS pageview listview listprint)
    string(APPEND link_text "${LESOMATIK_ARCH}-linux-gnu-g++ ${flags} -o ${program} ${program}.o\n")
  endforeach()
  file(WRITE ${LESOMATIK_RELINK_DIR}/LINK "${link_text}")
endif()

# A Windows runtime: one static console .exe (the C and C++ runtimes and winpthreads built in,
# no DLL but the system's), without symbols outside Debug builds, and with its version
# information and manifest (frontends/runtime/windows_program.rc).
function(lesomatik_windows_runtime_options target program)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/frontends/runtime/windows_program.rc)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/frontends/runtime/windows_program.rc
    PROPERTIES OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/frontends/runtime/windows_program.manifest)
  string(REPLACE "." "," version_commas "${PROJECT_VERSION}")
  target_compile_definitions(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:RC>:LESOMATIK_RC_PROGRAM=\\"${program}\\">
    $<$<COMPILE_LANGUAGE:RC>:LESOMATIK_RC_VERSION=\\"${PROJECT_VERSION}\\">
    $<$<COMPILE_LANGUAGE:RC>:LESOMATIK_RC_VERSION_COMMAS=${version_commas},0>)
  target_link_options(${target} PRIVATE -static $<$<NOT:$<CONFIG:Debug>>:-s>)
endfunction()
