// The user columns: goods fields the user adds, each a real column of tGoods
// and a printable user item, listed in [Addlisttext] of Settings.ini as
// Listnumber and List1..List<n>. Every call reads or writes the file.
#pragma once

#include <string>
#include <vector>

#include "platform/ini.h"

class QListWidget;

namespace platform {
class ListView;
}

namespace platform {
class DatabaseConnection;
}

namespace goods {

// A damaged Listnumber cannot make the program walk more keys than this.
inline constexpr int kMaxUserColumns = 1000;

// The registered names in key order. Empty values name no column; a name
// that cannot be one (IsUsableColumnName) is skipped too.
std::vector<std::string> UserColumnNames();

// Appends the registered names (as UserColumnNames) to the list box.
void LoadUserItemNames(QListWidget& list);

// Adds a column per registered name (UserColumnNames), 80 wide and
// left-aligned: in order after column afterColumn, or at the end when
// afterColumn is -1. Returns how many.
int AddUserColumns(platform::ListView& list, int afterColumn);
// Adds the user columns to a print list after its ingredients column (配料)
// and returns that column's index; *added receives how many.
int AddPrintListUserColumns(platform::ListView& list, int* added);

// Whether one of the keys List1..List<n> holds exactly this name.
bool IsUserColumn(const std::string& name);
// Whether a registered name names the same column of tGoods: equal ignoring
// ASCII case, as SQLite compares column names.
bool NamesUserColumn(const std::string& name);

// The changes of [Addlisttext] that remove every copy of the name and
// renumber the other names from List1 without gaps; with none left,
// Listnumber is deleted. Made in one rewrite, alone or with others.
std::vector<platform::SettingEdit> UserItemNameRemoval(const std::string& name);
// Makes UserItemNameRemoval(name) in one rewrite. False when the file could
// not be written.
bool RemoveUserItemName(const std::string& name);

// The changes of [Addlisttext] that append the name as List<n+1> and set
// Listnumber to n+1. None for a name that cannot be a column
// (IsUsableColumnName) or when the list is full.
std::vector<platform::SettingEdit> UserItemNameAddition(const std::string& name);
// Makes UserItemNameAddition(name) in one rewrite. False when there is none
// or the file could not be written.
bool AddUserItemName(const std::string& name);

// A user item change touches two stores, tGoods and Settings.ini, that no
// one transaction spans. So it first records what it is about to do, in the
// key "Changing" of [Addlisttext] ("add:<name>" or "delete:<name>"), and
// clears the record in the rewrite that completes it; the next opening of
// the goods database finishes a change it finds recorded (see
// FinishUserItemChange).
enum class UserItemChangeKind { Add, Delete };
inline constexpr const char* kUserItemChangeKey = "Changing";
platform::SettingEdit UserItemChangeRecord(UserItemChangeKind kind, const std::string& name);
platform::SettingEdit UserItemChangeCleared();

// Why a user item change could not start: an earlier, interrupted change
// could not be finished, for Settings.ini or the goods database refused.
enum class ChangeBlock { None, Settings, Database };

// Holds Settings.ini's writers' lock for one user item change, so that
// another running copy neither writes between its steps nor takes it for an
// interrupted change; first finishes an interrupted one.
class UserItemChange {
 public:
  explicit UserItemChange(platform::DatabaseConnection& connection);
  ~UserItemChange();
  UserItemChange(const UserItemChange&) = delete;
  UserItemChange& operator=(const UserItemChange&) = delete;
  ChangeBlock Block() const { return block_; }

 private:
  platform::SettingsLock lock_;
  ChangeBlock block_ = ChangeBlock::None;
};

// Called at every opening of the goods database: removes the temporary
// files that a killed settings writer left, and finishes a recorded user
// item change. An add is completed when its column exists (the name is
// listed, and the column keeps any data it had), and forgotten when it does
// not; a delete, whose name left the list in the rewrite that recorded it,
// is completed by dropping the column when the name is still not listed.
// No other column is ever dropped. Then gives columns stored with blanks
// around a listed name that name (TrimUserColumnNames). Nothing is done
// while this program's own change is under way. False when a recorded
// change could not be finished; the next opening tries again.
bool FinishUserItemChange(platform::DatabaseConnection& connection);

// Whether the name is one of tGoods' own columns (ID and the item_ fields),
// ignoring ASCII case as SQLite does: never a user item's.
bool IsBuiltInGoodsColumn(const std::string& name);

// A typed name without the blanks around it: ASCII white space and the
// full-width space. Settings.ini drops the ASCII ones when it reads a value,
// so a name kept with them would name one column in the file and another in
// tGoods.
std::string TrimItemName(const std::string& name);

// Whether the name equals, ignoring ASCII case, a title of the print list or
// the goods list (or the class number's), built in or as any language file
// in the language folder gives it: such a user column would stand beside a
// column of that title once the user chose that language.
bool IsListTitle(const std::string& name);

// The spelling of tGoods' column of this name, found ignoring ASCII case as
// SQLite finds it; "" when there is none (or the columns cannot be read).
std::string GoodsColumnSpelling(platform::DatabaseConnection& connection, const std::string& name);
// Whether tGoods has a column of this name (GoodsColumnSpelling).
bool IsGoodsColumn(platform::DatabaseConnection& connection, const std::string& name);

// Gives every user column of tGoods that was added with blanks around its
// name the name Settings.ini reads back, so that the column and its name
// agree again. False when a rename failed.
bool TrimUserColumnNames(platform::DatabaseConnection& connection);

}  // namespace goods
