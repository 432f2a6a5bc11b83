// What reaches the kernel, read with strace, or under qemu-user from the emulator's own log of the
// program's calls: the one wait call with its length, and no I/O.
#include <asm/unistd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child_process.h"
#include "doc_cases.h"
#include "refused_waits.h"
#include "time_bounds.h"

namespace {

using namespace std::chrono_literals;

// What main() was handed: how the binary runs, the tracer, whether the binary is on our own
// start-up, and the helper that refuses calls.
struct Setup {
  Runner runner;
  std::string strace = "strace";
  bool own_startup = false;
  std::string refuse_calls;
};
Setup& setup() {
  static Setup given;
  return given;
}

bool emulated() { return !setup().runner.emulator.empty(); }

// A traced call as both tracers print it: qemu starts each line with the process id and puts
// spaces where strace does not, so both lose the id and every space.
std::string canonical(std::string line) {
  const std::size_t after_id = line.find_first_not_of("0123456789");
  if (after_id != std::string::npos && after_id > 0 && line[after_id] == ' ') {
    line.erase(0, after_id + 1);
  }
  std::erase(line, ' ');
  return line;
}

// The start of the call by which the form of the wait `name` waits `milliseconds`.
std::string wait_call_by(std::string_view name, std::uint64_t milliseconds) {
  std::ostringstream call;
  call << name << (name == "nanosleep" ? "(" : "(CLOCK_MONOTONIC,0,")
       << "{tv_sec=" << milliseconds / 1000 << ",tv_nsec=" << milliseconds % 1000 * 1000000 << "}";
  return call.str();
}

// The start of the call that a count of milliseconds gives at the kernel.
std::string wait_call_for(std::uint32_t milliseconds) {
  if (milliseconds == 0) return "sched_yield(";
  return wait_call_by("clock_nanosleep", milliseconds);
}

using CallNames = std::span<const std::string_view>;
constexpr std::array<std::string_view, 10> kWaitCalls{"clock_nanosleep", "clock_nanosleep_time64",
                                                      "nanosleep",       "sched_yield",
                                                      "pause",           "select",
                                                      "pselect6",        "poll",
                                                      "ppoll",           "epoll_wait"};
constexpr std::array<std::string_view, 17> kInputOutputCalls{
    "open",    "openat",   "openat2",  "creat", "read",      "pread64",
    "readv",   "preadv",   "preadv2",  "write", "pwrite64",  "writev",
    "pwritev", "pwritev2", "sendfile", "ioctl", "getdents64"};

struct Trace {
  std::vector<std::string> lines;

  static std::string name_of(const std::string& line) { return line.substr(0, line.find('(')); }

  std::vector<std::string> call_names() const {
    std::vector<std::string> names;
    for (const std::string& line : lines)
      if (line.find('(') != std::string::npos) names.push_back(name_of(line));
    return names;
  }

  std::vector<std::string> calls_among(CallNames names) const {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (std::ranges::find(names, name_of(line)) != names.end()) found.push_back(line);
    return found;
  }
};

Trace read_trace(const std::string& path) {
  Trace trace;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) trace.lines.push_back(canonical(line));
  return trace;
}

