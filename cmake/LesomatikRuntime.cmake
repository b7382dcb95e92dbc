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
function(lesomatik_runtime_link_options target)
  if(NOT LESOMATIK_SANITIZE)
    target_link_options(${target} PRIVATE -static-pie -Wl,--fatal-warnings
                        $<$<NOT:$<CONFIG:Debug>>:-s>)
  endif()
endfunction()
