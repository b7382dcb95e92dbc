# SPDX-License-Identifier: MIT
# What `cmake --install` puts under the prefix (DESTDIR honoured), and the Debian package made of
# the same (`cpack -G DEB`):
#   bin/docbuild
#   lib/lesomatik/<arch>/{pageview,listview,listprint}   the terminal runtimes of each machine
#   lib/lesomatik/windows-x86_64/{pageview,...}.exe      the Windows console runtimes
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
# Another machine's runtimes and relink files are a component of their own: its package
# (lesomatik-runtimes-<arch>) is of that machine's architecture, as the files in it are.
foreach(arch IN LISTS LESOMATIK_CROSS_ARCHS)
  foreach(name IN LISTS LESOMATIK_RUNTIME_NAMES)
    install(PROGRAMS ${LESOMATIK_LIB_DIR}/${arch}/${name} DESTINATION lib/lesomatik/${arch}
            COMPONENT runtimes_${arch})
  endforeach()
endforeach()
# The Windows runtimes are files docbuild copies, not programs of this machine: they go with it.
if(LESOMATIK_WINDOWS_RUNTIMES)
  foreach(name IN LISTS LESOMATIK_RUNTIME_NAMES)
    install(PROGRAMS ${LESOMATIK_LIB_DIR}/windows-x86_64/${name}.exe
            DESTINATION lib/lesomatik/windows-x86_64)
  endforeach()
endif()
foreach(name IN LISTS LESOMATIK_RUNTIME_NAMES)
  install(FILES ${LESOMATIK_CODE_IMAGE_DIR}/${name}.bin DESTINATION lib/lesomatik/dos)
endforeach()
# Objects, not programs: --strip would take the symbols a link needs.
foreach(arch IN ITEMS ${LESOMATIK_ARCH} ${LESOMATIK_CROSS_ARCHS})
  set(relink_files ${LESOMATIK_LIB_DIR}/relink/${arch}/LINK)
  foreach(name IN LISTS LESOMATIK_RUNTIME_NAMES)
    list(APPEND relink_files ${LESOMATIK_LIB_DIR}/relink/${arch}/${name}.o)
  endforeach()
  set(component Unspecified)
  if(NOT arch STREQUAL LESOMATIK_ARCH)
    set(component runtimes_${arch})
  endif()
  install(FILES ${relink_files} DESTINATION lib/lesomatik/relink/${arch} COMPONENT ${component})
