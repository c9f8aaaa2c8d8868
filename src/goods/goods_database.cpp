// The goods database: opening it, statement helpers, list filling and the list queries.
#include "goods/goods_database.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "core/translation.h"
#include "goods/user_columns.h"
#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {
namespace {

using platform::Gbk;

std::optional<std::string> resolvedPath;

// How long a list fill goes on before it lets the window repaint, how many
// records it reads between two looks at the clock, how many a reader on its
// own thread hands over at once, how long the window waits for them before
// it looks at its own events again, and how long rows read wait at most
// before they join the list.
constexpr auto kFillSlice = std::chrono::milliseconds(10);
constexpr auto kShowWait = std::chrono::milliseconds(250);
// The most rows that join the list at once: moving them in is the one step
// of a fill that grows with the rows.
constexpr size_t kRowsPerShow = 16384;
constexpr size_t kRowsPerLook = 16;
constexpr size_t kRowsPerHandOver = 256;
constexpr auto kReaderWait = std::chrono::milliseconds(5);

// A record's ID as the row value: its leading number truncated, 0 when missing.
int64_t RowValueOf(const platform::Recordset& records, int idField) {
  if (idField < 0) return 0;
  const double id = platform::ParseLeadingNumber(records.Field(idField));
  if (!std::isfinite(id) || std::fabs(id) > 9.0e18) return 0;
  return static_cast<int64_t>(id);
}

// What a fill needs of its list, taken on the window's thread, so that a
// reader on another thread never touches the list.
struct FillColumns {
  std::vector<std::string> titles;
  std::vector<bool> rightAligned;
};

FillColumns ColumnsOf(const ListView& list) {
  FillColumns columns;
  for (int column = 0; column < list.ColumnCount(); ++column) {
    columns.titles.push_back(list.ColumnTitle(column));
    columns.rightAligned.push_back(list.ColumnAlignment(column) == ListView::AlignRight);
  }
  return columns;
}

// Index of the query field named like each list column (column 0 stays -1).
std::vector<int> FieldsByTitle(const platform::Recordset& records, const std::vector<std::string>& titles) {
  std::vector<int> fields(titles.size(), -1);
  for (size_t column = 1; column < titles.size(); ++column) fields[column] = records.FindField(titles[column]);
  return fields;
}

// Records read for a list, flat: the reading thread allocates little, and
// the rows the list keeps are made on the window's thread.
struct ReadRows {
  std::vector<int64_t> values;   // one per record
  std::string texts;             // the cells of columns 1 onward, record after record
  std::vector<uint32_t> ends;    // where each of those cells ends in texts
};

// Reads the records of a query that ran (nullptr: it failed) into read,
// which handOver gets after every few records and once more at the end
// (last true); it takes what it wants out of it. False when the query or a
// fetch failed (the connection's LastError() tells why); the records read
// until then are handed over all the same. Reading ends early, and reports
// success, once stop is set.
bool ReadListRows(std::unique_ptr<platform::Recordset> records, const FillColumns& columns,
                  const std::function<void(ReadRows& read, bool last)>& handOver,
                  const std::atomic<bool>& stop) {
  if (!records) return false;
  const size_t count = columns.titles.size();
  const std::vector<int> fields = FieldsByTitle(*records, columns.titles);
  const int idField = records->FindField("ID");
  std::vector<int> used = fields;
  used.push_back(idField);
  records->ReadOnlyFields(used);
  ReadRows read;
  for (; !records->IsEnd() && !stop.load(std::memory_order_relaxed); records->MoveNext()) {
    read.values.push_back(RowValueOf(*records, idField));
    for (size_t column = 1; column < count; ++column) {
      const std::string text = records->Field(fields[column]);
      read.texts += columns.rightAligned[column] ? RightAlignedCellText(text) : text;
      read.ends.push_back(static_cast<uint32_t>(read.texts.size()));
    }
    if (read.values.size() % kRowsPerLook == 0) handOver(read, false);
  }
  const bool complete = !records->Failed();
  records->Close();
  handOver(read, true);
  return complete;
}

// Turns the records read into list rows at the end of rows, and empties read.
void MakeRows(ReadRows& read, size_t count, std::vector<ListView::RowData>& rows) {
  const std::string_view texts = read.texts;
  const uint32_t* ends = read.ends.data();
  uint32_t start = 0;
  for (int64_t value : read.values) {
    // Column 0 stays empty; cell c (from 1) ends at ends[c - 1].
    rows.emplace_back(platform::RowCells(count,
                                         [&](size_t c) {
                                           if (c == 0) return std::string_view();
                                           const uint32_t from = c == 1 ? start : ends[c - 2];
                                           return texts.substr(from, ends[c - 1] - from);
                                         }),
                      value);
    if (count > 1) {
      start = ends[count - 2];
      ends += count - 1;
    }
  }
  read.values.clear();
  read.texts.clear();
  read.ends.clear();
}

// Records that a reading thread hands over to the window's thread.
struct SharedRows {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<ReadRows> batches;
  bool done = false;
};

int RememberedMarkerRow(const ListView& list) { return static_cast<int>(platform::ParseLeadingNumber(list.tag)); }

// Marks the row and remembers it as the marked one.
void SetMarker(ListView& list, int row) {
  list.tag = std::to_string(row);
  if (row < 0) return;
  list.SetRowImage(row, 0);
  list.scrollTo(list.model()->index(row, 0));
}

std::string TrimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One "[column] as [alias]" pair of a list query.
std::string Alias(const std::string& expression, const std::string& key, const char* defaultUtf8) {
  return expression + " as [" + ListTitle(key, Gbk(defaultUtf8)) + "]";
}

// Every count update and every class lookup finds its rows by these numbers.
void AddMissingIndexes(DatabaseConnection& connection) {
  struct Index {
    const char* name;
    const char* table;
    const char* column;
  };
  static const Index kIndexes[] = {{"ix_tGoods_item_no", "tGoods", "item_no"},
                                   {"ix_tClass_item_clsno", "tClass", "item_clsno"}};
  std::string names;
  for (const Index& index : kIndexes) names += std::string(names.empty() ? "'" : ",'") + index.name + "'";
  std::vector<std::string> present;
  {
    auto records = connection.RunQuery("select name from sqlite_master where type='index' and name in (" + names + ")");
    if (!records) return;  // not readable now: the next opening tries again
    for (; !records->IsEnd(); records->MoveNext()) present.push_back(records->Field(0));
  }
  for (const Index& index : kIndexes)
    if (std::find(present.begin(), present.end(), index.name) == present.end())
      // Fails on a read-only file, which then does without.
      connection.ExecuteStatement(std::string("create index if not exists [") + index.name + "] on [" + index.table +
                                  "]([" + index.column + "])");
}

std::string ClassFilter(const std::string& classFilter) {
  return ClassFilterClause(classFilter.empty() ? std::nullopt : std::optional<std::string>(classFilter));
}

}  // namespace

