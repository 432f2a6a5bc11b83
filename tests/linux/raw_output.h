#pragma once

// Output for the test programs that run on our own start-up (the arch file's contract, the
// processor probe): raw write calls, with no C library to format or buffer.
#include <asm/unistd.h>

#include <cstdint>

#include "linux.h"

// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic,cppcoreguidelines-pro-bounds-constant-array-index)
namespace raw_output {

inline std::uintptr_t length(const char* text) {
  std::uintptr_t size = 0;
  while (text[size] != '\0') ++size;
  return size;
}

inline void say(const char* text) {
  linux_syscall(__NR_write, 1, reinterpret_cast<long>(text), static_cast<long>(length(text)));
}

// NUMBER in BASE (10 or 16, lower case). A constant base: a division by a variable is a call
// of the compiler's helper library on 32-bit ARM, which nothing here links.
template <std::uintptr_t base = 10>
void say_number(std::uintptr_t number) {
  // Only the closing NUL is set: a zeroed array may become a call of memset, which no C library
  // here defines.
  char digits[24];
  digits[23] = '\0';
  int at = 23;
  while (at > 0) {
    const auto digit = static_cast<char>(number % base);
    digits[--at] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + (digit - 10));
    number /= base;
    if (number == 0) break;
  }
  say(&digits[at]);
}

}  // namespace raw_output
// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic,cppcoreguidelines-pro-bounds-constant-array-index)
