// The program start-up for Linux on the C library, which calls main; sleep_libc.cpp is its Sleep,
// as sleep.cpp is start.cpp's.
#include "entry.h"

// 0 whenever the wait was made, so that scripts with `set -e` go on; where the kernel refuses
// every way to wait, Sleep ends the process itself with 1 instead.
int main(int argument_count, char** arguments) {
  delay::delay_entry(argument_count, arguments);
  return 0;
}
