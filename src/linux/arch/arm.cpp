// Linux on 32-bit ARM (EABI): `svc #0` takes the number in r7 and the arguments in r0 to r3, and
// returns in r0; our callers pass the fourth argument on the stack, and r7 is theirs to keep.
// The kernel leaves the argument count at the stack pointer and the vector right above it;
// calls need the stack aligned to 8 bytes. ARM state, stated here: the compiler may default to
// Thumb, and the linker bridges the two.
#include "linux.h"

asm(R"(
  .syntax unified
  .arm
  .text
  .globl _start
  .type _start, %function
_start:
  mov fp, #0
  mov lr, #0
  ldr r0, [sp]
  add r1, sp, #4
  bic sp, sp, #7
  bl linux_start
  udf #0
  .size _start, . - _start

  .globl linux_syscall
  .type linux_syscall, %function
linux_syscall:
  push {r7, lr}
  mov r7, r0
  mov r0, r1
  mov r1, r2
  mov r2, r3
  ldr r3, [sp, #8]
  svc #0
  pop {r7, pc}
  .size linux_syscall, . - linux_syscall
)");
