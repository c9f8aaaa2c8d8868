// Records of the print service's jobs and of the PDF files whose counts the
// goods database took.
#include "goods/print_job_records.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/message_pace.h"

namespace goods {

namespace {

constexpr const char* kCreatePrintFileTable =
    "create table if not exists [tPrintFile] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT, [item_part] TEXT, "
    "[item_path] TEXT)";

// Whether the database has the table; nothing when that cannot be read now.
std::optional<bool> HasTable(platform::DatabaseConnection& connection, const char* name) {
  auto table =
      connection.RunQuery(std::string("select name from sqlite_master where type='table' and name='") + name + "'");
  if (!table || (table->IsEnd() && table->Failed())) return std::nullopt;
  return !table->IsEnd();
}

// Reads the records of PDF files, after those of jobs.
bool ReadPrintFileRecords(platform::DatabaseConnection& connection, std::vector<PrintJobRecord>* records) {
  const std::optional<bool> hasTable = HasTable(connection, "tPrintFile");
  if (!hasTable) return false;
  if (!*hasTable) return true;
  auto rows = connection.RunQuery("select [item_part],[item_path] from [tPrintFile]");
  if (!rows) return false;
  for (; !rows->IsEnd(); rows->MoveNext()) {
    PrintJobRecord record;
    record.tag = rows->Field(0);
    record.file = rows->Field(1);
    records->push_back(record);
  }
  return !rows->Failed();
}

// Runs the delete of the records whose column holds key.
bool ClearRecords(platform::DatabaseConnection& connection, const std::string& statement, const std::string& key) {
  // A delete waits on the disk and on other programs' locks.
  return platform::RunLettingMessagesThrough([&connection, &statement, &key] {
    const std::unique_ptr<platform::PreparedStatement> clear = connection.Prepare(statement);
    return clear && clear->Execute({key});
  });
}

}  // namespace

void AddPrintJobTable(platform::DatabaseConnection& connection) {
  // There, or not readable now: the next opening tries again. Fails on a
  // read-only file: then no count can be recorded for a print either.
  if (!HasTable(connection, "tPrintJob").value_or(true))
    connection.ExecuteStatement(
        "create table if not exists [tPrintJob] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT, [item_server] TEXT, "
        "[item_jobno] TEXT, [item_tag] TEXT, [item_hold] TEXT)");
  if (!HasTable(connection, "tPrintFile").value_or(true)) connection.ExecuteStatement(kCreatePrintFileTable);
}

bool AddPrintJobRecord(platform::DatabaseConnection& connection, const PrintJobRecord& record) {
  if (!record.file.empty()) {
    // A PDF file printed before this run could add the table is recorded
    // all the same, inside the counts' transaction.
    if (!connection.ExecuteStatement(kCreatePrintFileTable)) return false;
    const std::unique_ptr<platform::PreparedStatement> insert =
        connection.Prepare("insert into [tPrintFile] ([item_part],[item_path]) values (?,?)");
    return insert && insert->Execute({record.tag, record.file});
  }
  const std::unique_ptr<platform::PreparedStatement> insert = connection.Prepare(
      "insert into [tPrintJob] ([item_server],[item_jobno],[item_tag],[item_hold]) values (?,?,?,?)");
  return insert && insert->Execute({record.server, std::to_string(record.jobId), record.tag, record.hold});
}

bool ReadPrintJobRecords(platform::DatabaseConnection& connection, std::vector<PrintJobRecord>* records) {
  records->clear();
  // A database the table could not be added to holds no record.
  const std::optional<bool> hasTable = HasTable(connection, "tPrintJob");
  if (!hasTable) return false;
  if (!*hasTable) return ReadPrintFileRecords(connection, records);
  auto rows = connection.RunQuery("select [item_server],[item_jobno],[item_tag],[item_hold] from [tPrintJob]");
  if (!rows) return false;
  for (; !rows->IsEnd(); rows->MoveNext()) {
    PrintJobRecord record;
    record.server = rows->Field(0);
    record.jobId = std::strtoll(rows->Field(1).c_str(), nullptr, 10);
    record.tag = rows->Field(2);
    record.hold = rows->Field(3);
    records->push_back(record);
  }
  return !rows->Failed() && ReadPrintFileRecords(connection, records);
}

bool ClearPrintJobRecord(platform::DatabaseConnection& connection, const std::string& tag) {
  return ClearRecords(connection, "delete from [tPrintJob] where [item_tag]=?", tag);
}

bool ClearPrintFileRecord(platform::DatabaseConnection& connection, const std::string& part) {
  return ClearRecords(connection, "delete from [tPrintFile] where [item_part]=?", part);
}

}  // namespace goods
