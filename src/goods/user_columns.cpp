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
    if (goods::IsUsableColumnName(value)) names.push_back(std::move(value));
  return names;
}

void LoadUserItemNames(QListWidget& list) {
  for (const std::string& name : UserColumnNames()) list.addItem(platform::ToQString(name));
}

int AddUserColumns(platform::ListView& list, int afterColumn) {
  int k = 0;
  for (const std::string& name : UserColumnNames()) {
    ++k;
    if (afterColumn == -1)
      list.AddColumn(name, 80, platform::ListView::AlignLeft);
    else
      list.InsertColumn(afterColumn + k, name, 80, platform::ListView::AlignLeft);
    platform::ProcessPendingMessages();
  }
  return k;
}

int AddPrintListUserColumns(platform::ListView& list, int* added) {
  const int anchor = FindColumnByTitle(list, core::TranslateText("MainWinInfo1", platform::Gbk("配料")));
  *added = AddUserColumns(list, anchor);
  return anchor;
}

bool IsUserColumn(const std::string& name) {
  for (const std::string& value : ListValues(platform::SettingsFile(core::SettingsPath())))
    if (value == name) return true;
  return false;
}

std::vector<platform::SettingEdit> UserItemNameRemoval(const std::string& name) {
  const platform::SettingsFile settings(core::SettingsPath());
  const int n = ListCount(settings);
  std::vector<std::string> kept;
  for (const std::string& value : ListValues(settings))
    if (!value.empty() && value != name) kept.push_back(value);
  std::vector<platform::SettingEdit> edits;
  for (size_t i = 0; i < kept.size(); ++i) edits.push_back({kSection, ListKey(static_cast<int>(i) + 1), kept[i]});
  for (int i = static_cast<int>(kept.size()) + 1; i <= n; ++i) edits.push_back({kSection, ListKey(i), std::nullopt});
  if (kept.empty())
    edits.push_back({kSection, kCountKey, std::nullopt});
  else
    edits.push_back({kSection, kCountKey, std::to_string(kept.size())});
  return edits;
}

bool RemoveUserItemName(const std::string& name) {
  return platform::EditSettings(core::SettingsPath(), UserItemNameRemoval(name));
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
    ok = connection.ExecuteStatement("alter table tGoods rename column " + QuotedColumn(column) + " to " +
                                     QuotedColumn(trimmed) + ";") &&
         ok;
  }
  return ok;
}

bool AddUserItemName(const std::string& name) {
  if (!goods::IsUsableColumnName(name)) return false;
  const platform::SettingsFile settings(core::SettingsPath());
  const int n = ListCount(settings);
  if (n >= kMaxUserColumns) return false;
  // One rewrite: a count that names a missing key is never stored.
  return platform::WriteSettings(settings.Path(), kSection,
                                 {{ListKey(n + 1), name}, {kCountKey, std::to_string(n + 1)}});
}

}  // namespace goods
