// The Windows start-up's splitting of its command line, by the C runtime's documented rules:
// the count of arguments and argument 1's exact text.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "command_line.h"

namespace delay {
namespace {

struct Case {
  std::string command_line;
  int count;
  std::string first;
};

void PrintTo(const Case& c, std::ostream* out) { *out << '[' << c.command_line << ']'; }

class WindowsCommandLine : public testing::TestWithParam<Case> {};

TEST_P(WindowsCommandLine, GivesTheCountAndArgumentOne) {
  const Case& c = GetParam();
  std::array<char, 64> first{};
  first.fill('#');
  EXPECT_EQ(split_windows_command_line(c.command_line.c_str(), first.data(), first.size()),
            c.count);
  EXPECT_EQ(std::string(first.data()), c.first);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCommandLine,
    testing::Values(
        // The program name: quotes group and are dropped, a backslash is plain, and the name
        // ends at the first space or tab outside quotes.
        Case{"delay", 1, ""}, Case{"", 1, ""}, Case{"delay 5", 2, "5"},
        Case{"\"C:\\Program Files\\delay.exe\" 5", 2, "5"}, Case{"C:\\a\\\"b c\"\\d.exe 5", 2, "5"},
        Case{"a\"b c\"d 5", 2, "5"}, Case{"delay\t5", 2, "5"}, Case{"\"delay\"5 6", 2, "6"},
        // Leading white space gives an empty name, as CreateProcess(app, " 5") passes it.
        Case{" 5", 2, "5"}, Case{"\t5", 2, "5"}, Case{"  5 6", 3, "5"},
        // Separators: runs of spaces and tabs only; trailing ones make no argument.
        Case{"delay  \t 5 \t 9", 3, "5"}, Case{"delay   ", 1, ""}, Case{"delay \t", 1, ""},
        Case{"delay \v5", 2, "\v5"}, Case{"delay \f\r\n5", 2, "\f\r\n5"},
        // Quotes: group, are dropped, and "" is an empty argument.
        Case{"delay \"\"", 2, ""}, Case{"delay \"\" 5", 3, ""}, Case{"delay \"30\"", 2, "30"},
        Case{"delay \" 30\"", 2, " 30"}, Case{"delay 3\"0\"", 2, "30"},
        Case{"delay \"+\"30", 2, "+30"}, Case{"delay \"1 2\" 3", 3, "1 2"},
        Case{"delay \"5", 2, "5"}, Case{"delay \"\"\"5\"", 2, "\"5"},
        Case{"delay \"a\"\" 5\"", 2, "a\" 5"},
        // Backslashes: 2n then a quote give n and a quote that groups; 2n+1 give n and a
        // literal quote; without a quote after them they are literal.
        Case{"delay \\\\\"5 6\"", 2, "\\5 6"}, Case{"delay \\\"5", 2, "\"5"},
        Case{"delay \\\\\\\"5", 2, "\\\"5"}, Case{"delay \\\\5", 2, "\\\\5"},
        Case{"delay 5\\", 2, "5\\"},
        // Microsoft's own examples, as they bear on argument 1.
        Case{"p \"a b c\" d e", 4, "a b c"}, Case{"p \"ab\\\"c\" \"\\\\\" d", 4, "ab\"c"},
        Case{"p a\\\\\\b d\"e f\"g h", 4, "a\\\\\\b"}, Case{"p a\\\\\\\"b c d", 4, "a\\\"b"},
        Case{"p a\\\\\\\\\"b c\" d e", 4, "a\\\\b c"}, Case{"p a\"b\"\" c d", 2, "ab\" c d"}));

TEST(WindowsCommandLineBuffer, CutsArgumentOneToTheBufferAndCountsOn) {
  std::array<char, 4> first{};
  EXPECT_EQ(split_windows_command_line("delay 123456 7", first.data(), first.size()), 3);
  EXPECT_EQ(std::string(first.data()), "123");
}

}  // namespace
}  // namespace delay
