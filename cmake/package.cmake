# What `cmake --install` puts in place, and what CPack makes of it: a .tar.gz for Linux (README,
# LICENSE, bin/delay, the man page), a .zip for Windows (delay.exe, README.txt, LICENSE.txt, side
# by side), and a Debian package for each Linux architecture that Debian names (`cpack -G DEB`).
# The components: `runtime` (the program), `archive` (the man page), `readme` (the archives'
# README and licence, at their top; not part of a plain install), `debian` (what a Debian package
# holds instead: the man page gzipped, the copyright file, the changelog and the lintian
# overrides; not part of a plain install either).
include(cmake/release_files.cmake)
if(WIN32)
  set(bin_dir .)
  set(CPACK_GENERATOR ZIP)
  delay_release_file(zip DELAY_ARCHIVE_FILE)
  set(extension .zip)
else()
  set(bin_dir ${CMAKE_INSTALL_BINDIR})
  set(CPACK_GENERATOR TGZ)
  if(DELAY_ROW_archive)
    delay_release_file(archive DELAY_ARCHIVE_FILE)
  else()  # a processor without a row of its own
    delay_release_file(archive DELAY_ARCHIVE_FILE archive linux-${CMAKE_SYSTEM_PROCESSOR})
  endif()
  set(extension .tar.gz)
  install(FILES doc/delay.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT archive)
endif()
install(TARGETS delay RUNTIME DESTINATION ${bin_dir} COMPONENT runtime)
# An install, and so cpack, takes the binary as built and tested: it never builds it again first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Before the README, which names its own archive. CPack adds the generator's extension.
string(REPLACE "." "[.]" extension_pattern "${extension}")
if(NOT DELAY_ARCHIVE_FILE MATCHES "^(.+)${extension_pattern}$")
  message(FATAL_ERROR "release-files.tsv: ${DELAY_ARCHIVE_FILE} must end in ${extension}, as "
                      "${CPACK_GENERATOR} names it")
endif()
set(CPACK_PACKAGE_FILE_NAME "${CMAKE_MATCH_1}")
# The archives' own README, for whoever unpacks one; the repository's is for a checkout.
include(cmake/user_readme.cmake)
# At the archive's top, where whoever unpacks one looks first; in no plain install.
install(FILES ${DELAY_USER_README} ${DELAY_USER_LICENSE} DESTINATION . COMPONENT readme
        EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME delay)
set(CPACK_PACKAGE_VENDOR ${DELAY_VENDOR})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
# CPack's own work folder in the build folder too, not wherever cpack is run from.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# Each generator takes its own components (cmake/package_components.cmake, read by cpack).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_components.cmake)
set(CPACK_DELAY_BUILD_DIR ${CMAKE_BINARY_DIR})
# Every file's time in every package (DELAY_SOURCE_DATE_EPOCH).
set(CPACK_DELAY_SOURCE_DATE_EPOCH ${DELAY_SOURCE_DATE_EPOCH})

if(DELAY_DEBIAN_ARCH)
  include(cmake/debian.cmake)
  include(cmake/rpm.cmake)
endif()
include(CPack)
