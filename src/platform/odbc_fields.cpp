// Reading what the driver gives back: diagnostics, column names, field values.
#include "platform/odbc_fields.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/text.h"

namespace platform::odbc_detail {

// The diagnostic records of a handle, joined, as GBK; the first record's
// native error number goes to firstNative.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, int* firstNative) {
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

namespace {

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

}  // namespace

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

// Text from the driver (UTF-8) as GBK; ASCII is the same in both. Bytes
// that are no UTF-8 become U+FFFD, not "?", so they stay known as no text;
// so does a NUL, which a C string of the value would end at.
void StoreText(std::string& out, const char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80 || bytes[i] == '\0') {
      if (std::memchr(bytes, '\0', length) == nullptr) {
        out = OutsideUtf8ToGbk(std::string_view(bytes, length));
        return;
      }
      std::string text(bytes, length);
      for (size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at + 3))
        text.replace(at, 1, "\xEF\xBF\xBD");  // U+FFFD in UTF-8
      out = OutsideUtf8ToGbk(text);
      return;
    }
  out.assign(bytes, length);
}

std::vector<bool> BytesColumns(SQLHANDLE stmt, SQLSMALLINT columns, const std::string& product) {
  std::vector<bool> bytes(static_cast<size_t>(std::max<SQLSMALLINT>(columns, 0)), false);
  if (EqualsIgnoreAsciiCase(product, "SQLite")) {
    bytes.assign(bytes.size(), true);
    return bytes;
  }
  for (SQLSMALLINT column = 1; column <= columns; ++column) {
    SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!Ok(SQLDescribeCol(stmt, static_cast<SQLUSMALLINT>(column), nullptr, 0, &nameLength, &dataType, &size,
                           &digits, &nullable)))
      continue;
    bytes[column - 1] = dataType == SQL_BINARY || dataType == SQL_VARBINARY || dataType == SQL_LONGVARBINARY;
  }
  return bytes;
}

// Reads a column of the current row whole, in as many pieces as it takes,
// into out (as GBK); isNull tells a null from an empty text. False when the
// driver failed.
bool ReadWholeField(SQLHANDLE stmt, SQLUSMALLINT column, std::string& out, bool& isNull, bool asBytes) {
  std::string value;
  char buffer[4096];
  SQLLEN indicator = 0;
  isNull = false;
  // Text ends each piece with a NUL of its own; bytes fill the buffer.
  const size_t piece = asBytes ? sizeof buffer : sizeof buffer - 1;
  while (true) {
    const SQLRETURN rc =
        SQLGetData(stmt, column, asBytes ? SQL_C_BINARY : SQL_C_CHAR, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!Ok(rc)) return false;
    if (indicator == SQL_NULL_DATA) {
      isNull = true;
      break;
    }
    const size_t got = (indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(piece))
                           ? piece
                           : static_cast<size_t>(indicator);
    value.append(buffer, got);
    if (rc == SQL_SUCCESS) break;  // all of it read
  }
  StoreText(out, value.data(), value.size());
  return true;
}

}  // namespace platform::odbc_detail
