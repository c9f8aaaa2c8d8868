// Filling a report list from a query.
#include "goods/list_fill.h"

#include <QComboBox>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "core/translation.h"
#include "goods/list_ids.h"
#include "goods/sql_text.h"
#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {
namespace {

using platform::Gbk;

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

// What a fill needs of its list, taken on the window's thread, so that a
// reader on another thread never touches the list.
struct FillColumns {
  std::vector<std::string> titles;
  std::vector<bool> rightAligned;
  std::vector<bool> builtIn;  // carries a key (ListView::ColumnKey)
};

FillColumns ColumnsOf(const ListView& list) {
  FillColumns columns;
  for (int column = 0; column < list.ColumnCount(); ++column) {
    columns.titles.push_back(list.ColumnTitle(column));
    columns.rightAligned.push_back(list.ColumnAlignment(column) == ListView::AlignRight);
    columns.builtIn.push_back(!list.ColumnKey(column).empty());
  }
  return columns;
}

// Index of the query field named like each list column (column 0 stays -1):
// the first one, ASCII case ignored, that no other column took. The built-in
// columns choose first, so a user column named like one of them (the list
// queries give the built-in fields first) never takes its field.
std::vector<int> FieldsByTitle(const platform::Recordset& records, const FillColumns& columns) {
  const std::vector<std::string>& names = records.FieldNames();
  std::vector<bool> taken(names.size(), false);
  std::vector<int> fields(columns.titles.size(), -1);
  for (const bool builtIn : {true, false})
    for (size_t column = 1; column < columns.titles.size(); ++column) {
      if (columns.builtIn[column] != builtIn) continue;
      for (size_t field = 0; field < names.size() && fields[column] < 0; ++field)
        if (!taken[field] && platform::EqualsIgnoreAsciiCase(names[field], columns.titles[column])) {
          fields[column] = static_cast<int>(field);
          taken[field] = true;
        }
    }
  return fields;
}

// Records read for a list, flat: the reading thread allocates little, and
// the rows the list keeps are made on the window's thread.
struct ReadRows {
  std::vector<std::optional<int64_t>> values;  // one per record: its ID, if it has one
  std::string texts;             // the cells of columns 1 onward, record after record
  std::vector<uint32_t> ends;    // where each of those cells ends in texts
};

// The most a fill may read before it stops: rows, and bytes of cell text.
struct ReadLimit {
  size_t rows = 0;  // 0: no limit
  size_t bytes = 0;
};

// Reads the records of a query that ran (nullptr: it failed) into read,
// which handOver gets after every few records and once more at the end
// (last true); it takes what it wants out of it. False when the query or a
// fetch failed (the connection's LastError() tells why); the records read
// until then are handed over all the same. Reading ends early, and reports
// success, once stop is set, or (setting tooLarge and stop) once it would
// read more than limit.
bool ReadListRows(platform::Recordset* records, const FillColumns& columns,
                  const std::function<void(ReadRows& read, bool last)>& handOver, std::atomic<bool>& stop,
                  std::vector<RefusedId>& refused, const ReadLimit& limit = {},
                  std::atomic<bool>* tooLarge = nullptr) {
  if (!records) return false;
  const size_t count = columns.titles.size();
  const std::vector<int> fields = FieldsByTitle(*records, columns);
  const int idField = records->FindField("ID");
  std::vector<int> used = fields;
  used.push_back(idField);
  records->ReadOnlyFields(used);
  ReadRows read;
  int64_t record = 0;
  size_t bytes = 0;
  for (; !records->IsEnd() && !stop.load(std::memory_order_relaxed); records->MoveNext()) {
    if ((limit.rows && static_cast<size_t>(record) >= limit.rows) || (limit.bytes && bytes >= limit.bytes)) {
      if (tooLarge) *tooLarge = true;
      stop = true;
      break;
    }
    std::optional<int64_t> value;
    if (!AcceptedRowValue(*records, idField, ++record, refused, value)) continue;
    const size_t before = read.texts.size();
    read.values.push_back(value);
    for (size_t column = 1; column < count; ++column) {
      const std::string text = records->Field(fields[column]);
      read.texts += columns.rightAligned[column] ? RightAlignedCellText(text) : text;
      read.ends.push_back(static_cast<uint32_t>(read.texts.size()));
    }
    bytes += read.texts.size() - before;
    if (read.values.size() % kRowsPerLook == 0) handOver(read, false);
  }
  const bool complete = !records->Failed();
  handOver(read, true);
  return complete;
}

// Turns the records read into list rows at the end of rows, and empties read.
void MakeRows(ReadRows& read, size_t count, std::vector<ListView::RowData>& rows) {
  const std::string_view texts = read.texts;
  const uint32_t* ends = read.ends.data();
  uint32_t start = 0;
  for (const std::optional<int64_t>& value : read.values) {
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

// Marks the row and remembers it as the marked one.
void SetMarker(ListView& list, int row) {
  list.tag = std::to_string(row);
  if (row < 0) return;
  list.SetRowImage(row, 0);
  list.scrollTo(list.model()->index(row, 0));
}

// Hands the records read over to the window's thread once there are enough
// of them, or at the end.
void HandOver(SharedRows& shared, ReadRows& read, bool last) {
  if (read.values.empty() || (!last && read.values.size() < kRowsPerHandOver)) return;
  const std::lock_guard<std::mutex> lock(shared.mutex);
  shared.batches.push_back(std::move(read));
  read = ReadRows();
  shared.arrived.notify_one();
}

// Takes the batches handed over, waiting a little for them; done once the
// reader has ended.
std::vector<ReadRows> TakeBatches(SharedRows& shared, bool& done) {
  std::vector<ReadRows> batches;
  std::unique_lock<std::mutex> lock(shared.mutex);
  shared.arrived.wait_for(lock, kReaderWait, [&shared] { return shared.done || !shared.batches.empty(); });
  done = shared.done;
  batches.swap(shared.batches);
  return batches;
}

// One fill of a list, from its start to its finish. The window's events run
// while the list fills; one of them may fill the list anew (another class
// picked, 刷新 pressed twice). The later fill owns the list from then on:
// this one stops reading and adds nothing.
class ListFill {
 public:
  ListFill(ListView& list, QWidget* strip, bool hideStrip) : list_(list), fill_(++list.fills) {
    list_.ClearRows();
    if (hideStrip && strip) strip->hide();
    columns_ = ColumnsOf(list_);
    lastShown_ = std::chrono::steady_clock::now();
    sliceEnd_ = std::chrono::steady_clock::now() + kFillSlice;
  }

  bool Superseded() {
    if (list_.fills != fill_) stop_ = true;
    return stop_.load();
  }

  // Reads on a thread with a connection of its own, so the window keeps
  // repainting however long the driver takes.
  bool ReadOnThread(DatabaseConnection& reader, const std::string& query) {
    SharedRows shared;
    bool readerComplete = false;
    std::thread thread([&] {
      const std::unique_ptr<platform::Recordset> records = reader.RunQuery(query);
      readerComplete = ReadListRows(
          records.get(), columns_, [&shared](ReadRows& read, bool last) { HandOver(shared, read, last); }, stop_,
          refused_);
      const std::lock_guard<std::mutex> lock(shared.mutex);
      shared.done = true;
      shared.arrived.notify_one();
    });
    for (bool done = false; !done;) {
      std::vector<ReadRows> batches = TakeBatches(shared, done);
      for (ReadRows& batch : batches) {
        if (Superseded()) break;
        MakeRows(batch, columns_.titles.size(), held_);
        EndOfSlice(false);
      }
      if (!done) EndOfSlice(batches.empty());
    }
    thread.join();
    reader.Close();
    return readerComplete;
  }

  // Runs a prepared statement and reads it on a thread while the window
  // takes its messages (pump): stopped, and the list emptied, when the
  // bounds say so.
  FillEnd ReadPreparedOnThread(platform::Recordset& records, const FillBounds& bounds) {
    SharedRows shared;
    bool readerComplete = false;
    std::atomic<bool> running = true, tooLarge = false;
    // The driver's own time limit is a little later than the window's, in
    // case no interrupt reaches it.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(bounds.timeLimit).count();
    records.SetBounds(seconds > 0 ? static_cast<int>(seconds) + 5 : 0,
                      bounds.maxRows ? bounds.maxRows + 1 : 0);
    std::thread thread([&] {
      const bool ran = records.MoveFirst();
      running = false;
      readerComplete = ran && ReadListRows(
                                  &records, columns_,
                                  [&shared](ReadRows& read, bool last) { HandOver(shared, read, last); }, stop_,
                                  refused_, {bounds.maxRows, bounds.maxBytes}, &tooLarge);
      const std::lock_guard<std::mutex> lock(shared.mutex);
      shared.done = true;
      shared.arrived.notify_one();
    });
    const auto deadline = std::chrono::steady_clock::now() + bounds.timeLimit;
    FillEnd end = FillEnd::Complete;
    std::optional<std::chrono::steady_clock::time_point> interruptAgainAt;
    for (bool done = false; !done;) {
      std::vector<ReadRows> batches = TakeBatches(shared, done);
      for (ReadRows& batch : batches) MakeRows(batch, columns_.titles.size(), held_);
      if (done) break;
      if (end == FillEnd::Complete && tooLarge) end = FillEnd::TooLarge;
      if (end == FillEnd::Complete && bounds.stopRequested && bounds.stopRequested->load()) end = FillEnd::Stopped;
      if (end == FillEnd::Complete && bounds.timeLimit.count() > 0 && std::chrono::steady_clock::now() >= deadline)
        end = FillEnd::TimedOut;
      if (end != FillEnd::Complete && !stop_.exchange(true)) {
        records.Interrupt(running);
        interruptAgainAt = std::chrono::steady_clock::now();
      }
      if (interruptAgainAt && bounds.interrupt && std::chrono::steady_clock::now() >= *interruptAgainAt) {
        bounds.interrupt();
        interruptAgainAt = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      }
      // Rows join the list only once the whole result is read: a load that
      // stops leaves none of its rows.
      if (std::chrono::steady_clock::now() >= sliceEnd_) {
        bounds.pump();
        sliceEnd_ = std::chrono::steady_clock::now() + kFillSlice;
      }
    }
    thread.join();
    if (end == FillEnd::Complete && tooLarge) end = FillEnd::TooLarge;
    if (end == FillEnd::Complete && !readerComplete) end = FillEnd::Failed;
    if (end != FillEnd::Complete && end != FillEnd::Failed) held_.clear();
    return end;
  }

  // Reads on the window's thread, in slices.
  bool ReadHere(std::unique_ptr<platform::Recordset> records) {
    return ReadListRows(
        records.get(), columns_,
        [this](ReadRows& read, bool last) {
          if (Superseded()) return;
          MakeRows(read, columns_.titles.size(), held_);
          if (!last) EndOfSlice(false);
        },
        stop_, refused_);
  }

  // Hands the rows still held to the view, makes the current row and marks
  // it. False when a later fill has taken the list over.
  bool Finish(int index, bool keepIndex) {
    while (!held_.empty() && !Superseded()) {
      Show(true);
      // The view lays out all its rows anew for the rows that joined: it
      // does so in a step of its own, and the current row, set after it,
      // costs little.
      platform::ProcessPendingMessages();
    }
    // The later fill has made its rows, current row and marker.
    if (Superseded()) return false;
    // A row kept beyond the list's end (rows gone meanwhile): its last row.
    const int current = list_.RowCount() == 0 ? -1 : (keepIndex ? std::min(index, list_.RowCount() - 1) : 0);
    list_.SetCurrentRow(current);
    // The fill also remembers the row it marks, so the next move clears this marker.
    SetMarker(list_, list_.CurrentRow());
    ReportRefusedIds(refused_);
    return true;
  }

 private:
  // Every change of the row count lays the list out again and repaints it,
  // so the rows read join the list when there are as many as it shows
  // already (or when they have waited long): the first rows show at once,
  // and a long list is laid out a few times, not once per slice.
  void Show(bool last) {
    const auto now = std::chrono::steady_clock::now();
    if (held_.empty() ||
        !(last || held_.size() >= static_cast<size_t>(list_.RowCount()) || now - lastShown_ >= kShowWait))
      return;
    if (held_.size() <= kRowsPerShow) {
      list_.AppendRows(std::move(held_));
      held_.clear();
    } else {
      const auto end = held_.begin() + kRowsPerShow;
      list_.AppendRows(
          std::vector<ListView::RowData>(std::make_move_iterator(held_.begin()), std::make_move_iterator(end)));
      held_.erase(held_.begin(), end);
    }
    lastShown_ = now;
  }

  // Lets the window repaint when the slice is over.
  void EndOfSlice(bool force) {
    if (Superseded() || (!force && std::chrono::steady_clock::now() < sliceEnd_)) return;
    Show(false);
    platform::ProcessPendingMessages();
    sliceEnd_ = std::chrono::steady_clock::now() + kFillSlice;
  }

  ListView& list_;
  const uint64_t fill_;
  std::atomic<bool> stop_ = false;
  FillColumns columns_;
  std::vector<ListView::RowData> held_;
  std::vector<RefusedId> refused_;  // read on the window's thread once the reader is done
  std::chrono::steady_clock::time_point lastShown_;
  std::chrono::steady_clock::time_point sliceEnd_;
};

// A list fill from the query's text. A failure is told here.
bool FillList(DatabaseConnection& connection, ListView& list, const std::string& query, int index, bool keepIndex,
              QWidget* strip, bool hideStrip) {
  platform::ProcessPendingMessages();
  ListFill fill(list, strip, hideStrip);
  bool complete = false;
  // An open transaction's changes are seen only through its own connection,
  // and a connection that cannot be opened twice is read here, in slices.
  DatabaseConnection reader;
  if (!connection.InTransaction() && reader.OpenLike(connection)) {
    complete = fill.ReadOnThread(reader, query);
    if (!complete && !fill.Superseded()) connection.SetLastError(reader.LastError());
  } else {
    complete = fill.ReadHere(connection.RunQuery(query));
  }
  if (!fill.Finish(index, keepIndex)) return true;
  if (!complete) ReportUnreadList(connection);
  return complete;
}

}  // namespace

void ReportUnreadList(const DatabaseConnection& connection) {
  platform::ShowMessage(
      core::TranslateText("MainWinInfo34", Gbk("数据没能全部读出，列表可能不完整：")) + "\r\n" + connection.LastError(),
      core::TranslateText("MainWinInfoa", Gbk("提示")), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

bool FillListFromQuery(DatabaseConnection& connection, ListView& list, const std::string& query, int index,
                       bool keepIndex, QWidget* strip, bool hideStrip) {
  return FillList(connection, list, query, index, keepIndex, strip, hideStrip);
}

FillEnd FillListFromPrepared(ListView& list, platform::Recordset* records, QWidget* strip, const FillBounds& bounds) {
  platform::ProcessPendingMessages();
  ListFill fill(list, strip, true);
  // A statement that could not be prepared gives a failed fill.
  const FillEnd end = records ? fill.ReadPreparedOnThread(*records, bounds) : FillEnd::Failed;
  if (bounds.beforeMessages) bounds.beforeMessages();
  fill.Finish(0, false);
  return end;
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
  std::vector<RefusedId> refused;
  if (records) {
    const std::vector<int> fields = FieldsByTitle(*records, ColumnsOf(list));
    const int idField = records->FindField("ID");
    bool any = false;
    int64_t record = 0;
    for (; !records->IsEnd(); records->MoveNext()) {
      std::optional<int64_t> value;
      if (!AcceptedRowValue(*records, idField, ++record, refused, value)) continue;
      std::vector<std::string> cells(static_cast<size_t>(std::max(0, columns)));
      std::string joined;
      for (int column = 1; column < columns; ++column) {
        cells[column] = records->Field(fields[column]);
        joined += " " + cells[column];
      }
      const int index = list.AddRow(std::move(cells), value);
      if (comboMode && combo) combo->addItem(platform::ToQString(platform::TrimAscii(joined, " ")), index);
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
  ReportRefusedIds(refused);
  if (!complete) ReportUnreadList(connection);
  return complete;
}

}  // namespace goods
