// SQLite's process-wide set-up for the connections of its ODBC driver: the
// settings made before it starts and the guard against refused functions.
#pragma once

#include <string>
#include <vector>

#include "platform/odbc.h"

namespace platform {

// The refused functions of a connection, in the form SQLite's authorizer
// reads them while it compiles a statement.
struct DatabaseConnection::FunctionGuard {
  std::vector<std::string> names;
  std::string called;     // the last refused call, lower case
  bool attached = false;  // SQLite took the guard on the open connection
  void* db = nullptr;     // the connection's sqlite3, while it is open
};

namespace odbc_detail {

// The guard of the connection being opened on this thread, for SQLite to
// take as it opens the file.
extern thread_local DatabaseConnection::FunctionGuard* openingGuard;

// Makes SQLite's process-wide settings and hooks the guard into every
// connection it opens; once per process, before the first connect.
void ConfigureSqliteOnce();

// Makes SQLite stop what the connection runs; safe from any thread while the
// connection stays open.
void InterruptSqlite(void* db);

}  // namespace odbc_detail

}  // namespace platform
