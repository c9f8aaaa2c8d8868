// A report-style list view: titled columns with alignment, rows of GBK cell
// texts, an integer value per row, a check mark per row (the state image used
// as the print mark) and a marker image in column 0. Rows are kept in a model
// of our own so that large lists fill quickly; texts are converted to Qt only
// when a cell is shown.
#pragma once

#include <QAbstractTableModel>
#include <QTreeView>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ListModel;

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

  // Rows
  void ClearRows();
  void ReserveRows(size_t count);
  // Appends a row (cells empty) and returns its index.
  int AddRow(int64_t value = 0);
  // Appends a whole row of cells at once.
  int AddRow(std::vector<std::string> cells, int64_t value);
  // Appends many rows in one model change: the fast path for large fills.
  struct RowData {
    std::vector<std::string> cells;
    int64_t value = 0;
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
  int64_t RowValue(int row) const;
  void SetRowValue(int row, int64_t value);
  bool RowChecked(int row) const;
  void SetRowChecked(int row, bool checked);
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
