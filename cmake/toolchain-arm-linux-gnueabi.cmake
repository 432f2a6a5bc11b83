# Cross-builds for Linux on 32-bit ARM with soft float (armel: ARMv5TE and later) with Debian's
# cross compiler, tested under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(DELAY_CROSS_PREFIX arm-linux-gnueabi)
set(DELAY_QEMU qemu-arm)
# An ARMv5TE processor, so that an instruction armel lacks fails the tests.
set(DELAY_QEMU_CPU arm926)
# The test boot of Debian's own kernel for this architecture (tests/kernel).
# No armel kernel runs on a virtual board; armhf's has the same kernel interface for it.
set(DELAY_BOOT_KERNEL armhf linux-image-armmp)
set(DELAY_BOOT_MACHINE qemu-system-arm -M virt -cpu cortex-a15)
set(DELAY_BOOT_CONSOLE ttyAMA0)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
