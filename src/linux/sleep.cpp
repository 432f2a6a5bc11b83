// Sleep for Linux without a C library: the same contract as the C-library version, as raw system
// calls, so that a run costs nothing but the wait itself.
#include <asm/unistd.h>
#include <linux/errno.h>
#include <linux/time.h>
#include <linux/time_types.h>

#include "linux.h"
#include "sleep.h"

namespace {

// One form of the wait: a relative wait on the monotonic clock, which the kernel restarts
// against the original deadline across a stop and continue or a debugger's attach. -EINTR comes
// only after a signal handler, which we never install, and then it goes on with what remains.
// Returns 0 once the whole wait is made, or the kernel's refusal of this form.
template <typename Timespec>
long wait_by(long number, bool takes_clock, std::uint32_t milliseconds) {
  Timespec remaining{};
  remaining.tv_sec = static_cast<decltype(remaining.tv_sec)>(milliseconds / 1000u);
  remaining.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1'000'000L;
  const long address = reinterpret_cast<long>(&remaining);
  for (;;) {
    const long result = takes_clock ? linux_syscall(number, CLOCK_MONOTONIC, 0, address, address)
                                    : linux_syscall(number, address, address);
    if (result != -EINTR) return result;
  }
}

}  // namespace

extern "C" void Sleep(std::uint32_t milliseconds) {
  if (milliseconds == 0) {
    // A refused yield changes nothing: no wait was asked for.
    linux_syscall(__NR_sched_yield);
    return;
  }

  // Each form the kernel may refuse (a kernel without the 32-bit time calls, a sandbox's filter)
  // in turn, so the refused path costs only what is refused. The classic clock_nanosleep comes
  // first everywhere: its timespec, a long each of seconds and nanoseconds, holds the longest
  // wait (4294967 s) even on 32-bit, and every kernel and emulator logs it with its arguments.
  if (wait_by<__kernel_old_timespec>(__NR_clock_nanosleep, true, milliseconds) == 0) return;
#ifdef __NR_clock_nanosleep_time64
  // 32-bit only: the kernel that has dropped the classic time calls still has this one.
  if (wait_by<__kernel_timespec>(__NR_clock_nanosleep_time64, true, milliseconds) == 0) return;
#endif  // __NR_clock_nanosleep_time64
  if (wait_by<__kernel_old_timespec>(__NR_nanosleep, false, milliseconds) == 0) return;

  // No way to wait is left: never let the caller go on as if it had waited.
  end_process(1);
}