std::string ResolveGoodsDatabasePath() {
  if (resolvedPath) return *resolvedPath;
  for (const std::string& folder : {platform::CurrentDirectory(), platform::ProgramDirectory()}) {
    const std::string path = folder + "/" + kGoodsDatabaseFile;
    if (platform::FileExists(path)) {
      resolvedPath = path;
      return path;
    }
  }
  return {};
}

void ResetGoodsDatabasePath() { resolvedPath.reset(); }

namespace {

bool ConnectGoodsDatabase(DatabaseConnection& connection, int timeoutMs) {
  const std::string path = ResolveGoodsDatabasePath();
  if (path.empty()) {
    connection.SetLastError(std::string(kGoodsDatabaseFile) + ": " + Gbk("文件不存在"));
    return false;
  }
  return connection.OpenConnection(platform::SqliteConnectionText(path, timeoutMs));
}

}  // namespace

bool OpenGoodsDatabase(DatabaseConnection& connection) {
  if (!ConnectGoodsDatabase(connection, kGoodsDatabaseTimeoutMs)) return false;
  AddMissingIndexes(connection);
  // A user item change that a killed program left half done is finished
  // before anything reads the goods columns.
  FinishUserItemChange(connection);
  connection.SetLastError({});
  return true;
}

bool ProbeGoodsDatabase(DatabaseConnection& probe) {
  if (!ConnectGoodsDatabase(probe, kGoodsDatabaseTimeoutMs)) return false;
  return probe.RunQuery("select (select count(*) from [tGoods] where 0 = 1) + (select count(*) from [tClass] where 0 = 1)") !=
         nullptr;
}

