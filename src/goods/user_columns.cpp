// The user columns of tGoods as listed in [Addlisttext] of Settings.ini.
#include "goods/user_columns.h"

#include <QListWidget>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "core/translation.h"
#include "goods/list_columns.h"
#include "goods/list_queries.h"
#include "goods/list_rows.h"
#include "goods/sql_text.h"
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
  // A Listnumber of "3.9" gives 3. A zero, a negative or a NaN fails the test below and gives 0,
  // and anything above kMaxUserColumns is clamped to it.
  const double n = std::trunc(platform::ParseLeadingNumber(settings.ReadSetting(kSection, kCountKey, "0")));
  if (!(n > 0)) return 0;
  return n > kMaxUserColumns ? kMaxUserColumns : static_cast<int>(n);
}

// The values of List1..List<n>, empty ones included.
std::vector<std::string> ListValues(const platform::SettingsFile& settings) {
  std::vector<std::string> values;
  const int n = ListCount(settings);
  for (int i = 1; i <= n; ++i) {
    // Empty values are kept so that element i-1 still stands for key List<i>. Pending messages are
    // processed between reads.
    values.push_back(settings.ReadSetting(kSection, ListKey(i), ""));
    platform::ProcessPendingMessages();
  }
  return values;
}

}  // namespace

// Settings.ini is read afresh on each call. Only the values that IsUsableColumnName accepts are
// kept, in List order, so empty entries drop out.
std::vector<std::string> UserColumnNames() {
  std::vector<std::string> names;
  for (std::string& value : ListValues(platform::SettingsFile(core::SettingsPath())))
    if (goods::IsUsableColumnName(value)) names.push_back(std::move(value));
  return names;
}

void LoadUserItemNames(QListWidget& list) {
  for (const std::string& name : UserColumnNames()) list.addItem(platform::ToQString(name));
}

// With afterColumn -1, each name is appended. Otherwise the k-th name goes to afterColumn+k: with
// anchor 3 and names A and B, A lands at 4 and B at 5, keeping list order right after the anchor.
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
  // The anchor is returned and the count goes out through added, which must point to an int. An
  // anchor of -1 makes AddUserColumns append at the end.
  const int anchor = FindBuiltInColumn(list, BuiltInColumnKey('e', 10), platform::Gbk("配料"));
  *added = AddUserColumns(list, anchor);
  return anchor;
}

// Matches case-sensitively against every List value, including entries that IsUserColumnName would
// reject.
bool IsUserColumn(const std::string& name) {
  for (const std::string& value : ListValues(platform::SettingsFile(core::SettingsPath())))
    if (value == name) return true;
  return false;
}

bool NamesUserColumn(const std::string& name) {
  for (const std::string& value : ListValues(platform::SettingsFile(core::SettingsPath())))
    if (!value.empty() && platform::EqualsIgnoreAsciiCase(value, name)) return true;
  return false;
}

// Builds the edits without writing them. Every exact match and every empty entry is dropped, and
// the rest move down. With List1=A, List2 empty, List3=B and Listnumber 3, removing A gives
// List1=B, removes List2 and List3, and sets Listnumber to 1.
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

bool IsListTitle(const std::string& name) {
  // The empty file name stands for the built-in texts, which are checked before every .lng file in
  // the language directory.
  std::vector<std::string> files = {""};  // the built-in texts
  for (const std::string& file : platform::ListFiles(core::LanguageDirectory(), ".lng"))
    files.push_back(core::LanguageDirectory() + "/" + file);
  const auto titled = [&name](const std::vector<std::string>& titles) {
    return std::any_of(titles.begin(), titles.end(),
                       [&name](const std::string& title) { return platform::EqualsIgnoreAsciiCase(title, name); });
  };
  for (const std::string& file : files) {
    platform::ProcessPendingMessages();
    // The goods editor and the class pages know a goods class by the class
    // list's number title.
    if (titled(core::ListTitlesIn(file, 'e')) || titled(core::ListTitlesIn(file, 'c')) ||
        titled({core::ListTitlesIn(file, 'a')[1]}))
      return true;
  }
  return false;
}

