#pragma once

// The rules the README and the man page state, as tests/docs/doc_rules.py hands them over: the
// file DELAY_DOC_CASES, one case a line, NAME, the milliseconds or "none" (no Sleep call), then
// each argument in hex, tab-separated. Without that file there are no cases, and the caller fails.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct DocCase {
  std::string name;
  std::vector<std::string> arguments;
  std::optional<std::uint32_t> milliseconds;  // none: no wait call at all
};

// The case's name and its arguments, each byte that is not printable as \xNN, so that a failure
// shows what was passed, not only where the docs state it.
inline void PrintTo(const DocCase& c, std::ostream* out) {
  *out << c.name << ':';
  if (c.arguments.empty()) *out << " no argument";
  for (const std::string& argument : c.arguments) {
    *out << " \"";
    for (const char byte : argument) {
      const auto value = static_cast<unsigned char>(byte);
      if (value >= 0x20 && value < 0x7F && byte != '"' && byte != '\\') {
        *out << byte;
      } else {
        constexpr std::string_view digits = "0123456789ABCDEF";
        *out << "\\x" << digits.at(value >> 4U) << digits.at(value & 0xFU);
      }
    }
    *out << '"';
  }
}

inline std::string from_hex(std::string_view hex) {
  std::string bytes;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)));
  return bytes;
}

inline std::vector<DocCase> documented_cases() {
  std::vector<DocCase> cases;
  const char* path = std::getenv("DELAY_DOC_CASES");
  if (path == nullptr) return cases;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    // Every field, an empty last one too (an empty argument).
    std::vector<std::string> fields{""};
    for (const char byte : line) {
      if (byte == '\t') {
        fields.emplace_back();
      } else {
        fields.back().push_back(byte);
      }
    }
    if (fields.size() < 2) continue;
    DocCase c{fields[0], {}, std::nullopt};
    if (fields[1] != "none") c.milliseconds = static_cast<std::uint32_t>(std::stoul(fields[1]));
    for (std::size_t i = 2; i < fields.size(); ++i) c.arguments.push_back(from_hex(fields[i]));
    cases.push_back(c);
  }
  return cases;
}

// GoogleTest names each case by its own name.
struct DocCaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};
