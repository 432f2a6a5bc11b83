// The program start-up for Windows without a C runtime: the process's command line, split by the
// C runtime's rules, goes to the entry, and the process ends with ExitProcess(0). Its only calls
// are GetCommandLineA, the entry's Sleep and ExitProcess, which every 32-bit Windows has since
// Windows 95 and NT 3.1; nothing is allocated, and nothing runs before it.
#include "sleep.h"  // before <windows.h>: see sleep.h

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "command_line.h"
#include "entry.h"
#include "entry_point.h"

namespace {

// Argument 1's text. Static, as is the vector: no heap, no stack probe, nothing to construct.
// The entry reads no element after argument 1, so none is kept, and the program name is not
// needed either.
char first_argument[delay::windows_command_line_limit];
constinit const char* const arguments[] = {"", first_argument, nullptr};

}  // namespace

// The image's entry point (the linker's -e: cmake/platform.cmake).
extern "C" [[noreturn]] DELAY_REALIGNS_STACK void windows_start();

void windows_start() {
  const int count =
      delay::split_windows_command_line(GetCommandLineA(), first_argument, sizeof first_argument);
  delay::delay_entry(count, arguments);
  ExitProcess(0);
}
