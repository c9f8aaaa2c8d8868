// The SQL text rules of the goods statements.
#include "goods/sql_text.h"

#include <algorithm>
#include <cstdlib>

#include "core/translation.h"
#include "platform/text.h"

namespace goods {

// Each single quote is written twice, so O'Brien becomes 'O''Brien'. The reserve covers the value
// and its two outer quotes, and each doubled quote grows the string past that.
std::string SqlLiteral(const std::string& value) {
  std::string out;
  out.reserve(value.size() + 2);
  out.push_back('\'');
  for (char c : value) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  out.push_back('\'');
  return out;
}

std::string PickedRecordCondition(int64_t id) { return "[ID]=" + std::to_string(id); }

std::string QuotedColumn(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  return out + "\"";
}

bool IsUsableColumnName(const std::string& name) {
  if (name.empty()) return false;
  // The name is decoded to UTF-8 and encoded back. Every byte of a multibyte UTF-8 character is
  // 0x80 or above, so the check below only catches ASCII controls and DEL.
  const std::string utf8 = platform::GbkToUtf8(name);
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return false;
  }
  // A cut or undecodable character would name another column in the driver.
  return platform::Utf8ToGbk(utf8) == name;
}

std::string ListTitle(const std::string& key, const std::string& defaultText) {
  std::string title = core::TranslateText(key, defaultText);
  return core::IsUsableListTitle(title) ? title : defaultText;
}

bool IsNumberText(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  // For an empty or all-blank text, find_last_not_of gives npos and end wraps to 0. The npos check
  // below returns before end is used.
  const size_t end = text.find_last_not_of(' ') + 1;
  if (i == std::string::npos) return false;
  // At most one sign is allowed. A lone "-" or "." has no digits and fails at the end, and an
  // inner blank, as in "1 2", fails in the loop.
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < end; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits > 0;
}

std::optional<int64_t> WholeNumber(const std::string& text) {
  const std::string s = platform::ToHalfWidth(text);
  const auto isDigit = [&s](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  const auto isBlank = [&s](size_t i) { return s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'); };
  size_t i = 0, end = s.size();
  while (i < end && isBlank(i)) ++i;
  while (end > i && isBlank(end - 1)) --end;
  bool negative = false;
  if (i < end && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // The number is digits x 10^shift; worked out in whole numbers, so it
  // stays exact where a double would round.
  std::string digits;
  int64_t shift = 0;
  for (; isDigit(i); ++i) digits += s[i];
  if (i < end && s[i] == '.')
    for (++i; isDigit(i); ++i, --shift) digits += s[i];
  if (digits.empty()) return std::nullopt;
  if (i < end && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    const bool negativeExponent = j < end && s[j] == '-';
    if (j < end && (s[j] == '+' || s[j] == '-')) ++j;
    if (!isDigit(j)) return std::nullopt;
    int64_t exponent = 0;  // far beyond any whole number's digits already
    // The exponent is capped at 1000000, so a long run of exponent digits can never overflow it.
    for (; isDigit(j); ++j) exponent = std::min<int64_t>(exponent * 10 + (s[j] - '0'), 1000000);
    shift += negativeExponent ? -exponent : exponent;
    i = j;
  }
  if (i != end) return std::nullopt;
  // Leading zeros are dropped, so "0007" counts as one digit against the 19-digit bound. "000"
  // leaves nothing and gives 0 below.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (shift < 0) {
    // Whole only when every digit after the point is 0.
    const size_t cut = digits.size() - std::min<size_t>(digits.size(), static_cast<size_t>(-shift));
    if (digits.find_first_not_of('0', cut) != std::string::npos) return std::nullopt;
    digits.resize(cut);
  }
  if (digits.empty()) return 0;
  // 19 digits hold every 64-bit whole number and fit an unsigned one.
  if (shift > 0 && digits.size() + static_cast<size_t>(shift) > 19) return std::nullopt;
  if (shift > 0) digits.append(static_cast<size_t>(shift), '0');
  if (digits.size() > 19) return std::nullopt;
  const uint64_t magnitude = std::strtoull(digits.c_str(), nullptr, 10);
  // The negative bound is 2^63, so "-9223372036854775808" is accepted while the same digits
  // without a sign are not.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (magnitude > limit) return std::nullopt;
  // Negation is done in unsigned arithmetic, modulo 2^64, so a magnitude of 2^63 becomes the
  // smallest int64 without signed overflow.
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

std::string RightAlignedCellText(const std::string& text) {
  // Only texts that IsNumberText accepts are reformatted, so "1e3" or "１２" stays as written here
  // even though WholeNumber reads them as numbers.
  return IsNumberText(text) ? platform::FormatNumber(platform::ParseLeadingNumber(text), 2) : text;
}

}  // namespace goods
