# Cross-builds for Linux on riscv64 with Debian's cross compiler, tested under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(DELAY_CROSS_PREFIX riscv64-linux-gnu)
set(DELAY_QEMU qemu-riscv64)
# The test boot of Debian's own kernel for this architecture (tests/kernel).
# With OpenSBI as its firmware, qemu's default for the board.
set(DELAY_BOOT_KERNEL riscv64 linux-image-riscv64)
set(DELAY_BOOT_MACHINE qemu-system-riscv64 -M virt)
set(DELAY_BOOT_CONSOLE ttyS0)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
