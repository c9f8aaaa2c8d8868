// The goods database: opening it, statement helpers, list filling and the list queries.
#include "goods/goods_database.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "core/translation.h"
#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {
namespace {

using platform::Gbk;

std::optional<std::string> resolvedPath;

// How long a list fill reads before it lets the window repaint.
constexpr auto kFillSlice = std::chrono::milliseconds(40);

// A record's ID as the row value: its leading number truncated, 0 when missing.
int64_t RowValueOf(const platform::Recordset& records, int idField) {
  if (idField < 0) return 0;
  const double id = platform::ParseLeadingNumber(records.Field(idField));
  if (!std::isfinite(id) || std::fabs(id) > 9.0e18) return 0;
  return static_cast<int64_t>(id);
}

// Index of the query field named like each list column (column 0 stays -1).
std::vector<int> FieldsByTitle(const platform::Recordset& records, const ListView& list) {
  std::vector<int> fields(static_cast<size_t>(std::max(0, list.ColumnCount())), -1);
  for (int column = 1; column < list.ColumnCount(); ++column)
    fields[column] = records.FindField(list.ColumnTitle(column));
  return fields;
}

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

// The list could not be read, whole or in part.
void ReportUnreadList(const DatabaseConnection& connection) {
  platform::ShowMessage(
      core::TranslateText("MainWinInfo34", Gbk("数据没能全部读出，列表可能不完整：")) + "\r\n" + connection.LastError(),
      core::TranslateText("MainWinInfoa", Gbk("提示")), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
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
  connection.SetLastError({});
  return true;
}

bool ProbeGoodsDatabase(DatabaseConnection& probe) {
  // The driver waits its timeout for a held file once as it connects and
  // again at the first read: half of it each, so the answer comes in time.
  if (!ConnectGoodsDatabase(probe, kGoodsDatabaseTimeoutMs / 2)) return false;
  return probe.RunQuery("select (select count(*) from [tGoods] where 0 = 1) + (select count(*) from [tClass] where 0 = 1)") !=
         nullptr;
}

bool GoodsDatabaseInUse(const DatabaseConnection& connection) {
  constexpr int kSqliteBusy = 5;  // the primary result code, also under its extended ones
  return (connection.LastNativeError() & 0xFF) == kSqliteBusy;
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

bool RecordPrintCounts(DatabaseConnection& connection, const std::vector<PrintCount>& counts,
                       std::vector<CountMiss>* missed) {
  if (missed) missed->assign(counts.size(), CountMiss::None);
  if (counts.empty()) return true;
  platform::ProcessPendingMessages();
  if (!connection.BeginTransaction()) return false;
  const auto fail = [&connection] {
    const std::string message = connection.LastError();
    connection.RollbackTransaction();
    connection.SetLastError(message);
    return false;
  };
  // The total adds to what the database holds, so a stale list or a second
  // running copy of the program loses no count.
  const std::string assignments =
      "update tGoods set [item_prinum]=?,[item_totalpri]=CAST(CAST(IFNULL([item_totalpri],'') AS INTEGER)+? AS TEXT)";
  std::unique_ptr<platform::PreparedStatement> byId, byNumber, numberRows;
  for (size_t i = 0; i < counts.size(); ++i) {
    const PrintCount& count = counts[i];
    const std::string lastRun = std::to_string(count.lastRun), added = std::to_string(count.added);
    CountMiss miss = CountMiss::None;
    if (count.rowId != 0) {
      if (!byId && !(byId = connection.Prepare(assignments + " where [ID]=?"))) return fail();
      if (!byId->Execute({lastRun, added, count.rowId})) return fail();
      if (byId->RowsAffected() != 1) miss = byId->RowsAffected() == 0 ? CountMiss::NoRow : CountMiss::SeveralRows;
    } else {
      // A goods number names a row only when one row has it.
      if (!numberRows && !(numberRows = connection.Prepare("select count(*) from tGoods where [item_no]=?")))
        return fail();
      int64_t rows = 0;
      if (!numberRows->Execute({count.goodsNumber}) || !numberRows->FirstInteger(&rows)) return fail();
      if (rows > 1) {
        miss = CountMiss::SeveralRows;
      } else if (rows == 1) {
        if (!byNumber && !(byNumber = connection.Prepare(assignments + " where [item_no]=?"))) return fail();
        if (!byNumber->Execute({lastRun, added, count.goodsNumber})) return fail();
      }
    }
    if (missed) (*missed)[i] = miss;
  }
  byId.reset();
  byNumber.reset();
  numberRows.reset();
  return connection.CommitTransaction();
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

bool FillListFromQuery(DatabaseConnection& connection, ListView& list, const std::string& query, int index,
                       bool keepIndex, QWidget* strip, bool hideStrip) {
  platform::ProcessPendingMessages();
  list.ClearRows();
  if (hideStrip && strip) strip->hide();
  auto records = connection.RunQuery(query);
  bool complete = records != nullptr;
  if (records) {
    const int columns = list.ColumnCount();
    const std::vector<int> fields = FieldsByTitle(*records, list);
    std::vector<bool> rightAligned(static_cast<size_t>(std::max(0, columns)), false);
    for (int column = 1; column < columns; ++column)
      rightAligned[column] = list.ColumnAlignment(column) == ListView::AlignRight;
    const int idField = records->FindField("ID");
    std::vector<int> used = fields;
    used.push_back(idField);
    records->ReadOnlyFields(used);
    // The records are read in slices, with the pending messages let through
    // between them, so a long list never holds the window still. The first
    // slice shows at once; the rest joins it at the end, since every change
    // of the row count lays the whole list out again.
    std::vector<ListView::RowData> rows;
    bool shown = false;
    auto sliceEnd = std::chrono::steady_clock::now() + kFillSlice;
    for (; !records->IsEnd(); records->MoveNext()) {
      ListView::RowData row;
      row.value = RowValueOf(*records, idField);
      row.cells.resize(static_cast<size_t>(std::max(0, columns)));
      for (int column = 1; column < columns; ++column) {
        std::string text = records->Field(fields[column]);
        if (rightAligned[column]) text = RightAlignedCellText(text);
        row.cells[column] = std::move(text);
      }
      rows.push_back(std::move(row));
      if (rows.size() % 256 == 0 && std::chrono::steady_clock::now() >= sliceEnd) {
        if (!shown) {
          list.AppendRows(std::move(rows));
          rows.clear();
          shown = true;
        }
        platform::ProcessPendingMessages();
        sliceEnd = std::chrono::steady_clock::now() + kFillSlice;
      }
    }
    complete = !records->Failed();
    records->Close();
    list.AppendRows(std::move(rows));
  }
  const int current = list.RowCount() == 0 ? -1 : (keepIndex ? index : 0);
  list.SetCurrentRow(current);
  // The fill also remembers the row it marks, so the next move clears this marker.
  SetMarker(list, list.CurrentRow());
  if (!complete) ReportUnreadList(connection);
  return complete;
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
    const std::vector<int> fields = FieldsByTitle(*records, list);
    const int idField = records->FindField("ID");
    bool any = false;
    for (; !records->IsEnd(); records->MoveNext()) {
      ListView::RowData row;
      row.value = RowValueOf(*records, idField);
      row.cells.resize(static_cast<size_t>(std::max(0, columns)));
      std::string joined;
      for (int column = 1; column < columns; ++column) {
        row.cells[column] = records->Field(fields[column]);
        joined += " " + row.cells[column];
      }
      const int index = list.AddRow(std::move(row.cells), row.value);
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
