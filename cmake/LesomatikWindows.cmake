# SPDX-License-Identifier: MIT
# The Windows build (cmake/toolchain-windows-x86_64.cmake): the three console runtimes, each one
# static .exe that needs no DLL beside it, in lib/lesomatik/windows-x86_64/. Only the folders
# they are made of are read; their unit tests run in the host build.
set(LESOMATIK_ARCH windows-x86_64)
set(LESOMATIK_LIBEXEC_DIR ${LESOMATIK_LIB_DIR}/${LESOMATIK_ARCH})
enable_language(RC)

foreach(folder docimage screen input viewer listview listprint)
  add_subdirectory(${folder})
endforeach()
lesomatik_core_targets()
add_subdirectory(platform/emu)
add_subdirectory(cp437)
add_subdirectory(image_check)
add_subdirectory(frontends/keys)
add_subdirectory(devices/windows)
add_subdirectory(frontends/windows_console)
add_subdirectory(frontends/runtime)
# The wine tests' probe of the console (not installed).
add_subdirectory(tests/windows/console_probe)
