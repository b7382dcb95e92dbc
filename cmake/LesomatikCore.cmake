# Core libraries are compiled twice: once for the host (a static library that tests and the
# terminal programs link), once with the 16-bit real-mode flags below, which is what the DOS
# programs are made of. The second compile runs as part of the default build, so a core change
# that would not build for DOS breaks the build.

set(LESOMATIK_REALMODE_FLAGS
  -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-pie
  -fno-asynchronous-unwind-tables -fno-stack-protector -fno-threadsafe-statics -nostdlib
  -std=c++20 -Wall -Wextra -Werror)

set_property(GLOBAL PROPERTY LESOMATIK_CORE_SOURCES "")

# lesomatik_core_library(NAME SOURCES...): a host static library from core sources, whose
# sources are also registered for the real-mode check. Headers are found from the project root.
function(lesomatik_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(src IN LISTS ARGN)
    if(src MATCHES "\\.cc$")
      get_filename_component(abs ${src} ABSOLUTE)
      set_property(GLOBAL APPEND PROPERTY LESOMATIK_CORE_SOURCES ${abs})
    endif()
  endforeach()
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
