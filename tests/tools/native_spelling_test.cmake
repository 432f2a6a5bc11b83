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
set(failed FALSE)
delay_targets_all(targets)
foreach(target IN LISTS targets)
  delay_target_read(${target} row debian processor)
  if(NOT DEFINED uname_${row_debian})
    message(SEND_ERROR "not ok - ${target}: no uname name known for ${row_debian}")
    set(failed TRUE)
    continue()
  endif()
  delay_processor_spelling(${uname_${row_debian}} spelled)
  delay_targets_where(processor "${spelled}" found)
  if(target IN_LIST found)
    message(STATUS "ok - ${target}: uname's ${uname_${row_debian}} finds it")
  else()
    message(SEND_ERROR "not ok - ${target}: uname's ${uname_${row_debian}} is '${spelled}', "
                       "the row's processor '${row_processor}'")
  endif()
endforeach()