std::string temporary_path() {
  const char* directory = std::getenv("TMPDIR");
  std::string path = std::string(directory != nullptr ? directory : "/tmp") + "/delay-trace-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd >= 0) close(fd);
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The executable with `arguments`, its calls logged to `log`: by strace, or by qemu-user itself.
std::vector<std::string> traced_command(const std::string& log,
                                        const std::vector<std::string>& arguments) {
  std::vector<std::string> command{setup().strace, "-o", log, "--"};
  if (emulated()) command = {setup().runner.emulator, "-strace", "-D", log};
  command.push_back(setup().runner.delay);
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

// A long wait's call is on record once its timespec is: a tracer writes the line in pieces, and
// the rest of it only when the call returns.
bool wait_call_on_record(const Trace& trace) {
  return std::ranges::any_of(trace.calls_among(kWaitCalls), [](const std::string& line) {
    return line.find('}') != std::string::npos;
  });
}

class KernelSees : public testing::TestWithParam<DocCase> {};

// Runs the case under strace until its wait call shows or it ends; a wait of hours or days is
// cut short by killing tracer and tracee together once the call is on record.
TEST_P(KernelSees, OneWaitCallOfTheRightLengthAndNoInputOrOutput) {
  const DocCase& c = GetParam();
  const std::string trace_path = temporary_path();
  const bool long_wait = c.milliseconds.value_or(0) > 0;
  ChildProcess tracer(traced_command(trace_path, c.arguments));
  ChildProcess::Outcome outcome;
  if (long_wait) {
    while (tracer.since_start() < 10s && !wait_call_on_record(read_trace(trace_path)))
      std::this_thread::sleep_for(10ms);
    tracer.kill_group();
  } else {
    outcome = tracer.wait(10s);
  }
  const Trace trace = read_trace(trace_path);
  static_cast<void>(std::remove(trace_path.c_str()));

  const std::vector<std::string> waits = trace.calls_among(kWaitCalls);
  if (c.milliseconds) {
    ASSERT_EQ(waits.size(), 1u) << "the whole wait must be one call";
    const std::string expected = wait_call_for(*c.milliseconds);
    EXPECT_EQ(waits[0].substr(0, expected.size()), expected);
  } else {
    EXPECT_TRUE(waits.empty()) << waits[0];
  }
  EXPECT_EQ(trace.calls_among(kInputOutputCalls), std::vector<std::string>{});
  if (setup().own_startup) {
    // Without a C library a run is the exec, the one wait, and the exit: nothing else. Under
    // qemu-user the exec is the emulator's own and not in its log.
    std::vector<std::string> expected_calls;
    if (!emulated()) expected_calls.push_back("execve");
    if (c.milliseconds) expected_calls.push_back(Trace::name_of(waits[0]));
    if (!long_wait) expected_calls.push_back("exit_group");
    EXPECT_EQ(trace.call_names(), expected_calls);
  }
  if (!long_wait) {
    ASSERT_FALSE(outcome.timed_out);
    EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0);
    ASSERT_FALSE(trace.lines.empty());
    EXPECT_EQ(trace.lines.back(), emulated() ? "exit_group(0)" : "+++exitedwith0+++");
  }
}

// Every case is a rule the docs state (tests/doc_cases.h); tests/docs/doc_rules.py runs this.
INSTANTIATE_TEST_SUITE_P(Documented, KernelSees, testing::ValuesIn(documented_cases()),
                         DocCaseName());

// The wait calls in the order the binary tries them when the kernel refuses one.
std::vector<std::string> wait_call_names() {
  std::vector<std::string> names{"clock_nanosleep"};
#ifdef __NR_clock_nanosleep_time64
  names.emplace_back("clock_nanosleep_time64");  // 32-bit architectures only
#endif                                           // __NR_clock_nanosleep_time64
  names.emplace_back("nanosleep");
  return names;
}

// How many of the `all` forms the filter refuses (tests/checker/refuse_calls.cpp).
std::size_t refused_forms(std::string_view which, std::size_t all) {
  if (which == "first") return 1;
  if (which == "clocks") return all - 1;
  return all;
}

class KernelRefuses : public testing::TestWithParam<RefusedWait> {};

// With wait calls refused by a seccomp filter (tests/checker/refuse_calls): the binary tries the
// next form, with the same timespec in that form's own layout, and waits, or ends with status 1
// when none is left. Natively only (CMake registers it so): under qemu-user the filter would judge
// the emulator's calls, not the program's.
TEST_P(KernelRefuses, TheNextFormOfTheWaitOrStatusOne) {
  const std::string& helper = setup().refuse_calls;
  ASSERT_FALSE(helper.empty()) << "the helper that refuses calls follows the binary";
  ASSERT_FALSE(emulated()) << "a filter here would judge the emulator";
  const RefusedWait& c = GetParam();
  const std::string trace_path = temporary_path();
  // The program's own streams go to files of their own: strace writes its warnings (such as an
  // arm64 strace's about a 32-bit tracee) to the stderr it shares with the helper.
  const std::string out_path = temporary_path();
  const std::string err_path = temporary_path();
  const std::string& strace = setup().strace;
  const std::string& delay = setup().runner.delay;
  const TimeBounds limits{startup_cost({strace, "-o", "/dev/null", "--", delay})};
  ChildProcess tracer({strace, "-o", trace_path, "--", helper, "--streams", out_path, err_path,
                       c.error, c.which, delay, c.argument});
  // Longer than kAtOnce, shorter than the 30 s that a refused run was asked to wait.
  const ChildProcess::Outcome outcome = tracer.wait(20s + limits.startup);
  Trace trace = read_trace(trace_path);
  const std::string written = read_file(out_path) + read_file(err_path);
  for (const std::string& path : {trace_path, out_path, err_path})
    static_cast<void>(std::remove(path.c_str()));
  // The helper's own calls end with its execve of the binary.
  const auto last_exec =
      std::find_if(trace.lines.rbegin(), trace.lines.rend(),
                   [](const std::string& line) { return line.starts_with("execve("); });
  ASSERT_NE(last_exec, trace.lines.rend());
  trace.lines.erase(trace.lines.begin(), std::prev(last_exec.base()));

  std::vector<std::string> waits = wait_call_names();
  if (std::string_view(c.which) == "yield") {
    waits = {"sched_yield"};
  } else {
    waits.resize(std::min(waits.size(), refused_forms(c.which, waits.size()) + 1));
  }
  const std::vector<std::string> wait_lines = trace.calls_among(kWaitCalls);
  std::vector<std::string> seen;
  seen.reserve(wait_lines.size());
  for (const std::string& line : wait_lines) seen.push_back(Trace::name_of(line));
  EXPECT_EQ(seen, waits);
  if (c.wait > 0ms && !seen.empty()) {
    const std::string& made = wait_lines.back();
    const std::string expected =
        wait_call_by(seen.back(), static_cast<std::uint64_t>(c.wait.count()));
    EXPECT_EQ(made.substr(0, expected.size()), expected);
  }
  if (setup().own_startup) {
    std::vector<std::string> expected_calls{"execve"};
    expected_calls.insert(expected_calls.end(), waits.begin(), waits.end());
    expected_calls.emplace_back("exit_group");
    EXPECT_EQ(trace.call_names(), expected_calls);
  }
  ASSERT_FALSE(outcome.timed_out);
  // Silence, from the program's streams and from its calls; strace's own words are not its.
  EXPECT_EQ(written, "") << "strace said: " << outcome.err;
  EXPECT_EQ(trace.calls_among(kInputOutputCalls), std::vector<std::string>{});
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == c.status)
      << "wait status " << outcome.status;
  ASSERT_FALSE(trace.lines.empty());
  EXPECT_EQ(trace.lines.back(), "+++exitedwith" + std::to_string(c.status) + "+++");
  if (c.status == 1) {
    EXPECT_LT(outcome.elapsed, limits.after(0ms, kAtOnce)) << "no form left, so it ends at once";
  } else {
    EXPECT_GE(outcome.elapsed, c.wait) << "ended early on the next form";
  }
}

