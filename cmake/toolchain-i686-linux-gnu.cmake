# Cross-builds for Linux on 32-bit x86 (i386) with Debian's cross compiler, tested under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DELAY_CROSS_PREFIX i686-linux-gnu)
set(DELAY_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
