// User items: a user column of tGoods added or dropped with its stored records.
#include "label/user_items.h"

#include "core/translation.h"
#include "goods/goods_database.h"
#include "label/print_items.h"
#include "platform/ini.h"
#include "platform/odbc.h"
#include "platform/system.h"

namespace label {
namespace {

std::string ItemKey(int number) { return kItemKeyPrefix + std::to_string(number); }

}  // namespace

bool AddGoodsColumn(platform::DatabaseConnection& connection, const std::string& table,
                    const std::string& definition) {
  platform::ProcessPendingMessages();
  return connection.ExecuteStatement("alter table " + table + " add column " + definition + ";");
}

bool DropGoodsColumn(platform::DatabaseConnection& connection, const std::string& table, const std::string& column) {
  if (!goods::IsSafeColumnName(column)) return false;
  platform::ProcessPendingMessages();
  return connection.ExecuteStatement("alter table " + table + " drop column [" + column + "];");
}

ColumnChange ChangeUserColumn(platform::DatabaseConnection* connection,
                              const std::function<bool(platform::DatabaseConnection&)>& statement,
                              const std::function<bool()>& changeSettings, const std::function<void()>& undoSettings) {
  if (!connection) return ColumnChange::DatabaseFailed;
  // Rolled back, keeping the driver's text, unless committed.
  goods::GoodsWrite write(*connection);
  if (!write.Begun() || !statement(*connection)) return ColumnChange::DatabaseFailed;
  if (!changeSettings()) return ColumnChange::SettingsFailed;
  if (!write.Commit()) {
    undoSettings();
    return ColumnChange::DatabaseFailed;
  }
  return ColumnChange::Done;
}

bool RenumberItemRecords(int removedNumber, int lastNumber) {
  const platform::SettingsFile settings(core::SettingsPath());
  // No stored value holds a line break: it marks a missing key.
  const std::string missing = "\n";
  bool ok = true;
  for (int number = removedNumber; number < lastNumber; ++number) {
    const std::string next = settings.ReadSetting(kItemSection, ItemKey(number + 1), missing);
    ok = (next == missing ? settings.DeleteSetting(kItemSection, ItemKey(number))
                          : settings.WriteSetting(kItemSection, ItemKey(number), next)) &&
         ok;
  }
  if (lastNumber >= removedNumber) ok = settings.DeleteSetting(kItemSection, ItemKey(lastNumber)) && ok;

  const std::string order = settings.ReadSetting(kItemSection, kItemOrderKey, missing);
  if (order == missing) return ok;
  std::string renumbered;
  bool changed = false;
  bool first = true;
  for (const std::string& key : SplitFields(order)) {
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
  if (changed) ok = settings.WriteSetting(kItemSection, kItemOrderKey, renumbered) && ok;
  return ok;
}

}  // namespace label
