# Cross-builds for Linux on riscv64 with Debian's cross compiler, tested under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(DELAY_CROSS_PREFIX riscv64-linux-gnu)
set(DELAY_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