// Returns the spelling the table uses, or an empty string when no column matches ignoring ASCII
// case. IsGoodsColumn relies on that empty result.
std::string GoodsColumnSpelling(platform::DatabaseConnection& connection, const std::string& name) {
  for (const std::string& column : GoodsColumnNames(connection))
    if (platform::EqualsIgnoreAsciiCase(column, name)) return column;
  return {};
}

bool IsGoodsColumn(platform::DatabaseConnection& connection, const std::string& name) {
  return !GoodsColumnSpelling(connection, name).empty();
}

bool TrimUserColumnNames(platform::DatabaseConnection& connection) {
  bool ok = true;
  for (const std::string& column : GoodsColumnNames(connection)) {
    const std::string trimmed = TrimItemName(column);
    // A column is renamed only when trimming changes it, the trimmed name is a listed user item,
    // and no column already has that name, so a rename never collides.
    if (trimmed == column || trimmed.empty() || !IsUserColumn(trimmed) || IsGoodsColumn(connection, trimmed)) continue;
    // The statement runs before ok is read, so every rename is tried even after one has failed.
    // The result is false when any rename failed.
    ok = connection.ExecuteStatement("alter table tGoods rename column " + QuotedColumn(column) + " to " +
                                     QuotedColumn(trimmed) + ";") &&
         ok;
  }
  return ok;
}

std::vector<platform::SettingEdit> UserItemNameAddition(const std::string& name) {
  if (!goods::IsUsableColumnName(name)) return {};
  const platform::SettingsFile settings(core::SettingsPath());
  const int n = ListCount(settings);
  // A full list or an unusable name gives no edits, and AddUserItemName then writes nothing and
  // returns false. A name already listed is not looked for and is added again.
  if (n >= kMaxUserColumns) return {};
  // One rewrite: a count that names a missing key is never stored.
  return {{kSection, ListKey(n + 1), name}, {kSection, kCountKey, std::to_string(n + 1)}};
}

bool AddUserItemName(const std::string& name) {
  const std::vector<platform::SettingEdit> edits = UserItemNameAddition(name);
  return !edits.empty() && platform::EditSettings(core::SettingsPath(), edits);
}

namespace {

// A change record is one of these prefixes followed by the column name, such as add:Color.
constexpr std::string_view kAddRecord = "add:";
constexpr std::string_view kDeleteRecord = "delete:";

// Set while this program makes a user item change: its own record is no
// interrupted change.
bool changeUnderWay = false;

// The change that the record names; none when it names none.
std::optional<std::pair<UserItemChangeKind, std::string>> RecordedChange(const std::string& record) {
  // A record with neither prefix, like one whose name IsUsableColumnName rejects, is only cleared.
  for (const auto& [prefix, kind] : {std::pair{kAddRecord, UserItemChangeKind::Add},
                                     std::pair{kDeleteRecord, UserItemChangeKind::Delete}})
    if (record.compare(0, prefix.size(), prefix) == 0) return std::pair{kind, record.substr(prefix.size())};
  return std::nullopt;
}

// Finishes the recorded change, with the lock held. An add whose column
// exists is completed (its column may hold data, which an undo would lose);
// a delete whose name left the list is completed by dropping the column.
// Anything else is left as it is and only the record goes.
ChangeBlock FinishRecordedChange(platform::DatabaseConnection& connection) {
  const std::string file = core::SettingsPath();
  // No value holds a line break: "\n" tells that there is no record.
  const std::string record = platform::ReadSetting(file, kSection, kUserItemChangeKey, "\n");
  if (record == "\n") return ChangeBlock::None;
  std::vector<platform::SettingEdit> edits;
  if (const auto change = RecordedChange(record); change && IsUsableColumnName(change->second)) {
    const std::string& name = change->second;
    // A goods table that cannot be read gives no columns: nothing is
    // decided until it can.
    const std::vector<std::string> columns = GoodsColumnNames(connection);
    // Leaving with a Database block keeps the record, so the change is decided again on a later
    // call.
    if (columns.empty()) return ChangeBlock::Database;
    const bool hasColumn = std::any_of(columns.begin(), columns.end(), [&name](const std::string& column) {
      return platform::EqualsIgnoreAsciiCase(column, name);
    });
    // Only a column that exists but is neither listed nor built in is acted on. With record
    // delete:Color, a Color column in tGoods and no List entry Color, the column is dropped. With
    // add:Color in the same state, Color is listed again.
    if (hasColumn && !IsUserColumn(name) && !IsBuiltInGoodsColumn(name)) {
      if (change->first == UserItemChangeKind::Add) {
        edits = UserItemNameAddition(name);
      } else if (!connection.ExecuteStatement("alter table tGoods drop column " + QuotedColumn(name) + ";")) {
        return ChangeBlock::Database;
      }
    }
  }
  // The record is cleared in the same EditSettings call that lists any re-added name.
  edits.push_back(UserItemChangeCleared());
  // A failed write leaves the record in place and gives a Settings block.
  return platform::EditSettings(file, edits) ? ChangeBlock::None : ChangeBlock::Settings;
}

}  // namespace

