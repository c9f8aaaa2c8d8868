// ODBC statements over the narrow C API: prepared statements run with bound
// values, and record sets read record by record.
#include "platform/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include "platform/odbc_fields.h"
#include "platform/odbc_sqlite.h"
#include "platform/text.h"

namespace platform {

using odbc_detail::ColumnLabel;
using odbc_detail::Diagnostics;
using odbc_detail::H;
using odbc_detail::Ok;
using odbc_detail::ReadWholeField;
using odbc_detail::StoreText;

namespace {

// Frees a statement handle and takes its owner off the connection's list of
// open ones, so closing the connection never reaches it again.
template <typename Owner>
void ReleaseStatement(void*& stmt, DatabaseConnection*& connection, std::vector<Owner*>* open, Owner* owner) {
  // The handle is freed once and the pointer is nulled, so a Close followed by the destructor's
  // Close frees nothing twice.
  if (stmt) {
    SQLFreeHandle(SQL_HANDLE_STMT, H(stmt));
    stmt = nullptr;
  }
  // Erase-remove drops every entry equal to owner. No list is given once connection is already
  // null, as after an earlier Close.
  if (open) open->erase(std::remove(open->begin(), open->end(), owner), open->end());
  connection = nullptr;
}

}  // namespace

// The connection must be non-null: the statement registers itself at once on its list of prepared
// statements.
PreparedStatement::PreparedStatement(DatabaseConnection* connection, void* stmt)
    : connection_(connection), stmt_(stmt) {
  connection_->prepared_.push_back(this);
}

// Close runs only once: after a first Close, stmt_ and connection_ are null, so a second call
// frees nothing.
PreparedStatement::~PreparedStatement() { Close(); }

// After an earlier Close, connection_ is null, so no list is passed and none is touched.
void PreparedStatement::Close() { ReleaseStatement(stmt_, connection_, connection_ ? &connection_->prepared_ : nullptr, this); }

// SQL_CLOSE is sent only when a cursor is known to be open. The flag is cleared either way.
void PreparedStatement::CloseCursor() {
  if (cursorOpen_ && stmt_) SQLFreeStmt(H(stmt_), SQL_CLOSE);
  cursorOpen_ = false;
}

bool PreparedStatement::Execute(const std::vector<Value>& values) {
  // Both flags are reset before the early return. A call on a closed statement reports zero rows
  // and is not marked failed.
  rowsAffected_ = 0;
  failed_ = false;
  if (!stmt_ || !connection_) return false;
  SQLHANDLE stmt = H(stmt_);
  // Only the rows of a query are closed: closing a statement without rows
  // makes a driver compile it again for the next run.
  CloseCursor();
  // The bound buffers must live until SQLExecute has read them.
  std::vector<std::string> texts(values.size());
  std::vector<int64_t> numbers(values.size());
  std::vector<SQLLEN> lengths(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    // Parameter markers count from 1, so values[0] binds to marker 1.
    const auto marker = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN rc;
    if (values[i].isNumber) {
      numbers[i] = values[i].number;
      // Any length indicator other than SQL_NULL_DATA makes the driver send the number as
      // non-null.
      lengths[i] = 0;
      rc = SQLBindParameter(stmt, marker, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &numbers[i], 0,
                            &lengths[i]);
    } else {
      // Text is sent as UTF-8, and its bound length is the byte count after conversion from GBK.
      texts[i] = GbkToUtf8(values[i].text);
      lengths[i] = static_cast<SQLLEN>(texts[i].size());
      // The column size is at least 1, so an empty text binds with size 1 and length 0 and is not
      // a zero-sized column.
      rc = SQLBindParameter(stmt, marker, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                            std::max<SQLULEN>(1, texts[i].size()), 0, texts[i].data(), lengths[i], &lengths[i]);
    }
    if (!Ok(rc)) {
      // A bind failure records diagnostics without the native error and leaves failed_ false; only
      // execution and fetch failures set it.
      connection_->lastError_ = Diagnostics(SQL_HANDLE_STMT, stmt);
      return false;
    }
  }
  const SQLRETURN rc = SQLExecute(stmt);
  // SQL_NO_DATA counts as success, as for a searched UPDATE or DELETE that touched no row.
  if (!Ok(rc) && rc != SQL_NO_DATA) {
    connection_->lastError_ = Diagnostics(SQL_HANDLE_STMT, stmt, &connection_->lastNativeError_);
    failed_ = true;
    return false;
  }
  SQLSMALLINT columns = 0;
  // A cursor counts as open only when the statement yields columns. bytes_ marks which of those
  // columns are read as bytes for this database product.
  cursorOpen_ = Ok(SQLNumResultCols(stmt, &columns)) && columns > 0;
  bytes_ = cursorOpen_ ? odbc_detail::BytesColumns(stmt, columns, connection_->DatabaseProductName()) : std::vector<bool>();
  SQLLEN rows = 0;
  // rowsAffected_ stays 0 on SQL_NO_DATA and when the driver reports no count (a negative value
  // such as -1).
  if (rc != SQL_NO_DATA && Ok(SQLRowCount(stmt, &rows)) && rows > 0) rowsAffected_ = rows;
  connection_->lastError_.clear();
  return true;
}

// Reads only column 1 of the first row, then closes the cursor so the statement can run again. A
// NULL value gives 0 and still returns true.
bool PreparedStatement::FirstInteger(int64_t* value) {
  if (!stmt_ || !connection_ || !cursorOpen_) return false;
  SQLHANDLE stmt = H(stmt_);
  const SQLRETURN rc = SQLFetch(stmt);
  if (!Ok(rc)) {
    // Running out of rows is no error, so lastError_ is kept as it was.
    if (rc != SQL_NO_DATA) connection_->lastError_ = Diagnostics(SQL_HANDLE_STMT, stmt);
    CloseCursor();
    return false;
  }
  SQLBIGINT number = 0;
  SQLLEN indicator = 0;
  const bool ok = Ok(SQLGetData(stmt, 1, SQL_C_SBIGINT, &number, sizeof number, &indicator));
  CloseCursor();
  *value = ok && indicator != SQL_NULL_DATA ? number : 0;
  return ok;
}

bool PreparedStatement::FetchRow(std::vector<std::string>* fields) {
  fields->clear();
  if (!stmt_ || !connection_ || !cursorOpen_) return false;
  SQLHANDLE stmt = H(stmt_);
  // Every failure path records the diagnostics with the native error, marks the statement failed
  // and releases the cursor.
  const auto fail = [&] {
    connection_->lastError_ = Diagnostics(SQL_HANDLE_STMT, stmt, &connection_->lastNativeError_);
    failed_ = true;
    CloseCursor();
    return false;
  };
  const SQLRETURN rc = SQLFetch(stmt);
  if (rc == SQL_NO_DATA) {
    CloseCursor();
    return false;
  }
  if (!Ok(rc)) return fail();
  SQLSMALLINT columns = 0;
  if (!Ok(SQLNumResultCols(stmt, &columns))) return fail();
  // A negative column count from the driver is treated as zero.
  fields->resize(static_cast<size_t>(std::max<SQLSMALLINT>(columns, 0)));
  for (SQLSMALLINT column = 1; column <= columns; ++column) {
    bool isNull = false;
    // Columns beyond those described in bytes_ are read as text.
    const bool asBytes = static_cast<size_t>(column) <= bytes_.size() && bytes_[column - 1];
    if (!ReadWholeField(stmt, static_cast<SQLUSMALLINT>(column), (*fields)[column - 1], isNull, asBytes))
      return fail();
  }
  return true;
}

// The recordset registers itself on the connection's open list. When prepared is true, Run
// executes the already-prepared stmt; otherwise it executes sql_ directly.
Recordset::Recordset(DatabaseConnection* connection, void* stmt, std::string sql, bool prepared)
    : connection_(connection), stmt_(stmt), sql_(std::move(sql)), prepared_(prepared) {
  connection_->openSets_.push_back(this);
}

int Recordset::ResultColumns() {
  // -1 means the recordset is closed or the driver failed, and the two cases are told apart only
  // by lastError_.
  if (!stmt_ || !connection_) return -1;
  SQLSMALLINT count = 0;
  if (!Ok(SQLNumResultCols(H(stmt_), &count))) {
    connection_->lastError_ = Diagnostics(SQL_HANDLE_STMT, H(stmt_), &connection_->lastNativeError_);
    return -1;
  }
  return count;
}

Recordset::~Recordset() { Close(); }

void Recordset::Close() {
  ReleaseStatement(stmt_, connection_, connection_ ? &connection_->openSets_ : nullptr, this);
  // end_ is set so that Field and IsNull answer empty and null once the recordset is closed.
  end_ = true;
}

void Recordset::Fail() {
  // Setting end_ makes MoveNext stop after a failure.
  if (connection_) connection_->lastError_ = Diagnostics(SQL_HANDLE_STMT, H(stmt_), &connection_->lastNativeError_);
  failed_ = true;
  end_ = true;
}

bool Recordset::Run() {
  // Any previous cursor is closed first. rowsThisRun_ starts false so FetchCurrent can tell
  // whether this run gave any row.
  SQLFreeStmt(H(stmt_), SQL_CLOSE);
  rowsThisRun_ = false;
  SQLRETURN rc = prepared_ ? SQLExecute(H(stmt_))
                           : SQLExecDirect(H(stmt_), reinterpret_cast<SQLCHAR*>(sql_.data()),
                                           static_cast<SQLINTEGER>(sql_.size()));
  if (!Ok(rc) && rc != SQL_NO_DATA) {
    Fail();
    return false;
  }
  return true;
}

bool Recordset::MoveFirst() {
  if (!stmt_) return false;
  failed_ = false;
  // The guard's record of a refused call is cleared before the run, so any refused call seen
  // afterwards belongs to this run.
  if (connection_) connection_->guard_->called.clear();
  if (!Run()) return false;
  if (!Describe()) return false;
  // A new run reads every field again. Bound columns are released because the columns, and so
  // bytes_, may have changed.
  wanted_.clear();
  if (!bound_.empty()) {
    SQLFreeStmt(H(stmt_), SQL_UNBIND);
    bound_.clear();
  }
  FetchCurrent();
  // A result with no rows still returns true, with end_ set. Only a failure gives false.
  return !failed_;
}

bool Recordset::Describe() {
  names_.clear();
  SQLSMALLINT count = 0;
  if (!Ok(SQLNumResultCols(H(stmt_), &count))) {
    Fail();
    return false;
  }
  // Column labels come from the driver as UTF-8 and are kept in GBK, like the field values.
  for (SQLSMALLINT i = 1; i <= count; ++i) names_.push_back(Utf8ToGbk(ColumnLabel(H(stmt_), i)));
  bytes_ = odbc_detail::BytesColumns(H(stmt_), count, connection_ ? connection_->DatabaseProductName() : "");
  return true;
}

// Builds only where long is as wide as SQLLEN, the width at which SQLBindCol writes a bound
// field's indicator.
static_assert(sizeof(long) == sizeof(SQLLEN), "a bound field's indicator is an SQLLEN");

bool Recordset::FetchCurrent() {
  // Without bound fields, every record starts all empty and null, so fields skipped by wanted_
  // read as null.
  if (bound_.empty()) {
    values_.assign(names_.size(), std::string());
    nulls_.assign(names_.size(), true);
  }
  // A statement without result columns ends at once, with no fetch.
  if (names_.empty()) {
    end_ = true;
    return false;
  }
  SQLRETURN rc = SQLFetch(H(stmt_));
  // The next batch, until a run gives none.
  while (rc == SQL_NO_DATA && runAgainAtEnd_ && rowsThisRun_) {
    if (!Run()) return false;
    rc = SQLFetch(H(stmt_));
  }
  if (rc == SQL_NO_DATA) {
    end_ = true;
    return false;
  }
  if (!Ok(rc)) {
    Fail();
    return false;
  }
  end_ = false;
  rowsThisRun_ = true;
  if (!bound_.empty()) {
    // The fields not bound read as empty from the first bound record on.
    if (values_.size() != names_.size() || bound_.size() != boundShown_) {
      values_.assign(names_.size(), std::string());
      nulls_.assign(names_.size(), true);
      boundShown_ = bound_.size();
    }
    for (BoundField& field : bound_) {
      const size_t i = field.index;
      if (field.indicator == SQL_NULL_DATA) {
        nulls_[i] = true;
        values_[i].clear();
      } else if (field.indicator >= 0 && static_cast<size_t>(field.indicator) < sizeof field.buffer) {
        nulls_[i] = false;
        StoreText(values_[i], field.buffer, static_cast<size_t>(field.indicator));
      } else if (!ReadField(i)) {  // longer than the buffer: read whole
        return false;
      }
    }
    return true;
  }
  for (size_t i = 0; i < names_.size(); ++i) {
    // An empty wanted_ means every field is read.
    if (!wanted_.empty() && !wanted_[i]) continue;
    if (!ReadField(i)) return false;
  }
  return true;
}

bool Recordset::ReadField(size_t i) {
  bool isNull = false;
  // ODBC columns count from 1, so field i is column i + 1.
  if (!ReadWholeField(H(stmt_), static_cast<SQLUSMALLINT>(i + 1), values_[i], isNull, i < bytes_.size() && bytes_[i])) {
    Fail();
    return false;
  }
  nulls_[i] = isNull;
  return true;
}

void Recordset::ReadOnlyFields(const std::vector<int>& indices) {
  // Indices outside the field range are ignored.
  wanted_.assign(names_.size(), false);
  for (int index : indices)
    if (index >= 0 && index < FieldCount()) wanted_[index] = true;
  // Many records, few fields: the fields are bound, so one fetch reads a
  // record; a value longer than its buffer is read again whole, where the
  // driver allows reading a bound field.
  SQLUINTEGER getData = 0;
  // When the driver cannot use SQLGetData on bound columns, nothing is bound. Only wanted_ then
  // limits which fields FetchCurrent reads one by one.
  if (!connection_ || !stmt_ ||
      !Ok(SQLGetInfo(H(connection_->dbc_), SQL_GETDATA_EXTENSIONS, &getData, sizeof getData, nullptr)) ||
      !(getData & SQL_GD_BOUND))
    return;
  SQLFreeStmt(H(stmt_), SQL_UNBIND);
  bound_.clear();
  boundShown_ = 0;
  size_t count = 0;
  for (bool wanted : wanted_) count += wanted;
  bound_.resize(count);  // never resized while bound: the driver keeps the addresses
  size_t at = 0;
  for (size_t i = 0; i < wanted_.size(); ++i) {
    if (!wanted_[i]) continue;
    BoundField& field = bound_[at++];
    field.index = i;
    // Columns read as bytes bind as binary; all others bind as character data.
    const SQLSMALLINT type = i < bytes_.size() && bytes_[i] ? SQL_C_BINARY : SQL_C_CHAR;
    if (!Ok(SQLBindCol(H(stmt_), static_cast<SQLUSMALLINT>(i + 1), type, field.buffer, sizeof field.buffer,
                       &field.indicator))) {
      // One failed bind releases all columns, and the recordset falls back to reading the wanted
      // fields one by one.
      SQLFreeStmt(H(stmt_), SQL_UNBIND);
      bound_.clear();
      return;
    }
  }
}

void Recordset::SetBounds(int seconds, size_t maxRows) {
  if (!stmt_ || !connection_) return;
  // Given either, the SQLite driver reads the whole result (up to the
  // bound) before it hands over the first row: 300 MB for a million rows of
  // 200 characters.
  if (EqualsIgnoreAsciiCase(connection_->DatabaseProductName(), "SQLite")) return;
  // A driver that does not take one says so and goes on as before.
  SQLSetStmtAttr(H(stmt_), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), 0);
  SQLSetStmtAttr(H(stmt_), SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(maxRows)), 0);
}

