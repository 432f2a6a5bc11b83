#include "command_line.h"

namespace delay {
namespace {

bool is_separator(char byte) { return byte == ' ' || byte == '\t'; }

// Where an argument's text goes: argument 1 into the caller's buffer, the others nowhere.
class Text {
 public:
  Text(char* buffer, std::size_t capacity)
      : buffer_(buffer), room_(buffer != nullptr ? capacity - 1 : 0) {}
  void put(char byte) {
    if (room_ == 0) return;
    buffer_[length_++] = byte;
    --room_;
  }
  void end() {
    if (buffer_ != nullptr) buffer_[length_] = '\0';
  }

 private:
  char* buffer_;
  std::size_t room_;
  std::size_t length_ = 0;
};

// The program name: to the first space or tab outside double quotes, which only group; a
// backslash is a plain character in a path. Returns where the name ends.
const char* skip_program_name(const char* at) {
  bool quoted = false;
  for (; *at != '\0' && (quoted || !is_separator(*at)); ++at) {
    if (*at == '"') quoted = !quoted;
  }
  return at;
}

// A run of backslashes: literal unless a quote follows; then each pair gives one, and an odd one
// left over makes the quote literal. Returns where the run, or that quote, ends.
const char* read_backslashes(const char* at, Text& text) {
  std::size_t backslashes = 0;
  for (; *at == '\\'; ++at) ++backslashes;
  const bool before_quote = *at == '"';
  const std::size_t kept = before_quote ? backslashes / 2 : backslashes;
  for (std::size_t i = 0; i < kept; ++i) text.put('\\');
  if (before_quote && backslashes % 2 == 1) {
    text.put('"');
    ++at;
  }
  return at;
}

// One argument after the name; returns where it ends.
const char* read_argument(const char* at, Text text) {
  bool quoted = false;
  while (*at != '\0' && (quoted || !is_separator(*at))) {
    if (*at == '\\') {
      at = read_backslashes(at, text);
    } else if (*at == '"') {
      // Inside quotes "" is one literal quote, and the quoted part goes on (the rule of Microsoft's
      // C runtimes since 2008; older ones ended it there). Either way the quote is in the text,
      // and a quote ends the number, so no wait depends on which rule holds.
      if (quoted && at[1] == '"') {
        text.put('"');
        at += 2;
      } else {
        quoted = !quoted;
        ++at;
      }
    } else {
      text.put(*at++);
    }
  }
  text.end();
  return at;
}

}  // namespace

int split_windows_command_line(const char* command_line, char* first_argument,
                               std::size_t capacity) {
  Text(first_argument, capacity).end();
  const char* at = skip_program_name(command_line);
  int count = 1;
  for (;;) {
    while (is_separator(*at)) ++at;
    // Trailing white space makes no argument; "" does, an empty one.
    if (*at == '\0') return count;
    ++count;
    at = read_argument(at, count == 2 ? Text(first_argument, capacity) : Text(nullptr, 0));
  }
}

}  // namespace delay
