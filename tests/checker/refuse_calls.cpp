// Runs a program with some of its system calls refused by a seccomp filter: a kernel built
// without a call, or a sandbox that forbids it, as a test can make them. The numbers are this
// architecture's; the helper and the program it runs are built for the same one.
// Usage: refuse_calls [--streams OUT ERR] ENOSYS|EPERM first|clocks|waits|yield PROGRAM
// [ARGUMENT...]
//   first: the first wait call the binary makes; clocks: every clock_nanosleep form (two on
//   32-bit, one on 64-bit); waits: every call that can make its wait; yield: the yield of a wait
//   of 0. --streams: the program's standard output and error go to the files OUT and ERR, apart
//   from whatever runs this helper (a tracer writes its own warnings to the same stderr).
#include <asm/unistd.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

sock_filter statement(unsigned code, std::uint32_t value) {
  return {static_cast<std::uint16_t>(code), 0, 0, value};
}

sock_filter jump_unless_equal(std::uint32_t value) {
  return {static_cast<std::uint16_t>(BPF_JMP | BPF_JEQ | BPF_K), 0, 1, value};
}

std::vector<long> calls_named(std::string_view which) {
  if (which == "first") return {__NR_clock_nanosleep};
  if (which == "yield") return {__NR_sched_yield};
  if (which != "clocks" && which != "waits") return {};
  std::vector<long> calls{__NR_clock_nanosleep};
#ifdef __NR_clock_nanosleep_time64
  calls.push_back(__NR_clock_nanosleep_time64);  // 32-bit architectures only
#endif                                           // __NR_clock_nanosleep_time64
  if (which == "waits") calls.push_back(__NR_nanosleep);
  return calls;
}

// Filters this process and every program it runs from now on; false if the kernel refuses.
bool refuse(const std::vector<long>& calls, int error) {
  std::vector<sock_filter> program{statement(BPF_LD | BPF_W | BPF_ABS, 0)};  // seccomp_data.nr
  for (const long call : calls) {
    program.push_back(jump_unless_equal(static_cast<std::uint32_t>(call)));
    program.push_back(
        statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(error)));
  }
  program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  // NOLINTBEGIN(cppcoreguidelines-pro-type-vararg): the kernel's own interface
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
  // NOLINTEND(cppcoreguidelines-pro-type-vararg)
}

// Points the standard stream `fd` at a new file `path`; false if it cannot.
bool redirect(int fd, const char* path) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the C library's own interface
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  return file >= 0 && dup2(file, fd) == fd && close(file) == 0;
}

}  // namespace

int main(int argument_count, char** arguments) {
  if (argument_count > 3 && std::string_view(arguments[1]) == "--streams") {
    if (!redirect(STDOUT_FILENO, arguments[2]) || !redirect(STDERR_FILENO, arguments[3])) return 2;
    argument_count -= 3;
    arguments += 3;
  }
  if (argument_count < 4) return 2;
  const std::string_view error = arguments[1];
  const std::vector<long> calls = calls_named(arguments[2]);
  if (calls.empty() || (error != "ENOSYS" && error != "EPERM")) return 2;
  if (!refuse(calls, error == "EPERM" ? EPERM : ENOSYS)) return 2;
  execv(arguments[3], arguments + 3);
  return 127;
}
