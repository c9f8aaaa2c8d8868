// The program's whole contact with its goods data: opening the goods
// database, the statement helpers every window uses, the list helpers that
// fill report lists from queries, and the class, goods and print list queries.
// SQL values are text literals with single quotes doubled; column and alias
// names stand in square brackets.
#pragma once

#include <ctime>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/list_view.h"
#include "platform/odbc.h"

class QComboBox;
class QWidget;

namespace goods {

using platform::DatabaseConnection;
using platform::ListView;

// The file name of the goods database next to the program.
inline constexpr const char* kGoodsDatabaseFile = "StelvaneDB.db";

// Resolves the goods database path once (the current directory first, then
// the program directory) and keeps it for every connection of the run.
// Returns "" when the file is in neither place.
std::string ResolveGoodsDatabasePath();
// Forgets the resolved path (tests that switch program directories).
void ResetGoodsDatabasePath();

// Opens the connection on the resolved goods database. False when the file
// is missing or the driver refuses; connection.LastError() then tells why.
// Adds the indexes of the goods and class numbers when the file lacks them
// (quietly left out when the file cannot be written).
bool OpenGoodsDatabase(DatabaseConnection& connection);

// How long the driver waits for a goods database that another connection
// holds, in milliseconds.
inline constexpr int kGoodsDatabaseTimeoutMs = 5000;

// Reads the goods database once, on the given connection of its own: false
// when the file is missing, is no goods database (not a database, a damaged
// header, its tables missing) or is held by another program, which the
// driver waits for kGoodsDatabaseTimeoutMs in all; probe.LastError() then
// tells why.
bool ProbeGoodsDatabase(DatabaseConnection& probe);
// True when the last failure on the connection was a goods database that
// another program holds.
bool GoodsDatabaseInUse(const DatabaseConnection& connection);

// The message of a write that the database refused: nothing was saved, and
// the driver's text.
std::string NothingSavedMessage(const DatabaseConnection& connection);

// An SQL text literal: the value in single quotes, inner quotes doubled.
std::string SqlLiteral(const std::string& value);
// The condition that finds the picked record: the one with the ID (a list
// row's value is its record's ID), and no other record that shares its key,
// so a number two rows share never carries a change over to the other. A
// gone record finds none. Without an ID (0) the rows whose keyColumn equals
// keyText.
std::string PickedRecordCondition(const std::string& keyColumn, int64_t id, const std::string& keyText);
// A column name as SQL: in double quotes, inner double quotes doubled. The
// SQLite driver scans a statement for ";", "?" and "{" outside quotes (but
// inside brackets), so a name written this way never reaches it as syntax,
// whatever it holds.
std::string QuotedColumn(const std::string& name);
// True when a name can be a goods column that Settings.ini and the lists
// hold as it is: not empty, decodable GBK, no control character.
bool IsUsableColumnName(const std::string& name);
// A list column title that also serves as an alias in the list queries:
// TranslateText, or the default when the translation cannot stand between
// brackets. Windows titling the list columns use it too, so titles and
// aliases stay equal.
std::string ListTitle(const std::string& key, const std::string& defaultText);

// True when the text is a plain decimal number ("12.5", " -3 ", ".5").
bool IsNumberText(const std::string& text);
// A right-aligned list cell: a number with two decimals, any other text
// (an empty one, "面议") as it stands.
std::string RightAlignedCellText(const std::string& text);

// Statement helpers; each lets pending window messages through first.
bool DeleteRows(DatabaseConnection& connection, const std::string& table, const std::string& condition,
                bool withCondition);
bool UpdateRows(DatabaseConnection& connection, const std::string& table, const std::string& assignments,
                const std::string& condition);
bool InsertRow(DatabaseConnection& connection, const std::string& table, const std::string& columnsAndValues);
bool RowExists(DatabaseConnection& connection, const std::string& table, const std::string& condition);
std::string CountRows(DatabaseConnection& connection, const std::string& table, const std::string& condition,
                      bool withCondition);
std::string ReadField(DatabaseConnection& connection, const std::string& table, const std::string& fieldName,
                      const std::string& condition);

// A change of the goods database, made whole or not at all. It takes the
// file for itself before its first statement, so a file that another
// program holds costs one wait of the driver's timeout, there, and nothing
// after it waits (not even the commit). What is not committed is rolled
// back when it goes; a failure keeps the driver's text in LastError().
class GoodsWrite {
 public:
  explicit GoodsWrite(DatabaseConnection& connection);
  ~GoodsWrite();
  GoodsWrite(const GoodsWrite&) = delete;
  GoodsWrite& operator=(const GoodsWrite&) = delete;
  bool Begun() const { return begun_; }
  bool Commit();
  // Rolls back, keeping the failure's text; returns false for the caller.
  bool Fail();

