// ODBC connections and statements over the narrow C API.
#include "platform/odbc.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "platform/text.h"

namespace platform {

// The refused functions of a connection, in the form SQLite's authorizer
// reads them while it compiles a statement.
struct DatabaseConnection::FunctionGuard {
  std::vector<std::string> names;
  std::string called;     // the last refused call, lower case
  bool attached = false;  // SQLite took the guard on the open connection
};

namespace {

SQLHANDLE H(void* p) { return static_cast<SQLHANDLE>(p); }

bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The diagnostic records of a handle, joined, as GBK; the first record's
// native error number goes to firstNative.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, int* firstNative = nullptr) {
  std::string out;
  if (firstNative) *firstNative = 0;
  for (SQLSMALLINT i = 1; i < 10; ++i) {
    SQLCHAR state[8] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {0};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length);
    if (!Ok(rc)) break;
    if (i == 1 && firstNative) *firstNative = static_cast<int>(native);
    if (!out.empty()) out += "\n";
    out.append("[").append(reinterpret_cast<char*>(state)).append("] ").append(reinterpret_cast<char*>(message));
  }
  if (out.empty()) out = "ODBC error";
  return Utf8ToGbk(out);
}

// A text attribute of a result column; "" when the driver has none.
std::string ColumnText(SQLHANDLE stmt, SQLUSMALLINT column, SQLUSMALLINT field) {
  std::vector<char> buffer(256);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SQLSMALLINT length = 0;
    SQLRETURN rc =
        SQLColAttribute(stmt, column, field, buffer.data(), static_cast<SQLSMALLINT>(buffer.size()), &length, nullptr);
    if (!Ok(rc) || length <= 0) return {};
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.assign(static_cast<size_t>(length) + 1, '\0');
  }
  return {};
}

// The name of a result column as the query gave it. The SQLite driver cuts
// names at their last "." unless LongNames is on, so an alias like "No."
// would come back empty; with LongNames it puts the table before plain
// columns instead ("tGoods.item_no"), which is taken off again here.
std::string ColumnLabel(SQLHANDLE stmt, SQLUSMALLINT column) {
  std::string label = ColumnText(stmt, column, SQL_DESC_LABEL);
  if (!label.empty()) {
    const std::string table = ColumnText(stmt, column, SQL_DESC_TABLE_NAME);
    if (!table.empty() && label.size() > table.size() && label.compare(0, table.size(), table) == 0 &&
        label[table.size()] == '.')
      label.erase(0, table.size() + 1);
    return label;
  }
  SQLCHAR name[1024] = {0};
  SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = 0;
  SQLULEN size = 0;
  if (!Ok(SQLDescribeCol(stmt, column, name, sizeof name, &nameLength, &dataType, &size, &digits, &nullable)))
    return {};
  return reinterpret_cast<char*>(name);
}

// The guard of the connection being opened on this thread, for SQLite to
// take as it opens the file.
thread_local DatabaseConnection::FunctionGuard* openingGuard = nullptr;

// SQLite asks this for every function a statement calls, while it compiles
// the statement: views and subqueries included, and again whenever it
// compiles the statement anew (a changed schema). A refused one fails the
// compile, so no statement that calls it can run.
int AuthorizeCall(void* data, int action, const char*, const char* function, const char*, const char*) {
  if (action != SQLITE_FUNCTION || !function) return SQLITE_OK;
  auto* guard = static_cast<DatabaseConnection::FunctionGuard*>(data);
  for (const std::string& name : guard->names)
    if (MatchesFunctionName(name, function)) {
      guard->called = function;
      for (char& c : guard->called)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      return SQLITE_DENY;
    }
  return SQLITE_OK;
}

// Runs inside every sqlite3_open of the process (the drivers use the same
// SQLite as the program); only a connection opened with a guard gets one.
int AttachGuard(sqlite3* db, const char**, const sqlite3_api_routines*) {
  if (openingGuard) {
    sqlite3_set_authorizer(db, AuthorizeCall, openingGuard);
    openingGuard->attached = true;
  }
  return SQLITE_OK;
}

