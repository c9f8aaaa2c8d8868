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
// Adds the user columns to a print list after its column titled
// TranslateText("MainWinInfo1", "配料") and returns that column's index;
// *added receives how many.
int AddPrintListUserColumns(platform::ListView& list, int* added);

// Whether one of the keys List1..List<n> holds exactly this name.
bool IsUserColumn(const std::string& name);

// The changes of [Addlisttext] that remove every copy of the name and
// renumber the other names from List1 without gaps; with none left,
// Listnumber is deleted. Made in one rewrite, alone or with others.
std::vector<platform::SettingEdit> UserItemNameRemoval(const std::string& name);
// Makes UserItemNameRemoval(name) in one rewrite. False when the file could
// not be written.
bool RemoveUserItemName(const std::string& name);

// Appends the name as List<n+1> and sets Listnumber to n+1, in one rewrite.
// False for a name that cannot be a column (IsUsableColumnName), when the
// list is full, or when the file could not be written.
bool AddUserItemName(const std::string& name);

// A typed name without the blanks around it: ASCII white space and the
// full-width space. Settings.ini drops the ASCII ones when it reads a value,
// so a name kept with them would name one column in the file and another in
// tGoods.
std::string TrimItemName(const std::string& name);

// Whether the name is the title of a print list column, built in or as the
// language file in use translates it: such a user column would stand beside
// a column of the same title.
bool IsPrintListTitle(const std::string& name);

// Whether tGoods has a column of this name, ignoring ASCII case as SQLite does.
bool IsGoodsColumn(platform::DatabaseConnection& connection, const std::string& name);

// Gives every user column of tGoods that was added with blanks around its
// name the name Settings.ini reads back, so that the column and its name
// agree again. False when a rename failed.
bool TrimUserColumnNames(platform::DatabaseConnection& connection);

}  // namespace goods
