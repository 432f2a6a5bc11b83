# Cross-builds for Linux on arm64 with Debian's cross compiler, tested under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DELAY_CROSS_PREFIX aarch64-linux-gnu)
set(DELAY_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