// The goods database's driver calls SQLite, which by default takes the
// connection's mutex at every column of every row read and a global one at
// every allocation: a third of the time a long list took to read. The program
// uses each connection from one thread at a time (a list read on a thread
// opens a connection of its own), which SQLite's multi-thread mode asks, and
// reads no memory figures. SQLite takes these settings only before it first
// starts, so they are made before the first connect; when it has started
// already they are refused and it runs as before.
void ConfigureSqliteOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    // After the settings: this starts SQLite.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&AttachGuard));
  });
}

}  // namespace

bool MatchesFunctionName(std::string_view pattern, std::string_view name) {
  if (!pattern.empty() && pattern.back() == '*') {
    pattern.remove_suffix(1);
    return name.size() >= pattern.size() && EqualsIgnoreAsciiCase(name.substr(0, pattern.size()), pattern);
  }
  return EqualsIgnoreAsciiCase(pattern, name);
}

std::string SqliteFileUri(const std::string& pathUtf8) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (char ch : pathUtf8) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
        c == '_' || c == '-' || c == '~') {
      uri.push_back(ch);
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri;
}

std::string SqliteConnectionText(const std::string& absolutePathUtf8, int timeoutMs) {
  // Pure ASCII, so the same bytes in GBK.
  return "Driver=SQLite3;Database=" + SqliteFileUri(absolutePathUtf8) + ";NoCreat=1;LongNames=1;StepAPI=1;Timeout=" +
         std::to_string(std::max(1, timeoutMs / 2)) + ";";
}

DatabaseConnection::DatabaseConnection() : guard_(std::make_unique<FunctionGuard>()) {}

DatabaseConnection::~DatabaseConnection() { Close(); }

bool DatabaseConnection::OpenConnection(const std::string& connectionText) {
  Close();
  SQLHANDLE env = SQL_NULL_HANDLE;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    lastError_ = "ODBC environment could not be created";
    return false;
  }
  env_ = env;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLHANDLE dbc = SQL_NULL_HANDLE;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    lastError_ = Diagnostics(SQL_HANDLE_ENV, env);
    Close();
    return false;
  }
  dbc_ = dbc;
  ConfigureSqliteOnce();
  std::string text = GbkToUtf8(connectionText);
  SQLCHAR out[1024];
  SQLSMALLINT outLength = 0;
  guard_->attached = false;
  guard_->called.clear();
  openingGuard = guard_->names.empty() ? nullptr : guard_.get();
  SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                  static_cast<SQLSMALLINT>(text.size()), out, sizeof out, &outLength,
                                  SQL_DRIVER_NOPROMPT);
  openingGuard = nullptr;
  if (!Ok(rc)) {
    lastError_ = Diagnostics(SQL_HANDLE_DBC, dbc, &lastNativeError_);
    Close();
    return false;
  }
  connected_ = true;
  connectionText_ = connectionText;
  lastError_.clear();
  return true;
}

bool DatabaseConnection::OpenLike(const DatabaseConnection& other) {
  if (!other.connected_) {
    lastError_ = "not connected";
    return false;
  }
  const std::string text = other.connectionText_;  // Close() clears it when other is this
  if (&other != this) guard_->names = other.guard_->names;
  return OpenConnection(text);
}

void DatabaseConnection::RefuseFunctions(std::vector<std::string> names) { guard_->names = std::move(names); }

bool DatabaseConnection::DatabaseRefusesFunctions() const {
  return connected_ && guard_->attached && !guard_->names.empty();
}

const std::string& DatabaseConnection::RefusedFunction() const { return guard_->called; }

