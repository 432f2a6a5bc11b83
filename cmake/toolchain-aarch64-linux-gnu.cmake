# Cross-builds for Linux on arm64 with Debian's cross compiler, tested under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DELAY_CROSS_PREFIX aarch64-linux-gnu)
set(DELAY_QEMU qemu-aarch64)
# The test boot of Debian's own kernel for this architecture (tests/kernel).
set(DELAY_BOOT_KERNEL arm64 linux-image-arm64)
set(DELAY_BOOT_MACHINE qemu-system-aarch64 -M virt -cpu cortex-a57)
set(DELAY_BOOT_CONSOLE ttyAMA0)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
