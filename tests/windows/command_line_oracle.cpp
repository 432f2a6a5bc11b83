// Test-only, on the C runtime: for this process's command line, the wait that the C runtime's own
// argv[1] gives and the one that our start-up's splitting gives, by the same conversion, both
// counts of arguments and both texts of argument 1, in hex: "CRT_WAIT OUR_WAIT ARGC COUNT
// CRT_TEXT OUR_TEXT", a wait being "none" and a text "-" without argument 1.
#include "sleep.h"  // before <windows.h>: see sleep.h

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

#include "command_line.h"
#include "conversion.h"

namespace {

std::string wait_of(const char* argument) {
  return argument == nullptr ? "none"
                             : std::to_string(delay::to_milliseconds(delay::to_seconds(argument)));
}

std::string hex_of(const char* argument) {
  if (argument == nullptr) return "-";
  std::string hex = "=";
  for (; *argument != '\0'; ++argument) {
    hex += "0123456789abcdef"[static_cast<unsigned char>(*argument) >> 4];
    hex += "0123456789abcdef"[static_cast<unsigned char>(*argument) & 15];
  }
  return hex;
}

char first_argument[delay::windows_command_line_limit];

}  // namespace

int main(int argument_count, char** arguments) {
  const int count =
      delay::split_windows_command_line(GetCommandLineA(), first_argument, sizeof first_argument);
  const char* crt = argument_count > 1 ? arguments[1] : nullptr;
  const char* ours = count > 1 ? first_argument : nullptr;
  std::printf("%s %s %d %d %s %s\n", wait_of(crt).c_str(), wait_of(ours).c_str(), argument_count,
              count, hex_of(crt).c_str(), hex_of(ours).c_str());
  return 0;
}
