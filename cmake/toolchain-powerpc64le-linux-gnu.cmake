# Cross-builds for Linux on 64-bit little-endian POWER (ppc64el) with Debian's cross compiler,
# tested under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(DELAY_CROSS_PREFIX powerpc64le-linux-gnu)
set(DELAY_QEMU qemu-ppc64le)
# The test boot of Debian's own kernel for this architecture (tests/kernel).
set(DELAY_BOOT_KERNEL ppc64el linux-image-powerpc64le)
set(DELAY_BOOT_MACHINE qemu-system-ppc64 -M pseries -vga none)
set(DELAY_BOOT_CONSOLE hvc0)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
