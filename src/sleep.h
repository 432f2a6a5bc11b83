#pragma once

#include <cstdint>

// The one platform service the command uses: blocks the calling thread for `milliseconds`,
// and a count of 0 gives up the time slice and returns at once. On Windows it is KERNEL32's
// own; on other systems a platform file of ours defines it with the same contract.
#ifdef _WIN32
// KERNEL32's declaration (DWORD is unsigned long there), so that <windows.h> may follow this
// header; only without dllimport, so that the unit tests can link a recording Sleep in its place.
#define DELAY_SLEEP_CALL __stdcall
using SleepMilliseconds = unsigned long;
#else
#define DELAY_SLEEP_CALL
using SleepMilliseconds = std::uint32_t;
#endif  // _WIN32

extern "C" void DELAY_SLEEP_CALL Sleep(SleepMilliseconds milliseconds);