 private:
  DatabaseConnection& connection_;
  bool begun_ = false;
};

// The print counts of one goods row after a print job: the labels of its
// last print run and the labels to add to its total. The row is found by
// its ID, or, with no ID (a list from another data source), by its goods
// number.
struct PrintCount {
  int64_t rowId = 0;
  std::string goodsNumber;
  int64_t lastRun = 0;
  int64_t added = 0;
};
// Why a count was not written.
enum class CountMiss { None, NoRow, SeveralRows, TotalCannotGrow };
// A stored print total as the whole number a print grows: its leading
// number as the list reads numbers (blanks, full-width digits, a sign,
// decimals, an exponent), truncated toward zero, exactly; 0 when it has
// none. Nothing when it names a number that no 64-bit whole number holds
// (beyond that range, or not finite: "9e999", "inf", "nan"), which no print
// can grow exactly.
std::optional<int64_t> GrowableTotal(const std::string& stored);
// Writes the counts in one GoodsWrite through statements prepared once: all
// of them or, when a statement or the commit fails, none (connection.LastError()
// then tells why, and false is returned). A count whose row is gone, whose
// goods number no row has, or whose goods number several rows share, is left
// out and named in missed (one entry per count), and so is a count whose
// stored total cannot grow by it exactly (GrowableTotal, or a sum beyond
// the 64-bit range): that row keeps its counts. The total grows from the
// stored one read inside the write, so jobs running side by side lose no
// count.
bool RecordPrintCounts(DatabaseConnection& connection, const std::vector<PrintCount>& counts,
                       std::vector<CountMiss>* missed);

// List helpers.
int FindColumnByTitle(ListView& list, const std::string& title);
void MarkCurrentRow(ListView& list);
// Removes the list's current row; the last row becomes current and marked.
void RemoveCurrentRowAndMarkLast(ListView& list);
void DeleteCurrentRow(DatabaseConnection& connection, ListView& list, const std::string& table,
                      const std::string& condition);
std::string FormatDateText(const std::tm& date, int days);
// FillListFromQuery reads the records on a thread of its own, through a
// second connection like the given one (on the given one, here, when that
// is inside a transaction or cannot be opened twice), and lets the pending
// messages through every few hundredths of a second while the rows join the
// list, so the window repaints while a long list fills.
// The list fills tell the user, with the driver's message, when the query
// fails (the list stays empty) or stops part-way (the list keeps the rows
// read), and then return false.
bool FillListFromQuery(DatabaseConnection& connection, ListView& list, const std::string& query, int index,
                       bool keepIndex, QWidget* strip, bool hideStrip);
// As FillListFromQuery with the first row current and the strip hidden,
// from a query prepared on the connection (PrepareQuery) and checked: it
// runs once the pending messages went through, on the connection, as it
// was prepared, so the statement checked is the one that runs. records
// nullptr: a query that could not be prepared. A failure leaves the list
// empty, or with the rows read, and is the caller's to tell (false;
// connection.LastError() tells why).
bool FillListFromPrepared(DatabaseConnection& connection, ListView& list, std::unique_ptr<platform::Recordset> records,
                          QWidget* strip);
// Tells the user that a list could not be read whole, with the driver's message.
void ReportUnreadList(const DatabaseConnection& connection);
bool FillClassList(DatabaseConnection& connection, ListView& list, const std::string& query, QComboBox* combo,
                   bool comboMode);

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
