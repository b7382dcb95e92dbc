# SPDX-License-Identifier: MIT
# What `cmake --install` puts under the prefix (DESTDIR honoured), and the Debian package made of
# the same (`cpack -G DEB`):
#   bin/docbuild
#   lib/lesomatik/<arch>/{pageview,listview,listprint}   the terminal runtimes of each machine
#   lib/lesomatik/dos/{pageview,listview,listprint}.bin  the DOS code images
#   lib/lesomatik/relink/<arch>/                         each runtime as one object, and LINK
#   share/man/man1/                                      docbuild(1), lesomatik(1) and its names
# bin/ and lib/lesomatik/ keep their places whatever the prefix: docbuild finds its runtimes
# relative to its own folder, as in the build tree. The delivered programs are a component of
# their own, installed only when asked for (`cmake --install build --component deliveries`):
# the six terminal programs into bin/, the six DOS programs into share/lesomatik/dos/.
include(GNUInstallDirs)

install(TARGETS docbuild RUNTIME DESTINATION bin)
install(TARGETS pageview_runtime listview_runtime listprint_runtime
        RUNTIME DESTINATION lib/lesomatik/${LESOMATIK_ARCH})
foreach(arch IN LISTS LESOMATIK_CROSS_ARCHS)
  foreach(name IN LISTS LESOMATIK_RUNTIME_NAMES)
    install(PROGRAMS ${LESOMATIK_LIB_DIR}/${arch}/${name} DESTINATION lib/lesomatik/${arch})
  endforeach()
endforeach()
foreach(name IN LISTS LESOMATIK_RUNTIME_NAMES)
  install(FILES ${LESOMATIK_CODE_IMAGE_DIR}/${name}.bin DESTINATION lib/lesomatik/dos)
endforeach()
# Objects, not programs: --strip would take the symbols a link needs.
foreach(arch IN ITEMS ${LESOMATIK_ARCH} ${LESOMATIK_CROSS_ARCHS})
  set(relink_files ${LESOMATIK_LIB_DIR}/relink/${arch}/LINK)
  foreach(name IN LISTS LESOMATIK_RUNTIME_NAMES)
    list(APPEND relink_files ${LESOMATIK_LIB_DIR}/relink/${arch}/${name}.o)
  endforeach()
  install(FILES ${relink_files} DESTINATION lib/lesomatik/relink/${arch})
endforeach()
install(FILES ${LESOMATIK_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The deliveries are known once the documents folder has listed them.
function(lesomatik_install_deliveries)
  get_property(documents GLOBAL PROPERTY LESOMATIK_NATIVE_PROGRAMS)
  foreach(entry IN LISTS documents)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 binary)
    install(PROGRAMS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${binary} DESTINATION bin
            COMPONENT deliveries EXCLUDE_FROM_ALL)
  endforeach()
  install(DIRECTORY ${CMAKE_BINARY_DIR}/dos/ DESTINATION share/lesomatik/dos
          COMPONENT deliveries EXCLUDE_FROM_ALL FILES_MATCHING PATTERN "*.EXE"
          PATTERN obj EXCLUDE PATTERN test EXCLUDE)
endfunction()
lesomatik_install_deliveries()

set(CPACK_PACKAGE_NAME lesomatik)
set(CPACK_PACKAGE_VENDOR "Lesomatik")
set(CPACK_PACKAGE_CONTACT "Lesomatik maintainers <maintainers@users.noreply.c-seed-02220f1b.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makes text documents into programs that carry them")
set(CPACK_PACKAGE_DESCRIPTION
    "docbuild compiles a text file into a self-contained document program: a terminal viewer, a "
    "compact viewer or a print-only program for x86-64 and 64-bit ARM Linux, or a 16-bit DOS "
    "program. A program made by it is one static file that needs nothing on the reader's system.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# docbuild's own libraries (libc6, libstdc++6, libgcc-s1), as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
