// The SQL text rules of the goods statements.
#include "goods/sql_text.h"

#include "core/translation.h"
#include "platform/text.h"

namespace goods {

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

std::string PickedRecordCondition(const std::string& keyColumn, int64_t id, const std::string& keyText) {
  if (id <= 0) return "[" + keyColumn + "]=" + SqlLiteral(keyText);
  return "[ID]=" + std::to_string(id);
}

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
  const size_t end = text.find_last_not_of(' ') + 1;
  if (i == std::string::npos) return false;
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

std::string RightAlignedCellText(const std::string& text) {
  return IsNumberText(text) ? platform::FormatNumber(platform::ParseLeadingNumber(text), 2) : text;
}

}  // namespace goods
