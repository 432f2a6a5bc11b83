// The checks that only a real kernel of the binary's own architecture can answer: its system-call
// entry, its restart of a wait after a stop, its delivery of a signal. Runs the binary as a child
// process, the way a script would (tests/child_process.h), and prints one line per check and a
// closing "N passed, N failed". As the first process of a test boot (PID 1) it also sets up the
// console and powers the machine off at the end; run natively, it exits non-zero on any failure.
// Usage: kernel_checks DELAY REFUSE_CALLS [STUB_CONTRACT]
//        (as PID 1: /delay, /refuse_calls and, where the build has one, /stub_contract)
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "refused_waits.h"
#include "time_bounds.h"

namespace {

using namespace std::chrono_literals;
using Outcome = ChildProcess::Outcome;

// What the parent does to the child while it waits.
enum class During : std::uint8_t { nothing, stop_and_continue, interrupt };

Outcome run(const std::vector<std::string>& command, During during = During::nothing) {
  ChildProcess child(command);
  if (during == During::stop_and_continue) {
    // Half a second for the wait to begin; the stop then ends before its deadline.
    std::this_thread::sleep_for(500ms);
    child.send(SIGSTOP);
    std::this_thread::sleep_for(1800ms);
    child.send(SIGCONT);
  } else if (during == During::interrupt) {
    std::this_thread::sleep_for(200ms);
    child.send(SIGINT);
  }
  return child.wait(20s);
}

std::string how_it_ended(const Outcome& outcome) {
  if (outcome.timed_out) return "timed out";
  if (WIFSIGNALED(outcome.status)) return "signal " + std::to_string(WTERMSIG(outcome.status));
  return "exit " + std::to_string(WEXITSTATUS(outcome.status));
}

// Straight to the console or the pipe, unbuffered, so that nothing is lost at power-off.
void say(const std::string& line) {
  for (std::size_t done = 0; done < line.size();) {
    const ssize_t wrote = write(1, line.data() + done, line.size() - done);
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

struct Tally {
  int passed = 0;
  int failed = 0;

  void report(bool ok, const std::string& name, const Outcome& outcome) {
    ++(ok ? passed : failed);
    say(std::string(ok ? "ok" : "not ok") + " - " + name + " (" + how_it_ended(outcome) + ", " +
        std::to_string(outcome.elapsed.count()) + " ms, " +
        std::to_string(outcome.out.size() + outcome.err.size()) + " bytes written)\n");
  }
};

bool exited_with(const Outcome& outcome, int status) {
  return !outcome.timed_out && WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == status &&
         outcome.out.empty() && outcome.err.empty();
}

// Generous: a test boot runs under software emulation on a machine that may be busy.
constexpr std::chrono::milliseconds kMargin = 3000ms;

// Never early, and at most the wait, this machine's start-up of a run and the margin; a run that
// waits nothing ends at once (tests/time_bounds.h).
bool took(const Outcome& outcome, std::chrono::milliseconds wanted, const TimeBounds& limits) {
  const auto most = wanted == 0ms ? limits.at_once() : limits.after(wanted, kMargin);
  return outcome.elapsed >= wanted && outcome.elapsed < most;
}

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  std::chrono::milliseconds wait;
};

std::vector<std::string> with(const std::string& program, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), program);
  return arguments;
}

void check_waits(Tally& tally, const std::string& delay, const TimeBounds& limits) {
  const Case cases[] = {{"no argument", {}, 0ms},
                        {"0", {"0"}, 0ms},
                        {"x5", {"x5"}, 0ms},
                        {"1", {"1"}, 1000ms},
                        {"2", {"2"}, 2000ms}};
  for (const Case& c : cases) {
    const Outcome outcome = run(with(delay, c.arguments));
    tally.report(
        exited_with(outcome, 0) && took(outcome, c.wait, limits),
        std::string(c.name) + ": status 0, silent, waits " + std::to_string(c.wait.count()) + " ms",
        outcome);
  }

  const Outcome stopped = run({delay, "3"}, During::stop_and_continue);
  // A wait that paused its clock while stopped would end near 4.8 s after its start-up.
  tally.report(exited_with(stopped, 0) && stopped.elapsed >= 3000ms &&
                   stopped.elapsed < limits.after(3000ms, 1500ms),
               "3 with a stop and continue: never early, keeps its deadline", stopped);

  const Outcome interrupted = run({delay, "60"}, During::interrupt);
  tally.report(!interrupted.timed_out && WIFSIGNALED(interrupted.status) &&
                   WTERMSIG(interrupted.status) == SIGINT && interrupted.out.empty() &&
                   interrupted.err.empty(),
               "60 with an interrupt: ends by SIGINT", interrupted);
}

// A kernel or sandbox that refuses forms of the wait (tests/refused_waits.h): the binary still
// makes the whole wait by another form, and when it has none, it says so by status 1 at once and
// still writes nothing.
void check_refused_waits(Tally& tally, const std::string& delay, const std::string& refuse,
                         const TimeBounds& limits) {
  for (const RefusedWait& c : kRefusedWaits) {
    const Outcome outcome = run({refuse, c.error, c.which, delay, c.argument});
    const bool timed = c.status == 1 ? outcome.elapsed < limits.after(0ms, kAtOnce)
                                     : took(outcome, c.wait, limits);
    tally.report(exited_with(outcome, c.status) && timed,
                 std::string(c.argument) + " with " + c.which + " refused (" + c.error +
                     "): status " + std::to_string(c.status) + ", waits " +
                     std::to_string(c.wait.count()) + " ms",
                 outcome);
  }
}

// The entry stub's contract (tests/stub/stub_contract.cpp) as this kernel starts a program: the
// stack's alignment at the call into C++, and the arguments.
void check_stub_contract(Tally& tally, const std::string& stub) {
  const Outcome outcome = run({stub, "one", "two words", ""});
  say("# " + outcome.out.substr(0, outcome.out.find('\n')) + "\n");
  tally.report(!outcome.timed_out && WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0,
               "entry stub: stack aligned at the call, arguments as given", outcome);
}

// As PID 1 nothing is set up: the console and /dev/null come from a devtmpfs of our own.
void become_init() {
  mkdir("/dev", 0755);
  mount("devtmpfs", "/dev", "devtmpfs", 0, nullptr);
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
  const std::string delay = argument_count > 2 ? arguments[1] : "/delay";
  const std::string refuse = argument_count > 2 ? arguments[2] : "/refuse_calls";
  // Where the build has no stub of ours, there is no such file, and the check is left out.
  const std::string stub = argument_count > 3 ? arguments[3] : "/stub_contract";

  Tally tally;
  // This machine's own cost of a run, which every upper bound allows for.
  const TimeBounds limits{startup_cost({delay})};
  say("# start-up of a run: " + std::to_string(limits.startup.count()) + " ms\n");
  check_waits(tally, delay, limits);
  check_refused_waits(tally, delay, refuse, limits);
  if (access(stub.c_str(), X_OK) == 0) check_stub_contract(tally, stub);
  say(std::to_string(tally.passed) + " passed, " + std::to_string(tally.failed) + " failed\n");

  if (!init) return tally.failed == 0 ? 0 : 1;
  sync();
  reboot(RB_POWER_OFF);
  for (;;) pause();
}
