/*
 * Turns a pair of names into a list of system call numbers, and that list into a classic BPF
 * program which prctl attaches to the calling process.
 */
#include "refusal.h"

#include <asm/unistd.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cstdint>

namespace {

sock_filter statement(unsigned code, std::uint32_t value) {
  return {static_cast<std::uint16_t>(code), 0, 0, value};
}

// On a match the next instruction runs; otherwise exactly one is skipped, so a single return must
// follow each jump.
sock_filter jump_unless_equal(std::uint32_t value) {
  return {static_cast<std::uint16_t>(BPF_JMP | BPF_JEQ | BPF_K), 0, 1, value};
}

}  // namespace

bool Refusal::install() const {
  std::vector<sock_filter> program{statement(BPF_LD | BPF_W | BPF_ABS, 0)};  // seccomp_data.nr
  // The number loaded once stays in the accumulator for each comparison; two calls give 1 + 2 * 2
  // + 1 = 6 instructions.
  for (const long call : calls) {
    program.push_back(jump_unless_equal(static_cast<std::uint32_t>(call)));
    program.push_back(
        statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(error)));
  }
  program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  // Without CAP_SYS_ADMIN the kernel takes a filter only after no_new_privs is set, hence the
  // order below.
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  // NOLINTBEGIN(cppcoreguidelines-pro-type-vararg): the kernel's own interface
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
  // NOLINTEND(cppcoreguidelines-pro-type-vararg)
}

std::vector<long> wait_calls() {
  std::vector<long> calls{__NR_clock_nanosleep};
#ifdef __NR_clock_nanosleep_time64
  calls.push_back(__NR_clock_nanosleep_time64);  // 32-bit architectures only
#endif                                           // __NR_clock_nanosleep_time64
  calls.push_back(__NR_nanosleep);
  return calls;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the helper's command-line order
Refusal refusal_named(std::string_view error, std::string_view which) {
  Refusal refusal{error == "EPERM" ? EPERM : ENOSYS, {}};
  // An unknown error name leaves with ENOSYS but no calls, which main turns into exit status 2.
  if (error != "EPERM" && error != "ENOSYS") return refusal;
  if (which == "first") refusal.calls = {__NR_clock_nanosleep};
  if (which == "waits") refusal.calls = wait_calls();
  if (which == "yield") refusal.calls = {__NR_sched_yield};
  return refusal;
}
