// The row operations of a report list: the marker of the current row,
// finding a column by its title, removing the current row.
#pragma once

#include <string>

#include "platform/list_view.h"
#include "platform/odbc.h"

namespace goods {

using platform::DatabaseConnection;
using platform::ListView;

// List helpers.
int FindColumnByTitle(ListView& list, const std::string& title);
void MarkCurrentRow(ListView& list);
// Removes the list's current row; the last row becomes current and marked.
void RemoveCurrentRowAndMarkLast(ListView& list);
void DeleteCurrentRow(DatabaseConnection& connection, ListView& list, const std::string& table,
                      const std::string& condition);

}  // namespace goods