bool DatabaseConnection::BeginReadOnlyTransaction() {
  if (!connected_) {
    lastError_ = "not connected";
    return false;
  }
  if (inTransaction_) {
    lastError_ = "a transaction is open already";
    return false;
  }
  // A driver that does not take the mode says so and goes on as before.
  SQLSetConnectAttr(H(dbc_), SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  const std::string product = DatabaseProductName();
  // SQLite keeps the setting for the connection, which reads from then on.
  if (EqualsIgnoreAsciiCase(product, "SQLite") && !ExecuteStatement("pragma query_only=1")) return false;
  if (!BeginTransaction()) return false;
  if (EqualsIgnoreAsciiCase(product, "PostgreSQL") && !ExecuteStatement("set transaction read only")) {
    const std::string message = lastError_;
    RollbackTransaction();
    lastError_ = message;
    return false;
  }
  lastError_.clear();
  return true;
}

void DatabaseConnection::Close() {
  if (inTransaction_) RollbackTransaction();
  while (!openSets_.empty()) openSets_.back()->Close();
  while (!prepared_.empty()) prepared_.back()->Close();
  if (dbc_) {
    if (connected_) SQLDisconnect(H(dbc_));
    SQLFreeHandle(SQL_HANDLE_DBC, H(dbc_));
    dbc_ = nullptr;
  }
  if (env_) {
    SQLFreeHandle(SQL_HANDLE_ENV, H(env_));
    env_ = nullptr;
  }
  connected_ = false;
  connectionText_.clear();
}

bool DatabaseConnection::IsOpen() const { return connected_; }

bool DatabaseConnection::BeginTransaction() {
  if (!connected_) {
    lastError_ = "not connected";
    return false;
  }
  if (inTransaction_) return true;
  if (!Ok(SQLSetConnectAttr(H(dbc_), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
    lastError_ = Diagnostics(SQL_HANDLE_DBC, H(dbc_));
    return false;
  }
  inTransaction_ = true;
  lastError_.clear();
  return true;
}

bool DatabaseConnection::CommitTransaction() {
  if (!inTransaction_) return connected_;
  // An open record set would keep the transaction's read lock.
  while (!openSets_.empty()) openSets_.back()->Close();
  if (!Ok(SQLEndTran(SQL_HANDLE_DBC, H(dbc_), SQL_COMMIT))) {
    const std::string message = Diagnostics(SQL_HANDLE_DBC, H(dbc_));
    RollbackTransaction();
    lastError_ = message;
    return false;
  }
  inTransaction_ = false;
  // Back to one transaction per statement.
  SQLSetConnectAttr(H(dbc_), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  lastError_.clear();
  return true;
}

void DatabaseConnection::RollbackTransaction() {
  if (!inTransaction_) return;
  while (!openSets_.empty()) openSets_.back()->Close();
  SQLEndTran(SQL_HANDLE_DBC, H(dbc_), SQL_ROLLBACK);
  inTransaction_ = false;
  SQLSetConnectAttr(H(dbc_), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

void* DatabaseConnection::NewStatement() {
  if (!connected_) {
    lastError_ = "not connected";
    return nullptr;
  }
  guard_->called.clear();
  SQLHANDLE stmt = SQL_NULL_HANDLE;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, H(dbc_), &stmt))) {
    lastError_ = Diagnostics(SQL_HANDLE_DBC, H(dbc_));
    return nullptr;
  }
  return stmt;
}

bool DatabaseConnection::ExecuteStatement(const std::string& sql) {
  SQLHANDLE stmt = NewStatement();
  if (!stmt) return false;
  std::string text = GbkToUtf8(sql);
  SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  bool ok = Ok(rc) || rc == SQL_NO_DATA;
  if (ok)
    lastError_.clear();
  else
    lastError_ = Diagnostics(SQL_HANDLE_STMT, stmt, &lastNativeError_);
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  return ok;
}

std::unique_ptr<Recordset> DatabaseConnection::RunQuery(const std::string& sql) {
  SQLHANDLE stmt = NewStatement();
  if (!stmt) return nullptr;
  std::unique_ptr<Recordset> rs(new Recordset(this, stmt, GbkToUtf8(sql)));
  lastError_.clear();
  if (!rs->MoveFirst()) return nullptr;
  return rs;
}

std::unique_ptr<PreparedStatement> DatabaseConnection::Prepare(const std::string& sql) {
  SQLHANDLE stmt = NewStatement();
  if (!stmt) return nullptr;
  std::string text = GbkToUtf8(sql);
  if (!Ok(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())))) {
    lastError_ = Diagnostics(SQL_HANDLE_STMT, stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return nullptr;
  }
  lastError_.clear();
  return std::unique_ptr<PreparedStatement>(new PreparedStatement(this, stmt));
}

std::unique_ptr<Recordset> DatabaseConnection::PrepareQuery(const std::string& sql) {
  SQLHANDLE stmt = NewStatement();
  if (!stmt) return nullptr;
  std::string text = GbkToUtf8(sql);
  if (!Ok(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())))) {
    lastError_ = Diagnostics(SQL_HANDLE_STMT, stmt, &lastNativeError_);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return nullptr;
  }
  lastError_.clear();
  return std::unique_ptr<Recordset>(new Recordset(this, stmt, std::string(), true));
}

