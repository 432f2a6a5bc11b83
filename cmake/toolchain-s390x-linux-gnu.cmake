# Cross-builds for Linux on IBM Z (s390x) with Debian's cross compiler, tested under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(DELAY_CROSS_PREFIX s390x-linux-gnu)
set(DELAY_QEMU qemu-s390x)
# The test boot of Debian's own kernel for this architecture (tests/kernel).
# The newest processor qemu emulates: Debian's kernel needs more than its default one.
set(DELAY_BOOT_KERNEL s390x linux-image-s390x)
set(DELAY_BOOT_MACHINE qemu-system-s390x -M s390-ccw-virtio -cpu max)
set(DELAY_BOOT_CONSOLE ttysclp0)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
