// What the ODBC files share: the handle and result helpers and the reading
// of diagnostics, column names and field values.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>

namespace platform::odbc_detail {

inline SQLHANDLE H(void* p) { return static_cast<SQLHANDLE>(p); }

inline bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The diagnostic records of a handle, joined, as GBK; the first record's
// native error number goes to firstNative.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, int* firstNative = nullptr);

// The name of a result column as the query gave it, without the table the
// SQLite driver puts before plain columns.
std::string ColumnLabel(SQLHANDLE stmt, SQLUSMALLINT column);

// Text from the driver (UTF-8) as GBK; ASCII is the same in both.
void StoreText(std::string& out, const char* bytes, size_t length);

// Reads a column of the current row whole, in as many pieces as it takes,
// into out (as GBK); isNull tells a null from an empty text. False when the
// driver failed.
bool ReadWholeField(SQLHANDLE stmt, SQLUSMALLINT column, std::string& out, bool& isNull);

}  // namespace platform::odbc_detail