namespace {

// Text from the driver (UTF-8) as GBK; ASCII is the same in both.
void StoreText(std::string& out, const char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
      out = Utf8ToGbk(std::string_view(bytes, length));
      return;
    }
  out.assign(bytes, length);
}

// Reads a column of the current row whole, in as many pieces as it takes,
// into out (as GBK); isNull tells a null from an empty text. False when the
// driver failed.
bool ReadWholeField(SQLHANDLE stmt, SQLUSMALLINT column, std::string& out, bool& isNull) {
  std::string value;
  char buffer[4096];
  SQLLEN indicator = 0;
  isNull = false;
  while (true) {
    const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!Ok(rc)) return false;
    if (indicator == SQL_NULL_DATA) {
      isNull = true;
      break;
    }
    const size_t got = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))
                           ? sizeof buffer - 1
                           : static_cast<size_t>(indicator);
    value.append(buffer, got);
    if (rc == SQL_SUCCESS) break;  // all of it read
  }
  StoreText(out, value.data(), value.size());
  return true;
}

// Frees a statement handle and takes its owner off the connection's list of
// open ones, so closing the connection never reaches it again.
template <typename Owner>
void ReleaseStatement(void*& stmt, DatabaseConnection*& connection, std::vector<Owner*>* open, Owner* owner) {
  if (stmt) {
    SQLFreeHandle(SQL_HANDLE_STMT, H(stmt));
    stmt = nullptr;
  }
  if (open) open->erase(std::remove(open->begin(), open->end(), owner), open->end());
  connection = nullptr;
}

}  // namespace

PreparedStatement::PreparedStatement(DatabaseConnection* connection, void* stmt)
    : connection_(connection), stmt_(stmt) {
  connection_->prepared_.push_back(this);
}

PreparedStatement::~PreparedStatement() { Close(); }

void PreparedStatement::Close() { ReleaseStatement(stmt_, connection_, connection_ ? &connection_->prepared_ : nullptr, this); }

void PreparedStatement::CloseCursor() {
  if (cursorOpen_ && stmt_) SQLFreeStmt(H(stmt_), SQL_CLOSE);
  cursorOpen_ = false;
}

