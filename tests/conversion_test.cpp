// The seconds conversion and the millisecond count, through the cases scripts depend on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "milliseconds.h"
#include "seconds.h"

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

// "\xA0\x35" is the byte 0xA0, then "5".
INSTANTIATE_TEST_SUITE_P(
    Cases, Conversion,
    testing::Values(
        Case{"", 0, 0}, Case{"0", 0, 0}, Case{"5", 5, 5000}, Case{" 5", 5, 5000},
        Case{"\t7", 7, 7000}, Case{"\n7", 7, 7000}, Case{"\v7", 7, 7000}, Case{"\f7", 7, 7000},
        Case{"\r7", 7, 7000}, Case{" \t\r\n 7", 7, 7000}, Case{"+5", 5, 5000}, Case{"007", 7, 7000},
        Case{"5x", 5, 5000}, Case{"12 34", 12, 12000}, Case{"3.9", 3, 3000}, Case{"1e3", 1, 1000},
        Case{"0x10", 0, 0}, Case{"x5", 0, 0}, Case{"- 5", 0, 0}, Case{"+-5", 0, 0},
        Case{"--5", 0, 0}, Case{"-", 0, 0}, Case{"\xA0\x35", 0, 0}, Case{"\x85\x35", 0, 0},
        Case{"5\xB9", 5, 5000}, Case{"-1", -1, 4294966296u}, Case{"-0", 0, 0},
        // The largest count reached without wrap-around, and the first one past it.
        Case{"4294967", 4294967, 4294967000u}, Case{"4294968", 4294968, 704},
        Case{"2147483647", 2147483647, 4294966296u}, Case{"2147483648", INT32_MIN, 0},
        Case{"-2147483648", INT32_MIN, 0}, Case{"4294967296", 0, 0}, Case{"4294967301", 5, 5000},
        Case{"9999999999", 1410065407, 1316133912u},
        // 10^300 is a multiple of 2^32: hundreds of digits wrap without trouble.
        Case{std::string("1").append(300, '0'), 0, 0}, Case{std::string(300, '0') + "5", 5, 5000}));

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
