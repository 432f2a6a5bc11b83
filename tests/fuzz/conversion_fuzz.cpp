// Checks the conversion and the millisecond count against a reference that works another way:
// on 64-bit values reduced modulo 2^32 at every step, with the sign applied through int64.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "conversion.h"
#include "fuzz_rules.h"

namespace {

constexpr std::int64_t kTwoPow32 = std::int64_t{1} << 32;

std::int64_t reference_seconds(std::string_view text) {
  // The white space as the man page names it (fuzz_rules.h, written from it).
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  text.remove_prefix(first == std::string_view::npos ? text.size() : first);
  std::int64_t sign = 1;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    if (text.front() == '-') sign = -1;
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = (value * 10 + (c - '0')) % kTwoPow32;
  }
  value = (sign * value % kTwoPow32 + kTwoPow32) % kTwoPow32;
  return value >= kTwoPow32 / 2 ? value - kTwoPow32 : value;
}

std::int64_t reference_milliseconds(std::int64_t seconds) {
  return (seconds * 1000 % kTwoPow32 + kTwoPow32) % kTwoPow32;
}

// Says which rule the input broke, and where the conversion and this model of it are, before
// libFuzzer reports the crash and writes the input to a file of its own.
void disagree(const char* what, std::int64_t got, std::int64_t want) {
  std::fprintf(stderr,
               "conversion_fuzz: %s is %lld, the reference %lld (src/conversion.cpp against "
               "tests/fuzz/conversion_fuzz.cpp's reference)\n",
               what, static_cast<long long>(got), static_cast<long long>(want));
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An argument ends at its first NUL, as it does in the argument vector.
  const std::string argument(reinterpret_cast<const char*>(data), size);
  const std::string_view text(argument.c_str());

  const delay::Seconds seconds = delay::to_seconds(argument.c_str());
  const delay::Milliseconds milliseconds = delay::to_milliseconds(seconds);
  if (seconds != reference_seconds(text)) disagree("the seconds", seconds, reference_seconds(text));
  if (milliseconds != reference_milliseconds(seconds)) {
    disagree("the milliseconds", milliseconds, reference_milliseconds(seconds));
  }
  // Every count is a multiple of 8, so none is the all-ones count that never ends.
  if (milliseconds % 8 != 0 || milliseconds == UINT32_MAX) {
    disagree("the milliseconds, not a multiple of 8,", milliseconds, milliseconds / 8 * 8);
  }
  return 0;
}
