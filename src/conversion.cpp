#include "conversion.h"

namespace delay {
namespace {

// Exactly the six C-locale spaces; bytes 0x80-0xFF never count, whatever the code page.
bool is_space(unsigned char byte) { return byte == 0x20 || (byte >= 0x09 && byte <= 0x0D); }

bool is_digit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

Seconds to_seconds(const char* text) {
  // Bytes are read as unsigned so that 0x80-0xFF stay plain, non-space, non-digit values.
  const auto* at = reinterpret_cast<const unsigned char*>(text);
  while (is_space(*at)) ++at;

  const bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;

  // Unsigned arithmetic gives the wrap-around modulo 2^32 without signed overflow.
  std::uint32_t value = 0;
  for (; is_digit(*at); ++at) value = value * 10u + (*at - 0x30u);
  if (negative) value = 0u - value;

  return static_cast<Seconds>(value);
}

Milliseconds to_milliseconds(Seconds seconds) {
  // Multiplying as unsigned keeps the two's-complement low bits and has no undefined overflow.
  return static_cast<Milliseconds>(static_cast<std::uint32_t>(seconds) * 1000u);
}

}  // namespace delay
