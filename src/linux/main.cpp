#include "entry.h"

// 0 whenever the wait was made, so that scripts with `set -e` go on; where the kernel refuses
// every way to wait, Sleep ends the process itself with 1 instead.
int main(int argument_count, char** arguments) {
  delay::delay_entry(argument_count, arguments);
  return 0;
}
