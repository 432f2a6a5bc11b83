#pragma once

namespace delay {

// The whole run: waits for the number of seconds that argument 1 names, or returns at once
// when there is no argument. Writes nothing and reads nothing beyond argument 1.
void delay_entry(int argument_count, const char* const* arguments);

}  // namespace delay
