#pragma once

// The cases of a kernel or sandbox that refuses forms of the wait (tests/checker/refuse_calls.cpp),
// shared by the trace test, which reads the calls, and the own-kernel checks, which time them.
#include <chrono>
#include <ostream>

struct RefusedWait {
  const char* name;
  const char* error;  // what the filter answers: ENOSYS or EPERM
  const char* which;  // first, clocks, waits or yield: see tests/checker/refuse_calls.cpp
  const char* argument;
  int status;
  std::chrono::milliseconds wait;  // the whole wait, made by the first form not refused
};

// A failure names the case, not its bytes.
inline void PrintTo(const RefusedWait& c, std::ostream* out) { *out << c.name; }

using namespace std::chrono_literals;

// How soon a traced run that refuses to wait (status 1) must end: far below the 30 s it asked for,
// and far above a start-up under a loaded emulated machine (1.8 s seen on an arm64 system under
// qemu-system), so that it judges the program and not the machine.
inline constexpr std::chrono::milliseconds kAtOnce = 10000ms;

inline constexpr RefusedWait kRefusedWaits[] = {
    {"first_enosys", "ENOSYS", "first", "1", 0, 1000ms},
    // A wrapped count with a milliseconds part, so that a timespec of the wrong layout for the
    // next form shows: 4294968 s are 704 ms.
    {"first_enosys_wrapped", "ENOSYS", "first", "4294968", 0, 704ms},
    // Both clock forms refused (on 64-bit there is one): nanosleep makes the whole wait.
    {"clocks_enosys_wrapped", "ENOSYS", "clocks", "4294968", 0, 704ms},
    // Asked for 30 s, so that ending "at once" (under kAtOnce) cannot be a made wait.
    {"every_wait_eperm", "EPERM", "waits", "30", 1, 0ms},
    {"every_wait_enosys", "ENOSYS", "waits", "30", 1, 0ms},
    {"yield_enosys", "ENOSYS", "yield", "0", 0, 0ms},
};
