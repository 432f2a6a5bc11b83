// Linux on 64-bit POWER, in both of its ABIs: big-endian ELFv1 (ppc64) and little-endian ELFv2
// (ppc64el). `sc` takes the number in r0 and the arguments in r3 to r6, returns in r3 and clobbers
// r0, r4 to r12 and cr0, all of them the caller's to lose. A failed call sets cr0's
// summary-overflow flag and leaves a positive errno in r3, which we negate so that every
// architecture reports failure the same way. The kernel leaves the argument count at the stack
// pointer with the vector right above it; calls need a 16-byte aligned stack with the ABI's
// minimal frame (ELFv1's 112 bytes, ELFv2's 32), whose back chain is zero.
//
// The ABIs differ in how a function is named and reached. On ELFv2 the kernel puts the entry
// address in r12, from which `_start` sets r2 to the TOC. On ELFv1 a function's symbol is its
// descriptor in .opd (its code's address, its TOC, an environment pointer); the kernel reads
// `_start`'s and sets r2 to its TOC. Every other descriptor, and every TOC entry that holds an
// address, is a link-time address for a loader to move (R_PPC64_RELATIVE); with no loader
// `_start` moves them itself, by the load bias, the address the ELF header runs at (a PIE's is
// linked at 0), and traps on a relocation of any other kind.
#include "linux.h"

// The system call's instructions, the same in both ABIs.
#define DELAY_POWER_SYSCALL \
  "  mr 0, 3\n"             \
  "  mr 3, 4\n"             \
  "  mr 4, 5\n"             \
  "  mr 5, 6\n"             \
  "  mr 6, 7\n"             \
  "  sc\n"                  \
  "  bnslr\n"               \
  "  neg 3, 3\n"            \
  "  blr\n"

#if _CALL_ELF == 2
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
)" DELAY_POWER_SYSCALL R"(
  .size linux_syscall, . - linux_syscall
)");
#else
asm(R"(
  .section .opd, "aw"
  .align 3
  .globl _start
  .type _start, @function
_start:
  .quad .L._start, .TOC.@tocbase, 0
  .size _start, 24
  .text
.L._start:
  addis 9, 2, __ehdr_start@toc@ha  # r9: the load bias
  addi 9, 9, __ehdr_start@toc@l
  addis 10, 2, _DYNAMIC@toc@ha
  addi 10, 10, _DYNAMIC@toc@l
  li 11, 0
  li 12, 0
1:
  ld 5, 0(10)
  cmpdi 5, 0
  beq 4f
  cmpdi 5, 7  # DT_RELA: the table, r11
  bne 2f
  ld 11, 8(10)
  add 11, 11, 9
2:
  cmpdi 5, 8  # DT_RELASZ: its size, then its end, r12
  bne 3f
  ld 12, 8(10)
3:
  addi 10, 10, 16
  b 1b
4:
  add 12, 11, 12
5:
  cmpld 11, 12
  bge 6f
  lwz 7, 12(11)  # r_info's kind, in its low word
  cmpwi 7, 22  # R_PPC64_RELATIVE
  bne 7f
  ld 5, 0(11)
  ld 6, 16(11)
  add 6, 6, 9
  stdx 6, 5, 9
  addi 11, 11, 24
  b 5b
6:
  ld 3, 0(1)
  addi 4, 1, 8
  clrrdi 1, 1, 4
  li 0, 0
  stdu 0, -112(1)
  bl linux_start
  nop
7:
  trap

  .section .opd, "aw"
  .align 3
  .globl linux_syscall
  .type linux_syscall, @function
linux_syscall:
  .quad .L.linux_syscall, .TOC.@tocbase, 0
  .size linux_syscall, 24
  .text
.L.linux_syscall:
)" DELAY_POWER_SYSCALL R"(
)");
#endif
