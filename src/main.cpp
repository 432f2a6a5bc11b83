#include "entry.h"

// The exit status carries no meaning; 0 on every path lets scripts with `set -e` go on.
int main(int argument_count, char** arguments) {
  delay::delay_entry(argument_count, arguments);
  return 0;
}
