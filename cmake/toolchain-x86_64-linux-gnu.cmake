# Cross-builds for Linux on x86-64 with Debian's cross compiler, tested under qemu-user: for
# hosts of another architecture (on an x86-64 host the native presets build it, and this one
# runs natively).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DELAY_CROSS_PREFIX x86_64-linux-gnu)
set(DELAY_QEMU qemu-x86_64)
# The test boot of Debian's own kernel for this architecture (tests/kernel).
set(DELAY_BOOT_KERNEL amd64 linux-image-amd64)
set(DELAY_BOOT_MACHINE qemu-system-x86_64 -M q35 -vga none)
set(DELAY_BOOT_CONSOLE ttyS0)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
