// Records of the print service's jobs, and of the PDF files, whose counts
// the goods database took: each is written in the same transaction as its
// counts, and cleared once the service let the job go or the file took its
// path's place. A record that stays tells the next start to let that job go
// or to put that file in place; a held job of the program without one was
// never counted, and is cancelled, and a file without one is removed.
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
  // A PDF file instead of a job (no server, no job id): the path its whole
  // new file, tag, takes the place of.
  std::string file;
};

// Adds the tables of the records (tPrintJob, and tPrintFile for files) to a
// goods database that lacks them; quietly left out when the file cannot be
// written.
void AddPrintJobTable(platform::DatabaseConnection& connection);

// Writes the record; for RecordPrintCounts, inside its transaction.
bool AddPrintJobRecord(platform::DatabaseConnection& connection, const PrintJobRecord& record);

// Every record (none in a database without the table); false when they
// cannot be read.
bool ReadPrintJobRecords(platform::DatabaseConnection& connection, std::vector<PrintJobRecord>* records);

// Clears the records of the job with that tag.
bool ClearPrintJobRecord(platform::DatabaseConnection& connection, const std::string& tag);
// Clears the records of the file whose new file is part.
bool ClearPrintFileRecord(platform::DatabaseConnection& connection, const std::string& part);

}  // namespace goods
