#pragma once

#include <cstddef>

namespace delay {

// The longest command line Windows passes to a process, in characters, its NUL included.
inline constexpr std::size_t windows_command_line_limit = 32'767;

// Splits a Windows command line as the C runtime does for main ("Parsing C command-line
// arguments"), without allocating: returns the number of arguments, the program name included,
// and writes argument 1's text, NUL-terminated, into `first_argument` (empty when there is none;
// cut to `capacity` - 1 bytes; `capacity` is at least 1). A buffer of the limit's size holds every
// argument of a line that Windows passes, counted in characters; multibyte text in the ANSI code
// page can exceed it in bytes, but only far beyond the digits that decide the wait.
int split_windows_command_line(const char* command_line, char* first_argument,
                               std::size_t capacity);

}  // namespace delay
