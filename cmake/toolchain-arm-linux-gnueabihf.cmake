# Cross-builds for Linux on 32-bit ARM with hard float (armhf), tested under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(DELAY_CROSS_PREFIX arm-linux-gnueabihf)
set(DELAY_QEMU qemu-arm)
# The test boot of Debian's own kernel for this architecture (tests/kernel).
set(DELAY_BOOT_KERNEL armhf linux-image-armmp)
set(DELAY_BOOT_MACHINE qemu-system-arm -M virt -cpu cortex-a15)
set(DELAY_BOOT_CONSOLE ttyAMA0)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
