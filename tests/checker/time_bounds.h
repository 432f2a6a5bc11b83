#pragma once

// How long a traced run may take at most: what it was asked to wait, plus this machine's own
// cost of starting one under the tracer (timed just before), plus a margin, so that a busy
// machine fails no bound while the lower bound stays the wait itself. The checker judges its
// runs by the kernel's count of their time asleep instead (ChildProcess::Outcome::asleep).
#include <chrono>

struct TimeBounds {
  std::chrono::milliseconds startup;

  std::chrono::milliseconds after(std::chrono::milliseconds wanted,
                                  std::chrono::milliseconds margin) const {
    return wanted + startup + margin;
  }
};
