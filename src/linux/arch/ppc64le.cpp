// Linux on 64-bit little-endian POWER (ELFv2): `sc` takes the number in r0 and the arguments in
// r3 to r6, returns in r3 and clobbers r0, r4 to r12 and cr0, all of them the caller's to lose. A
// failed call sets cr0's summary-overflow flag and leaves a positive errno in r3, which we negate
// so that every architecture reports failure the same way. The kernel puts the entry address in
// r12, from which `_start` sets r2 to the TOC, and leaves the argument count at the stack pointer
// with the vector right above it; calls need a 16-byte aligned stack with a minimal frame whose
// back chain is zero.
#include "linux.h"

asm(R"(
  .text
  .globl _start
  .type _start, @function
_start:
  addis 2, 12, .TOC.-_start@ha
  addi 2, 2, .TOC.-_start@l
  ld 3, 0(1)
  addi 4, 1, 8
  clrrdi 1, 1, 4
  li 0, 0
  stdu 0, -32(1)
  bl linux_start
  nop
  trap
  .size _start, . - _start

  .globl linux_syscall
  .type linux_syscall, @function
linux_syscall:
  mr 0, 3
  mr 3, 4
  mr 4, 5
  mr 5, 6
  mr 6, 7
  sc
  bnslr
  neg 3, 3
  blr
  .size linux_syscall, . - linux_syscall
)");
