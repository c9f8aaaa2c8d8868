// The row operations of a report list: the marker of the current row,
// finding a column by its title or by what it is, removing the current row.
#pragma once

#include <string>

#include "platform/list_view.h"
#include "platform/odbc.h"

namespace goods {

using platform::DatabaseConnection;
using platform::ListView;

// List helpers.
int FindColumnByTitle(ListView& list, const std::string& title);
// A built-in column by what it is: the column that carries the key
// (ListView::ColumnKey), never a user column that shares its title; where
// none carries it, the one titled TranslateText(key, defaultTitle).
int FindBuiltInColumn(ListView& list, const std::string& key, const std::string& defaultTitle);
// A user column by its name: one that carries no key and bears the name.
int FindUserColumn(ListView& list, const std::string& name);
void MarkCurrentRow(ListView& list);
// Removes the list's current row; the last row becomes current and marked.
void RemoveCurrentRowAndMarkLast(ListView& list);
void DeleteCurrentRow(DatabaseConnection& connection, ListView& list, const std::string& table,
                      const std::string& condition);

}  // namespace goods
