# Reads the table of Linux targets (targets.tsv, one row per target, keyed by its name in the
# first column) for the toolchain file and the build. A row whose number of fields is not the
# header's, or a column the table lacks, stops the configure and names the fault.
#   delay_targets_where(COLUMN VALUE OUT)    OUT: the names of the rows whose COLUMN is VALUE
#   delay_targets_all(OUT)                   OUT: the names of all rows
#   delay_processor_spelling(UNAME OUT)      OUT: the processor as uname names it (UNAME), in the
#                                            table's spelling (its processor column)
#   delay_target_read(NAME PREFIX COLUMN...) sets PREFIX_<COLUMN> to each named field of NAME's
#                                            row, '-' read as empty; fails when there is no such
#                                            row or column
include_guard(GLOBAL)
set(DELAY_TARGETS_FILE ${CMAKE_CURRENT_LIST_DIR}/../targets.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DELAY_TARGETS_FILE})

# The rows, each its fields joined by '|', and the names of the columns.
macro(delay_targets_rows rows columns)
  file(STRINGS ${DELAY_TARGETS_FILE} ${rows} REGEX "^[^#]")
  list(TRANSFORM ${rows} REPLACE "\t" "|")
  list(POP_FRONT ${rows} header)
  string(REPLACE "|" ";" ${columns} "${header}")
  list(LENGTH ${columns} header_fields)
  foreach(row IN LISTS ${rows})
    string(REPLACE "|" ";" fields "${row}")
    list(LENGTH fields row_fields)
    if(NOT row_fields EQUAL header_fields)
      message(FATAL_ERROR "targets.tsv: the row '${row}' has ${row_fields} fields, the header "
                          "${header_fields}")
    endif()
  endforeach()
endmacro()

# The position of `column` in `columns`, or a stop that names it.
function(delay_targets_column columns column out)
  list(FIND columns ${column} index)
  if(index LESS 0)
    message(FATAL_ERROR "targets.tsv has no column '${column}'")
  endif()
  set(${out} ${index} PARENT_SCOPE)
endfunction()

function(delay_target_read name prefix)
  delay_targets_rows(rows columns)
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 key)
    if(key STREQUAL name)
      foreach(column IN LISTS ARGN)
        delay_targets_column("${columns}" ${column} index)
        list(GET fields ${index} field)
        if(field STREQUAL "-")
          set(field "")
        endif()
        set(${prefix}_${column} "${field}" PARENT_SCOPE)
      endforeach()
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "targets.tsv has no row for '${name}'")
endfunction()

function(delay_targets_where column value out)
  delay_targets_rows(rows columns)
  delay_targets_column("${columns}" ${column} index)
  set(found "")
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields ${index} field)
    if(field STREQUAL value)
      list(GET fields 0 key)
      list(APPEND found ${key})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(delay_targets_all out)
  delay_targets_rows(rows columns)
  list(TRANSFORM rows REPLACE "\\|.*" "")
  set(${out} ${rows} PARENT_SCOPE)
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
