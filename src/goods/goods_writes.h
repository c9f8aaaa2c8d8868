// The writes of the goods database: the statement helpers every window
// uses, the change made whole or not at all, and the print counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "goods/print_job_records.h"
#include "platform/odbc.h"

namespace goods {

using platform::DatabaseConnection;

// The message of a write that the database refused: nothing was saved, and
// the driver's text.
std::string NothingSavedMessage(const DatabaseConnection& connection);

// Runs a statement that writes the goods database while the window takes
// its pending messages: the wait for a file another program holds (the
// driver's busy time) runs aside.
bool ExecuteWrite(DatabaseConnection& connection, const std::string& statement, int64_t* changed = nullptr);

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

// How a write aimed at one record went: it changed that record, or found it
// gone (deleted, or its ID changed, since the list was read) and changed
// nothing, or the database refused it (LastError() tells why).
enum class RecordWrite { Written, Gone, Failed };
// Runs an update or delete whose condition names one record by its ID
// (PickedRecordCondition), after letting pending window messages through.
RecordWrite WriteOneRecord(DatabaseConnection& connection, const std::string& statement);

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
// its ID (0 is one), or, with none (a list from another data source), by
// its goods number.
struct PrintCount {
  std::optional<int64_t> rowId;
  std::string goodsNumber;
  int64_t lastRun = 0;
  int64_t added = 0;
  // To be found by an ID that its list row did not have: it finds no row.
  bool idMissing = false;
  // To be found by a goods number its list row did not have: it finds no
  // row either (a blank number would find the goods rows without one).
  bool numberMissing = false;
  // The first list row (from 0) of the count, to name it. (Kept small: a
  // job holds one count per goods row it printed.)
  int listRow = -1;
};
// Why a count was not written.
enum class CountMiss { None, NoRow, SeveralRows, TotalCannotGrow };
// A stored print total as the whole number a print grows: 0 when it is
// blank (nothing printed yet), else its text as a whole number by the
// list's rule (WholeNumber). Nothing for any other text ("1,000", "12abc",
// "inf", beyond 64 bits), which no print can grow exactly.
std::optional<int64_t> GrowableTotal(const std::string& stored);
// The print counts a goods row holds, as stored.
struct StoredCounts {
  bool found = false;  // the count names exactly one row
  std::string lastRun, total;
};
// Writes the counts in one GoodsWrite through statements prepared once: all
// of them or, when a statement or the commit fails, none (connection.LastError()
// then tells why, and false is returned). A count whose row is gone, whose
// goods number no row has, or whose goods number several rows share, is left
// out and named in missed (one entry per count), and so is a count whose
// stored total cannot grow by it exactly (GrowableTotal, or a sum beyond
// the 64-bit range): that row keeps its counts. The total grows from the
// stored one read inside the write, so jobs running side by side lose no
// count. With job, the record of the print service's job that prints these
// labels is written in the same write: the counts and the record stand or
// fall together. now gets, per count, what its row holds once the write is
// committed, also what another program wrote to it before.
bool RecordPrintCounts(DatabaseConnection& connection, const std::vector<PrintCount>& counts,
                       std::vector<CountMiss>* missed, const PrintJobRecord* job = nullptr,
                       std::vector<StoredCounts>* now = nullptr);

}  // namespace goods
