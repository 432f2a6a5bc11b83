/*
 * Defines a Sleep that returns at once, appending the requested milliseconds to one process-wide
 * list.
 */
#include "recording_sleep.h"

#include "sleep.h"

std::vector<std::uint32_t>& recorded_sleeps() {
  static std::vector<std::uint32_t> calls;
  return calls;
}

extern "C" void DELAY_SLEEP_CALL Sleep(SleepMilliseconds milliseconds) {
  recorded_sleeps().push_back(milliseconds);
}
