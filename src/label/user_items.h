// User items in the goods database and in the stored item records: adding
// and dropping a user column of tGoods together with its name in
// [Addlisttext], and moving the records of later user items up when one is
// deleted.
#pragma once

#include <string>
#include <vector>

#include "platform/ini.h"

namespace platform {
class DatabaseConnection;
}

namespace label {

// ALTER TABLE table ADD COLUMN definition; the result of the statement.
bool AddGoodsColumn(platform::DatabaseConnection& connection, const std::string& table,
                    const std::string& definition);
// ALTER TABLE table DROP COLUMN column, the name quoted (goods::QuotedColumn).
// A name that no user column can have (goods::IsUsableColumnName) runs
// nothing and gives false.
bool DropGoodsColumn(platform::DatabaseConnection& connection, const std::string& table, const std::string& column);

enum class ColumnChange { Done, DatabaseFailed, SettingsFailed };

// Adds the user item: its column in tGoods (varchar(200), null allowed)
// and its name in [Addlisttext] (one rewrite). A column of that name (ASCII
// case ignored) that no item lists is taken over with its data instead of
// added, and the item takes the column's spelling; *added (when given)
// receives the name the item got. tGoods' own columns, listed names (in any
// case) and list titles (goods::IsListTitle) are refused as a failed
// statement. When Settings.ini cannot be written the column made here is
// dropped again. No connection counts as a failed statement. A kill at any
// moment leaves a change that the next opening of the goods database
// completes.
ColumnChange AddUserItemColumn(platform::DatabaseConnection* connection, const std::string& typed,
                               std::string* added = nullptr);

// Deletes the user item: its name leaves [Addlisttext] and the records of
// the later user items move one number down (ItemRecordRenumbering), all in
// one rewrite of Settings.ini; then its column is dropped. When the column
// cannot be dropped, Settings.ini gets back what it held. A kill at any
// moment leaves a change that the next opening of the goods database
// completes.
ColumnChange DeleteUserItemColumn(platform::DatabaseConnection* connection, const std::string& name);

// The changes by which, after user item removedNumber is deleted, each
// later item up to lastNumber moves one number down: its record
// Dalitxt<N> becomes Dalitxt<N-1>, the last key goes and the print order in
// Listtext follows (the removed item's key leaves it).
std::vector<platform::SettingEdit> ItemRecordRenumbering(int removedNumber, int lastNumber);

}  // namespace label
