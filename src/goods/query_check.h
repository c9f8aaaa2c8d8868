// What the text of an external query may be: one statement that only reads,
// however a database reads its quotes and comments, calling no function
// that reaches beyond reading; and what its connection text may hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace goods {

// True when the text is one statement that only reads, by its form, in
// every reading of its quotes and comments: no second statement after a
// ";", no INTO (a SELECT that makes a table), no common table that changes
// data.
bool IsReadingStatement(const std::string& sql);

// What a refused function does beyond reading.
enum class Reach { LoadsCodeOrWritesFiles, ChangesData, OtherServers, SignalsServer, RunsQueryText };

// The names a connection to the source refuses ("dblink_*": every name that
// starts with "dblink_").
std::vector<std::string> RefusedFunctionNames();

// What the refused function called does; LoadsCodeOrWritesFiles for a name
// not in the list (the driver's own refusal).
Reach ReachOf(std::string_view called);

// The refused function the query's text calls, in lower case; "" when it
// calls none.
std::string RefusedFunctionInText(const std::string& query);

// The first name written with escapes (PostgreSQL's U&"..."), as written;
// "" when there is none. Such a name could spell any function, so it is
// refused: the check knows functions only by the names it can read.
std::string EscapedNameInText(const std::string& query);

// The first option of a connection text that makes the driver run
// statements or write files (psqlODBC's ConnSettings, pqopt with server
// settings, its log files; the SQLite driver's TraceFile, JournalMode and
// LoadExt; the driver manager's SAVEFILE), by its name as written; "" when
// there is none. The text is read both as the SQLite driver reads it (every
// ";" ends an option) and as the others do ("{...}" kept whole).
std::string RefusedConnectionOption(const std::string& connectionText);

}  // namespace goods
