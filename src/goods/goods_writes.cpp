// The writes of the goods database and the print counts.
#include "goods/goods_writes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "core/translation.h"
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
  const std::string s = platform::ToHalfWidth(stored);
  const auto isDigit = [&s](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Spelt out, the numbers no whole number holds.
  for (const std::string_view word : {"infinity", "inf", "nan"}) {
    const size_t end = i + word.size();
    if (end <= s.size() && platform::EqualsIgnoreAsciiCase(std::string_view(s).substr(i, word.size()), word) &&
        (end == s.size() || !std::isalnum(static_cast<unsigned char>(s[end]))))
      return std::nullopt;
  }
  // The number is digits x 10^shift; worked out in whole numbers, so it
  // stays exact where a double would round.
  std::string digits;
  int64_t shift = 0;
  for (; isDigit(i); ++i) digits += s[i];
  if (i < s.size() && s[i] == '.')
    for (++i; isDigit(i); ++i, --shift) digits += s[i];
  if (digits.empty()) return 0;  // no number: counts as 0
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    const bool negativeExponent = j < s.size() && s[j] == '-';
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    int64_t exponent = 0;  // far beyond any whole number's digits already
    for (; isDigit(j); ++j) exponent = std::min<int64_t>(exponent * 10 + (s[j] - '0'), 1000000);
    shift += negativeExponent ? -exponent : exponent;  // 0 without digits: no exponent
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (shift < 0) digits.resize(digits.size() - std::min<size_t>(digits.size(), static_cast<size_t>(-shift)));
  if (digits.empty()) return 0;
  // 19 digits hold every 64-bit whole number and fit an unsigned one.
  if (shift > 0 && digits.size() + static_cast<size_t>(shift) <= 19) digits.append(static_cast<size_t>(shift), '0');
  else if (shift > 0) return std::nullopt;
  if (digits.size() > 19) return std::nullopt;
  const uint64_t magnitude = std::strtoull(digits.c_str(), nullptr, 10);
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (magnitude > limit) return std::nullopt;
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

namespace {

// How many IDs one read of stored totals asks for.
constexpr size_t kIdChunk = 256;

// Reads the stored totals of the rows counted by ID, a chunk of IDs at a
// time. False when a read fails.
bool ReadTotalsById(platform::PreparedStatement& byIds, const std::vector<PrintCount>& counts,
                    std::unordered_map<int64_t, std::string>& storedById) {
  std::vector<std::string> fields;
  std::vector<platform::PreparedStatement::Value> ids;
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i].rowId != 0) ids.emplace_back(counts[i].rowId);
    if (ids.empty() || (ids.size() < kIdChunk && i + 1 < counts.size())) continue;
    ids.resize(kIdChunk, ids.front());  // the last chunk repeats an ID it has
    if (!byIds.Execute(ids)) return false;
    while (byIds.FetchRow(&fields))
      if (fields.size() == 2) storedById[std::strtoll(fields[0].c_str(), nullptr, 10)] = fields[1];
    if (byIds.Failed()) return false;
    ids.clear();
  }
  return true;
}

// The rows a count names: found is how many, id and stored those of the
// first. A count by goods number reads the rows with its number. False when
// the read fails.
bool FindCountedRow(platform::PreparedStatement& byNumber, const std::unordered_map<int64_t, std::string>& storedById,
                    const PrintCount& count, int& found, int64_t& id, std::string& stored) {
  found = 0;
  id = count.rowId;
  if (count.rowId != 0) {
    const auto at = storedById.find(count.rowId);
    if (at != storedById.end()) {
      found = 1;
      stored = at->second;
    }
    return true;
  }
  if (!byNumber.Execute({count.goodsNumber})) return false;
  std::vector<std::string> fields;
  while (byNumber.FetchRow(&fields))
    if (++found == 1 && fields.size() == 2) {
      id = std::strtoll(fields[0].c_str(), nullptr, 10);
      stored = fields[1];
    }
  return !byNumber.Failed();
}

}  // namespace

bool RecordPrintCounts(DatabaseConnection& connection, const std::vector<PrintCount>& counts,
                       std::vector<CountMiss>* missed, const PrintJobRecord* job) {
  if (missed) missed->assign(counts.size(), CountMiss::None);
  if (counts.empty() && !job) return true;
  platform::ProcessPendingMessages();
  GoodsWrite write(connection);
  if (!write.Begun()) return false;
  std::string markers = "?";
  for (size_t k = 1; k < kIdChunk; ++k) markers += ",?";
  const std::string rows = "select [ID],[item_totalpri] from tGoods where ";
  // The SQLite driver compiles an update anew at every run unless it starts
  // with WITH; so written, it is compiled once and run per row. The table
  // named is never read, so SQLite builds none.
  std::unique_ptr<platform::PreparedStatement> byIds = connection.Prepare(rows + "[ID] in (" + markers + ")"),
                                               byNumber = connection.Prepare(rows + "[item_no]=?"),
                                               update = connection.Prepare(
                                                   "with [unread] as (select 1) update tGoods "
                                                   "set [item_prinum]=?,[item_totalpri]=? where [ID]=?");
  if (!byIds || !byNumber || !update) return write.Fail();
  std::unordered_map<int64_t, std::string> storedById;
  if (!ReadTotalsById(*byIds, counts, storedById)) return write.Fail();
  for (size_t i = 0; i < counts.size(); ++i) {
    const PrintCount& count = counts[i];
    // A count lands only on the one row it names.
    int found = 0;
    int64_t id = 0;
    std::string stored;
    if (!FindCountedRow(*byNumber, storedById, count, found, id, stored)) return write.Fail();
    if (found != 1) {
      if (missed) (*missed)[i] = found == 0 ? CountMiss::NoRow : CountMiss::SeveralRows;
      continue;
    }
    // A total that cannot grow exactly keeps its counts, named as not recorded.
    const std::optional<int64_t> base = GrowableTotal(stored);
    int64_t total = 0;
    if (!base || __builtin_add_overflow(*base, count.added, &total)) {
      if (missed) (*missed)[i] = CountMiss::TotalCannotGrow;
      continue;
    }
    if (!update->Execute({std::to_string(count.lastRun), std::to_string(total), id})) return write.Fail();
  }
  byIds.reset();
  byNumber.reset();
  update.reset();
  if (job && !AddPrintJobRecord(connection, *job)) return write.Fail();
  return write.Commit();
}

}  // namespace goods
