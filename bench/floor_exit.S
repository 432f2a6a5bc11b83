# The least a process costs on this kernel: a static program whose only act is to exit.
  .globl _start
_start:
  mov $231, %eax  # exit_group
  xor %edi, %edi
  syscall
  .section .note.GNU-stack, "", @progbits
