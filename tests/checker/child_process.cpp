/*
 * Starts a program with its output captured in two pipes, and measures how long it lived and how
 * long it slept. The constructor opens the pipes, samples this process's run-queue time and spawns
 * the child; wait() then alternates between emptying the pipes and polling for the end. The time
 * asleep comes from that first sample, a second one at the end and the child's own counters, so
 * the order of these reads matters. The reaped_ flag tells the destructor whether a child is left
 * to kill. The remaining functions build the command lines, with or without an emulator in front.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>

namespace {

// Fits both callers: pipe2 fails with -1, posix_spawn returns a positive error number.
void check(int result, const char* what) {
  if (result != 0) throw std::runtime_error(what);
}

// Reads what is there without blocking; returns false once the writer has closed.
bool drain(int fd, std::string& into) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<size_t>(got));
      continue;
    }
    // Zero bytes means end of file and gives false, as does an error other than EAGAIN; wait()
    // then drops this pipe.
    return got < 0 && errno == EAGAIN;
  }
}

// The C library of every target need not wrap it yet.
int pidfd_of(pid_t pid) {
  return static_cast<int>(
      syscall(SYS_pidfd_open, pid, 0));  // NOLINT(cppcoreguidelines-pro-type-vararg)
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command)
    : ChildProcess(command.at(0), command) {}

ChildProcess::ChildProcess(const std::string& program,
                           const std::vector<std::string>& argument_vector) {
  int out_pipe[2];
  int err_pipe[2];
  // dup2 copies lose O_CLOEXEC, so the child keeps 1 and 2 while the original pipe ends close at
  // its exec. drain() depends on O_NONBLOCK to return when a pipe is empty.
  check(pipe2(out_pipe, O_CLOEXEC | O_NONBLOCK), "pipe");
  check(pipe2(err_pipe, O_CLOEXEC | O_NONBLOCK), "pipe");

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&files, err_pipe[1], 2);

  // The caller may run with SIGINT ignored or blocked (a background job); the child must not.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Group 0 makes the child's pid its group id, which kill_group() relies on.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  // The pointers borrow from `argument_vector`, which outlives the spawn. An empty vector leaves
  // just the terminating null.
  std::vector<char*> argv;
  argv.reserve(argument_vector.size() + 1);
  for (const std::string& word : argument_vector) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  const SchedulerTimes ours = scheduler_times("self");
  queued_at_start_ = ours.queued;
  queued_known_ = ours.known;
  // Taken before the spawn, so the elapsed time includes creating the process.
  started_ = std::chrono::steady_clock::now();
  const int spawned =
      posix_spawn(&pid_, program.c_str(), &files, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  // While this process held a write end, drain() could not see end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  out_fd_ = out_pipe[0];
  err_fd_ = err_pipe[0];
  check(spawned, "posix_spawn");
  // Where the kernel has none (before Linux 5.3), wait() polls, and knows no time asleep. Set
  // here, since it needs the child's id.
  exit_fd_ = pidfd_of(pid_);  // NOLINT(cppcoreguidelines-prefer-member-initializer)
}

ChildProcess::~ChildProcess() {
  // Once reaped, the pid may belong to another process, so it must not be signalled.
  if (!reaped_ && pid_ > 0) {
    kill_group();
    waitpid(pid_, nullptr, 0);
  }
  close(out_fd_);
  close(err_fd_);
  if (exit_fd_ >= 0) close(exit_fd_);
}

void ChildProcess::send(int signal_number) const { kill(pid_, signal_number); }

void ChildProcess::kill_group() const { kill(-pid_, SIGKILL); }

std::chrono::milliseconds ChildProcess::since_start() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               started_);
}

// Call it once per child: it reaps the child, and the status is kept nowhere but in the returned
// outcome.
ChildProcess::Outcome ChildProcess::wait(std::chrono::milliseconds limit) {
  using namespace std::chrono_literals;
  Outcome outcome;
  bool out_open = true;
  bool err_open = true;
  for (;;) {
    if (out_open) out_open = drain(out_fd_, outcome.out);
    if (err_open) err_open = drain(err_fd_, outcome.err);
    const std::chrono::milliseconds left = limit - since_start();
    // Also keeps a negative timeout from poll(), which would wait without end.
    if (left <= 0ms) {
      outcome.timed_out = true;
      kill_group();
      waitpid(pid_, &outcome.status, 0);
      outcome.elapsed = since_start();
      reaped_ = true;
      break;
    }
    // poll() skips a descriptor of -1. A closed pipe left in the set would report a hang-up on
    // each pass and make the loop spin.
    pollfd fds[] = {{out_open ? out_fd_ : -1, POLLIN, 0},
                    {err_open ? err_fd_ : -1, POLLIN, 0},
                    {exit_fd_, POLLIN, 0}};
    poll(fds, 3, exit_fd_ >= 0 ? static_cast<int>(left.count()) : 2);
    // The pidfd reports the end and leaves the child unreaped, so its /proc entry can still be
    // read below. The WNOHANG fallback reaps it here, which is why that path reports no time
    // asleep.
    const bool ended = exit_fd_ >= 0 ? (fds[2].revents & POLLIN) != 0
                                     : waitpid(pid_, &outcome.status, WNOHANG) == pid_;
    if (!ended) continue;
    const auto life = std::chrono::steady_clock::now() - started_;
    const SchedulerTimes after = scheduler_times("self");
    const SchedulerTimes child = scheduler_times(std::to_string(pid_));
    if (exit_fd_ >= 0) waitpid(pid_, &outcome.status, 0);
    reaped_ = true;
    outcome.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(life);
    // With a life of 1010 ms, 4 ms running, 2 ms queued and our own queue time up from 10 to 13
    // ms, the child slept 1010 - 9 = 1001 ms. These spans can overlap on several processors, hence
    // the floor of 0.
    if (exit_fd_ >= 0 && child.known && queued_known_ && after.known) {
      const auto not_asleep =
          std::chrono::nanoseconds(child.running + child.queued + after.queued - queued_at_start_);
      outcome.asleep =
          std::max(0ms, std::chrono::duration_cast<std::chrono::milliseconds>(life - not_asleep));
      outcome.asleep_known = true;
    }
    break;
  }
  // Whatever was written before the end is still in the pipes.
  drain(out_fd_, outcome.out);
  drain(err_fd_, outcome.err);
  return outcome;
}

SchedulerTimes scheduler_times(const std::string& task) {
  std::ifstream file("/proc/" + task + "/schedstat");
  SchedulerTimes times;
  long long slices = 0;
  // A task has run at least once; a kernel that keeps no statistics writes three zeros.
  times.known = static_cast<bool>(file >> times.running >> times.queued >> slices) && slices > 0;
  return times;
}

std::vector<std::string> Runner::command(const std::string& program,
                                         const std::vector<std::string>& arguments) const {
  std::vector<std::string> whole;
  if (!emulator.empty()) whole.push_back(emulator);
  whole.push_back(program);
  whole.insert(whole.end(), arguments.begin(), arguments.end());
  return whole;
}

std::vector<std::string> Runner::delay_with(const std::vector<std::string>& arguments) const {
  return command(delay, arguments);
}

// Under an emulator, {"30", "0"} becomes EMULATOR -0 30 DELAY 0. That path needs an argument 0,
// and at(0) throws on an empty vector.
ChildProcess Runner::start_vector(const std::vector<std::string>& vector) const {
  if (emulator.empty()) return {delay, vector};
  std::vector<std::string> whole{emulator, "-0", vector.at(0), delay};
  whole.insert(whole.end(), vector.begin() + 1, vector.end());
  return ChildProcess(whole);
}

// {"--runner", "E", "D", "H"} gives emulator E and binary D, and leaves {"H"}. The erase comes
// last because it invalidates `next`.
Runner take_runner(std::vector<std::string>& arguments, const std::string& fallback) {
  Runner runner;
  auto next = arguments.begin();
  if (arguments.size() >= 2 && arguments[0] == "--runner") {
    runner.emulator = arguments[1];
    next += 2;
  }
  runner.delay = next != arguments.end() ? *next++ : fallback;
  arguments.erase(arguments.begin(), next);
  return runner;
}

// A run killed at the 60 s limit still counts, with the time it took.
std::chrono::milliseconds startup_cost(const std::vector<std::string>& command) {
  using namespace std::chrono_literals;
  std::chrono::milliseconds longest{};
  for (int run = 0; run < 2; ++run) {
    ChildProcess child(command);
    longest = std::max(longest, child.wait(60s).elapsed);
  }
  return longest;
}
