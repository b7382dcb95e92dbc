# SPDX-License-Identifier: MIT
# Core libraries are compiled twice: once for the host (a static library that tests and the
# terminal programs link), once with the 16-bit real-mode flags below, which is what the DOS
# programs are made of. The second compile runs as part of the default build, so a core change
# that would not build for DOS breaks the build.

set(LESOMATIK_REALMODE_FLAGS
  -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-pie
  -fno-asynchronous-unwind-tables -fno-stack-protector -fno-threadsafe-statics -nostdlib
  -std=c++20 -Wall -Wextra ${LESOMATIK_WERROR_FLAG} -Wconversion -Wsign-conversion)

set_property(GLOBAL PROPERTY LESOMATIK_CORE_SOURCES "")

# lesomatik_core_folder(): every .cc of the calling folder belongs to the core, except *_test.cc,
# which are unit tests of the core. All core sources form one static library, lesomatik_core, so
# that each program links exactly the procedures it uses; unit tests form lesomatik_core_test.
function(lesomatik_core_folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  set(tests ${sources})
  list(FILTER sources EXCLUDE REGEX "_test\\.cc$")
  list(FILTER tests INCLUDE REGEX "_test\\.cc$")
  set_property(GLOBAL APPEND PROPERTY LESOMATIK_CORE_SOURCES ${sources})
  set_property(GLOBAL APPEND PROPERTY LESOMATIK_CORE_TESTS ${tests})
endfunction()

# Called once after every core folder: the host library and its unit tests.
function(lesomatik_core_targets)
  get_property(sources GLOBAL PROPERTY LESOMATIK_CORE_SOURCES)
  add_library(lesomatik_core STATIC ${sources})
  # The core's 16-bit arithmetic is written out: no value changes size or sign unseen.
  target_compile_options(lesomatik_core PRIVATE -Wconversion -Wsign-conversion)
  target_include_directories(lesomatik_core PUBLIC ${CMAKE_SOURCE_DIR})
  get_property(tests GLOBAL PROPERTY LESOMATIK_CORE_TESTS)
  if(tests AND NOT WIN32)  # a Windows build makes only the runtimes
    add_executable(lesomatik_core_test ${tests})
    target_link_libraries(lesomatik_core_test PRIVATE lesomatik_core lesomatik_test_support GTest::gtest_main)
    gtest_discover_tests(lesomatik_core_test NO_PRETTY_VALUES DISCOVERY_TIMEOUT 30)
  endif()
endfunction()

function(lesomatik_freestanding_check)
  get_property(sources GLOBAL PROPERTY LESOMATIK_CORE_SOURCES)
  set(objects "")
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    set(obj ${CMAKE_BINARY_DIR}/realmode/${rel}.o)
    get_filename_component(objdir ${obj} DIRECTORY)
    add_custom_command(
      OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${objdir}
      COMMAND ${CMAKE_CXX_COMPILER} ${LESOMATIK_REALMODE_FLAGS} -I${CMAKE_SOURCE_DIR}
              -MD -MF ${obj}.d -c ${src} -o ${obj}
      DEPENDS ${src}
      DEPFILE ${obj}.d
      COMMENT "16-bit core: ${rel}"
      VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  add_custom_target(realmode_core ALL DEPENDS ${objects})
  set_property(GLOBAL PROPERTY LESOMATIK_REALMODE_OBJECTS ${objects})
  # The objects may only call each other and the platform seam: no libc, no C++ runtime.
  add_test(NAME realmode_core_symbols
           COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DOBJECTS=${objects}"
                   -P ${CMAKE_SOURCE_DIR}/cmake/check_core_symbols.cmake)
endfunction()
