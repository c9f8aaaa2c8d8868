// The IDs of the records that fill a report list: each read exactly as its
// row's value, and the records whose ID cannot be, named to the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/odbc.h"

namespace goods {

// A record whose ID is no whole number within 64 bits: its place in the
// query's result (from 1) and its ID as read.
struct RefusedId {
  int64_t record;
  std::string id;
};

// The value of the record's row, or (after noting the record in refused)
// nothing: a row whose ID cannot be read exactly is not listed, so no
// action ever reaches another record through it. A record without an ID
// field, or with an empty one, has a row without a value (0 is an ID).
bool AcceptedRowValue(const platform::Recordset& records, int idField, int64_t record,
                      std::vector<RefusedId>& refused, std::optional<int64_t>& value);

// Tells the user which records were left out of a list for their IDs.
void ReportRefusedIds(const std::vector<RefusedId>& refused);

}  // namespace goods
