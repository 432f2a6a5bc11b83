#pragma once

#include <cstdint>

#include "seconds.h"

namespace delay {

// The count handed to Sleep: unsigned, 32 bits.
using Milliseconds = std::uint32_t;

// The low 32 bits of seconds x 1000: negative counts and overflow wrap, never clamp.
// Every result is a multiple of 8, so it is never the all-ones count that means "forever".
Milliseconds to_milliseconds(Seconds seconds);

}  // namespace delay
