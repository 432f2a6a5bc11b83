#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// The built executable run as a real process, with its own stdout and stderr captured.
class ChildProcess {
 public:
  // Starts `command` (program first) with stdin from /dev/null and the default action for every
  // signal, in a process group of its own so that a tracer and its tracee end together.
  explicit ChildProcess(const std::vector<std::string>& command);
  // Runs `program` with exactly `argument_vector`, which need not start with its name.
  ChildProcess(const std::string& program, const std::vector<std::string>& argument_vector);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&&) = delete;
  ChildProcess& operator=(ChildProcess&&) = delete;

  void send(int signal_number) const;
  void kill_group() const;

  // Collects output until the process ends or `limit` has passed since the start; a process
  // still running then is killed, and `timed_out` says so.
  struct Outcome {
    int status = 0;
    bool timed_out = false;
    std::string out;
    std::string err;
    std::chrono::milliseconds elapsed{};
    // How long it spent neither running nor waiting for a processor, by the kernel's scheduler
    // statistics, read before it is reaped: its life less its run time and its run-queue wait,
    // and less our own run-queue wait over its life (a child that has ended while we wait for a
    // processor is seen to end only later). A busy machine or a slow emulator lengthens those,
    // so this is the wait itself (and a stop); `asleep_known` is false where the kernel keeps no
    // such statistics.
    std::chrono::milliseconds asleep{};
    bool asleep_known = false;
  };
  Outcome wait(std::chrono::milliseconds limit);

  std::chrono::milliseconds since_start() const;

 private:
  pid_t pid_ = -1;
  int exit_fd_ = -1;  // the child's pidfd: readable once it has ended, before it is reaped
  int out_fd_ = -1;
  int err_fd_ = -1;
  bool reaped_ = false;
  std::chrono::steady_clock::time_point started_;
  long long queued_at_start_ = 0;  // our own run-queue wait so far when it started
  bool queued_known_ = false;
};

// How the binary under test is started: directly, or through the emulator (qemu-user, for a
// binary of another architecture), whose -0 names argument 0.
struct Runner {
  std::string delay;
  std::string emulator;  // empty: this kernel runs the binary itself

  std::vector<std::string> command(const std::string& program,
                                   const std::vector<std::string>& arguments) const;
  std::vector<std::string> delay_with(const std::vector<std::string>& arguments) const;
  // Exactly this vector, argument 0 included.
  ChildProcess start_vector(const std::vector<std::string>& vector) const;
};

// Every process test is handed its binary and runner so, on its command line (after its own
// options): [--runner EMULATOR] DELAY [HELPER...]. Takes the runner and the binary (`fallback`
// where none is given) off the front of `arguments`, leaving the helpers.
Runner take_runner(std::vector<std::string>& arguments, const std::string& fallback);

// The kernel's scheduler statistics of a task (/proc/PID/schedstat), in nanoseconds; `known` is
// false where the kernel keeps none.
struct SchedulerTimes {
  long long running = 0;
  long long queued = 0;  // runnable, waiting for a processor
  bool known = false;
};
SchedulerTimes scheduler_times(const std::string& task);

// How long `command` (a run that waits nothing) takes to start and end on this machine now: the
// longer of two runs.
std::chrono::milliseconds startup_cost(const std::vector<std::string>& command);
