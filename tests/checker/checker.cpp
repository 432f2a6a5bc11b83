// The built executable as a script runs it, checked three ways by this one program: natively on
// this machine's kernel, under the target's emulator (qemu-user, named by --runner) and as the
// first process of a test boot of the target's own kernel. It runs the binary as a child
// (tests/checker/child_process.h) and checks what a caller sees: the exit status, silence, how
// long it takes (never early), a stop and continue, SIGINT, the argument vectors no other test
// can hand over (2^16 arguments, 128 KiB arguments, every byte, a name that is a number, an empty
// vector), the waits a kernel refuses and the arch file's contract. Which groups of checks it runs
// in each way, and why it skips the others, is its plan (tests/checker/plan.tsv, built in). It
// prints TAP: one line per check, one per skipped group, and the plan line "1..N" last, which
// plan_check.py holds to the plan. As PID 1 it also sets up the console and powers the machine
// off at the end; otherwise it exits non-zero on any failure.
// Usage: checker [--runner EMULATOR] DELAY REFUSE_CALLS [ARCH_CONTRACT]
//        (as PID 1: /delay, /refuse_calls and, where the build has one, /arch_contract)
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "checker_plan.h"
#include "child_process.h"
#include "refused_waits.h"

namespace {

using namespace std::chrono_literals;
using Outcome = ChildProcess::Outcome;

// Straight to the console or the pipe, unbuffered, so that nothing is lost at power-off.
void say(const std::string& line) {
  for (std::size_t done = 0; done < line.size();) {
    const ssize_t wrote = write(1, line.data() + done, line.size() - done);
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

std::string how_it_ended(const Outcome& outcome) {
  if (outcome.timed_out) return "timed out";
  if (WIFSIGNALED(outcome.status)) return "signal " + std::to_string(WTERMSIG(outcome.status));
  return "exit " + std::to_string(WEXITSTATUS(outcome.status));
}

struct Tally {
  int passed = 0;
  int failed = 0;
  std::string group;  // the plan's group that the checks now reported belong to

  void report(bool ok, const std::string& name, const Outcome& outcome) {
    ++(ok ? passed : failed);
    const std::string asleep = outcome.asleep_known
                                   ? std::to_string(outcome.asleep.count()) + " ms asleep"
                                   : "no scheduler statistics";
    say(std::string(ok ? "ok" : "not ok") + " - " + group + ": " + name + " (" +
        how_it_ended(outcome) + ", " + std::to_string(outcome.elapsed.count()) + " ms, " + asleep +
        ", " + std::to_string(outcome.out.size() + outcome.err.size()) + " bytes written)\n");
  }
  // TAP's form of a test point not taken here, with the plan's reason.
  void skip(const std::string& reason) {
    ++passed;
    say("ok - " + group + " # SKIP " + reason + "\n");
  }
};

// What the parent does to the child while it waits.
enum class During : std::uint8_t { nothing, stop_and_continue, interrupt };

Outcome run(ChildProcess& child, During during = During::nothing) {
  if (during == During::stop_and_continue) {
    // Half a second for the wait to begin, even when an emulator starts first on a busy machine;
    // the stop then ends before its deadline.
    std::this_thread::sleep_for(500ms);
    child.send(SIGSTOP);
    std::this_thread::sleep_for(1800ms);
    child.send(SIGCONT);
  } else if (during == During::interrupt) {
    std::this_thread::sleep_for(200ms);
    child.send(SIGINT);
  }
  // Only a guard against a hang: every bound is judged by the time asleep, which no load
  // lengthens, so a loaded emulated machine's start-up may take this long.
  return child.wait(120s);
}

Outcome run(const std::vector<std::string>& command, During during = During::nothing) {
  ChildProcess child(command);
  return run(child, during);
}

bool exited_with(const Outcome& outcome, int status) {
  return !outcome.timed_out && WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == status &&
         outcome.out.empty() && outcome.err.empty();
}

// The kernel's own count of the time the child slept (ChildProcess::Outcome::asleep), which a
// busy machine or a slow emulator does not lengthen. A run that waits nothing sleeps under half
// a second, so a zero wait that waits one fails; a wait sleeps at most this margin more.
constexpr std::chrono::milliseconds kAsleepAtOnce = 500ms;
constexpr std::chrono::milliseconds kMargin = 3000ms;

bool slept_at_most(const Outcome& outcome, std::chrono::milliseconds most) {
  return outcome.asleep_known && outcome.asleep < most;
}

// Never early by the clock, and asleep no longer than the wait allows.
bool took(const Outcome& outcome, std::chrono::milliseconds wanted) {
  return outcome.elapsed >= wanted &&
         slept_at_most(outcome, wanted == 0ms ? kAsleepAtOnce : wanted + kMargin);
}

std::string waits(std::chrono::milliseconds wanted) {
  return ": status 0, silent, waits " + std::to_string(wanted.count()) + " ms";
}

// The waits themselves; which argument gives which wait is the docs' and the unit table's.
void check_waits(Tally& tally, const Runner& runner) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::chrono::milliseconds wait;
  };
  const Case cases[] = {{"no argument", {}, 0ms}, {"x5", {"x5"}, 0ms}, {"1", {"1"}, 1000ms}};
  for (const Case& c : cases) {
    const Outcome outcome = run(runner.delay_with(c.arguments));
    tally.report(exited_with(outcome, 0) && took(outcome, c.wait), c.name + waits(c.wait), outcome);
  }

  const Outcome stopped = run(runner.delay_with({"3"}), During::stop_and_continue);
  // A stop counts as asleep: a wait that paused its clock while stopped sleeps near 4.8 s.
  tally.report(exited_with(stopped, 0) && stopped.elapsed >= 3000ms &&
                   slept_at_most(stopped, 3000ms + 1000ms),
               "3 with a stop and continue: never early, keeps its deadline", stopped);

  const Outcome interrupted = run(runner.delay_with({"60"}), During::interrupt);
  tally.report(!interrupted.timed_out && WIFSIGNALED(interrupted.status) &&
                   WTERMSIG(interrupted.status) == SIGINT && interrupted.out.empty() &&
                   interrupted.err.empty(),
               "60 with an interrupt: ends by SIGINT", interrupted);
}

std::string all_bytes_from_1_to_255() {
  std::string bytes;
  for (int byte = 1; byte <= 0xFF; ++byte) bytes.push_back(static_cast<char>(byte));
  return bytes;
}

// Ended by itself, silently, with status 0, and not before `wanted`.
bool never_early(const Outcome& outcome, std::chrono::milliseconds wanted) {
  return exited_with(outcome, 0) && outcome.elapsed >= wanted;
}

// The vectors that reach the start-up as the kernel lays them out, and that only a process can
// be handed: the kernel's largest, every byte, later arguments, and argument 0 itself.
void check_vectors(Tally& tally, const Runner& runner) {
  // The longest single argument Linux passes: 128 KiB with its NUL.
  constexpr std::size_t kLongest = (128 * 1024) - 1;
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  const Case at_once[] = {
      {"every byte from 1 to 255", {all_bytes_from_1_to_255()}},
      {"128 KiB of letters", {std::string(kLongest, 'x')}},
      {"128 KiB of bytes 0xFF", {std::string(kLongest, '\xFF')}},
      {"128 KiB of spaces, then 0", {std::string(kLongest - 1, ' ') + "0"}},
      {"0, then arguments that are numbers and options", {"0", "9", "x", "--help"}}};
  // However long a large vector takes an emulated machine to copy, that is not time asleep.
  for (const Case& c : at_once) {
    const Outcome outcome = run(runner.delay_with(c.arguments));
    tally.report(exited_with(outcome, 0) && took(outcome, 0ms), std::string(c.name) + waits(0ms),
                 outcome);
  }

  // The count passes through the start-up as a machine word. With 2^16 in the vector, a
  // narrowing on the way to 16 bits or fewer leaves a count of 0, and the run would end at once:
  // so never early is the check, and the time asleep the wait's own.
  std::vector<std::string> many((1U << 16U) - 1, "x");
  many.front() = "1";
  const Outcome counted = run(runner.delay_with(many));
  tally.report(never_early(counted, 1000ms) && took(counted, 1000ms),
               "2^16 arguments, the first 1: status 0, silent, "
               "never before 1000 ms",
               counted);

  // A name that is itself a number is never taken for the first argument.
  ChildProcess named = runner.start_vector({"30", "0"});
  const Outcome name = run(named);
  tally.report(exited_with(name, 0) && took(name, 0ms),
               "argument 0 is 30, argument 1 is 0" + waits(0ms), name);
}

// An empty vector, as a caller of execve may hand over: no argument, so no wait.
void check_empty_vector(Tally& tally, const Runner& runner) {
  ChildProcess empty(runner.delay, {});
  const Outcome none = run(empty);
  tally.report(exited_with(none, 0) && took(none, 0ms), "an empty vector" + waits(0ms), none);
}

// A kernel or sandbox that refuses forms of the wait (tests/checker/refused_waits.h): the binary
// still makes the whole wait by another form, and when it has none, it says so by status 1 at
// once and still writes nothing.
void check_refused_waits(Tally& tally, const Runner& runner, const std::string& refuse) {
  for (const RefusedWait& c : kRefusedWaits) {
    const Outcome outcome = run({refuse, c.error, c.which, runner.delay, c.argument});
    // A run that refuses to wait sleeps no more than one that waits nothing.
    const bool timed =
        c.status == 1 ? slept_at_most(outcome, kAsleepAtOnce) : took(outcome, c.wait);
    tally.report(exited_with(outcome, c.status) && timed,
                 std::string(c.argument) + " with " + c.which + " refused (" + c.error +
                     "): status " + std::to_string(c.status) + ", waits " +
                     std::to_string(c.wait.count()) + " ms",
                 outcome);
  }
}

// The arch file's contract (tests/checker/arch_contract.cpp) as this kernel starts a program:
// the stack's alignment at the call into C++, the arguments, and a refused call's errno.
void check_arch_contract(Tally& tally, const Runner& runner, const std::string& contract) {
  const Outcome outcome = run(runner.command(contract, {"one", "two words", ""}));
  // Every line it printed, so that a failure shows which part broke.
  for (std::size_t start = 0; start < outcome.out.size();) {
    const std::size_t end = std::min(outcome.out.find('\n', start), outcome.out.size());
    say("# " + outcome.out.substr(start, end - start) + "\n");
    start = end + 1;
  }
  tally.report(!outcome.timed_out && WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0,
               "arch file: stack aligned at the call, arguments as given, refusal negative",
               outcome);
}

// One row of the plan: the group's name, the builds that have it and, per way, "run" or why not.
struct PlannedGroup {
  std::string name;
  std::string builds;
  std::string here;
};

// The plan's rows for this way (its column: native, qemu-user or own-kernel).
std::vector<PlannedGroup> plan_for(std::size_t column) {
  std::vector<PlannedGroup> groups;
  const std::string plan = kCheckerPlan;
  for (std::size_t at = 0; at < plan.size();) {
    std::size_t end = plan.find('\n', at);
    if (end == std::string::npos) end = plan.size();
    const std::string line = plan.substr(at, end - at);
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    groups.push_back({fields.at(0), fields.at(2), fields.at(column)});
  }
  return groups;
}

// As PID 1 nothing is set up: the console and /dev/null come from a devtmpfs of our own, the
// scheduler statistics from /proc.
void become_init() {
  mkdir("/dev", 0755);
  mount("devtmpfs", "/dev", "devtmpfs", 0, nullptr);
  mkdir("/proc", 0555);
  mount("proc", "/proc", "proc", 0, nullptr);
  const int console = open("/dev/console", O_RDWR);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  for (int fd = 0; fd <= 2; ++fd) dup2(console, fd);
}

}  // namespace

