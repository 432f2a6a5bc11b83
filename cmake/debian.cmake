# The Debian package: /usr/bin/delay, its man page gzipped, a machine-readable copyright file, the
# changelog gzipped, and lintian's overrides for what a deliberately static program is; no
# dependency, since the binary needs no shared library.
# The package's name is the changelog's (its top line): not `delay`, which Debian's archive already
# gives another program that installs /usr/bin/delay too. The command keeps its name, so the two
# packages conflict, and apt removes the other only as its own, printed decision.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog top LIMIT_COUNT 1)
if(NOT top MATCHES "^([a-z0-9][a-z0-9.+-]+) \\(")
  message(FATAL_ERROR "packaging/debian/changelog: no package name in its top line: ${top}")
endif()
set(DELAY_DEBIAN_PACKAGE ${CMAKE_MATCH_1})
set(debian_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${DELAY_DEBIAN_PACKAGE})
set(debian_dir ${CMAKE_BINARY_DIR}/debian)
add_custom_command(
  OUTPUT ${debian_dir}/delay.1.gz ${debian_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${debian_dir}
  # -n: no name or time in the gzip header, so the same text gives the same bytes.
  COMMAND sh -c "gzip -9n <'${CMAKE_SOURCE_DIR}/doc/delay.1' >'${debian_dir}/delay.1.gz'"
  COMMAND sh -c
          "gzip -9n <'${CMAKE_SOURCE_DIR}/packaging/debian/changelog' >'${debian_dir}/changelog.gz'"
  DEPENDS doc/delay.1 packaging/debian/changelog
  VERBATIM)
add_custom_target(delay_debian_files ALL DEPENDS ${debian_dir}/delay.1.gz ${debian_dir}/changelog.gz)

install(FILES ${debian_dir}/delay.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian
        EXCLUDE_FROM_ALL)
install(FILES packaging/debian/copyright ${debian_dir}/changelog.gz DESTINATION ${debian_doc_dir}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES packaging/debian/lintian-overrides DESTINATION share/lintian/overrides
        RENAME ${DELAY_DEBIAN_PACKAGE}
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_DEBIAN_PACKAGE_NAME ${DELAY_DEBIAN_PACKAGE})
set(CPACK_DEBIAN_PACKAGE_CONFLICTS delay)
delay_release_file(deb CPACK_DEBIAN_FILE_NAME)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${DELAY_DEBIAN_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DELAY_VENDOR} <delay-authors@users.noreply.example.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wait a whole number of seconds, silently")
# CPack puts the summary first and this below it, as the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "delay holds up whoever waits on it (a script, a calling process) for the whole
number of seconds given as its first argument, then ends. It never writes
anything, reads nothing but that argument, and never ends early; the number is
read by fixed rules and wraps in 32 bits, as scripts written for it expect.
.
The binary is static and needs no shared library, not even the C library: a
run is the exec, one wait and the exit.")
