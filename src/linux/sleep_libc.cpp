// Sleep for Linux on the C library.
#include <linux/time_types.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "sleep.h"

extern "C" void Sleep(std::uint32_t milliseconds) {
  if (milliseconds == 0) {
    // A refused yield changes nothing: no wait was asked for.
    sched_yield();
    return;
  }

  // A 64-bit-safe split: the largest count, 4294967295 ms, is 4294967 s and 295 ms.
  const auto seconds = milliseconds / 1000u;
  const auto nanoseconds = static_cast<long>(milliseconds % 1000u) * 1'000'000L;

  // A relative wait on the monotonic clock: across a stop and continue or a debugger's attach
  // the kernel restarts it against the original deadline, and a step of the wall clock does not
  // move it. EINTR comes only after a signal handler, which we never install; should one run,
  // the wait goes on with what the kernel says remains, so it never ends early.
  timespec remaining{static_cast<time_t>(seconds), nanoseconds};
  int refused = 0;
  while ((refused = clock_nanosleep(CLOCK_MONOTONIC, 0, &remaining, &remaining)) == EINTR) {
  }
  if (refused == 0) return;

  // Refused (a sandbox's filter): nanosleep makes the same wait, but the C library may build its
  // own nanosleep on clock_nanosleep, so the system call is made directly.
  __kernel_old_timespec left{static_cast<__kernel_old_time_t>(seconds), nanoseconds};
  long result = 0;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the C library's only way to a system call
  while ((result = syscall(SYS_nanosleep, &left, &left)) != 0 && errno == EINTR) {
  }
  if (result == 0) return;

  // No way to wait is left: never let the caller go on as if it had waited.
  _exit(1);
}
