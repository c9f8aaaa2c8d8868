// The writes of the goods database and the print counts.
#include "goods/goods_writes.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "core/translation.h"
#include "goods/goods_database.h"
#include "goods/sql_text.h"
#include "platform/message_pace.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {

using platform::Gbk;

std::string NothingSavedMessage(const DatabaseConnection& connection) {
  // The file is named: another program may hold it.
  const std::string path = ResolveGoodsDatabasePath();
  return core::TranslateText("MainWinInfo43", Gbk("没有保存任何改动：")) + "\r\n" +
         (path.empty() ? std::string() : platform::Utf8ToGbk(path) + "\r\n") + connection.LastError();
}

bool ExecuteWrite(DatabaseConnection& connection, const std::string& statement, int64_t* changed) {
  // A file another program holds is waited for within the driver's busy
  // time, aside, so the window keeps painting meanwhile.
  return platform::RunLettingMessagesThrough([&] { return connection.ExecuteStatement(statement, changed); });
}

bool DeleteRows(DatabaseConnection& connection, const std::string& table, const std::string& condition,
                bool withCondition) {
  if (withCondition) return ExecuteWrite(connection, "delete from " + table + " where " + condition + ";");
  return ExecuteWrite(connection, "delete from " + table + ";");
}

bool UpdateRows(DatabaseConnection& connection, const std::string& table, const std::string& assignments,
                const std::string& condition) {
  return ExecuteWrite(connection, "update " + table + " set " + assignments + " where " + condition + ";");
}

bool InsertRow(DatabaseConnection& connection, const std::string& table, const std::string& columnsAndValues) {
  return ExecuteWrite(connection, "insert into " + table + " " + columnsAndValues + ";");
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
  int64_t changed = 0;
  if (!ExecuteWrite(connection, statement, &changed)) return RecordWrite::Failed;
  return changed == 0 ? RecordWrite::Gone : RecordWrite::Written;
}

GoodsWrite::GoodsWrite(DatabaseConnection& connection) : connection_(connection) {
  // "exclusive": the lock for the commit is taken now too, so the commit
  // never waits for another program's readers.
  begun_ = ExecuteWrite(connection_, "begin exclusive");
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

// How many IDs one read of stored totals asks for.
constexpr size_t kIdChunk = 256;

// The totals the rows counted by ID hold, as they can grow (GrowableTotal),
// ordered by ID: a print of 100,000 goods keeps one per row through the write.
using StoredTotals = std::vector<std::pair<int64_t, std::optional<int64_t>>>;

// The reads of the counted rows: their ID and stored total by a chunk of
// IDs and by goods number, and both counts as stored by ID.
struct CountReads {
  std::unique_ptr<platform::PreparedStatement> byIds, byNumber, stored;
};

CountReads PrepareCountReads(DatabaseConnection& connection) {
  std::string markers = "?";
  for (size_t k = 1; k < kIdChunk; ++k) markers += ",?";
  const std::string rows = "select [ID],[item_totalpri] from tGoods where ";
  return {connection.Prepare(rows + "[ID] in (" + markers + ")"), connection.Prepare(rows + "[item_no]=?"),
          connection.Prepare("select [item_prinum],[item_totalpri] from tGoods where [ID]=?")};
}

// Reads the stored totals of the rows counted by ID, a chunk of IDs at a
// time. False when a read fails.
bool ReadTotalsById(platform::PreparedStatement& byIds, const std::vector<PrintCount>& counts,
                    StoredTotals& storedById) {
  std::vector<std::string> fields;
  std::vector<platform::PreparedStatement::Value> ids;
  storedById.reserve(counts.size());
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i].rowId) ids.emplace_back(*counts[i].rowId);
    if (ids.empty() || (ids.size() < kIdChunk && i + 1 < counts.size())) continue;
    ids.resize(kIdChunk, ids.front());  // the last chunk repeats an ID it has
    if (!byIds.Execute(ids)) return false;
    while (byIds.FetchRow(&fields))
      if (fields.size() >= 2) storedById.emplace_back(std::strtoll(fields[0].c_str(), nullptr, 10), GrowableTotal(fields[1]));
    if (byIds.Failed()) return false;
    ids.clear();
  }
  std::sort(storedById.begin(), storedById.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return true;
}

