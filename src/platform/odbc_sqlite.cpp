// SQLite's process-wide set-up, the refused-function guard and the
// connection text of an SQLite file.
#include "platform/odbc_sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "platform/text.h"

namespace platform {

namespace odbc_detail {

// The guard of the connection being opened on this thread, for SQLite to
// take as it opens the file.
thread_local DatabaseConnection::FunctionGuard* openingGuard = nullptr;

namespace {

// SQLite asks this for every function a statement calls, while it compiles
// the statement: views and subqueries included, and again whenever it
// compiles the statement anew (a changed schema). A refused one fails the
// compile, so no statement that calls it can run.
int AuthorizeCall(void* data, int action, const char*, const char* function, const char*, const char*) {
  if (action != SQLITE_FUNCTION || !function) return SQLITE_OK;
  auto* guard = static_cast<DatabaseConnection::FunctionGuard*>(data);
  for (const std::string& name : guard->names)
    if (MatchesFunctionName(name, function)) {
      guard->called = LowerAscii(function);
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
    openingGuard->db = db;
  }
  return SQLITE_OK;
}

}  // namespace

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

void InterruptSqlite(void* db) {
  if (db) sqlite3_interrupt(static_cast<sqlite3*>(db));
}

}  // namespace odbc_detail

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

}  // namespace platform