endforeach()
# The manuals gzipped, the other names of lesomatik(1) as links to it (man/CMakeLists.txt).
install(FILES ${LESOMATIK_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# What the programs hold and what passing them on asks (NOTICE), with the licence texts.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${LESOMATIK_THIRD_PARTY_DIR}/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/third-party)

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

# The Debian package (cpack -G DEB, from build/): lesomatik of this machine's architecture, and
# one package for each other machine's runtimes, of that machine's architecture
# (lesomatik-runtimes-aarch64, Architecture arm64): what a package holds is of its architecture,
# so dpkg --add-architecture arm64 installs the ARM runtimes beside docbuild on x86-64. Each
# package has its DEP-5 copyright, its changelog.Debian.gz and the lintian overrides for what is
# intended (packaging/deb/). Stripped binaries: docbuild (the runtimes are linked stripped).
# Reproducible: the files' times are the last commit's (SOURCE_DATE_EPOCH, LesomatikPackage.cmake).
#
# The project has no mail address (bugs go to its issue tracker): a packager gives its own as
# LESOMATIK_PACKAGE_MAINTAINER, "Name <address>", which both the control field and the changelog
# then carry.
set(LESOMATIK_PACKAGE_MAINTAINER "The Lesomatik authors" CACHE STRING
    "The Debian packages' maintainer, Name <address>")
set(CPACK_PACKAGE_CONTACT "${LESOMATIK_PACKAGE_MAINTAINER}")
set(LESOMATIK_CHANGELOG_MAINTAINER "${LESOMATIK_PACKAGE_MAINTAINER}")
if(NOT LESOMATIK_PACKAGE_MAINTAINER MATCHES "<")
  string(APPEND LESOMATIK_CHANGELOG_MAINTAINER " <>")
endif()
set(package_dir ${CMAKE_SOURCE_DIR}/packaging/deb)
file(STRINGS ${package_dir}/changelog.in changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^lesomatik \\(${PROJECT_VERSION}-1\\) ")
  message(FATAL_ERROR "packaging/deb/changelog.in: its first entry is not ${PROJECT_VERSION}-1, "
                      "the project's version: add an entry for it")
endif()
set(debian_files ${CMAKE_BINARY_DIR}/packaging)
configure_file(${package_dir}/changelog.in ${debian_files}/changelog @ONLY)
add_custom_command(
  OUTPUT ${debian_files}/changelog.Debian.gz
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${debian_files}/changelog
          ${debian_files}/changelog.Debian.gz
  DEPENDS ${debian_files}/changelog
  VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/cmake/LesomatikPackage.cmake
               ${debian_files}/LesomatikPackage.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${debian_files}/LesomatikPackage.cmake)
add_custom_target(debian_changelog ALL DEPENDS ${debian_files}/changelog.Debian.gz)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_COMPONENTS_ALL Unspecified debian_lesomatik)
set(CPACK_COMPONENT_UNSPECIFIED_GROUP pkg_lesomatik)
set(CPACK_COMPONENT_DEBIAN_LESOMATIK_GROUP pkg_lesomatik)
set(CPACK_DEBIAN_PKG_LESOMATIK_PACKAGE_NAME lesomatik)
set(CPACK_DEBIAN_PKG_LESOMATIK_DESCRIPTION
    "makes text documents into programs that carry them\n"
    "docbuild compiles a text file into a self-contained document program: a\n"
    "terminal viewer, a compact viewer or a print-only program for Linux, a 16-bit\n"
    "DOS program or a web page. A terminal program made by it is one static file\n"
    "that needs nothing on the reader's system. This package holds docbuild, the\n"
    "runtimes it copies a document into (the terminal ones of this machine, the DOS\n"
    "code images and the page runtimes), the files that link a terminal runtime\n"
    "again, and the manuals.")
string(JOIN "" CPACK_DEBIAN_PKG_LESOMATIK_DESCRIPTION ${CPACK_DEBIAN_PKG_LESOMATIK_DESCRIPTION})
set(debian_packages lesomatik)
foreach(arch IN LISTS LESOMATIK_CROSS_ARCHS)
  list(APPEND debian_packages lesomatik-runtimes-${arch})
  string(TOUPPER "runtimes_${arch}" comp)
  set(group PKG_${comp})
  list(APPEND CPACK_COMPONENTS_ALL runtimes_${arch} debian_runtimes_${arch})
  set(CPACK_COMPONENT_${comp}_GROUP pkg_runtimes_${arch})
  set(CPACK_COMPONENT_DEBIAN_${comp}_GROUP pkg_runtimes_${arch})
  set(debian_arch ${arch})
  if(arch STREQUAL "aarch64")
    set(debian_arch arm64)
  endif()
  set(CPACK_DEBIAN_${group}_PACKAGE_NAME lesomatik-runtimes-${arch})
  set(CPACK_DEBIAN_${group}_PACKAGE_ARCHITECTURE ${debian_arch})
  set(CPACK_DEBIAN_${group}_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_${group}_DESCRIPTION
      "terminal runtimes of Lesomatik for ${arch} Linux\n"
      "The prebuilt terminal programs that docbuild --arch ${arch} copies a\n"
      "document into, and the files that link them again. They run on ${arch}\n"
      "Linux, and docbuild (in the package lesomatik) makes programs of them on\n"
      "any machine.")
  string(JOIN "" CPACK_DEBIAN_${group}_DESCRIPTION ${CPACK_DEBIAN_${group}_DESCRIPTION})
endforeach()
foreach(package IN LISTS debian_packages)
  string(REGEX REPLACE "^lesomatik-" "" comp "${package}")
  string(REPLACE "-" "_" comp "debian_${comp}")
  install(FILES ${package_dir}/copyright ${debian_files}/changelog.Debian.gz
          DESTINATION share/doc/${package} COMPONENT ${comp} EXCLUDE_FROM_ALL)
  install(FILES ${package_dir}/${package}.lintian-overrides DESTINATION share/lintian/overrides
          RENAME ${package} COMPONENT ${comp} EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_PACKAGE_NAME lesomatik)
set(CPACK_PACKAGE_VENDOR "Lesomatik")
# No CPACK_PACKAGE_DESCRIPTION_SUMMARY: CPack would put it before each package's own summary.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# docbuild's own libraries (libc6, libstdc++6, libgcc-s1), as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
