// Linux on riscv64: `ecall` takes the number in a7 and the arguments in a0 to a3, and returns in
// a0. The kernel leaves the argument count at the stack pointer and the vector right above it;
// calls need the stack aligned to 16 bytes, and gp must hold the global pointer before any code
// that the linker may have relaxed against it.
#include "linux.h"

asm(R"(
  .text
  .globl _start
  .type _start, %function
_start:
  .option push
  .option norelax
  lla gp, __global_pointer$
  .option pop
  li ra, 0
  ld a0, 0(sp)
  addi a1, sp, 8
  andi sp, sp, -16
  call linux_start
  unimp
  .size _start, . - _start

  .globl linux_syscall
  .type linux_syscall, %function
linux_syscall:
  mv a7, a0
  mv a0, a1
  mv a1, a2
  mv a2, a3
  mv a3, a4
  ecall
  ret
  .size linux_syscall, . - linux_syscall
)");
