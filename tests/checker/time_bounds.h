#pragma once

// How long a run may take at most: what it was asked to wait, plus this machine's own cost of
// starting one (`delay` with no argument, timed just before), plus a margin. A slow emulator or
// a busy machine then fails no test, while the lower bounds stay the wait itself (nothing may
// end early) and the margin of a run that ends at once stays below a second (a zero wait that
// waits a second still fails).
#include <chrono>

struct TimeBounds {
  std::chrono::milliseconds startup;

  std::chrono::milliseconds at_once() const {
    using namespace std::chrono_literals;
    return startup + 800ms;
  }
  std::chrono::milliseconds after(std::chrono::milliseconds wanted,
                                  std::chrono::milliseconds margin) const {
    return wanted + startup + margin;
  }
};