bool PreparedStatement::Execute(const std::vector<Value>& values) {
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
    const auto marker = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN rc;
    if (values[i].isNumber) {
      numbers[i] = values[i].number;
      lengths[i] = 0;
      rc = SQLBindParameter(stmt, marker, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &numbers[i], 0,
                            &lengths[i]);
    } else {
      texts[i] = GbkToUtf8(values[i].text);
      lengths[i] = static_cast<SQLLEN>(texts[i].size());
      rc = SQLBindParameter(stmt, marker, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                            std::max<SQLULEN>(1, texts[i].size()), 0, texts[i].data(), lengths[i], &lengths[i]);
    }
    if (!Ok(rc)) {
      connection_->lastError_ = Diagnostics(SQL_HANDLE_STMT, stmt);
      return false;
    }
  }
  const SQLRETURN rc = SQLExecute(stmt);
  if (!Ok(rc) && rc != SQL_NO_DATA) {
    connection_->lastError_ = Diagnostics(SQL_HANDLE_STMT, stmt, &connection_->lastNativeError_);
    failed_ = true;
    return false;
  }
  SQLSMALLINT columns = 0;
  cursorOpen_ = Ok(SQLNumResultCols(stmt, &columns)) && columns > 0;
  SQLLEN rows = 0;
  if (rc != SQL_NO_DATA && Ok(SQLRowCount(stmt, &rows)) && rows > 0) rowsAffected_ = rows;
  connection_->lastError_.clear();
  return true;
}

bool PreparedStatement::FirstInteger(int64_t* value) {
  if (!stmt_ || !connection_ || !cursorOpen_) return false;
  SQLHANDLE stmt = H(stmt_);
  const SQLRETURN rc = SQLFetch(stmt);
  if (!Ok(rc)) {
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
  fields->resize(static_cast<size_t>(std::max<SQLSMALLINT>(columns, 0)));
  for (SQLSMALLINT column = 1; column <= columns; ++column) {
    bool isNull = false;
    if (!ReadWholeField(stmt, static_cast<SQLUSMALLINT>(column), (*fields)[column - 1], isNull)) return fail();
  }
  return true;
}

Recordset::Recordset(DatabaseConnection* connection, void* stmt, std::string sql, bool prepared)
    : connection_(connection), stmt_(stmt), sql_(std::move(sql)), prepared_(prepared) {
  connection_->openSets_.push_back(this);
}

int Recordset::ResultColumns() {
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
  end_ = true;
}

void Recordset::Fail() {
  if (connection_) connection_->lastError_ = Diagnostics(SQL_HANDLE_STMT, H(stmt_), &connection_->lastNativeError_);
  failed_ = true;
  end_ = true;
}

bool Recordset::MoveFirst() {
  if (!stmt_) return false;
  failed_ = false;
  SQLFreeStmt(H(stmt_), SQL_CLOSE);
  if (connection_) connection_->guard_->called.clear();
  SQLRETURN rc = prepared_ ? SQLExecute(H(stmt_))
                           : SQLExecDirect(H(stmt_), reinterpret_cast<SQLCHAR*>(sql_.data()),
                                           static_cast<SQLINTEGER>(sql_.size()));
  if (!Ok(rc) && rc != SQL_NO_DATA) {
    Fail();
    return false;
  }
  if (!Describe()) return false;
  wanted_.clear();
  if (!bound_.empty()) {
    SQLFreeStmt(H(stmt_), SQL_UNBIND);
    bound_.clear();
  }
  FetchCurrent();
  return !failed_;
}

bool Recordset::Describe() {
  names_.clear();
  SQLSMALLINT count = 0;
  if (!Ok(SQLNumResultCols(H(stmt_), &count))) {
    Fail();
    return false;
  }
  for (SQLSMALLINT i = 1; i <= count; ++i) names_.push_back(Utf8ToGbk(ColumnLabel(H(stmt_), i)));
  return true;
}

static_assert(sizeof(long) == sizeof(SQLLEN), "a bound field's indicator is an SQLLEN");

bool Recordset::FetchCurrent() {
  if (bound_.empty()) {
    values_.assign(names_.size(), std::string());
    nulls_.assign(names_.size(), true);
  }
  if (names_.empty()) {
    end_ = true;
    return false;
  }
  SQLRETURN rc = SQLFetch(H(stmt_));
  if (rc == SQL_NO_DATA) {
    end_ = true;
    return false;
  }
  if (!Ok(rc)) {
    Fail();
    return false;
  }
  end_ = false;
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
    if (!wanted_.empty() && !wanted_[i]) continue;
    if (!ReadField(i)) return false;
  }
  return true;
}