// The rows a count names: found is how many, id and total (as it can grow)
// those of the first. A count by goods number reads the rows with its
// number. False when the read fails.
bool FindCountedRow(platform::PreparedStatement& byNumber, const StoredTotals& storedById, const PrintCount& count,
                    int& found, int64_t& id, std::optional<int64_t>& total) {
  found = 0;
  id = count.rowId.value_or(0);
  if (count.idMissing || count.numberMissing) return true;
  if (count.rowId) {
    const auto at = std::lower_bound(storedById.begin(), storedById.end(), *count.rowId,
                                     [](const auto& stored, int64_t rowId) { return stored.first < rowId; });
    if (at != storedById.end() && at->first == *count.rowId) {
      found = 1;
      total = at->second;
    }
    return true;
  }
  if (!byNumber.Execute({count.goodsNumber})) return false;
  std::vector<std::string> fields;
  while (byNumber.FetchRow(&fields))
    if (++found == 1 && fields.size() >= 2) {
      id = std::strtoll(fields[0].c_str(), nullptr, 10);
      total = GrowableTotal(fields[1]);
    }
  return !byNumber.Failed();
}

// The counts a row holds, as stored; false when the read fails.
bool ReadStoredCounts(platform::PreparedStatement& read, int64_t id, StoredCounts& stored) {
  if (!read.Execute({id})) return false;
  std::vector<std::string> fields;
  stored = {true, "", ""};
  while (read.FetchRow(&fields))
    if (fields.size() >= 2) stored = {true, fields[0], fields[1]};
  return !read.Failed();
}

// The write of RecordPrintCounts, on the thread it runs on.
bool WriteCounts(DatabaseConnection& connection, const std::vector<PrintCount>& counts, std::vector<CountMiss>* missed,
                 const PrintJobRecord* job, std::vector<StoredCounts>* now) {
  GoodsWrite write(connection);
  if (!write.Begun()) return false;
  auto [byIds, byNumber, storedCounts] = PrepareCountReads(connection);
  // The SQLite driver compiles an update anew at every run unless it starts
  // with WITH; so written, it is compiled once and run per row. The table
  // named is never read, so SQLite builds none.
  std::unique_ptr<platform::PreparedStatement> update = connection.Prepare(
      "with [unread] as (select 1) update tGoods set [item_prinum]=?,[item_totalpri]=? where [ID]=?");
  if (!byIds || !byNumber || !storedCounts || !update) return write.Fail();
  StoredTotals storedById;
  if (!ReadTotalsById(*byIds, counts, storedById)) return write.Fail();
  // One transaction, so all counts or none.
  for (size_t i = 0; i < counts.size(); ++i) {
    const PrintCount& count = counts[i];
    // A count lands only on the one row it names.
    int found = 0;
    int64_t id = 0;
    std::optional<int64_t> base;
    if (!FindCountedRow(*byNumber, storedById, count, found, id, base)) return write.Fail();
    if (found != 1) {
      if (missed) (*missed)[i] = found == 0 ? CountMiss::NoRow : CountMiss::SeveralRows;
      continue;
    }
    // A total that cannot grow exactly keeps its counts, named as not recorded.
    int64_t total = 0;
    if (!base || __builtin_add_overflow(*base, count.added, &total)) {
      if (missed) (*missed)[i] = CountMiss::TotalCannotGrow;
      if (now && !ReadStoredCounts(*storedCounts, id, (*now)[i])) return write.Fail();
      continue;
    }
    const std::string lastRunText = std::to_string(count.lastRun), grown = std::to_string(total);
    if (!update->Execute({lastRunText, grown, id})) return write.Fail();
    if (now) (*now)[i] = {true, lastRunText, grown};
  }
  byIds.reset();
  byNumber.reset();
  storedCounts.reset();
  update.reset();
  if (job && !AddPrintJobRecord(connection, *job)) return write.Fail();
  return write.Commit();
}

}  // namespace

bool RecordPrintCounts(DatabaseConnection& connection, const std::vector<PrintCount>& counts,
                       std::vector<CountMiss>* missed, const PrintJobRecord* job, std::vector<StoredCounts>* now) {
  if (counts.empty() && !job) {
    if (missed) missed->clear();
    if (now) now->clear();
    return true;
  }
  // The write waits on the disk and on other programs' locks: it runs aside
  // while the window's messages pass. The answers are sized there too: for
  // a long print that is a step the window would wait for.
  return platform::RunLettingMessagesThrough([&] {
    if (missed) missed->assign(counts.size(), CountMiss::None);
    if (now) now->assign(counts.size(), {});
    return WriteCounts(connection, counts, missed, job, now);
  });
}

}  // namespace goods
