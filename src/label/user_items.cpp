// User items: a user column of tGoods added or dropped with its stored records.
#include "label/user_items.h"

#include <algorithm>
#include <optional>

#include "core/translation.h"
#include "goods/goods_writes.h"
#include "goods/sql_text.h"
#include "goods/user_columns.h"
#include "label/print_items.h"
#include "platform/ini.h"
#include "platform/odbc.h"
#include "platform/system.h"

namespace label {
namespace {

std::string ItemKey(int number) { return kItemKeyPrefix + std::to_string(number); }

// The stored value of the key; none when it is missing.
std::optional<std::string> Stored(const platform::SettingsFile& settings, const std::string& section,
                                  const std::string& key) {
  // No stored value holds a line break: it marks a missing key.
  const std::string missing = "\n";
  std::string value = settings.ReadSetting(section, key, missing);
  if (value == missing) return std::nullopt;
  return value;
}

// The changes that give every key of the edits back what it holds now.
std::vector<platform::SettingEdit> ValuesBefore(const std::string& file,
                                                const std::vector<platform::SettingEdit>& edits) {
  const platform::SettingsFile settings(file);
  std::vector<platform::SettingEdit> before;
  for (const platform::SettingEdit& edit : edits)
    before.push_back({edit.section, edit.key, Stored(settings, edit.section, edit.key)});
  return before;
}

// A change that could not start fails for the store that refused to finish
// an interrupted one.
ColumnChange FailureOf(goods::ChangeBlock block) {
  return block == goods::ChangeBlock::Settings ? ColumnChange::SettingsFailed : ColumnChange::DatabaseFailed;
}

}  // namespace

bool AddGoodsColumn(platform::DatabaseConnection& connection, const std::string& table,
                    const std::string& definition) {
  return goods::ExecuteWrite(connection, "alter table " + table + " add column " + definition + ";");
}

bool DropGoodsColumn(platform::DatabaseConnection& connection, const std::string& table, const std::string& column) {
  if (!goods::IsUsableColumnName(column)) return false;
  return goods::ExecuteWrite(connection, "alter table " + table + " drop column " + goods::QuotedColumn(column) + ";");
}

// Each change records itself before it touches tGoods or the names and
// clears the record in the rewrite that completes it, so that a kill at any
// moment leaves one of: nothing done; the record alone; the record with the
// column added or (for a delete) the name already unlisted; everything done.
// The next opening of the goods database completes the middle ones
// (goods::FinishUserItemChange). All of it under Settings.ini's writers'
// lock (goods::UserItemChange).
ColumnChange AddUserItemColumn(platform::DatabaseConnection* connection, const std::string& typed, std::string* added) {
  if (!connection) return ColumnChange::DatabaseFailed;
  const goods::UserItemChange change(*connection);
  if (change.Block() != goods::ChangeBlock::None) return FailureOf(change.Block());
  // A column that no item lists (one added by hand, or left by an older
  // version) becomes the item's, data and all, under its own spelling: the
  // database knows it by its name in any ASCII case. tGoods' own columns
  // never do, nor a name the lists title a column with.
  const std::string column = goods::GoodsColumnSpelling(*connection, typed);
  const bool adopted = !column.empty();
  const std::string name = adopted ? column : typed;
  if (goods::IsBuiltInGoodsColumn(name) || goods::NamesUserColumn(name) || goods::IsListTitle(name))
    return ColumnChange::DatabaseFailed;
  if (added) *added = name;
  std::vector<platform::SettingEdit> addition = goods::UserItemNameAddition(name);
  const std::string file = core::SettingsPath();
  if (addition.empty() || !platform::EditSettings(file, {goods::UserItemChangeRecord(goods::UserItemChangeKind::Add, name)}))
    return ColumnChange::SettingsFailed;
  if (!adopted && !AddGoodsColumn(*connection, "tGoods", goods::QuotedColumn(name) + " varchar(200) NULL")) {
    platform::EditSettings(file, {goods::UserItemChangeCleared()});
    return ColumnChange::DatabaseFailed;
  }
  addition.push_back(goods::UserItemChangeCleared());
  if (platform::EditSettings(file, addition)) return ColumnChange::Done;
  // Not listed: a column made here goes again. Should that fail too, the
  // record stays, and the next opening lists the name after all.
  if (adopted || DropGoodsColumn(*connection, "tGoods", name))
    platform::EditSettings(file, {goods::UserItemChangeCleared()});
  return ColumnChange::SettingsFailed;
}

ColumnChange DeleteUserItemColumn(platform::DatabaseConnection* connection, const std::string& name) {
  if (!connection) return ColumnChange::DatabaseFailed;
  const goods::UserItemChange change(*connection);
  if (change.Block() != goods::ChangeBlock::None) return FailureOf(change.Block());
  std::vector<platform::SettingEdit> edits = goods::UserItemNameRemoval(name);
  // An item's number is its place among the item names: the built-in ones, then the user items.
  const std::vector<std::string> names = goods::UserColumnNames();
  const auto found = std::find(names.begin(), names.end(), name);
  if (found != names.end()) {
    const int removed = kBuiltInItemCount + static_cast<int>(found - names.begin()) + 1;
    for (platform::SettingEdit& edit : ItemRecordRenumbering(removed, kBuiltInItemCount + static_cast<int>(names.size())))
      edits.push_back(std::move(edit));
  }
  edits.push_back(goods::UserItemChangeRecord(goods::UserItemChangeKind::Delete, name));
  const std::string file = core::SettingsPath();
  // The undo gives every key back and removes the record.
  const std::vector<platform::SettingEdit> before = ValuesBefore(file, edits);
  if (!platform::EditSettings(file, edits)) return ColumnChange::SettingsFailed;
  if (DropGoodsColumn(*connection, "tGoods", name)) {
    // Should this fail, the next opening finds the column gone and only clears the record.
    platform::EditSettings(file, {goods::UserItemChangeCleared()});
    return ColumnChange::Done;
  }
  platform::EditSettings(file, before);
  return ColumnChange::DatabaseFailed;
}

std::vector<platform::SettingEdit> ItemRecordRenumbering(int removedNumber, int lastNumber) {
  const platform::SettingsFile settings(core::SettingsPath());
  std::vector<platform::SettingEdit> edits;
  for (int number = removedNumber; number < lastNumber; ++number)
    edits.push_back({kItemSection, ItemKey(number), Stored(settings, kItemSection, ItemKey(number + 1))});
  if (lastNumber >= removedNumber) edits.push_back({kItemSection, ItemKey(lastNumber), std::nullopt});

  const std::optional<std::string> order = Stored(settings, kItemSection, kItemOrderKey);
  if (!order) return edits;
  std::string renumbered;
  bool changed = false;
  bool first = true;
  for (const std::string& key : SplitFields(*order)) {
    const int number = ItemKeyNumber(key);
    if (number == removedNumber) {
      changed = true;
      continue;
    }
    if (!first) renumbered += ',';
    first = false;
    if (number > removedNumber && number <= lastNumber) {
      renumbered += ItemKey(number - 1);
      changed = true;
    } else {
      renumbered += key;
    }
  }
  if (changed) edits.push_back({kItemSection, kItemOrderKey, renumbered});
  return edits;
}

}  // namespace label
