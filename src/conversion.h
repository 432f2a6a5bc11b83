#pragma once

#include <cstdint>

namespace delay {

// The delay in whole seconds, as scripts give it: signed, 32 bits, wrapping.
using Seconds = std::int32_t;

// The count handed to Sleep: unsigned, 32 bits.
using Milliseconds = std::uint32_t;

// Reads the leading decimal number of `text` by fixed rules that no locale changes:
// white space, at most one sign, digits; anything after is ignored, and no digits give 0.
Seconds to_seconds(const char* text);

// The low 32 bits of seconds x 1000: negative counts and overflow wrap, never clamp.
// Every result is a multiple of 8, so it is never the all-ones count that means "forever".
Milliseconds to_milliseconds(Seconds seconds);

}  // namespace delay
