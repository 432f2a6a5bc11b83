# How each release file is named (release-files.tsv), for what CMake names: read by the table's
# one reader, tools/release-files (POSIX sh and awk); a broken table stops the configure, naming
# the fault.
#   delay_release_file(KIND OUT [PLACEHOLDER VALUE]...)
#     OUT: KIND's name with its placeholders filled by the VALUEs given, else by this build's:
#     {version} the project's, {package} the Debian package's, {debian}, {archive} and
#     {rpm_arch} the row's, {windows} the toolchain's Windows name (one of the kind's own).
#     A placeholder left without a value fails the configure.
include_guard(GLOBAL)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                       ${CMAKE_CURRENT_LIST_DIR}/../release-files.tsv)
# The table, read once a configure.
execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../tools/release-files kind each name
                OUTPUT_VARIABLE rows ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${error}")
endif()
set_property(GLOBAL PROPERTY DELAY_RELEASE_FILES "${rows}")

function(delay_release_file kind out)
  get_property(rows GLOBAL PROPERTY DELAY_RELEASE_FILES)
  string(REGEX MATCH "(^|\n)${kind}\t[^\n]*" row "${rows}")
  if(NOT row)
    message(FATAL_ERROR "release-files.tsv has no row for '${kind}'")
  endif()
  string(REGEX REPLACE "^\n?[^\t]*\t([^\t]*)\t(.*)$" "\\1;\\2" row "${row}")
  list(GET row 0 each)
  list(GET row 1 name)
  # The values given first, so that they take the place of the build's own.
  set(values ${ARGN} version "${PROJECT_VERSION}" package "${DELAY_DEBIAN_PACKAGE}"
             debian "${DELAY_DEBIAN_ARCH}" archive "${DELAY_ROW_archive}"
             rpm_arch "${DELAY_ROW_rpm_arch}" windows "${DELAY_WINDOWS_NAME}")
  while(values)
    list(POP_FRONT values key value)
    if(name MATCHES "{${key}}" AND NOT value STREQUAL "")
      if(key STREQUAL "windows" AND NOT each MATCHES "(^| )${value}( |$)")
        message(FATAL_ERROR "release-files.tsv: '${kind}' is made for ${each}, not ${value}")
      endif()
      string(REPLACE "{${key}}" "${value}" name "${name}")
    endif()
  endwhile()
  if(name MATCHES "{[a-z_]*}")
    message(FATAL_ERROR "release-files.tsv: '${kind}': no value for ${CMAKE_MATCH_0} here")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()
