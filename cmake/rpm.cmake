# The RPM package, for the RPM family (Fedora, RHEL and its rebuilds, openSUSE): the program as
# tested, its man page gzipped and the licence, under the Debian package's name, with its version,
# summary, description, licence and changelog read from where the Debian package's come from.
# Every setting below makes the package either hold only what it should, or come out the same
# from any build folder and host: two packs give the same bytes.
set(CPACK_RPM_PACKAGE_NAME ${DELAY_DEBIAN_PACKAGE})
set(CPACK_RPM_PACKAGE_RELEASE 1)
delay_release_file(rpm CPACK_RPM_FILE_NAME)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${DELAY_ROW_rpm_arch})
set(CPACK_RPM_PACKAGE_GROUP "Applications/System")
set(CPACK_RPM_PACKAGE_URL "https://example.org/delay")
# The static program needs nothing: rpm's own scan would add requirements of a dynamic one.
set(CPACK_RPM_PACKAGE_AUTOREQPROV OFF)
# Installed where the man page and the licence say it is, never elsewhere: CPack's generic
# default would make it relocatable.
set(CPACK_PACKAGE_RELOCATABLE OFF)
# The Debian long description's paragraphs, for rpm: its "." lines blank.
string(REPLACE "\n.\n" "\n\n" CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")

# The licence by its SPDX name, from the copyright file's.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/debian/copyright license REGEX "^License: " LIMIT_COUNT 1)
if(NOT license STREQUAL "License: Expat")
  message(FATAL_ERROR "packaging/debian/copyright: no SPDX name known for ${license}")
endif()
set(CPACK_RPM_PACKAGE_LICENSE MIT)

# The changelog's top entry in rpm's form: "* Day Mon DD YYYY NAME <MAIL> - VERSION-RELEASE", then
# its items, each "- " where Debian has "  * ".
file(READ ${CMAKE_SOURCE_DIR}/packaging/debian/changelog changelog)
if(NOT changelog MATCHES "^[^\n]*\n\n(.*)\n\n -- ([^\n]*>)  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "packaging/debian/changelog: its top entry has no items and trailer")
endif()
set(items "${CMAKE_MATCH_1}")
set(rpm_packager "${CMAKE_MATCH_2}")
set(rpm_changelog "* ${CMAKE_MATCH_3} ${CMAKE_MATCH_5} ${CMAKE_MATCH_4} ${CMAKE_MATCH_6} ${CMAKE_MATCH_2} - ${PROJECT_VERSION}-${CPACK_RPM_PACKAGE_RELEASE}\n")
string(REGEX REPLACE "(^|\n)  \\* " "\\1- " items "${items}")
string(REGEX REPLACE "\n    " "\n  " items "${items}")
file(WRITE ${CMAKE_BINARY_DIR}/rpm/changelog "${rpm_changelog}${items}\n")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_BINARY_DIR}/rpm/changelog)

# Its files: the program (the runtime component), the man page gzipped as Debian's is, and the
# licence, which rpm installs as documentation of the licence (%license).
set(rpm_license_dir ${CMAKE_INSTALL_DATAROOTDIR}/licenses/${DELAY_DEBIAN_PACKAGE})
install(FILES ${debian_dir}/delay.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT rpm
        EXCLUDE_FROM_ALL)
install(FILES LICENSE DESTINATION ${rpm_license_dir} COMPONENT rpm EXCLUDE_FROM_ALL)
set(CPACK_RPM_USER_FILELIST "%license /usr/${rpm_license_dir}/LICENSE")
# The family's filesystem package owns these folders; the package owns only its own.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/licenses /usr/share/man
                                                  /usr/share/man/man1)

# rpmbuild's own steps after the install would strip the tested program again and compress what
# is already compressed: none runs. No debuginfo package, nor its links by a C library build's
# build id under /usr/lib/.build-id; the packager the changelog's maintainer,
# as the Debian package's is; and the build's host and time fixed:
# SOURCE_DATE_EPOCH (cmake/package_components.cmake) is the build time and clamps every mtime.
# The payload gzip-compressed, which every rpm reads, at one level, the same bytes each time.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define __spec_install_post /bin/true
%define __os_install_post %{nil}
%define debug_package %{nil}
%define _build_id_links none
%define packager ${rpm_packager}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _binary_payload w9.gzdio")
