// How a line of an INI file reads: a section header, a key line or neither.
// Shared by the lookups and the rewrites, which must see a file alike.
#pragma once

#include <optional>
#include <string_view>

#include "platform/ini.h"
#include "platform/text.h"

namespace platform::ini_detail {

inline std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// A section header: "[name]" after leading blanks. Returns the trimmed name.
inline std::optional<std::string_view> SectionName(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

inline std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';') return std::nullopt;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// The value cut to kMaxSettingLength bytes, never inside a character.
inline std::string_view CapValue(std::string_view value) {
  return value.substr(0, CharacterBoundary(value, kMaxSettingLength));
}

}  // namespace platform::ini_detail
