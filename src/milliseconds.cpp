#include "milliseconds.h"

namespace delay {

Milliseconds to_milliseconds(Seconds seconds) {
  // Multiplying as unsigned keeps the two's-complement low bits and has no undefined overflow.
  return static_cast<Milliseconds>(static_cast<std::uint32_t>(seconds) * 1000u);
}

}  // namespace delay
