// Linux on 64-bit little-endian MIPS (n64): `syscall` takes the number in v0 and the arguments in
// a0 to a3, returns in v0, and sets a3 on failure with a positive errno in v0, which we negate so
// that every architecture reports failure the same way. The kernel leaves the argument count at
// the stack pointer with the vector right above it, and calls need a 16-byte aligned stack.
// Position-independent MIPS code reaches its own addresses through the GOT, whose local entries
// hold link-time addresses for the loader to move; with no loader the entry `__start` moves them
// itself before any C++ runs: each gets the load bias, the distance between where a label runs
// and where the GOT says it is, for as many entries as the dynamic section's
// DT_MIPS_LOCAL_GOTNO counts. Entry 0 is the lazy resolver's and entry 1, when its top bit is
// set, GNU's marker; neither is an address.
#include "linux.h"

asm(R"(
  .text
  .globl __start
  .type __start, @function
  .ent __start
__start:
  .set push
  .set noreorder
  bal 1f
  nop
1:
  .cpsetup $ra, $zero, 1b
  .set pop
  dla $t0, 1b
  dsubu $t0, $ra, $t0
  dla $t1, _DYNAMIC
  daddu $t1, $t1, $t0
  li $t2, 0
2:
  ld $t3, 0($t1)
  beqz $t3, 4f
  li $t8, 0x7000000a
  bne $t3, $t8, 3f
  ld $t2, 8($t1)
3:
  daddiu $t1, $t1, 16
  b 2b
4:
  daddiu $t1, $gp, -0x7ff0
  li $t3, 1
  ld $t8, 8($t1)
  bgez $t8, 5f
  li $t3, 2
5:
  bgeu $t3, $t2, 6f
  dsll $t8, $t3, 3
  daddu $t8, $t1, $t8
  ld $t9, 0($t8)
  daddu $t9, $t9, $t0
  sd $t9, 0($t8)
  daddiu $t3, $t3, 1
  b 5b
6:
  ld $a0, 0($sp)
  daddiu $a1, $sp, 8
  li $t8, -16
  and $sp, $sp, $t8
  move $ra, $zero
  dla $t9, linux_start
  jalr $t9
  nop
  teq $zero, $zero
  .end __start
  .size __start, . - __start

  .globl linux_syscall
  .type linux_syscall, @function
  .ent linux_syscall
linux_syscall:
  move $v0, $a0
  move $a0, $a1
  move $a1, $a2
  move $a2, $a3
  move $a3, $a4
  syscall
  beqz $a3, 1f
  nop
  dsubu $v0, $zero, $v0
1:
  jr $ra
  nop
  .end linux_syscall
  .size linux_syscall, . - linux_syscall
)");
