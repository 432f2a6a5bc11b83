# Cross-builds for Linux on 32-bit ARM with hard float (armhf), tested under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(DELAY_CROSS_PREFIX arm-linux-gnueabihf)
set(DELAY_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