bool Recordset::ReadField(size_t i) {
  bool isNull = false;
  if (!ReadWholeField(H(stmt_), static_cast<SQLUSMALLINT>(i + 1), values_[i], isNull)) {
    Fail();
    return false;
  }
  nulls_[i] = isNull;
  return true;
}

void Recordset::ReadOnlyFields(const std::vector<int>& indices) {
  wanted_.assign(names_.size(), false);
  for (int index : indices)
    if (index >= 0 && index < FieldCount()) wanted_[index] = true;
  // Many records, few fields: the fields are bound, so one fetch reads a
  // record; a value longer than its buffer is read again whole, where the
  // driver allows reading a bound field.
  SQLUINTEGER getData = 0;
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
    if (!Ok(SQLBindCol(H(stmt_), static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, field.buffer, sizeof field.buffer,
                       &field.indicator))) {
      SQLFreeStmt(H(stmt_), SQL_UNBIND);
      bound_.clear();
      return;
    }
  }
}

bool Recordset::MoveNext() {
  if (!stmt_ || end_) return false;
  return FetchCurrent();
}

int Recordset::FindField(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (EqualsIgnoreAsciiCase(names_[i], name)) return static_cast<int>(i);
  return -1;
}

std::string Recordset::Field(int index) const {
  if (end_ || index < 0 || index >= static_cast<int>(values_.size())) return {};
  return values_[index];
}

std::string Recordset::Field(const std::string& name) const { return Field(FindField(name)); }

bool Recordset::IsNull(int index) const {
  if (end_ || index < 0 || index >= static_cast<int>(nulls_.size())) return true;
  return nulls_[index];
}

int DatabaseConnection::ResultColumnCount(const std::string& sql) {
  if (!connected_) {
    lastError_ = "not connected";
    return -1;
  }
  // A driver that runs the statement to describe it runs it in a
  // transaction that is undone here, or by the caller whose one is open.
  const bool manual = !inTransaction_ && Ok(SQLSetConnectAttr(H(dbc_), SQL_ATTR_AUTOCOMMIT,
                                                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                                                              SQL_IS_UINTEGER));
  int columns = -1;
  SQLHANDLE stmt = SQL_NULL_HANDLE;
  if (Ok(SQLAllocHandle(SQL_HANDLE_STMT, H(dbc_), &stmt))) {
    std::string text = GbkToUtf8(sql);
    SQLSMALLINT count = 0;
    if (Ok(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()))) &&
        Ok(SQLNumResultCols(stmt, &count))) {
      columns = count;
      lastError_.clear();
    } else {
      lastError_ = Diagnostics(SQL_HANDLE_STMT, stmt);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  } else {
    lastError_ = Diagnostics(SQL_HANDLE_DBC, H(dbc_));
  }
  if (manual) {
    SQLEndTran(SQL_HANDLE_DBC, H(dbc_), SQL_ROLLBACK);
    SQLSetConnectAttr(H(dbc_), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
  }
  return columns;
}

std::string DatabaseConnection::DatabaseProductName() {
  if (!connected_) return {};
  char name[256] = {0};
  SQLSMALLINT length = 0;
  if (!Ok(SQLGetInfo(H(dbc_), SQL_DBMS_NAME, name, sizeof name, &length))) return {};
  return name;
}

bool DatabaseConnection::SupportsTransactions() {
  if (!connected_) {
    lastError_ = "not connected";
    return false;
  }
  SQLUSMALLINT capable = SQL_TC_NONE;
  if (!Ok(SQLGetInfo(H(dbc_), SQL_TXN_CAPABLE, &capable, sizeof capable, nullptr))) {
    lastError_ = Diagnostics(SQL_HANDLE_DBC, H(dbc_), &lastNativeError_);
    return false;
  }
  if (capable == SQL_TC_NONE) {
    lastError_ = "the driver supports no transactions";
    return false;
  }
  return true;
}

}  // namespace platform
