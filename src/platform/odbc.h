// ODBC over the narrow C API, UTF-8 on the wire. Texts given and returned are
// GBK. Every call that fails keeps the driver's diagnostic text in LastError()
// for the message the user sees.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Recordset;
class PreparedStatement;

class DatabaseConnection {
 public:
  DatabaseConnection();
  ~DatabaseConnection();
  DatabaseConnection(const DatabaseConnection&) = delete;
  DatabaseConnection& operator=(const DatabaseConnection&) = delete;

  // Connects with a connection text ("Driver=SQLite3;Database=...;"); closes
  // any earlier connection first.
  bool OpenConnection(const std::string& connectionText);
  // How long a later OpenConnection waits for the server to answer; none
  // given, the driver's own limit holds, and some have none.
  void SetLoginTimeout(std::chrono::seconds timeout) { loginTimeout_ = timeout; }
  // Connects to what other is connected to, as a connection of its own (for
  // reading on another thread); false when other is not open.
  bool OpenLike(const DatabaseConnection& other);
  void Close();
  bool IsOpen() const;

  // Runs a statement that returns no rows. An update or delete that touches
  // no row still succeeds; rowsChanged (when given) receives how many rows
  // it changed.
  bool ExecuteStatement(const std::string& sql, int64_t* rowsChanged = nullptr);
  // Runs a query; nullptr on failure. The record set is positioned on its
  // first record (or at its end when there is none).
  std::unique_ptr<Recordset> RunQuery(const std::string& sql);
  // Prepares a statement with "?" markers for its values, to run many times
  // with the values bound (never written into the SQL); nullptr on failure.
  std::unique_ptr<PreparedStatement> Prepare(const std::string& sql);
  // Prepares a query once, without running it: the record set's
  // ResultColumns tells its columns, and its MoveFirst runs this prepared
  // statement (and runs it again at every later call), so what was checked
  // of it is what runs. nullptr when it cannot be prepared.
  std::unique_ptr<Recordset> PrepareQuery(const std::string& sql);

  // Functions that no statement of this connection may call, by name (ASCII
  // case ignored; a name ending in "*" stands for every name that starts
  // with what comes before it). Given before OpenConnection. A connection
  // of the SQLite driver hands them to SQLite itself: every compile of a
  // statement that calls one fails, also when a view it reads calls it and
  // when SQLite compiles it again before it runs, and RefusedFunction()
  // names the call. Other drivers call what they are given; callers look
  // at the statement's text themselves (MatchesFunctionName).
  void RefuseFunctions(std::vector<std::string> names);
  // From another thread: stops what SQLite runs on this connection now, as
  // soon as it can (other drivers are stopped through their statements or
  // their server). Only while the connection stays open.
  void Interrupt();
  // True when the database itself refuses those functions on this connection.
  bool DatabaseRefusesFunctions() const;
  // The refused function (in lower case) that the last statement begun on
  // this connection called; "" when it called none.
  const std::string& RefusedFunction() const;
  // What SQLite holds of the refused functions (odbc_sqlite.h).
  struct FunctionGuard;

  // One transaction, as BeginTransaction, that the database keeps from
  // writing wherever it can be told to: the ODBC read-only access mode for
  // drivers that take it, SQLite's query_only on the connection, and
  // PostgreSQL's SET TRANSACTION READ ONLY as the transaction's first
  // statement. False, with the reason in LastError(), when the transaction
  // cannot begin or SQLite or PostgreSQL does not take its setting.
  bool BeginReadOnlyTransaction();

  // One transaction over the statements that follow, until it is committed
  // or rolled back; outside it every statement commits on its own. A commit
  // that fails (a busy database after the driver's timeout, a full disk)
  // rolls back and keeps the driver's message in LastError().
  bool BeginTransaction();
  bool CommitTransaction();
  void RollbackTransaction();
  bool InTransaction() const { return inTransaction_; }

  // The driver's message of the last failure (GBK), "" after a success.
  const std::string& LastError() const { return lastError_; }
  // For failures found before the driver is asked (a missing file).
  void SetLastError(std::string message, int native = 0) {
    lastError_ = std::move(message);
    lastNativeError_ = native;
  }

