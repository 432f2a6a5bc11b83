// Sleep for Linux on the C library.
#include <sched.h>
#include <time.h>

#include <cerrno>

#include "sleep.h"

extern "C" void Sleep(std::uint32_t milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }

  // A 64-bit-safe split: the largest count, 4294967295 ms, is 4294967 s and 295 ms.
  timespec remaining{};
  remaining.tv_sec = static_cast<time_t>(milliseconds / 1000u);
  remaining.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1'000'000L;

  // A relative wait on the monotonic clock: across a stop and continue or a debugger's attach
  // the kernel restarts it against the original deadline, and a step of the wall clock does not
  // move it. EINTR comes only after a signal handler, which we never install; should one run,
  // the wait goes on with what the kernel says remains, so it never ends early.
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &remaining, &remaining) == EINTR) {
  }
}
