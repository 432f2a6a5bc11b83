// Test-only: for this process's command line, the wait that the C runtime's own argv[1] gives and
// the one that our start-up's splitting gives, by the same conversion, both counts of arguments
// and both texts of argument 1, in hex: "CRT_WAIT OUR_WAIT ARGC COUNT CRT_TEXT OUR_TEXT", a wait
// being "none" and a text "-" without argument 1. The C runtime's argv comes from MSVCRT.DLL's own
// __getmainargs, which a C runtime's start-up calls: the program itself, like delay.exe, is
// linked with no C runtime, so it builds for ARM64 too.
#include "command_line.h"
#include "conversion.h"
#include "entry_point.h"
#include "output.h"

// MSVCRT.DLL's export, declared here: no header of the C runtime is used.
extern "C" int __cdecl __getmainargs(int* count, char*** arguments, char*** environment,
                                     int expand_wildcards, int* new_mode);

namespace {

void wait_of(delay_test::Output& output, const char* argument) {
  if (argument == nullptr) {
    output.text("none");
  } else {
    output.number(delay::to_milliseconds(delay::to_seconds(argument)));
  }
}

void hex_of(delay_test::Output& output, const char* argument) {
  if (argument == nullptr) {
    output.text("-");
    return;
  }
  output.text("=");
  for (; *argument != '\0'; ++argument) output.number(static_cast<unsigned char>(*argument), 16, 2);
}

char first_argument[delay::windows_command_line_limit];

}  // namespace

extern "C" [[noreturn]] DELAY_REALIGNS_STACK void oracle_start();

void oracle_start() {
  const int count =
      delay::split_windows_command_line(GetCommandLineA(), first_argument, sizeof first_argument);
  int argument_count = 0;
  char** arguments = nullptr;
  char** environment = nullptr;
  int new_mode = 0;
  if (__getmainargs(&argument_count, &arguments, &environment, 0, &new_mode) != 0) {
    delay_test::Output().text("oracle: __getmainargs failed\n").write(STD_ERROR_HANDLE);
    ExitProcess(2);
  }
  const char* crt = argument_count > 1 ? arguments[1] : nullptr;
  const char* ours = count > 1 ? first_argument : nullptr;
  delay_test::Output line;
  wait_of(line, crt);
  line.text(" ");
  wait_of(line, ours);
  line.text(" ")
      .number(static_cast<unsigned>(argument_count))
      .text(" ")
      .number(static_cast<unsigned>(count))
      .text(" ");
  hex_of(line, crt);
  line.text(" ");
  hex_of(line, ours);
  line.text("\n").write();
  ExitProcess(0);
}