  // The number of result columns of a statement, found without its effect:
  // it is prepared (not run) inside a transaction that is rolled back (the
  // caller's, when one is open). 0 for a statement that returns no rows, -1
  // when it cannot be prepared.
  int ResultColumnCount(const std::string& sql);

  // True when the driver keeps statements in transactions that can be
  // rolled back (false, with the reason in LastError(), when it cannot).
  bool SupportsTransactions();
  // The product name the driver gives for its database ("SQLite",
  // "PostgreSQL"); "" when it tells none.
  std::string DatabaseProductName();
  // The driver's own number for the last failure (the SQLite driver gives
  // SQLite's result code: 5 for a file that another connection holds), 0
  // when it gave none.
  int LastNativeError() const { return lastNativeError_; }

 private:
  friend class Recordset;
  friend class PreparedStatement;
  // A statement handle on this connection; nullptr, with the reason kept,
  // when there is none.
  void* NewStatement();
  void* env_ = nullptr;
  void* dbc_ = nullptr;
  bool connected_ = false;
  std::chrono::seconds loginTimeout_{0};
  std::string connectionText_;
  bool inTransaction_ = false;
  bool statementTransaction_ = false;  // begun with a statement (SQLite's read-only one)
  // The refused functions, the last one called and whether SQLite took
  // them; on the heap, so its address stays while SQLite holds it.
  std::unique_ptr<FunctionGuard> guard_;
  std::string lastError_;
  int lastNativeError_ = 0;
  // Record sets still open on this connection; closing the connection
  // closes them first, so none frees its statement after the connection.
  std::vector<Recordset*> openSets_;
  std::vector<PreparedStatement*> prepared_;
};

// A statement prepared once and run with bound values (SQLPrepare,
// SQLBindParameter, SQLExecute). Freed before its connection closes.
class PreparedStatement {
 public:
  // A value of one "?" marker: a text (GBK) or a whole number.
  struct Value {
    Value(std::string text) : text(std::move(text)) {}
    Value(const char* text) : text(text) {}
    Value(int64_t number) : number(number), isNumber(true) {}
    std::string text;
    int64_t number = 0;
    bool isNumber = false;
  };

  ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  // Runs the statement with one value per marker, in order. An update that
  // touches no row still succeeds; RowsAffected then gives 0.
  bool Execute(const std::vector<Value>& values);
  // Rows changed by the last Execute of an update, insert or delete (the
  // SQLite driver counts none for a statement that starts with WITH).
  int64_t RowsAffected() const { return rowsAffected_; }
  // The first field of the first row of the last Execute of a query, as a
  // whole number; false when there is no row.
  bool FirstInteger(int64_t* value);
  // The next row of the last Execute of a query, its fields as texts (GBK,
  // "" for NULL). False after the last row (Failed() tells a failure apart).
  bool FetchRow(std::vector<std::string>* fields);
  bool Failed() const { return failed_; }
  void Close();

 private:
  friend class DatabaseConnection;
  PreparedStatement(DatabaseConnection* connection, void* stmt);
  // Ends the rows of the last run, if it has any open.
  void CloseCursor();

  DatabaseConnection* connection_;
  void* stmt_;
  int64_t rowsAffected_ = 0;
  bool cursorOpen_ = false;
  std::vector<bool> bytes_;  // the columns of the open rows read as bytes
  bool failed_ = false;
};

class Recordset {
 public:
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  bool IsEnd() const { return end_; }
  // The result columns of a statement from PrepareQuery, before it runs: 0
  // for one that returns no rows, -1 (with the driver's message) when the
  // driver cannot tell.
  int ResultColumns();
  // Moves to the next record; false at the end or on failure (the
  // connection's LastError() then holds the driver's message).
  bool MoveNext();
  // Runs the query again and moves to its first record; false on failure.
  bool MoveFirst();
  // Frees the statement; the record set is then at its end. Closing the
  // connection closes its record sets.
  void Close();
  // True after a failed run or fetch.
  bool Failed() const { return failed_; }

