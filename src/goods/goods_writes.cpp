// The writes of the goods database and the print counts.
#include "goods/goods_writes.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "core/translation.h"
#include "goods/sql_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {

using platform::Gbk;

std::string NothingSavedMessage(const DatabaseConnection& connection) {
  return core::TranslateText("MainWinInfo43", Gbk("没有保存任何改动：")) + "\r\n" + connection.LastError();
}

bool DeleteRows(DatabaseConnection& connection, const std::string& table, const std::string& condition,
                bool withCondition) {
  platform::ProcessPendingMessages();
  if (withCondition) return connection.ExecuteStatement("delete from " + table + " where " + condition + ";");
  return connection.ExecuteStatement("delete from " + table + ";");
}

bool UpdateRows(DatabaseConnection& connection, const std::string& table, const std::string& assignments,
                const std::string& condition) {
  platform::ProcessPendingMessages();
  return connection.ExecuteStatement("update " + table + " set " + assignments + " where " + condition + ";");
}

bool InsertRow(DatabaseConnection& connection, const std::string& table, const std::string& columnsAndValues) {
  platform::ProcessPendingMessages();
  return connection.ExecuteStatement("insert into " + table + " " + columnsAndValues + ";");
}

bool RowExists(DatabaseConnection& connection, const std::string& table, const std::string& condition) {
  platform::ProcessPendingMessages();
  auto records = connection.RunQuery("select count(*) from " + table + " where " + condition + ";");
  if (!records || records->IsEnd()) return false;
  return platform::ParseLeadingNumber(records->Field(0)) > 1e-7;
}

std::string CountRows(DatabaseConnection& connection, const std::string& table, const std::string& condition,
                      bool withCondition) {
  platform::ProcessPendingMessages();
  auto records = connection.RunQuery(withCondition ? "select count(*) from " + table + " where " + condition + ";"
                                                   : "select count(*) from " + table);
  if (!records) return {};
  return records->Field(0);
}

std::string ReadField(DatabaseConnection& connection, const std::string& table, const std::string& fieldName,
                      const std::string& condition) {
  platform::ProcessPendingMessages();
  auto records = connection.RunQuery("select * from " + table + " where " + condition + ";");
  if (!records) return {};
  return records->Field(fieldName);
}

RecordWrite WriteOneRecord(DatabaseConnection& connection, const std::string& statement) {
  platform::ProcessPendingMessages();
  int64_t changed = 0;
  if (!connection.ExecuteStatement(statement, &changed)) return RecordWrite::Failed;
  return changed == 0 ? RecordWrite::Gone : RecordWrite::Written;
}

GoodsWrite::GoodsWrite(DatabaseConnection& connection) : connection_(connection) {
  // "exclusive": the lock for the commit is taken now too, so the commit
  // never waits for another program's readers.
  begun_ = connection_.ExecuteStatement("begin exclusive");
}

GoodsWrite::~GoodsWrite() {
  if (begun_) Fail();
}

bool GoodsWrite::Fail() {
  if (begun_) {
    const std::string message = connection_.LastError();
    const int native = connection_.LastNativeError();
    connection_.ExecuteStatement("rollback");
    connection_.SetLastError(message, native);
    begun_ = false;
  }
  return false;
}

bool GoodsWrite::Commit() {
  if (!begun_) return false;
  if (!connection_.ExecuteStatement("commit")) return Fail();
  begun_ = false;
  return true;
}

std::optional<int64_t> GrowableTotal(const std::string& stored) {
  if (platform::IsBlank(stored)) return 0;
  return WholeNumber(stored);
}

namespace {

// How many IDs one read of stored counts asks for.
constexpr size_t kIdChunk = 256;

// The reads of the counted rows: their ID and then the fields given, by
// a chunk of IDs and by goods number.
struct CountReads {
  std::unique_ptr<platform::PreparedStatement> byIds, byNumber;
};

CountReads PrepareCountReads(DatabaseConnection& connection, const std::string& fields) {
  std::string markers = "?";
  for (size_t k = 1; k < kIdChunk; ++k) markers += ",?";
  const std::string rows = "select [ID]," + fields + " from tGoods where ";
  return {connection.Prepare(rows + "[ID] in (" + markers + ")"), connection.Prepare(rows + "[item_no]=?")};
}

// Reads the fields after the ID of the rows counted by ID, a chunk of IDs
// at a time. False when a read fails.
bool ReadRowsById(platform::PreparedStatement& byIds, const std::vector<PrintCount>& counts,
                  std::unordered_map<int64_t, std::vector<std::string>>& storedById) {
  std::vector<std::string> fields;
  std::vector<platform::PreparedStatement::Value> ids;
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i].rowId) ids.emplace_back(*counts[i].rowId);
    if (ids.empty() || (ids.size() < kIdChunk && i + 1 < counts.size())) continue;
    ids.resize(kIdChunk, ids.front());  // the last chunk repeats an ID it has
    if (!byIds.Execute(ids)) return false;
    while (byIds.FetchRow(&fields))
      if (fields.size() >= 2)
        storedById[std::strtoll(fields[0].c_str(), nullptr, 10)].assign(fields.begin() + 1, fields.end());
    if (byIds.Failed()) return false;
    ids.clear();
  }
  return true;
}

