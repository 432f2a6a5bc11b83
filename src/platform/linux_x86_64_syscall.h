#pragma once

// A raw Linux system call on x86-64, for the build that has no C library: the kernel takes the
// number in rax and the arguments in rdi, rsi, rdx and r10, and clobbers rcx and r11.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the kernel's register order.
inline long linux_syscall(long number, long first = 0, long second = 0, long third = 0,
                          long fourth = 0) {
  register long fourth_register asm("r10") = fourth;
  long result = 0;
  asm volatile("syscall"
               : "=a"(result)
               : "a"(number), "D"(first), "S"(second), "d"(third), "r"(fourth_register)
               : "rcx", "r11", "memory");
  return result;
}
