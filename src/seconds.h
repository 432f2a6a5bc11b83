#pragma once

#include <cstdint>

namespace delay {

// The delay in whole seconds, as scripts give it: signed, 32 bits, wrapping.
using Seconds = std::int32_t;

// Reads the leading decimal number of `text` by fixed rules that no locale changes:
// white space, at most one sign, digits; anything after is ignored, and no digits give 0.
Seconds to_seconds(const char* text);

}  // namespace delay
