// The program start-up for Linux without a C library: the architecture's entry stub hands over the
// argument count and vector exactly as main would get them, and the process ends with
// exit_group(0).
#include <asm/unistd.h>

#include "entry.h"
#include "linux.h"

extern "C" [[noreturn]] void linux_start(long argument_count, const char* const* arguments) {
  delay::delay_entry(static_cast<int>(argument_count), arguments);
  end_process(0);
}

extern "C" [[noreturn]] void end_process(long status) {
  for (;;) linux_syscall(__NR_exit_group, status);
}
