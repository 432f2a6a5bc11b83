#pragma once

// Text for the test programs that run without a C runtime (launcher.cpp, command_line_oracle.cpp):
// built up in a buffer, then written to a standard handle in one WriteFile, or used as a path.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace delay_test {

class Output {
 public:
  // User-provided, so that `Output()` leaves the buffer as it is: zeroing it would call memset,
  // which no C runtime provides here.
  Output() {}
  Output& text(const char* text) {
    while (*text != '\0' && length_ < sizeof buffer_) buffer_[length_++] = *text++;
    return *this;
  }
  // At least `digits` digits, with leading zeros.
  Output& number(unsigned long long value, unsigned base = 10, int digits = 1) {
    char reversed[24];
    int count = 0;
    for (; count < digits || value != 0; value /= base) {
      reversed[count++] = "0123456789abcdef"[value % base];
    }
    while (count > 0 && length_ < sizeof buffer_) buffer_[length_++] = reversed[--count];
    return *this;
  }
  // The text so far, NUL-terminated, until the next change.
  const char* terminated() {
    if (length_ == sizeof buffer_) --length_;
    buffer_[length_] = '\0';
    return buffer_;
  }
  void write(DWORD handle = STD_OUTPUT_HANDLE) {
    DWORD written = 0;
    WriteFile(GetStdHandle(handle), buffer_, length_, &written, nullptr);
    length_ = 0;
  }

 private:
  char buffer_[512];
  DWORD length_ = 0;
};

}  // namespace delay_test
