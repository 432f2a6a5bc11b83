// The seconds conversion and the millisecond count, by the rules below the docs' tables: the
// cases a user reads there run through the entry (entry_test.cpp), and are not written again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "conversion.h"

namespace delay {
namespace {

struct Case {
  std::string argument;
  Seconds seconds;
  Milliseconds milliseconds;
};

void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.argument << '"'; }

class Conversion : public testing::TestWithParam<Case> {};

TEST_P(Conversion, GivesTheSecondsAndTheMillisecondCount) {
  const Case& c = GetParam();
  const Seconds seconds = to_seconds(c.argument.c_str());
  EXPECT_EQ(seconds, c.seconds);
  EXPECT_EQ(to_milliseconds(seconds), c.milliseconds);
}

// "\x85\x35" is the byte 0x85 (NEL in Latin-1), then "5".
INSTANTIATE_TEST_SUITE_P(
    Cases, Conversion,
    testing::Values(Case{"0", 0, 0}, Case{" \t\r\n 7", 7, 7000}, Case{"1e3", 1, 1000},
                    Case{"0x10", 0, 0}, Case{"--5", 0, 0}, Case{"-", 0, 0}, Case{"-0", 0, 0},
                    Case{"\x85\x35", 0, 0}, Case{"5\xB9", 5, 5000},
                    // 2^32 wraps to 0, and 2^32 + 5 to 5, in the digits already.
                    Case{"4294967296", 0, 0}, Case{"4294967301", 5, 5000},
                    // 10^300 is a multiple of 2^32: hundreds of digits wrap without trouble.
                    Case{std::string("1").append(300, '0'), 0, 0},
                    Case{std::string(300, '0') + "5", 5, 5000}));

// Every value of a leading byte before "7": only the six spaces are skipped, only one sign
// counts, and no byte of 0x80-0xFF is taken for a space or a digit.
TEST(LeadingByte, IsSkippedOnlyWhenItIsOneOfTheSixSpaces) {
  for (int byte = 1; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(testing::Message() << "leading byte 0x" << std::hex << byte);
    const std::string argument{static_cast<char>(byte), '7'};
    Seconds expected = 0;
    switch (byte) {
      case 0x09:
      case 0x0A:
      case 0x0B:
      case 0x0C:
      case 0x0D:
      case 0x20:
      case '+':
        expected = 7;
        break;
      case '-':
        expected = -7;
        break;
      default:
        if (byte >= '0' && byte <= '9') expected = (byte - '0') * 10 + 7;
    }
    EXPECT_EQ(to_seconds(argument.c_str()), expected);
  }
}

}  // namespace
}  // namespace delay