INSTANTIATE_TEST_SUITE_P(Refusals, KernelRefuses, testing::ValuesIn(kRefusedWaits),
                         [](const testing::TestParamInfo<RefusedWait>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace

// delay_trace_test [GOOGLETEST'S OPTIONS] [--strace STRACE] [--own-startup] [--runner EMULATOR]
//                  DELAY [REFUSE_CALLS]
int main(int argument_count, char** arguments) {
  testing::InitGoogleTest(&argument_count, arguments);
  std::vector<std::string> given(arguments + 1, arguments + argument_count);
  Setup& what = setup();
  for (;;) {
    if (!given.empty() && given[0] == "--own-startup") {
      what.own_startup = true;
      given.erase(given.begin());
    } else if (given.size() >= 2 && given[0] == "--strace") {
      what.strace = given[1];
      given.erase(given.begin(), given.begin() + 2);
    } else {
      break;
    }
  }
  what.runner = take_runner(given, "");
  // An option left over (one without its value) is no binary.
  if (what.runner.delay.empty() || what.runner.delay.starts_with("--") || given.size() > 1) {
    std::cerr << "usage: delay_trace_test [--strace STRACE] [--own-startup] "
                 "[--runner EMULATOR] DELAY [REFUSE_CALLS]\n";
    return 2;
  }
  if (!given.empty()) what.refuse_calls = given[0];
  return RUN_ALL_TESTS();
}