// The rows a count names: found is how many, id and stored (the fields
// after the ID) those of the first. A count by goods number reads the rows
// with its number. False when the read fails.
bool FindCountedRow(platform::PreparedStatement& byNumber,
                    const std::unordered_map<int64_t, std::vector<std::string>>& storedById, const PrintCount& count,
                    int& found, int64_t& id, std::vector<std::string>& stored) {
  found = 0;
  id = count.rowId.value_or(0);
  if (count.idMissing) return true;
  if (count.rowId) {
    const auto at = storedById.find(*count.rowId);
    if (at != storedById.end()) {
      found = 1;
      stored = at->second;
    }
    return true;
  }
  if (!byNumber.Execute({count.goodsNumber})) return false;
  std::vector<std::string> fields;
  while (byNumber.FetchRow(&fields))
    if (++found == 1 && fields.size() >= 2) {
      id = std::strtoll(fields[0].c_str(), nullptr, 10);
      stored.assign(fields.begin() + 1, fields.end());
    }
  return !byNumber.Failed();
}

}  // namespace

bool RecordPrintCounts(DatabaseConnection& connection, const std::vector<PrintCount>& counts,
                       std::vector<CountMiss>* missed, const PrintJobRecord* job, std::vector<StoredCounts>* now) {
  if (missed) missed->assign(counts.size(), CountMiss::None);
  if (now) now->assign(counts.size(), {});
  if (counts.empty() && !job) return true;
  platform::ProcessPendingMessages();
  GoodsWrite write(connection);
  if (!write.Begun()) return false;
  auto [byIds, byNumber] = PrepareCountReads(connection, "[item_prinum],[item_totalpri]");
  // The SQLite driver compiles an update anew at every run unless it starts
  // with WITH; so written, it is compiled once and run per row. The table
  // named is never read, so SQLite builds none.
  std::unique_ptr<platform::PreparedStatement> update = connection.Prepare(
      "with [unread] as (select 1) update tGoods set [item_prinum]=?,[item_totalpri]=? where [ID]=?");
  if (!byIds || !byNumber || !update) return write.Fail();
  std::unordered_map<int64_t, std::vector<std::string>> storedById;
  if (!ReadRowsById(*byIds, counts, storedById)) return write.Fail();
  for (size_t i = 0; i < counts.size(); ++i) {
    const PrintCount& count = counts[i];
    // A count lands only on the one row it names.
    int found = 0;
    int64_t id = 0;
    std::vector<std::string> stored;
    if (!FindCountedRow(*byNumber, storedById, count, found, id, stored)) return write.Fail();
    if (found != 1) {
      if (missed) (*missed)[i] = found == 0 ? CountMiss::NoRow : CountMiss::SeveralRows;
      continue;
    }
    // A total that cannot grow exactly keeps its counts, named as not recorded.
    const std::optional<int64_t> base = GrowableTotal(stored.at(1));
    int64_t total = 0;
    if (!base || __builtin_add_overflow(*base, count.added, &total)) {
      if (missed) (*missed)[i] = CountMiss::TotalCannotGrow;
      if (now) (*now)[i] = {true, stored[0], stored[1]};
      continue;
    }
    const std::string lastRun = std::to_string(count.lastRun), grown = std::to_string(total);
    if (!update->Execute({lastRun, grown, id})) return write.Fail();
    if (now) (*now)[i] = {true, lastRun, grown};
  }
  byIds.reset();
  byNumber.reset();
  update.reset();
  if (job && !AddPrintJobRecord(connection, *job)) return write.Fail();
  return write.Commit();
}

}  // namespace goods