  // Bounds for the next runs of a prepared query, where the driver takes
  // them: the driver's query timeout in seconds and the most rows it reads.
  // Not for SQLite, whose driver holds the whole result when given them:
  // it is interrupted instead (Interrupt).
  void SetBounds(int seconds, size_t maxRows);
  // Stops the statement that another thread runs or fetches from, as soon
  // as the database can: SQLite is interrupted (at any time); another
  // driver is asked to cancel only while running is true (the statement
  // runs, no row is being fetched), as a cancel at another time closes it
  // under the fetching thread.
  void Interrupt(bool running);
  // Runs the statement again whenever its rows end, for as long as the last
  // run gave any: for a FETCH from a cursor, each run of which gives the
  // next batch of the cursor's rows.
  void RunAgainAtEnd() { runAgainAtEnd_ = true; }

  int FieldCount() const { return static_cast<int>(names_.size()); }
  // Field names as GBK texts, as the query names them: an alias in full
  // (dots included), a plain column without its table.
  const std::vector<std::string>& FieldNames() const { return names_; }
  // Index of the field whose name matches ignoring ASCII case (other bytes
  // exactly), -1 when there is none.
  int FindField(const std::string& name) const;
  // The current record's value as text ("" for NULL or outside the record).
  std::string Field(int index) const;
  std::string Field(const std::string& name) const;
  bool IsNull(int index) const;
  // From the next record on, reads only these fields; the others read as
  // empty. For callers that walk many records and need few of the fields.
  // MoveFirst reads every field again.
  void ReadOnlyFields(const std::vector<int>& indices);

 private:
  friend class DatabaseConnection;
  Recordset(DatabaseConnection* connection, void* stmt, std::string sql, bool prepared = false);
  // Reads the next record into values_; false at the end or on a failure
  // (failed_ tells which).
  bool FetchCurrent();
  // Runs the statement (again); false on failure.
  bool Run();
  bool Describe();
  void Fail();
  // Reads field i whole with SQLGetData.
  bool ReadField(size_t i);

  DatabaseConnection* connection_;
  void* stmt_;
  std::string sql_;
  bool prepared_ = false;  // run with SQLExecute, as prepared
  std::vector<std::string> names_;
  std::vector<std::string> values_;
  std::vector<bool> nulls_;
  std::vector<bool> wanted_;  // empty: every field
  std::vector<bool> bytes_;   // the fields read as bytes (odbc_detail::BytesColumns)
  // The wanted fields bound to buffers (none: each read with SQLGetData).
  struct BoundField {
    size_t index = 0;
    long indicator = 0;  // an SQLLEN
    char buffer[256];
  };
  std::vector<BoundField> bound_;
  size_t boundShown_ = 0;  // bound_.size() once the unbound fields were emptied
  bool end_ = true;
  bool failed_ = false;
  bool runAgainAtEnd_ = false;
  bool rowsThisRun_ = false;
};

// The names of the drivers the driver manager has registered (odbcinst.ini).
std::vector<std::string> RegisteredDrivers();

// True when a function's name is the refused name pattern: equal ignoring
// ASCII case, or, for a pattern that ends in "*", starting with the rest.
bool MatchesFunctionName(std::string_view pattern, std::string_view name);

// The connection text of an existing SQLite file through the SQLite3 ODBC
// driver. timeoutMs is the longest one statement waits for a file that
// another connection holds: the driver waits its Timeout inside SQLite and
// then once more in a retry of its own, so it is given half (NoCreat=1: a missing file fails instead of being created;
// LongNames=1 keeps aliases with dots whole; tables in FROM are not to be
// given aliases of their own, whose names would stay before columns;
// StepAPI=1 reads rows as they are fetched instead of copying the whole
// result first, so an open record set holds a read lock until it ends or is
// closed: close record sets promptly). The
// driver takes no braces around values, so the path goes in as a "file:" URI
// with every byte outside letters, digits and "/._-~" percent-encoded; a
// path with ";", "{" or Chinese names works as well as a plain one.
std::string SqliteConnectionText(const std::string& absolutePathUtf8, int timeoutMs = 5000);
// The path as an SQLite "file:" URI, as used above.
std::string SqliteFileUri(const std::string& pathUtf8);

}  // namespace platform
