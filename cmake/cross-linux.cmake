# What every Linux cross build shares: Debian's cross compilers for DELAY_CROSS_PREFIX, searched
# in the cross root only, and qemu-user (DELAY_QEMU) as the emulator that runs the tests, finding
# the target's shared libraries in that root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${DELAY_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${DELAY_CROSS_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${DELAY_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(DELAY_QEMU_PROGRAM ${DELAY_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DELAY_QEMU_PROGRAM} -L /usr/${DELAY_CROSS_PREFIX})
