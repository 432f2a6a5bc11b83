// Linux on arm64: `svc #0` takes the number in x8 and the arguments in x0 to x3, and returns in
// x0. The kernel leaves the argument count at the stack pointer, already aligned to 16 bytes,
// and the vector right above it.
#include "linux.h"

asm(R"(
  .text
  .globl _start
  .type _start, %function
_start:
  mov x29, #0
  mov x30, #0
  ldr x0, [sp]
  add x1, sp, #8
  bl linux_start
  brk #0
  .size _start, . - _start

  .globl linux_syscall
  .type linux_syscall, %function
linux_syscall:
  mov x8, x0
  mov x0, x1
  mov x1, x2
  mov x2, x3
  mov x3, x4
  svc #0
  ret
  .size linux_syscall, . - linux_syscall
)");
