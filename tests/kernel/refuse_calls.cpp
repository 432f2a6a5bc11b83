// Runs a program with some of its system calls refused by a seccomp filter, so that a tracer can
// watch what the program does on a kernel or in a sandbox that lacks them.
// Usage: refuse_calls ENOSYS|EPERM first|waits|yield PROGRAM [ARGUMENT...]
#include <unistd.h>

#include "refusal.h"

int main(int argument_count, char** arguments) {
  if (argument_count < 4) return 2;
  const Refusal refusal = refusal_named(arguments[1], arguments[2]);
  if (refusal.calls.empty() || !refusal.install()) return 2;
  execv(arguments[3], arguments + 3);
  return 127;
}
