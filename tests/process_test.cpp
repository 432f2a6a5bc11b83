// The built executable as a process: silence, exit status, how long it takes, and signals.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "time_bounds.h"

namespace {

using namespace std::chrono_literals;

std::string all_bytes_from_1_to_255() {
  std::string bytes;
  for (int byte = 1; byte <= 0xFF; ++byte) bytes.push_back(static_cast<char>(byte));
  return bytes;
}

// The bounds of a run on this machine as it is now (tests/time_bounds.h).
TimeBounds bounds() { return {startup_cost(delay_command({}))}; }

// The longest single argument Linux passes: 128 KiB with its NUL.
constexpr size_t kLongest = (128 * 1024) - 1;

// Ended by itself, wrote not one byte, and exited with status 0.
void expect_silent_exit_with_zero(const ChildProcess::Outcome& outcome) {
  EXPECT_FALSE(outcome.timed_out);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0)
      << "wait status " << outcome.status;
}

struct QuickCase {
  const char* name;
  std::vector<std::string> arguments;
};

void PrintTo(const QuickCase& c, std::ostream* out) { *out << c.name; }

// Arguments whose wait is zero or none: each must end at once, silently, with status 0.
class EndsAtOnce : public testing::TestWithParam<QuickCase> {};

TEST_P(EndsAtOnce, SilentlyWithStatusZero) {
  const TimeBounds limits = bounds();
  ChildProcess child(delay_command(GetParam().arguments));
  const ChildProcess::Outcome outcome = child.wait(10s + limits.startup);

  expect_silent_exit_with_zero(outcome);
  EXPECT_LT(outcome.elapsed, limits.at_once());
}

INSTANTIATE_TEST_SUITE_P(
    BadAndZeroArguments, EndsAtOnce,
    testing::Values(QuickCase{"none", {}}, QuickCase{"empty", {""}}, QuickCase{"zero", {"0"}},
                    QuickCase{"x5", {"x5"}}, QuickCase{"sign_space", {"- 5"}},
                    QuickCase{"two_signs", {"+-5"}}, QuickCase{"nbsp", {"\xA0\x35"}},
                    QuickCase{"int_min", {"-2147483648"}}, QuickCase{"two_pow_31", {"2147483648"}},
                    QuickCase{"two_pow_32", {"4294967296"}},
                    QuickCase{"hundreds_of_digits", {std::string("1").append(300, '0')}},
                    QuickCase{"all_bytes", {all_bytes_from_1_to_255()}},
                    QuickCase{"longest_letters", {std::string(kLongest, 'x')}},
                    QuickCase{"longest_high_bytes", {std::string(kLongest, '\xFF')}},
                    QuickCase{"longest_spaces_then_zero", {std::string(kLongest - 1, ' ') + "0"}},
                    QuickCase{"later_arguments_ignored", {"0", "9", "x", "--help"}}),
    [](const testing::TestParamInfo<QuickCase>& param_info) {
      return std::string(param_info.param.name);
    });

// Runs the executable with exactly `argument_vector`; under qemu-user, whose -0 names argument 0.
ChildProcess run_with_vector(const std::vector<std::string>& argument_vector) {
  if (delay_emulator().empty()) return ChildProcess(delay_executable(), argument_vector);
  std::vector<std::string> command{delay_emulator(), "-0", argument_vector.at(0)};
  command.push_back(delay_executable());
  command.insert(command.end(), argument_vector.begin() + 1, argument_vector.end());
  return ChildProcess(command);
}

// An empty argument vector, as a caller of execve may hand over: no argument, so no wait.
TEST(Start, WithAnEmptyArgumentVectorEndsAtOnceSilently) {
  if (!delay_emulator().empty()) {
    GTEST_SKIP() << "qemu-user always hands its program a name; the entry's own test covers it";
  }
  const TimeBounds limits = bounds();
  ChildProcess child(delay_executable(), {});
  const ChildProcess::Outcome outcome = child.wait(10s + limits.startup);

  expect_silent_exit_with_zero(outcome);
  EXPECT_LT(outcome.elapsed, limits.at_once());
}

// The vector the start-up hands over, name and all: a name that is itself a number is never
// taken for the first argument.
TEST(Start, TakesTheFirstArgumentAfterTheName) {
  const TimeBounds limits = bounds();
  ChildProcess child = run_with_vector({"30", "0"});
  const ChildProcess::Outcome outcome = child.wait(10s + limits.startup);

  expect_silent_exit_with_zero(outcome);
  EXPECT_LT(outcome.elapsed, limits.at_once());
}

// The argument count passes through the start-up as a machine word. With 2^16 in the vector, a
// narrowing on the way to 16 bits or fewer leaves a count of 0, and the run would end at once.
TEST(Start, WithTwoToTheSixteenArgumentsStillWaits) {
  std::vector<std::string> arguments((1U << 16U) - 1, "x");
  arguments.front() = "1";
  const TimeBounds limits = bounds();
  ChildProcess child(delay_command(arguments));
  const ChildProcess::Outcome outcome = child.wait(10s + limits.startup);

  expect_silent_exit_with_zero(outcome);
  EXPECT_GE(outcome.elapsed, 1000ms);
  EXPECT_LT(outcome.elapsed, limits.after(1000ms, 3000ms));
}

TEST(Wait, OfOneSecondNeverEndsEarlyAndStaysSilent) {
  const TimeBounds limits = bounds();
  ChildProcess child(delay_command({"1"}));
  const ChildProcess::Outcome outcome = child.wait(10s + limits.startup);

  expect_silent_exit_with_zero(outcome);
  EXPECT_GE(outcome.elapsed, 1000ms);
  EXPECT_LT(outcome.elapsed, limits.after(1000ms, 3000ms));
}

TEST(Wait, SurvivesAStopAndKeepsItsOriginalDeadline) {
  // Half a second before the stop: time for the wait to begin even when an emulator starts first
  // on a busy machine; the stop then ends before the deadline.
  const TimeBounds limits = bounds();
  ChildProcess child(delay_command({"3"}));
  std::this_thread::sleep_for(500ms);
  child.send(SIGSTOP);
  std::this_thread::sleep_for(1800ms);
  child.send(SIGCONT);
  const ChildProcess::Outcome outcome = child.wait(10s + limits.startup);

  expect_silent_exit_with_zero(outcome);
  EXPECT_GE(outcome.elapsed, 3000ms) << "ended early after the stop";
  // A wait that paused its clock while stopped would end near 4.8 s after its start-up.
  EXPECT_LT(outcome.elapsed, limits.after(3000ms, 1500ms));
}

TEST(Wait, EndsByTheDefaultActionOfAnInterrupt) {
  ChildProcess child(delay_command({"60"}));
  std::this_thread::sleep_for(200ms);
  child.send(SIGINT);
  const ChildProcess::Outcome outcome = child.wait(10s);

  ASSERT_FALSE(outcome.timed_out);
  ASSERT_TRUE(WIFSIGNALED(outcome.status));
  EXPECT_EQ(WTERMSIG(outcome.status), SIGINT);
  EXPECT_EQ(outcome.out + outcome.err, "");
}

}  // namespace
