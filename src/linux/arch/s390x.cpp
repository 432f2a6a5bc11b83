// Linux on 64-bit IBM Z (s390x, big-endian): `svc 0` takes the number in r1 and the arguments in
// r2 to r5, and returns in r2, the only register it changes; r6, which brings our fourth
// argument, is the caller's to keep and is only read. The kernel leaves the argument count at
// the stack pointer (r15) and the vector right above it; every call needs a 160-byte register
// save area below an 8-byte aligned stack pointer, whose first word, the back chain, is zero
// where the chain ends.
#include "linux.h"

asm(R"(
  .text
  .globl _start
  .type _start, @function
_start:
  lg %r2, 0(%r15)
  la %r3, 8(%r15)
  nill %r15, 0xfff8
  aghi %r15, -160
  lghi %r0, 0
  stg %r0, 0(%r15)
  brasl %r14, linux_start
  .word 0
  .size _start, . - _start

  .globl linux_syscall
  .type linux_syscall, @function
linux_syscall:
  lgr %r1, %r2
  lgr %r2, %r3
  lgr %r3, %r4
  lgr %r4, %r5
  lgr %r5, %r6
  svc 0
  br %r14
  .size linux_syscall, . - linux_syscall
)");
