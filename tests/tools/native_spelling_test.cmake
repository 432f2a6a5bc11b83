# Every row of targets.tsv is the one a native configure finds on a system of its Debian
# architecture, from what uname says there (the kernel's own names, below), so that a misspelt
# processor column fails here and not on that system. A row of an architecture without a name
# below fails too: add what uname says on it.
# Usage: cmake -P native_spelling_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/targets.cmake)
set(uname_amd64 x86_64)
set(uname_arm64 aarch64)
set(uname_armhf armv7l)
set(uname_armel armv5tel)
set(uname_i386 i686)
set(uname_ppc64el ppc64le)
set(uname_riscv64 riscv64)
set(uname_s390x s390x)
set(uname_mips64el mips64)
delay_targets(rows debian processor)
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 debian)
  list(GET row 1 processor)
  if(NOT DEFINED uname_${debian})
    message(SEND_ERROR "not ok - ${debian}: no uname name known for it")
    continue()
  endif()
  delay_processor_spelling(${uname_${debian}} spelled)
  delay_targets(found --where processor=${spelled} debian)
  if(debian IN_LIST found)
    message(STATUS "ok - ${debian}: uname's ${uname_${debian}} finds it")
  else()
    message(SEND_ERROR "not ok - ${debian}: uname's ${uname_${debian}} is '${spelled}', "
                       "the row's processor '${processor}'")
  endif()
endforeach()
