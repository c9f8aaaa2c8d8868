// What the ODBC files share: the handle and result helpers and the reading
// of diagnostics, column names and field values.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace platform::odbc_detail {

inline SQLHANDLE H(void* p) { return static_cast<SQLHANDLE>(p); }

inline bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The diagnostic records of a handle, joined, as GBK; the first record's
// native error number goes to firstNative.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, int* firstNative = nullptr);

// The name of a result column as the query gave it, without the table the
// SQLite driver puts before plain columns.
std::string ColumnLabel(SQLHANDLE stmt, SQLUSMALLINT column);

// Text from the driver (UTF-8) as GBK; ASCII is the same in both. Bytes
// that are no UTF-8, and a NUL, which no text of the program holds, become
// U+FFFD, so the value stays known as no text.
void StoreText(std::string& out, const char* bytes, size_t length);

// Which of the result's columns are read as their bytes rather than as the
// driver's text of them (product: the driver's DatabaseProductName): a
// column of a binary type, whose text is its bytes in hex, and every column
// of the SQLite driver, which gives a BLOB value as the text X'..' whatever
// the column's type, and the same text for other values either way.
std::vector<bool> BytesColumns(SQLHANDLE stmt, SQLSMALLINT columns, const std::string& product);

// Reads a column of the current row whole, in as many pieces as it takes,
// into out (as GBK, through StoreText); isNull tells a null from an empty
// text. asBytes reads the value's bytes (BytesColumns). False when the
// driver failed.
bool ReadWholeField(SQLHANDLE stmt, SQLUSMALLINT column, std::string& out, bool& isNull, bool asBytes = false);

}  // namespace platform::odbc_detail
