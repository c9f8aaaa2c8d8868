// Records of the print service's jobs whose counts the goods database took.
#include "goods/print_job_records.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/message_pace.h"

namespace goods {

namespace {

// Whether the database has the table; nothing when that cannot be read now.
std::optional<bool> HasPrintJobTable(platform::DatabaseConnection& connection) {
  auto table = connection.RunQuery("select name from sqlite_master where type='table' and name='tPrintJob'");
  if (!table || (table->IsEnd() && table->Failed())) return std::nullopt;
  return !table->IsEnd();
}

}  // namespace

void AddPrintJobTable(platform::DatabaseConnection& connection) {
  // There, or not readable now: the next opening tries again.
  if (HasPrintJobTable(connection).value_or(true)) return;
  // Fails on a read-only file: then no count can be recorded for a printer either.
  connection.ExecuteStatement(
      "create table if not exists [tPrintJob] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT, [item_server] TEXT, "
      "[item_jobno] TEXT, [item_tag] TEXT, [item_hold] TEXT)");
}

bool AddPrintJobRecord(platform::DatabaseConnection& connection, const PrintJobRecord& record) {
  const std::unique_ptr<platform::PreparedStatement> insert = connection.Prepare(
      "insert into [tPrintJob] ([item_server],[item_jobno],[item_tag],[item_hold]) values (?,?,?,?)");
  return insert && insert->Execute({record.server, std::to_string(record.jobId), record.tag, record.hold});
}

bool ReadPrintJobRecords(platform::DatabaseConnection& connection, std::vector<PrintJobRecord>* records) {
  records->clear();
  // A database the table could not be added to holds no record.
  const std::optional<bool> hasTable = HasPrintJobTable(connection);
  if (!hasTable) return false;
  if (!*hasTable) return true;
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
  return !rows->Failed();
}

bool ClearPrintJobRecord(platform::DatabaseConnection& connection, const std::string& tag) {
  // A delete waits on the disk and on other programs' locks.
  return platform::RunLettingMessagesThrough([&connection, &tag] {
    const std::unique_ptr<platform::PreparedStatement> clear =
        connection.Prepare("delete from [tPrintJob] where [item_tag]=?");
    return clear && clear->Execute({tag});
  });
}

}  // namespace goods
