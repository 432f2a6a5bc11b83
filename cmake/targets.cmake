# The table of Linux targets (targets.tsv) for the toolchain file and the build, read by its one
# reader, tools/targets (POSIX sh and awk): a broken table stops the configure, naming the fault.
#   delay_targets(OUT [--where COLUMN=VALUE|COLUMN!=VALUE] COLUMN...)
#                                            OUT: one item per row, its fields joined by '|'
#   delay_target_read(NAME PREFIX COLUMN...) sets PREFIX_<COLUMN> to each named field of NAME's
#                                            row, '-' read as empty; fails when there is no such row
#   delay_processor_spelling(UNAME OUT)      OUT: the processor as uname names it (UNAME), in the
#                                            table's spelling (its processor column)
include_guard(GLOBAL)
set(DELAY_TARGETS_READER ${CMAKE_CURRENT_LIST_DIR}/../tools/targets)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                       ${CMAKE_CURRENT_LIST_DIR}/../targets.tsv)

function(delay_targets out)
  execute_process(COMMAND sh ${DELAY_TARGETS_READER} ${ARGN} OUTPUT_VARIABLE rows
                  ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${error}")
  endif()
  string(REPLACE "\t" "|" rows "${rows}")
  string(REGEX REPLACE "\n$" "" rows "${rows}")
  string(REPLACE "\n" ";" rows "${rows}")
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

function(delay_target_read name prefix)
  delay_targets(row --where debian=${name} ${ARGN})
  if(NOT row)
    message(FATAL_ERROR "targets.tsv has no row for '${name}'")
  endif()
  string(REPLACE "|" ";" fields "${row}")
  foreach(column field IN ZIP_LISTS ARGN fields)
    if(field STREQUAL "-")
      set(field "")
    endif()
    set(${prefix}_${column} "${field}" PARENT_SCOPE)
  endforeach()
endfunction()

function(delay_processor_spelling uname out)
  string(TOLOWER "${uname}" processor)
  string(REGEX REPLACE "^amd64$" "x86_64" processor "${processor}")
  string(REGEX REPLACE "^arm64$" "aarch64" processor "${processor}")
  string(REGEX REPLACE "^arm.*" "arm" processor "${processor}")
  string(REGEX REPLACE "^i[3-6]86$" "i686" processor "${processor}")
  string(REGEX REPLACE "^powerpc64le$" "ppc64le" processor "${processor}")
  set(${out} ${processor} PARENT_SCOPE)
endfunction()
