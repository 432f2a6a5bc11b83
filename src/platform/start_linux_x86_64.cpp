// The program start-up for Linux on x86-64 without a C library. The kernel leaves the argument
// count at the stack pointer and the argument vector, ending in a null pointer, right above it;
// the entry gets both exactly as main would, and the process ends with exit_group(0).
#include <asm/unistd.h>

#include "entry.h"
#include "linux_x86_64_syscall.h"

extern "C" [[noreturn]] void start_delay(long argument_count, const char* const* arguments) {
  delay::delay_entry(static_cast<int>(argument_count), arguments);
  for (;;) linux_syscall(__NR_exit_group, 0);
}

// No frame to return to: clear the frame pointer, pass count and vector, and call with the
// stack aligned to 16 bytes as the ABI asks.
asm(R"(
  .text
  .globl _start
  .type _start, @function
_start:
  xor %ebp, %ebp
  mov (%rsp), %rdi
  lea 8(%rsp), %rsi
  and $-16, %rsp
  call start_delay
  hlt
  .size _start, . - _start
)");
