// The user columns of tGoods as listed in [Addlisttext] of Settings.ini.
#include "goods/user_columns.h"

#include <QListWidget>
#include <cmath>

#include "core/translation.h"
#include "goods/goods_database.h"
#include "goods/list_columns.h"
#include "platform/ini.h"
#include "platform/list_view.h"
#include "platform/odbc.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {
namespace {

constexpr const char* kSection = "Addlisttext";
constexpr const char* kCountKey = "Listnumber";

std::string ListKey(int i) { return "List" + std::to_string(i); }

// Listnumber read as a number and truncated, within 0..kMaxUserColumns.
int ListCount(const platform::SettingsFile& settings) {
  const double n = std::trunc(platform::ParseLeadingNumber(settings.ReadSetting(kSection, kCountKey, "0")));
  if (!(n > 0)) return 0;
  return n > kMaxUserColumns ? kMaxUserColumns : static_cast<int>(n);
}

// The values of List1..List<n>, empty ones included.
std::vector<std::string> ListValues(const platform::SettingsFile& settings) {
  std::vector<std::string> values;
  const int n = ListCount(settings);
  for (int i = 1; i <= n; ++i) {
    values.push_back(settings.ReadSetting(kSection, ListKey(i), ""));
    platform::ProcessPendingMessages();
  }
  return values;
}

}  // namespace

std::vector<std::string> UserColumnNames() {
  std::vector<std::string> names;
  for (std::string& value : ListValues(platform::SettingsFile(core::SettingsPath())))
    if (goods::IsSafeColumnName(value)) names.push_back(std::move(value));
  return names;
}

void LoadUserItemNames(QListWidget& list) {
  for (const std::string& name : UserColumnNames()) list.addItem(platform::ToQString(name));
}

bool IsUserColumn(const std::string& name) {
  for (const std::string& value : ListValues(platform::SettingsFile(core::SettingsPath())))
    if (value == name) return true;
  return false;
}

bool RemoveUserItemName(const std::string& name) {
  const platform::SettingsFile settings(core::SettingsPath());
  const int n = ListCount(settings);
  std::vector<std::string> kept;
  bool ok = true;
  for (int i = 1; i <= n; ++i) {
    std::string value = settings.ReadSetting(kSection, ListKey(i), "");
    ok = settings.DeleteSetting(kSection, ListKey(i)) && ok;
    if (!value.empty() && value != name) kept.push_back(std::move(value));
    platform::ProcessPendingMessages();
  }
  if (kept.empty()) return settings.DeleteSetting(kSection, kCountKey) && ok;
  ok = settings.WriteSetting(kSection, kCountKey, std::to_string(kept.size())) && ok;
  for (size_t i = 0; i < kept.size(); ++i)
    ok = settings.WriteSetting(kSection, ListKey(static_cast<int>(i) + 1), kept[i]) && ok;
  return ok;
}

std::string TrimItemName(const std::string& name) {
  const auto asciiBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  const std::string fullWidthSpace = platform::Gbk("　");
  // Walk whole characters, so that a trail byte is never taken for a blank.
  size_t begin = 0, end = 0;
  bool content = false;
  for (size_t i = 0; i < name.size();) {
    const size_t length = platform::CharacterLength(name, i);
    const bool blank = length == 1 ? asciiBlank(name[i]) : name.compare(i, length, fullWidthSpace) == 0;
    if (!blank) {
      if (!content) begin = i;
      content = true;
      end = i + length;
    }
    i += length;
  }
  return content ? name.substr(begin, end - begin) : std::string();
}

bool IsPrintListTitle(const std::string& name) {
  platform::ListView list;
  goods::AddPrintListColumns(list);
  const auto titled = [&list, &name] {
    for (int column = 0; column < list.ColumnCount(); ++column)
      if (list.ColumnTitle(column) == name) return true;
    return false;
  };
  if (titled()) return true;
  core::TranslateListColumns(list, "e");
  if (titled()) return true;
  // The goods editor and the class pages know a goods class by this title.
  const std::string classNumber = platform::Gbk("品类编号");
  return name == classNumber || name == core::TranslateText("MainWinListVewa1", classNumber);
}

bool IsGoodsColumn(platform::DatabaseConnection& connection, const std::string& name) {
  for (const std::string& column : GoodsColumnNames(connection))
    if (platform::EqualsIgnoreAsciiCase(column, name)) return true;
  return false;
}

bool TrimUserColumnNames(platform::DatabaseConnection& connection) {
  bool ok = true;
  for (const std::string& column : GoodsColumnNames(connection)) {
    const std::string trimmed = TrimItemName(column);
    if (trimmed == column || trimmed.empty() || !IsUserColumn(trimmed) || IsGoodsColumn(connection, trimmed)) continue;
    if (!goods::IsSafeColumnName(column) || !goods::IsSafeColumnName(trimmed)) continue;
    ok = connection.ExecuteStatement("alter table tGoods rename column [" + column + "] to [" + trimmed + "];") && ok;
  }
  return ok;
}

bool AddUserItemName(const std::string& name) {
  if (!goods::IsSafeColumnName(name)) return false;
  const platform::SettingsFile settings(core::SettingsPath());
  const int n = ListCount(settings);
  if (n >= kMaxUserColumns) return false;
  // The key first, so a failed write never leaves a count that names a missing key.
  return settings.WriteSetting(kSection, ListKey(n + 1), name) &&
         settings.WriteSetting(kSection, kCountKey, std::to_string(n + 1));
}

}  // namespace goods
