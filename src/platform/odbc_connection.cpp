// ODBC connections over the narrow C API: opening, transactions, running
// statements and what the driver tells of itself.
#include "platform/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include "platform/odbc_fields.h"
#include "platform/odbc_sqlite.h"
#include "platform/text.h"

namespace platform {

using odbc_detail::ConfigureSqliteOnce;
using odbc_detail::Diagnostics;
using odbc_detail::H;
using odbc_detail::Ok;
using odbc_detail::openingGuard;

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
  if (loginTimeout_.count() > 0)
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(loginTimeout_.count())),
                      0);
  ConfigureSqliteOnce();
  std::string text = GbkToUtf8(connectionText);
  SQLCHAR out[1024];
  SQLSMALLINT outLength = 0;
  guard_->attached = false;
  guard_->db = nullptr;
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

void DatabaseConnection::Interrupt() {
  if (connected_ && guard_->db) odbc_detail::InterruptSqlite(guard_->db);
}

std::vector<std::string> RegisteredDrivers() {
  std::vector<std::string> drivers;
  SQLHANDLE env = SQL_NULL_HANDLE;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return drivers;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLCHAR name[512];
  SQLCHAR attributes[2048];
  SQLSMALLINT nameLength = 0, attributesLength = 0;
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;
       Ok(SQLDrivers(env, direction, name, sizeof name, &nameLength, attributes, sizeof attributes, &attributesLength));
       direction = SQL_FETCH_NEXT)
    drivers.push_back(Utf8ToGbk(reinterpret_cast<const char*>(name)));
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return drivers;
}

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
  // Its driver reads the whole result before the first row when it runs
  // the transaction itself, so SQLite is told to begin one, and the driver
  // goes on reading row by row.
  if (EqualsIgnoreAsciiCase(product, "SQLite")) {
    if (!ExecuteStatement("pragma query_only=1") || !ExecuteStatement("begin")) return false;
    inTransaction_ = statementTransaction_ = true;
    lastError_.clear();
    return true;
  }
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
  guard_->db = nullptr;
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
  if (statementTransaction_) {
    inTransaction_ = statementTransaction_ = false;
    return ExecuteStatement("commit");
  }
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
  if (statementTransaction_) {
    // What the last statement said (its failure, a refused call) stays.
    const std::string message = lastError_, called = guard_->called;
    const int native = lastNativeError_;
    ExecuteStatement("rollback");
    lastError_ = message;
    lastNativeError_ = native;
    guard_->called = called;
    inTransaction_ = statementTransaction_ = false;
    return;
  }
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

bool DatabaseConnection::ExecuteStatement(const std::string& sql, int64_t* rowsChanged) {
  if (rowsChanged) *rowsChanged = 0;
  SQLHANDLE stmt = NewStatement();
  if (!stmt) return false;
  std::string text = GbkToUtf8(sql);
  SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  bool ok = Ok(rc) || rc == SQL_NO_DATA;
  SQLLEN rows = 0;
  if (ok && rowsChanged && rc != SQL_NO_DATA && Ok(SQLRowCount(stmt, &rows)) && rows > 0) *rowsChanged = rows;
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