bool GoodsDatabaseInUse(const DatabaseConnection& connection) {
  constexpr int kSqliteBusy = 5;  // the primary result code, also under its extended ones
  return (connection.LastNativeError() & 0xFF) == kSqliteBusy;
}

std::string NothingSavedMessage(const DatabaseConnection& connection) {
  return core::TranslateText("MainWinInfo43", Gbk("没有保存任何改动：")) + "\r\n" + connection.LastError();
}

std::string SqlLiteral(const std::string& value) {
  std::string out;
  out.reserve(value.size() + 2);
  out.push_back('\'');
  for (char c : value) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  out.push_back('\'');
  return out;
}

std::string PickedRecordCondition(const std::string& keyColumn, int64_t id, const std::string& keyText) {
  if (id <= 0) return "[" + keyColumn + "]=" + SqlLiteral(keyText);
  return "[ID]=" + std::to_string(id);
}

std::string QuotedColumn(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  return out + "\"";
}

bool IsUsableColumnName(const std::string& name) {
  if (name.empty()) return false;
  const std::string utf8 = platform::GbkToUtf8(name);
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return false;
  }
  // A cut or undecodable character would name another column in the driver.
  return platform::Utf8ToGbk(utf8) == name;
}

std::string ListTitle(const std::string& key, const std::string& defaultText) {
  std::string title = core::TranslateText(key, defaultText);
  return core::IsUsableListTitle(title) ? title : defaultText;
}

bool IsNumberText(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  const size_t end = text.find_last_not_of(' ') + 1;
  if (i == std::string::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < end; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits > 0;
}

std::string RightAlignedCellText(const std::string& text) {
  return IsNumberText(text) ? platform::FormatNumber(platform::ParseLeadingNumber(text), 2) : text;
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

bool RecordPrintCounts(DatabaseConnection& connection, const std::vector<PrintCount>& counts,
                       std::vector<CountMiss>* missed) {
  if (missed) missed->assign(counts.size(), CountMiss::None);
  if (counts.empty()) return true;
  platform::ProcessPendingMessages();
  GoodsWrite write(connection);
  if (!write.Begun()) return false;
  // The stored totals of the rows counted by ID are read a chunk of IDs at
  // a time; a count by goods number reads the rows with its number.
  constexpr size_t kChunk = 256;
  std::string markers = "?";
  for (size_t k = 1; k < kChunk; ++k) markers += ",?";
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
  std::vector<std::string> fields;
  std::unordered_map<int64_t, std::string> storedById;
  std::vector<platform::PreparedStatement::Value> ids;
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i].rowId != 0) ids.emplace_back(counts[i].rowId);
    if (ids.empty() || (ids.size() < kChunk && i + 1 < counts.size())) continue;
    ids.resize(kChunk, ids.front());  // the last chunk repeats an ID it has
    if (!byIds->Execute(ids)) return write.Fail();
    while (byIds->FetchRow(&fields))
      if (fields.size() == 2) storedById[std::strtoll(fields[0].c_str(), nullptr, 10)] = fields[1];
    if (byIds->Failed()) return write.Fail();
    ids.clear();
  }
  for (size_t i = 0; i < counts.size(); ++i) {
    const PrintCount& count = counts[i];
    // A count lands only on the one row it names.
    int found = 0;
    int64_t id = count.rowId;
    std::string stored;
    if (count.rowId != 0) {
      const auto at = storedById.find(count.rowId);
      if (at != storedById.end()) {
        found = 1;
        stored = at->second;
      }
    } else {
      if (!byNumber->Execute({count.goodsNumber})) return write.Fail();
      while (byNumber->FetchRow(&fields))
        if (++found == 1 && fields.size() == 2) {
          id = std::strtoll(fields[0].c_str(), nullptr, 10);
          stored = fields[1];
        }
      if (byNumber->Failed()) return write.Fail();
    }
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
  return write.Commit();
}

int FindColumnByTitle(ListView& list, const std::string& title) {
  platform::ProcessPendingMessages();
  for (int column = 0; column < list.ColumnCount(); ++column)
    if (list.ColumnTitle(column) == title) return column;
  return -1;
}

void MarkCurrentRow(ListView& list) {
  list.SetRowImage(RememberedMarkerRow(list), -1);
  const int current = list.CurrentRow();
  list.tag = std::to_string(current);
  if (current >= 0) list.SetRowImage(current, 0);
  list.viewport()->update();
}

