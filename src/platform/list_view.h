// A report-style list view: titled columns with alignment, rows of GBK cell
// texts, an integer value per row, a check mark per row (the state image used
// as the print mark) and a marker image in column 0. Rows are kept in a model
// of our own so that large lists fill quickly; texts are converted to Qt only
// when a cell is shown.
#pragma once

#include <QAbstractTableModel>
#include <QTreeView>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ListModel;

// The texts of a row's cells in one allocation (their count, where each one
// ends, then the texts one after another): a long list then costs one block
// per row instead of one string per cell.
class RowCells {
 public:
  RowCells() = default;
  explicit RowCells(const std::vector<std::string>& cells) {
    Build(cells.size(), [&cells](size_t i) { return std::string_view(cells[i]); });
  }
  // count cells, cell i being cellAt(i) (a std::string_view).
  template <typename CellAt>
  RowCells(size_t count, const CellAt& cellAt) {
    Build(count, cellAt);
  }

  size_t Count() const { return data_.empty() ? 0 : Get(0); }
  // "" past the last cell.
  std::string_view Cell(size_t i) const {
    if (i >= Count()) return {};
    const size_t start = i == 0 ? 0 : End(i - 1);
    return std::string_view(data_).substr(Header(Count()) + start, End(i) - start);
  }
  // Grows the row to i + 1 cells when it is shorter.
  void Set(size_t i, std::string_view text) {
    const RowCells old = std::move(*this);
    Build(std::max(old.Count(), i + 1), [&](size_t j) { return j == i ? text : old.Cell(j); });
  }
  // An empty cell before cell i; nothing when the row is shorter.
  void Insert(size_t i) {
    if (i >= Count()) return;
    const RowCells old = std::move(*this);
    Build(old.Count() + 1, [&](size_t j) { return j < i ? old.Cell(j) : j == i ? std::string_view() : old.Cell(j - 1); });
  }
  void Erase(size_t i) {
    if (i >= Count()) return;
    const RowCells old = std::move(*this);
    Build(old.Count() - 1, [&](size_t j) { return old.Cell(j < i ? j : j + 1); });
  }

 private:
  static size_t Header(size_t count) { return sizeof(uint32_t) * (count + 1); }
  uint32_t Get(size_t slot) const {
    uint32_t value;
    std::memcpy(&value, data_.data() + slot * sizeof value, sizeof value);
    return value;
  }
  size_t End(size_t i) const { return Get(i + 1); }
  void Put(uint32_t value) { data_.append(reinterpret_cast<const char*>(&value), sizeof value); }
  template <typename CellAt>
  void Build(size_t count, const CellAt& cellAt) {
    data_.clear();
    if (count == 0) return;
    size_t total = 0;
    for (size_t i = 0; i < count; ++i) total += cellAt(i).size();
    data_.reserve(Header(count) + total);
    Put(static_cast<uint32_t>(count));
    uint32_t end = 0;
    for (size_t i = 0; i < count; ++i) Put(end += static_cast<uint32_t>(cellAt(i).size()));
    for (size_t i = 0; i < count; ++i) data_ += cellAt(i);
  }

  std::string data_;
};

class ListView : public QTreeView {
  Q_OBJECT

 public:
  // Column alignment codes.
  enum Alignment { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
  // Event numbers of ListEvent.
  enum Event {
    CurrentChanged = 0,
    RowActivated = 1,
    HeaderClicked = 2,
    HotTrack = 3,
    Click = 4,
    RightClick = 5,
    EditBegins = 6,
    EditEnded = 7,
    CheckToggled = 8,
  };

  explicit ListView(QWidget* parent = nullptr);
  ~ListView() override;

  // Columns
  int AddColumn(const std::string& title, int width, int alignment = AlignLeft);
  int InsertColumn(int index, const std::string& title, int width, int alignment = AlignLeft);
  void DeleteColumn(int index);
  int ColumnCount() const;
  std::string ColumnTitle(int column) const;
  void SetColumnTitle(int column, const std::string& title);
  void SetColumnWidth(int column, int width);
  int ColumnAlignment(int column) const;
  // What a column is, kept with it wherever it moves, so that code finds a
  // column by what it holds rather than by a title another column may
  // share; "" for a column given none.
  void SetColumnKey(int column, const std::string& key);
  std::string ColumnKey(int column) const;
  // The column that carries the key; -1 when none does.
  int FindColumnByKey(const std::string& key) const;

  // Rows
  void ClearRows();
  void ReserveRows(size_t count);
  // Appends a row (cells empty) and returns its index. A row's value may be
  // none: a row of a list whose records carry no ID.
  int AddRow(std::optional<int64_t> value = 0);
  // Appends a whole row of cells at once.
  int AddRow(std::vector<std::string> cells, std::optional<int64_t> value);
  // Appends many rows in one model change: the fast path for large fills.
  struct RowData {
    RowData(const std::vector<std::string>& cells, std::optional<int64_t> value) : cells(cells), value(value) {}
    RowData(RowCells cells, std::optional<int64_t> value) : cells(std::move(cells)), value(value) {}
    RowCells cells;
    std::optional<int64_t> value;
  };
  void AppendRows(std::vector<RowData> rows);
  void DeleteRow(int row);
  int RowCount() const;
  std::string CellText(int row, int column) const;
  void SetCellText(int row, int column, const std::string& text);
  // Sets many cells with one change notice over the rows they span.
  struct CellChange {
    int row;
    int column;
    std::string text;
  };
  void SetCellTexts(const std::vector<CellChange>& changes);
  // The row's value, 0 when it has none.
  int64_t RowValue(int row) const;
  // The row's value, none when it has none (0 is a value).
  std::optional<int64_t> RowId(int row) const;
  void SetRowValue(int row, int64_t value);
  bool RowChecked(int row) const;
  void SetRowChecked(int row, bool checked);
  // Marks or clears every row in one change of the model: a long list
  // repaints once, not row by row.
  void SetAllRowsChecked(bool checked);
  // Whether the marks are shown as check boxes in column 0 that the user
  // toggles (a click, or Space on the current row in any column). Off by
  // default: the marks are kept but not shown.
  void SetCheckBoxes(bool shown);
  bool HasCheckBoxes() const;
  // Image shown in column 0: -1 none, 0 the current-row marker.
  int RowImage(int row) const;
  void SetRowImage(int row, int image);

  // Current row: -1 when there is none.
  int CurrentRow() const;
  void SetCurrentRow(int row);

  // Free text kept with the list (the marker helper keeps its index here).
  std::string tag;
  // Counts the fills of the list begun so far: a fill that lets the window's
  // events run sees by it that a later one has taken the list over.
  uint64_t fills = 0;

 signals:
  // Fired for the events above, with the row and column concerned (-1 when none).
  void ListEvent(int event, int row, int column);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ListModel* model_;
};

}  // namespace platform
