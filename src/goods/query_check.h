// What the text of an external query may be: one statement that only reads,
// however a database reads its quotes and comments, calling no function
// that reaches beyond reading; and what its connection text may hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace goods {

// Every check reads the query as the driver sends it: its UTF-8 bytes.

// True when the text is one statement that only reads, by its form, in
// every reading of its quotes and comments: no second statement after a
// ";", no INTO (a SELECT that makes a table), no common table that changes
// data.
bool IsReadingStatement(const std::string& sql);

// What a refused function does beyond reading.
enum class Reach {
  LoadsCodeOrWritesFiles,
  ChangesData,
  OtherServers,
  SignalsServer,
  RunsQueryText,
  ChangesServer,
  ReadsServerFiles,
  ChangesAccount  // set_config of the role the session acts as
};

// The names a connection to the source refuses ("dblink_*": every name that
// starts with "dblink_").
std::vector<std::string> RefusedFunctionNames();

// What the refused function called does; LoadsCodeOrWritesFiles for a name
// not in the list (the driver's own refusal).
Reach ReachOf(std::string_view called);

// The refused function the query's text calls (before "(", or after "."
// as PostgreSQL's x.f calls f(x)), in lower case; "" when it calls none.
std::string RefusedFunctionInText(const std::string& query);

// The first name written with escapes (PostgreSQL's U&"..."), as written;
// "" when there is none. Such a name could spell any function, so it is
// refused: the check knows functions only by the names it can read.
std::string EscapedNameInText(const std::string& query);

// How PostgreSQL's lexer reads UTF-8 bytes, with standard_conforming_strings
// on or off: marks gets one letter per byte, ' ' a blank, 'c' a comment, 's'
// a text, 'q' a quoted name, 'w' a word, 'n' a number or parameter, 'o' any
// other sign; the first byte of each token in upper case. False when the
// server refuses the text itself (a quote or comment that does not end, a
// U&'' text with the setting off, a NUL byte).
bool ReadAsPostgres(const std::string& utf8, bool standardConformingStrings, std::string* marks);

// The first option of a connection text that makes the driver run
// statements, write files or change how the server reads text (psqlODBC's
// ConnSettings, a pqopt with more than where and how to connect, its log
// files; the SQLite driver's TraceFile, JournalMode and LoadExt; the driver
// manager's SAVEFILE), by its name as written; "" when there is none. The
// text is read as the SQLite driver reads it (every ";" ends an option), as
// the driver manager does ("{...}" kept whole) and as psqlODBC does ("}}"
// inside braces standing for "}"); pqopt's value as libpq reads it, a URI
// refused whole.
std::string RefusedConnectionOption(const std::string& connectionText);

// The first option of the connection text that the program sets itself for
// the bounds of a load (psqlODBC's UseDeclareFetch and Fetch, the SQLite
// driver's StepAPI, NoCreat and LoadExt, a connect_timeout in pqopt), in
// any of those readings, by its name as written; "" when there is none.
std::string ProgramOptionInText(const std::string& connectionText);

// What in the connection text could name a library for the driver manager
// or a driver to load: a Driver that is none of the registered drivers
// (its value as written), a file DSN (whose file names its driver), or
// psqlODBC's translation library (the option's name); "" when nothing does.
std::string LibraryNamedInText(const std::string& connectionText, const std::vector<std::string>& drivers);

// True when the connection text gives a password in any option, in any of
// those readings: PWD or Password with a value, or one inside a value
// (libpq's password=, a URI's user:password@, percent-encoded or not).
bool ConnectionTextHasPassword(const std::string& connectionText);

}  // namespace goods
