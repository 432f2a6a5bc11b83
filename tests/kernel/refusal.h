#pragma once

#include <string_view>
#include <vector>

// A seccomp filter that makes some system calls fail with one errno and allows every other: a
// kernel built without a call, or a sandbox that forbids it, as a test can make them. The numbers
// are this architecture's; the tests and the binary they run are built for the same one.
struct Refusal {
  int error = 0;
  std::vector<long> calls;

  // Filters the calling process and every program it runs from now on; false if refused.
  [[nodiscard]] bool install() const;
};

// Every system call that makes the wait, in the order the binary tries them.
std::vector<long> wait_calls();

// `which` (first: the first wait call, waits: every wait call, yield: the yield of a 0 wait)
// refused with `error` (ENOSYS or EPERM); no calls when either name is unknown.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the helper's command-line order
Refusal refusal_named(std::string_view error, std::string_view which);
