// The checks that only a real kernel of the binary's own architecture can answer: its system-call
// entry, its restart of a wait after a stop, its delivery of a signal. Runs the binary as a child
// process, the way a script would, and prints one line per check and a closing
// "N passed, N failed". As the first process of a test boot (PID 1) it also sets up the console
// and powers the machine off at the end; run natively, it exits non-zero on any failure.
// Usage: kernel_checks DELAY
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "refusal.h"

namespace {

using Milliseconds = long long;

Milliseconds now() {
  timespec time{};
  static_cast<void>(clock_gettime(CLOCK_MONOTONIC, &time));  // cannot fail for this clock
  return (static_cast<Milliseconds>(time.tv_sec) * 1000) + (time.tv_nsec / 1'000'000);
}

void pause_for(Milliseconds milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1'000'000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// What the parent does to the child while it waits.
enum class During : std::uint8_t { nothing, stop_and_continue, interrupt };

struct Outcome {
  int status = 0;
  bool timed_out = false;
  Milliseconds elapsed = 0;
  std::string output;  // whatever it wrote on stdout or stderr
};

Outcome run(const char* delay, const std::vector<const char*>& arguments,
            const Refusal* refusal = nullptr, During during = During::nothing) {
  Outcome outcome;
  int output[2];
  if (pipe(output) != 0) {
    outcome.timed_out = true;  // never started, and so never a pass
    return outcome;
  }
  std::vector<char*> argv{const_cast<char*>("delay")};
  for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
  argv.push_back(nullptr);

  const Milliseconds started = now();
  const pid_t child = fork();
  if (child == 0) {
    const int nothing = open("/dev/null", O_RDONLY);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    dup2(nothing, 0);
    dup2(output[1], 1);
    dup2(output[1], 2);
    // As a script starts it: whatever this process inherited (a background job ignores SIGINT),
    // the binary gets every signal's default action and none blocked.
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
      static_cast<void>(signal(signal_number, SIG_DFL));  // SIGKILL and SIGSTOP refuse, as they may
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (refusal != nullptr && !refusal->install()) _exit(126);
    execv(delay, argv.data());
    _exit(127);
  }
  close(output[1]);

  if (during == During::stop_and_continue) {
    // Half a second for the wait to begin; the stop then ends before its deadline.
    pause_for(500);
    kill(child, SIGSTOP);
    pause_for(1800);
    kill(child, SIGCONT);
  } else if (during == During::interrupt) {
    pause_for(200);
    kill(child, SIGINT);
  }

  while (waitpid(child, &outcome.status, WNOHANG) != child) {
    if (now() - started > 20'000) {
      outcome.timed_out = true;
      kill(child, SIGKILL);
      waitpid(child, &outcome.status, 0);
      break;
    }
    pause_for(5);
  }
  outcome.elapsed = now() - started;
  char buffer[256];
  for (ssize_t got = 0; (got = read(output[0], buffer, sizeof buffer)) > 0;) {
    outcome.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(output[0]);
  return outcome;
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
        std::to_string(outcome.elapsed) + " ms, " + std::to_string(outcome.output.size()) +
        " bytes written)\n");
  }
};

bool exited_with(const Outcome& outcome, int status) {
  return !outcome.timed_out && WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == status &&
         outcome.output.empty();
}

// Generous: a test boot runs under software emulation on a machine that may be busy.
constexpr Milliseconds kMargin = 3000;

bool took(const Outcome& outcome, Milliseconds wanted) {
  return outcome.elapsed >= wanted && outcome.elapsed < wanted + kMargin;
}

struct Case {
  const char* name;
  std::vector<const char*> arguments;
  Milliseconds wait;
};

void check_waits(Tally& tally, const char* delay) {
  const Case cases[] = {{"no argument", {}, 0},
                        {"0", {"0"}, 0},
                        {"x5", {"x5"}, 0},
                        {"1", {"1"}, 1000},
                        {"2", {"2"}, 2000}};
  for (const Case& c : cases) {
    const Outcome outcome = run(delay, c.arguments);
    tally.report(
        exited_with(outcome, 0) && took(outcome, c.wait),
        std::string(c.name) + ": status 0, silent, waits " + std::to_string(c.wait) + " ms",
        outcome);
  }

  const Outcome stopped = run(delay, {"3"}, nullptr, During::stop_and_continue);
  // A wait that paused its clock while stopped would end near 4.8 s.
  tally.report(exited_with(stopped, 0) && stopped.elapsed >= 3000 && stopped.elapsed < 4500,
               "3 with a stop and continue: never early, keeps its deadline", stopped);

  const Outcome interrupted = run(delay, {"60"}, nullptr, During::interrupt);
  tally.report(!interrupted.timed_out && WIFSIGNALED(interrupted.status) &&
                   WTERMSIG(interrupted.status) == SIGINT && interrupted.output.empty(),
               "60 with an interrupt: ends by SIGINT", interrupted);
}

// A kernel or sandbox that refuses a form of the wait: the binary still waits by another form,
// and when it has none, it says so by status 1 at once and still writes nothing.
void check_refused_waits(Tally& tally, const char* delay) {
  const Refusal first = refusal_named("ENOSYS", "first");
  const Outcome fell_back = run(delay, {"2"}, &first);
  tally.report(exited_with(fell_back, 0) && took(fell_back, 2000),
               "2 with clock_nanosleep refused (ENOSYS): waits 2000 ms by another call", fell_back);

  for (const int error : {EPERM, ENOSYS}) {
    const Refusal every{error, wait_calls()};
    const Outcome refused = run(delay, {"2"}, &every);
    tally.report(exited_with(refused, 1) && refused.elapsed < 1000,
                 std::string("2 with every wait call refused (") +
                     (error == EPERM ? "EPERM" : "ENOSYS") + "): status 1 at once, silent",
                 refused);
  }

  const Refusal yield = refusal_named("ENOSYS", "yield");
  const Outcome zero = run(delay, {"0"}, &yield);
  tally.report(exited_with(zero, 0) && zero.elapsed < 1000,
               "0 with sched_yield refused: status 0, nothing was asked to wait", zero);
}

// As PID 1 nothing is set up: the console comes from a devtmpfs of our own.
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
  const char* delay = argument_count > 1 ? arguments[1] : "/delay";

  Tally tally;
  check_waits(tally, delay);
  check_refused_waits(tally, delay);
  say(std::to_string(tally.passed) + " passed, " + std::to_string(tally.failed) + " failed\n");

  if (!init) return tally.failed == 0 ? 0 : 1;
  sync();
  reboot(RB_POWER_OFF);
  for (;;) pause();
}
