// Linux on 32-bit x86: `int $0x80` takes the number in eax and the arguments in ebx, ecx, edx and
// esi, and returns in eax; our callers pass everything on the stack, and ebx and esi are theirs
// to keep. The kernel leaves the argument count at the stack pointer and the vector right above
// it; calls need the stack aligned to 16 bytes.
#include "linux.h"

asm(R"(
  .text
  .globl _start
  .type _start, @function
_start:
  xor %ebp, %ebp
  mov (%esp), %eax
  lea 4(%esp), %edx
  and $-16, %esp
  sub $8, %esp
  push %edx
  push %eax
  call linux_start
  hlt
  .size _start, . - _start

  .globl linux_syscall
  .type linux_syscall, @function
linux_syscall:
  push %ebx
  push %esi
  mov 12(%esp), %eax
  mov 16(%esp), %ebx
  mov 20(%esp), %ecx
  mov 24(%esp), %edx
  mov 28(%esp), %esi
  int $0x80
  pop %esi
  pop %ebx
  ret
  .size linux_syscall, . - linux_syscall
)");
