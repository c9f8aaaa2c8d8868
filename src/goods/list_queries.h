// The class, goods and print list queries, and the class filter they take.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/list_view.h"
#include "platform/odbc.h"

class QWidget;

namespace goods {

using platform::DatabaseConnection;
using platform::ListView;

// The day days after date as the lists write dates ("2026-1-5"); lets
// pending window messages through first.
std::string FormatDateText(const std::tm& date, int days);

// The list queries. letter: a, b or d for the class lists. classFilter is a
// class number, or "" for all classes. fields: the fields of tGoods that the
// query brings in besides its titled ones ("*": all of them).
std::string ClassListQuery(char letter);
std::string GoodsListQuery(const std::string& classFilter, const std::string& fields = "*");
std::string PrintListQuery(const std::string& classFilter, const std::string& fields = "*");
// Fills the print list (its columns as the print page has them, user
// columns included) with the goods that the where clause finds (" where ..."
// as ClassFilterClause makes it, or "" for all), reading only the fields its
// titles name; as FillListFromQuery, the first row current and strip hidden.
// The print page and every other printer of the goods list fill it so.
bool FillPrintList(DatabaseConnection& connection, ListView& list, const std::string& whereClause, QWidget* strip);
// The column names of tGoods, in the table's order; none when they cannot be read.
std::vector<std::string> GoodsColumnNames(DatabaseConnection& connection);
// The fields of tGoods that a fill of this list reads from "*": the record's
// ID and every column named like one of the list's titles, in the table's
// order, so the fill finds exactly the fields it finds with "*". Naming them
// leaves the driver far fewer fields to copy per record. "*" when the
// table's columns cannot be read.
std::string GoodsFieldsForList(DatabaseConnection& connection, const ListView& list);
// " where [item_clsno]=" and the literal of the class number, or "" for all
// classes; an empty class number filters to the goods without one.
std::string ClassFilterClause(const std::optional<std::string>& classNumber);
// The class filter of a class picker: the class number cell (column titled
// "MainWinListVew" + letter + "1") of its current row; none for the
// all-classes row 0 or when no row is current.
std::optional<std::string> PickerClassNumber(ListView& picker, char letter);

}  // namespace goods