platform::SettingEdit UserItemChangeRecord(UserItemChangeKind kind, const std::string& name) {
  return {kSection, kUserItemChangeKey,
          std::string(kind == UserItemChangeKind::Add ? kAddRecord : kDeleteRecord) + name};
}

platform::SettingEdit UserItemChangeCleared() { return {kSection, kUserItemChangeKey, std::nullopt}; }

UserItemChange::UserItemChange(platform::DatabaseConnection& connection) : lock_(core::SettingsPath()) {
  // Without the settings lock, nothing is finished or marked, and block_ tells the caller why.
  if (!lock_.Held()) {
    block_ = ChangeBlock::Settings;
    return;
  }
  block_ = FinishRecordedChange(connection);
  // The flag is set only when the earlier record was finished. So FinishUserItemChange steps aside
  // only while this object holds the lock.
  changeUnderWay = block_ == ChangeBlock::None;
}

UserItemChange::~UserItemChange() {
  // Clears the flag only when the constructor set it.
  if (block_ == ChangeBlock::None) changeUnderWay = false;
}

bool FinishUserItemChange(platform::DatabaseConnection& connection) {
  // While a UserItemChange is under way, its own record is no interrupted change, so nothing is
  // done and the call reports success.
  if (changeUnderWay) return true;
  const std::string file = core::SettingsPath();
  platform::RemoveLeftTemporaryFiles(file);
  bool finished = true;
  // Nothing is locked, and no lock file made, while there is nothing to do.
  if (platform::ReadSetting(file, kSection, kUserItemChangeKey, "\n") != "\n") {
    const platform::SettingsLock lock(file);
    finished = lock.Held() && FinishRecordedChange(connection) == ChangeBlock::None;
  }
  // Trimming runs whether or not the record was finished, and its result does not affect the
  // returned value.
  TrimUserColumnNames(connection);
  return finished;
}

bool IsBuiltInGoodsColumn(const std::string& name) {
  static const char* const kBuiltIn[] = {"ID",          "item_no",     "item_name",    "item_clsno",
                                         "item_subno",  "item_salpri", "item_period",  "item_netwei",
                                         "item_proarea", "item_supoth", "item_prinum", "item_totalpri"};
  // Names are matched ignoring ASCII case, so item_NO counts as built in.
  return std::any_of(std::begin(kBuiltIn), std::end(kBuiltIn),
                     [&name](const char* column) { return platform::EqualsIgnoreAsciiCase(name, column); });
}

}  // namespace goods
