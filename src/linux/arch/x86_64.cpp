// Linux on x86-64: `syscall` takes the number in rax and the arguments in rdi, rsi, rdx and r10,
// returns in rax and clobbers rcx and r11. The kernel leaves the argument count at the stack
// pointer and the vector right above it; calls need the stack aligned to 16 bytes.
#include "linux.h"

asm(R"(
  .text
  .globl _start
  .type _start, @function
_start:
  xor %ebp, %ebp
  mov (%rsp), %rdi
  lea 8(%rsp), %rsi
  and $-16, %rsp
  call linux_start
  hlt
  .size _start, . - _start

  .globl linux_syscall
  .type linux_syscall, @function
linux_syscall:
  mov %rdi, %rax
  mov %rsi, %rdi
  mov %rdx, %rsi
  mov %rcx, %rdx
  mov %r8, %r10
  syscall
  ret
  .size linux_syscall, . - linux_syscall
)");
