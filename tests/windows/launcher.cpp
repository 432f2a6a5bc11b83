// Test-only: starts a Windows program once for each raw command line in a file, exactly as
// written (`wine PROGRAM ARGUMENTS` builds a command line of its own, so it cannot pass such
// lines), at most LIMIT at a time, each with its standard output and error in a file of its own.
// Prints "start INDEX PID" for each (the PID in hex, as Wine's traces show it) and "exit INDEX
// STATUS MILLISECONDS" as each ends by itself, with its lifetime; once the file WORK\stop exists,
// it ends those still running ("stopped INDEX") and exits.
// Usage: launcher PROGRAM CASES WORK LIMIT, Windows paths: CASES holds the command lines, each
// ended by a NUL byte; case INDEX writes to WORK\INDEX.out. DELAY_CHILD_WINEDEBUG, if set, is the
// children's WINEDEBUG, so that only their calls are traced.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Child {
  std::size_t index;
  HANDLE process;
};

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "launcher: %s failed (error %lu)\n", what, GetLastError());
  std::exit(2);
}

std::vector<std::string> read_cases(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) fail("opening the cases");
  std::string all;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
    all.append(block, got);
  std::fclose(file);
  std::vector<std::string> cases;
  for (std::size_t at = 0, end; (end = all.find('\0', at)) != std::string::npos; at = end + 1) {
    cases.push_back(all.substr(at, end - at));
  }
  return cases;
}

HANDLE start(const std::string& program, std::string command_line, const std::string& output_path,
             DWORD* id) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE output = CreateFileA(output_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) fail("creating an output file");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION started{};
  // A loaded machine's Wine sometimes refuses a start with its internal error (1359), where a
  // moment later it starts the same line: a few tries, then the failure stands. The command
  // line is the caller's copy, since CreateProcessA may write into it.
  for (int attempt = 1;; ++attempt) {
    std::string line = command_line;
    if (CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &started)) {
      break;
    }
    if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == 5) fail("CreateProcessA");
    std::fprintf(stderr, "launcher: CreateProcessA refused (error 1359), trying again\n");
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

int main(int argument_count, char** arguments) {
  if (argument_count != 5) {
    std::fprintf(stderr, "usage: launcher PROGRAM CASES WORK LIMIT\n");
    return 2;
  }
  const std::string program = arguments[1];
  const std::vector<std::string> cases = read_cases(arguments[2]);
  const std::string work = arguments[3];
  const std::size_t limit = std::strtoul(arguments[4], nullptr, 10);

  std::vector<char> debug(32767);
  if (GetEnvironmentVariableA("DELAY_CHILD_WINEDEBUG", debug.data(), 32767) > 0) {
    SetEnvironmentVariableA("WINEDEBUG", debug.data());
  }

  const std::string stop = work + "\\stop";
  std::vector<Child> running;
  std::size_t next = 0;
  while (next < cases.size() || !running.empty()) {
    const bool stopping = GetFileAttributesA(stop.c_str()) != INVALID_FILE_ATTRIBUTES;
    for (; !stopping && next < cases.size() && running.size() < limit; ++next) {
      DWORD id = 0;
      HANDLE process =
          start(program, cases[next], work + "\\" + std::to_string(next) + ".out", &id);
      std::printf("start %zu %04lx\n", next, id);
      running.push_back({next, process});
    }
    if (stopping) next = cases.size();
    for (auto child = running.begin(); child != running.end();) {
      DWORD status = 0;
      if (WaitForSingleObject(child->process, 0) == WAIT_OBJECT_0) {
        GetExitCodeProcess(child->process, &status);
        std::printf("exit %zu %lu %llu\n", child->index, status, lifetime_ms(child->process));
      } else if (stopping) {
        TerminateProcess(child->process, 1);
        WaitForSingleObject(child->process, INFINITE);
        std::printf("stopped %zu\n", child->index);
      } else {
        ++child;
        continue;
      }
      CloseHandle(child->process);
      child = running.erase(child);
    }
    std::fflush(stdout);
    Sleep(10);
  }
  return 0;
}
