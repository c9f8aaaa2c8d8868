// What the text of an external query may be: one statement that only reads,
// however a database reads its quotes and comments, calling no function
// that reaches beyond reading.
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
enum class Reach { LoadsCodeOrWritesFiles, ChangesData, OtherServers, SignalsServer };

// The names a connection to the source refuses ("dblink_*": every name that
// starts with "dblink_").
std::vector<std::string> RefusedFunctionNames();

// What the refused function called does; LoadsCodeOrWritesFiles for a name
// not in the list (the driver's own refusal).
Reach ReachOf(std::string_view called);

// The refused function the query's text calls, in lower case; "" when it
// calls none.
std::string RefusedFunctionInText(const std::string& query);

}  // namespace goods
