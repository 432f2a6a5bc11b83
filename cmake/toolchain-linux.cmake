# Cross-builds for the Linux target DELAY_TARGET (the name of a row of targets.tsv)
# with Debian's cross compiler for the row's triplet, searched in the cross root only, and with
# qemu-user as the emulator that runs the tests, finding the target's shared libraries there.
if(NOT DELAY_TARGET)
  message(FATAL_ERROR "cmake/toolchain-linux.cmake needs -DDELAY_TARGET=NAME, a row of targets.tsv")
endif()
# try_compile reads this file again, in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DELAY_TARGET)
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
delay_target_read(${DELAY_TARGET} toolchain triplet processor qemu)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${toolchain_processor})
set(CMAKE_C_COMPILER ${toolchain_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${toolchain_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${toolchain_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(DELAY_QEMU_PROGRAM ${toolchain_qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DELAY_QEMU_PROGRAM} -L /usr/${toolchain_triplet})