void Recordset::Interrupt(bool running) {
  if (!stmt_ || !connection_) return;
  // A SQLite connection is interrupted through its own handle whether or not a call is running.
  // Other drivers get SQLCancel only while running.
  if (connection_->guard_->db)
    odbc_detail::InterruptSqlite(connection_->guard_->db);
  else if (running)
    SQLCancel(H(stmt_));
}

bool Recordset::MoveNext() {
  // After the end, a failure or Close, this returns false without fetching.
  if (!stmt_ || end_) return false;
  return FetchCurrent();
}

// ASCII case-insensitive; the first matching column wins, and -1 means no match.
int Recordset::FindField(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (EqualsIgnoreAsciiCase(names_[i], name)) return static_cast<int>(i);
  return -1;
}

std::string Recordset::Field(int index) const {
  // An index out of range, or reading past the end, gives an empty string. Field by name goes
  // through FindField, so an unknown name also gives empty.
  if (end_ || index < 0 || index >= static_cast<int>(values_.size())) return {};
  return values_[index];
}

std::string Recordset::Field(const std::string& name) const { return Field(FindField(name)); }

bool Recordset::IsNull(int index) const {
  // An index out of range or a position past the end counts as null.
  if (end_ || index < 0 || index >= static_cast<int>(nulls_.size())) return true;
  return nulls_[index];
}

}  // namespace platform
