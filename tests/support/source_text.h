// The connection text of an SQLite file as a user writes it for the
// external source: the driver, the file and long column names, none of the
// options the program sets itself for a load.
#pragma once

#include <string>

#include "platform/odbc.h"

namespace testsupport {

inline std::string SqliteSourceText(const std::string& path) {
  return "Driver=SQLite3;Database=" + platform::SqliteFileUri(path) + ";LongNames=1;";
}

}  // namespace testsupport
