// Sleep for Linux without a C library: the same contract as the C-library version, as raw system
// calls, so that a run costs nothing but the wait itself.
#include <asm/unistd.h>
#include <linux/errno.h>
#include <linux/time.h>
#include <linux/time_types.h>

#include "linux_arch.h"
#include "sleep.h"

extern "C" void Sleep(std::uint32_t milliseconds) {
  if (milliseconds == 0) {
    linux_syscall(__NR_sched_yield);
    return;
  }

  // The classic timespec, a long each of seconds and nanoseconds, on every architecture: on the
  // 32-bit ones its seconds field still holds the longest wait, 4294967 s.
  __kernel_old_timespec remaining{};
  remaining.tv_sec = static_cast<__kernel_old_time_t>(milliseconds / 1000u);
  remaining.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1'000'000L;
  const long address = reinterpret_cast<long>(&remaining);

  // A relative wait on the monotonic clock, which the kernel restarts against the original
  // deadline across a stop and continue or a debugger's attach; -EINTR comes only after a signal
  // handler, which we never install, and then the wait goes on with what remains.
  while (linux_syscall(__NR_clock_nanosleep, CLOCK_MONOTONIC, 0, address, address) == -EINTR) {
  }
}
