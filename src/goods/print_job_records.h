// Records of the print service's jobs whose counts the goods database took:
// each is written in the same transaction as its counts, and cleared once
// the service let the job go. A record that stays tells the next start to
// let that job go; a held job of the program without one was never
// counted, and is cancelled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/odbc.h"

namespace goods {

// One job, as the print service knows it. Texts are GBK, as every database
// text.
struct PrintJobRecord {
  std::string server;  // the service it is on
  int64_t jobId = 0;
  std::string tag;     // the name of its spool folder, which the job carries
  std::string hold;    // the job-hold-until it keeps once counted; "" prints at once
};

// Adds the table of the records (tPrintJob) to a goods database that lacks
// it; quietly left out when the file cannot be written.
void AddPrintJobTable(platform::DatabaseConnection& connection);

// Writes the record; for RecordPrintCounts, inside its transaction.
bool AddPrintJobRecord(platform::DatabaseConnection& connection, const PrintJobRecord& record);

// Every record (none in a database without the table); false when they
// cannot be read.
bool ReadPrintJobRecords(platform::DatabaseConnection& connection, std::vector<PrintJobRecord>* records);

// Clears the records of the job with that tag.
bool ClearPrintJobRecord(platform::DatabaseConnection& connection, const std::string& tag);

}  // namespace goods
