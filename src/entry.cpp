#include "entry.h"

#include "conversion.h"
#include "sleep.h"

namespace delay {

void delay_entry(int argument_count, const char* const* arguments) {
  if (argument_count <= 1) return;

  const Seconds seconds = to_seconds(arguments[1]);
  // One call whatever the count, 0 included: the wait is the platform's, not ours.
  Sleep(to_milliseconds(seconds));
}

}  // namespace delay