int main(int argument_count, char** arguments) {
  const bool init = getpid() == 1;
  if (init) {
    become_init();
    say("\n");  // the kernel's last message may not end its line
  }
  // As the booted system's init it has no arguments: the files are where boot_test.sh put them.
  std::vector<std::string> helpers(arguments + 1, arguments + argument_count);
  const Runner runner = take_runner(helpers, "/delay");
  const std::string refuse = !helpers.empty() ? helpers[0] : "/refuse_calls";
  // Only a build on our own start-up has one; where the plan runs it, a missing one fails.
  const std::string contract = helpers.size() > 1 ? helpers[1] : "/arch_contract";

  Tally tally;
  // The plan's column of this way, after the group, its count and its builds: natively, under
  // qemu-user or on its own kernel.
  std::size_t column = 3;
  if (!runner.emulator.empty()) column = 4;
  if (init) column = 5;
  for (const PlannedGroup& group : plan_for(column)) {
    if (group.builds != "all" && group.builds != kCheckerBuild) continue;
    tally.group = group.name;
    if (group.here != "run") {
      tally.skip(group.here);
    } else if (group.name == "waits") {
      check_waits(tally, runner);
    } else if (group.name == "vectors") {
      check_vectors(tally, runner);
    } else if (group.name == "empty vector") {
      check_empty_vector(tally, runner);
    } else if (group.name == "refused waits") {
      check_refused_waits(tally, runner, refuse);
    } else if (group.name == "arch contract") {
      check_arch_contract(tally, runner, contract);
    } else {
      tally.report(false, "no such group in the checker", {});
    }
  }
  say("# " + std::to_string(tally.passed) + " passed, " + std::to_string(tally.failed) +
      " failed\n");
  say("1.." + std::to_string(tally.passed + tally.failed) + "\n");

  if (!init) return tally.failed == 0 ? 0 : 1;
  sync();
  reboot(RB_POWER_OFF);
  for (;;) pause();
}
