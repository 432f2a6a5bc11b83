// Test-only: starts a Windows program once for each raw command line in a file, exactly as
// written (`wine PROGRAM ARGUMENTS` builds a command line of its own, so it cannot pass such
// lines), at most LIMIT at a time, each with its standard output and error in a file of its own.
// Prints "start INDEX PID" for each (the PID in hex, as Wine's traces show it) and "exit INDEX
// STATUS MILLISECONDS" as each ends by itself, with its lifetime; once the file WORK\stop exists,
// it ends those still running ("stopped INDEX MILLISECONDS", with the lifetime too: one that was
// ending by itself as the stop came has made all of its calls) and exits.
// Usage: launcher WORK, a Windows path. WORK\cases holds the program's path, LIMIT, then the
// command lines, each ended by a NUL byte; case INDEX writes to WORK\INDEX.out.
// DELAY_CHILD_WINEDEBUG, if set, is the children's WINEDEBUG, so that only their calls are traced.
// On KERNEL32 alone, with no C runtime, as delay.exe is: so it builds for every Windows
// architecture, ARM64 among them, for which Debian has no C runtime.
#include "command_line.h"
#include "entry_point.h"
#include "output.h"

namespace {

// Room for every case of a test run: nothing is allocated.
char cases[4 << 20];
constexpr int most_cases = 4096;
HANDLE running[most_cases];
DWORD running_case[most_cases];
char work[delay::windows_command_line_limit];
char command_line[delay::windows_command_line_limit];
char debug[32767];
STARTUPINFOA startup;  // zeroed, as a static

[[noreturn]] void fail(const char* what) {
  delay_test::Output()
      .text("launcher: ")
      .text(what)
      .text(" failed (error ")
      .number(GetLastError())
      .text(")\n")
      .write(STD_ERROR_HANDLE);
  ExitProcess(2);
}

// WORK\NAME (`.terminated()` for the path).
delay_test::Output in_work(const char* name) {
  delay_test::Output path;
  path.text(work).text("\\").text(name);
  return path;
}

// Reads WORK\cases; returns the number of bytes.
DWORD read_cases() {
  HANDLE file = CreateFileA(in_work("cases").terminated(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) fail("opening the cases");
  DWORD total = 0;
  for (DWORD got = 0;
       ReadFile(file, cases + total, sizeof cases - 1 - total, &got, nullptr) && got > 0;)
    total += got;
  CloseHandle(file);
  if (total >= sizeof cases - 1) fail("reading all the cases");
  return total;
}

char* next_record(char* record) {
  while (*record != '\0') ++record;
  return record + 1;
}

HANDLE start(const char* program, const char* line, DWORD index, DWORD* id) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE output = CreateFileA(
      in_work(delay_test::Output().number(index).text(".out").terminated()).terminated(),
      GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) fail("creating an output file");
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION started;
  // A loaded machine's Wine sometimes refuses a start with its internal error (1359), where a
  // moment later it starts the same line: a few tries, then the failure stands. The command
  // line is copied each time, since CreateProcessA may write into it.
  for (int attempt = 1;; ++attempt) {
    char* to = command_line;
    for (const char* from = line; (*to++ = *from++) != '\0';) {
    }
    if (CreateProcessA(program, command_line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &started)) {
      break;
    }
    if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == 5) fail("CreateProcessA");
    delay_test::Output()
        .text("launcher: CreateProcessA refused (error 1359), trying again\n")
        .write(STD_ERROR_HANDLE);
    Sleep(500);
  }
  CloseHandle(output);
  CloseHandle(started.hThread);
  *id = started.dwProcessId;
  return started.hProcess;
}

unsigned long long lifetime_ms(HANDLE process) {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(process, &created, &exited, &kernel, &user);
  const auto ticks = [](FILETIME time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return (ticks(exited) - ticks(created)) / 10000;
}

}  // namespace

extern "C" [[noreturn]] DELAY_REALIGNS_STACK void launcher_start();

void launcher_start() {
  if (delay::split_windows_command_line(GetCommandLineA(), work, sizeof work) != 2) {
    delay_test::Output().text("usage: launcher WORK\n").write(STD_ERROR_HANDLE);
    ExitProcess(2);
  }
  const DWORD total = read_cases();
  const char* const end = cases + total;
  char* const program = cases;
  char* const limit_text = next_record(program);
  char* line = next_record(limit_text);
  DWORD limit = 0;
  for (const char* digit = limit_text; *digit >= '0' && *digit <= '9'; ++digit)
    limit = limit * 10 + static_cast<DWORD>(*digit - '0');
  if (line > end || limit == 0 || limit > most_cases) fail("reading PROGRAM and LIMIT");

  if (GetEnvironmentVariableA("DELAY_CHILD_WINEDEBUG", debug, sizeof debug) > 0) {
    SetEnvironmentVariableA("WINEDEBUG", debug);
  }

  DWORD next = 0;
  DWORD count = 0;  // running
  while (line < end || count > 0) {
    const bool stopping =
        GetFileAttributesA(in_work("stop").terminated()) != INVALID_FILE_ATTRIBUTES;
    for (; !stopping && line < end && count < limit; ++next, line = next_record(line)) {
      DWORD id = 0;
      running[count] = start(program, line, next, &id);
      running_case[count++] = next;
      delay_test::Output()
          .text("start ")
          .number(next)
          .text(" ")
          .number(id, 16, 4)
          .text("\n")
          .write();
    }
    if (stopping) line = const_cast<char*>(end);
    for (DWORD child = 0; child < count;) {
      delay_test::Output report;
      DWORD status = 0;
      if (WaitForSingleObject(running[child], 0) == WAIT_OBJECT_0) {
        GetExitCodeProcess(running[child], &status);
        report.text("exit ")
            .number(running_case[child])
            .text(" ")
            .number(status)
            .text(" ")
            .number(lifetime_ms(running[child]))
            .text("\n");
      } else if (stopping) {
        TerminateProcess(running[child], 1);
        WaitForSingleObject(running[child], INFINITE);
        report.text("stopped ")
            .number(running_case[child])
            .text(" ")
            .number(lifetime_ms(running[child]))
            .text("\n");
      } else {
        ++child;
        continue;
      }
      report.write();
      CloseHandle(running[child]);
      // The last one takes its place.
      --count;
      running[child] = running[count];
      running_case[child] = running_case[count];
    }
    Sleep(10);
  }
  ExitProcess(0);
}