void RemoveCurrentRowAndMarkLast(ListView& list) {
  const int current = list.CurrentRow();
  if (current < 0) return;
  {
    // The view moves its current row while the row goes, before the row is
    // gone; a listener marking that move would leave a second marker behind.
    const QSignalBlocker quiet(list);
    list.DeleteRow(current);
    list.SetCurrentRow(list.RowCount() - 1);
  }
  MarkCurrentRow(list);
}

void DeleteCurrentRow(DatabaseConnection& connection, ListView& list, const std::string& table,
                      const std::string& condition) {
  if (list.CurrentRow() < 0) return;
  DeleteRows(connection, table, condition, true);
  RemoveCurrentRowAndMarkLast(list);
}

std::string FormatDateText(const std::tm& date, int days) {
  platform::ProcessPendingMessages();
  std::tm day = date;
  day.tm_mday += days;
  day.tm_hour = 12;  // away from midnight, so a daylight-saving change cannot move the day
  day.tm_min = day.tm_sec = 0;
  day.tm_isdst = -1;
  std::mktime(&day);
  return std::to_string(day.tm_year + 1900) + "-" + std::to_string(day.tm_mon + 1) + "-" + std::to_string(day.tm_mday);
}

void ReportUnreadList(const DatabaseConnection& connection) {
  platform::ShowMessage(
      core::TranslateText("MainWinInfo34", Gbk("数据没能全部读出，列表可能不完整：")) + "\r\n" + connection.LastError(),
      core::TranslateText("MainWinInfoa", Gbk("提示")), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

namespace {

// A list fill from the query's text, or (query nullptr) from a statement
// prepared on the connection, which runs after the pending messages went
// through; none prepared gives a failed fill. report: a failure is told here.
bool FillList(DatabaseConnection& connection, ListView& list, const std::string* query,
              std::unique_ptr<platform::Recordset> prepared, int index, bool keepIndex, QWidget* strip,
              bool hideStrip, bool report) {
  platform::ProcessPendingMessages();
  // The window's events run while the list fills; one of them may fill the
  // list anew (another class picked, 刷新 pressed twice). The later fill
  // owns the list from then on: this one stops reading and adds nothing.
  const uint64_t fill = ++list.fills;
  std::atomic<bool> stop = false;
  const auto superseded = [&list, &stop, fill] {
    if (list.fills != fill) stop = true;
    return stop.load();
  };
  list.ClearRows();
  if (hideStrip && strip) strip->hide();
  const FillColumns columns = ColumnsOf(list);
  bool complete = false;
  // Every change of the row count lays the list out again and repaints it,
  // so the rows read join the list when there are as many as it shows
  // already (or when they have waited long): the first rows show at once,
  // and a long list is laid out a few times, not once per slice.
  auto lastShown = std::chrono::steady_clock::now();
  const auto show = [&list, &lastShown](std::vector<ListView::RowData>& rows, bool last) {
    const auto now = std::chrono::steady_clock::now();
    if (rows.empty() || !(last || rows.size() >= static_cast<size_t>(list.RowCount()) || now - lastShown >= kShowWait))
      return;
    if (rows.size() <= kRowsPerShow) {
      list.AppendRows(std::move(rows));
      rows.clear();
    } else {
      const auto end = rows.begin() + kRowsPerShow;
      list.AppendRows(std::vector<ListView::RowData>(std::make_move_iterator(rows.begin()), std::make_move_iterator(end)));
      rows.erase(rows.begin(), end);
    }
    lastShown = now;
  };
  const size_t count = columns.titles.size();
  std::vector<ListView::RowData> held;
  auto sliceEnd = std::chrono::steady_clock::now() + kFillSlice;
  // Lets the window repaint when the slice is over.
  const auto endOfSlice = [&](bool force) {
    if (superseded() || (!force && std::chrono::steady_clock::now() < sliceEnd)) return;
    show(held, false);
    platform::ProcessPendingMessages();
    sliceEnd = std::chrono::steady_clock::now() + kFillSlice;
  };
  // Read on a thread with a connection of its own, so the window keeps
  // repainting however long the driver takes; an open transaction's
  // changes are seen only through its own connection, and a connection
  // that cannot be opened twice is read here, in slices.
  DatabaseConnection reader;
  if (query && !connection.InTransaction() && reader.OpenLike(connection)) {
    SharedRows shared;
    bool readerComplete = false;
    std::thread thread([&] {
      readerComplete = ReadListRows(
          reader.RunQuery(*query), columns,
          [&shared](ReadRows& read, bool last) {
            if (read.values.empty() || (!last && read.values.size() < kRowsPerHandOver)) return;
            const std::lock_guard<std::mutex> lock(shared.mutex);
            shared.batches.push_back(std::move(read));
            read = ReadRows();
            shared.arrived.notify_one();
          },
          stop);
      const std::lock_guard<std::mutex> lock(shared.mutex);
      shared.done = true;
      shared.arrived.notify_one();
    });
    for (bool done = false; !done;) {
      std::vector<ReadRows> batches;
      {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.arrived.wait_for(lock, kReaderWait, [&shared] { return shared.done || !shared.batches.empty(); });
        done = shared.done;
        batches.swap(shared.batches);
      }
      for (ReadRows& batch : batches) {
        if (superseded()) break;
        MakeRows(batch, count, held);
        endOfSlice(false);
      }
      if (!done) endOfSlice(batches.empty());
    }
    thread.join();
    reader.Close();
    complete = readerComplete;
    if (!complete && !superseded()) connection.SetLastError(reader.LastError());
  } else {
    // A prepared statement runs as it was checked; a run that fails gives none.
    std::unique_ptr<platform::Recordset> records =
        query ? connection.RunQuery(*query) : (prepared && prepared->MoveFirst() ? std::move(prepared) : nullptr);
    complete = ReadListRows(
        std::move(records), columns,
        [&](ReadRows& read, bool last) {
          if (superseded()) return;
          MakeRows(read, count, held);
          if (!last) endOfSlice(false);
        },
        stop);
  }
  while (!held.empty() && !superseded()) {
    show(held, true);
    if (!held.empty()) platform::ProcessPendingMessages();
  }
  // The later fill has made its rows, current row and marker.
  if (superseded()) return true;
  const int current = list.RowCount() == 0 ? -1 : (keepIndex ? index : 0);
  list.SetCurrentRow(current);
  // The fill also remembers the row it marks, so the next move clears this marker.
  SetMarker(list, list.CurrentRow());
  if (!complete && report) ReportUnreadList(connection);
  return complete;
}

}  // namespace

bool FillListFromQuery(DatabaseConnection& connection, ListView& list, const std::string& query, int index,
                       bool keepIndex, QWidget* strip, bool hideStrip) {
  return FillList(connection, list, &query, nullptr, index, keepIndex, strip, hideStrip, true);
}

bool FillListFromPrepared(DatabaseConnection& connection, ListView& list, std::unique_ptr<platform::Recordset> records,
                          QWidget* strip) {
  return FillList(connection, list, nullptr, std::move(records), 0, false, strip, true, false);
}

bool FillClassList(DatabaseConnection& connection, ListView& list, const std::string& query, QComboBox* combo,
                   bool comboMode) {
  platform::ProcessPendingMessages();
  list.ClearRows();
  if (comboMode) {
    if (combo) combo->clear();
  } else {
    const int row = list.AddRow(0);
    list.SetCellText(row, 2, core::TranslateText("ProduWinInfo5", Gbk("全部")));
  }
  const int columns = list.ColumnCount();
  auto records = connection.RunQuery(query);
  bool complete = records != nullptr;
  if (records) {
    const std::vector<int> fields = FieldsByTitle(*records, ColumnsOf(list).titles);
    const int idField = records->FindField("ID");
    bool any = false;
    for (; !records->IsEnd(); records->MoveNext()) {
      std::vector<std::string> cells(static_cast<size_t>(std::max(0, columns)));
      std::string joined;
      for (int column = 1; column < columns; ++column) {
        cells[column] = records->Field(fields[column]);
        joined += " " + cells[column];
      }
      const int index = list.AddRow(std::move(cells), RowValueOf(*records, idField));
      if (comboMode && combo) combo->addItem(platform::ToQString(TrimSpaces(joined)), index);
      any = true;
    }
    complete = !records->Failed();
    records->Close();
    // Every column fits its widest cell, as if resized after each record.
    if (any)
      for (int column = 1; column < columns; ++column) list.resizeColumnToContents(column);
  }
  if (columns >= 2)
    list.SetColumnWidth(columns - 1, std::max(0, list.viewport()->width() - list.columnWidth(columns - 2)));
  if (comboMode && combo && combo->count() > 0) combo->setCurrentIndex(0);
  if (!complete) ReportUnreadList(connection);
  return complete;
}

std::string ClassListQuery(char letter) {
  const std::string prefix = std::string("MainWinListVew") + letter;
  return "select *," + Alias("[item_clsno]", prefix + "1", "品类编号") + "," +
         Alias("[item_clsname]", prefix + "2", "品类名称") + " from tClass";
}

std::string GoodsListQuery(const std::string& classFilter, const std::string& fields) {
  struct Column {
    const char* name;
    const char* title;
  };
  static const Column kColumns[] = {
      {"item_no", "商品编号"},   {"item_name", "品名"},          {"item_clsno", "品类"},
      {"item_subno", "条码"},    {"item_salpri", "价格"},        {"item_period", "保质期"},
      {"item_netwei", "净含量"}, {"item_proarea", "生产标准号"}, {"item_supoth", "配料"},
  };
  std::string sql = "select " + fields;
  int n = 1;
  for (const Column& column : kColumns)
    sql.append(",").append(
        Alias(std::string("[") + column.name + "]", "MainWinListVewc" + std::to_string(n++), column.title));
  return sql + " from tGoods" + ClassFilter(classFilter);
}

std::string PrintListQuery(const std::string& classFilter, const std::string& fields) {
  struct Column {
    std::string expression;
    int number;
    const char* title;
  };
  const std::string today = FormatDateText(platform::Now(), 0);
  const Column columns[] = {
      {"''", 0, "打印"},
      {"[item_prinum]", 11, "最近印数"},
      {"[item_totalpri]", 12, "共计印数"},
      {"'1'", 1, "打印数量"},
      {SqlLiteral(today), 2, "生产日期"},
      {"[item_no]", 13, "商品编号"},
      {"[item_name]", 3, "品名"},
      {"[item_clsno]", 5, "品类"},
      {"[item_subno]", 4, "条码"},
      {"[item_salpri]", 6, "价格"},
      {"[item_period]", 8, "保质期"},
      {"[item_netwei]", 7, "净含量"},
      {"[item_proarea]", 9, "生产标准号"},
      {"[item_supoth]", 10, "配料"},
  };
  std::string sql = "select " + fields;
  for (const Column& column : columns)
    sql.append(",").append(Alias(column.expression, "MainWinListVewe" + std::to_string(column.number), column.title));
  return sql + " from tGoods" + ClassFilter(classFilter);
}

bool FillPrintList(DatabaseConnection& connection, ListView& list, const std::string& whereClause, QWidget* strip) {
  return FillListFromQuery(connection, list, PrintListQuery("", GoodsFieldsForList(connection, list)) + whereClause, 0,
                           false, strip, true);
}

std::vector<std::string> GoodsColumnNames(DatabaseConnection& connection) {
  const std::unique_ptr<platform::Recordset> columns = connection.RunQuery("select * from tGoods where 1 = 0;");
  if (!columns || columns->Failed()) return {};
  return columns->FieldNames();
}

std::string GoodsFieldsForList(DatabaseConnection& connection, const ListView& list) {
  std::string fields;
  for (const std::string& name : GoodsColumnNames(connection)) {
    bool read = platform::EqualsIgnoreAsciiCase(name, "ID");
    for (int column = 1; !read && column < list.ColumnCount(); ++column)
      read = platform::EqualsIgnoreAsciiCase(name, list.ColumnTitle(column));
    if (!read) continue;
    fields += (fields.empty() ? "" : ",") + QuotedColumn(name);
  }
  return fields.empty() ? "*" : fields;
}

std::string ClassFilterClause(const std::optional<std::string>& classNumber) {
  return classNumber ? " where [item_clsno]=" + SqlLiteral(*classNumber) : std::string();
}

std::optional<std::string> PickerClassNumber(ListView& picker, char letter) {
  const int row = picker.CurrentRow();
  if (row <= 0) return std::nullopt;
  const int column =
      FindColumnByTitle(picker, core::TranslateText(std::string("MainWinListVew") + letter + "1", Gbk("品类编号")));
  // A class whose number is empty is still a class: it filters to its goods.
  return picker.CellText(row, column);
}

}  // namespace goods
