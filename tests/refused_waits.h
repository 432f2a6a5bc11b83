#pragma once

// The cases of a kernel or sandbox that refuses forms of the wait (tests/kernel/refuse_calls.cpp),
// shared by the trace test, which reads the calls, and the own-kernel checks, which time them.
#include <chrono>

struct RefusedWait {
  const char* name;
  const char* error;  // what the filter answers: ENOSYS or EPERM
  const char* which;  // first, clocks, waits or yield: see tests/kernel/refuse_calls.cpp
  const char* argument;
  int status;
  std::chrono::milliseconds wait;  // the whole wait, made by the first form not refused
};

using namespace std::chrono_literals;

inline constexpr RefusedWait kRefusedWaits[] = {
    {"first_enosys", "ENOSYS", "first", "1", 0, 1000ms},
    // A wrapped count with a milliseconds part, so that a timespec of the wrong layout for the
    // next form shows: 4294968 s are 704 ms.
    {"first_enosys_wrapped", "ENOSYS", "first", "4294968", 0, 704ms},
    // Both clock forms refused (on 64-bit there is one): nanosleep makes the whole wait.
    {"clocks_enosys_wrapped", "ENOSYS", "clocks", "4294968", 0, 704ms},
    {"every_wait_eperm", "EPERM", "waits", "1", 1, 0ms},
    {"every_wait_enosys", "ENOSYS", "waits", "1", 1, 0ms},
    {"yield_enosys", "ENOSYS", "yield", "0", 0, 0ms},
};
