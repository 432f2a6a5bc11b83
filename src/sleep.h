#pragma once

#include <cstdint>

// The one platform service the command uses: blocks the calling thread for `milliseconds`,
// and a count of 0 gives up the time slice and returns at once. On Windows it is KERNEL32's
// own; on other systems a platform file of ours defines it with the same contract.
#ifdef _WIN32
#define DELAY_SLEEP_CALL __stdcall
#else
#define DELAY_SLEEP_CALL
#endif  // _WIN32

extern "C" void DELAY_SLEEP_CALL Sleep(std::uint32_t milliseconds);
