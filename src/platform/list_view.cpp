// The report-style list view over a Qt item model.
#include "platform/list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <climits>

#include "platform/qt_text.h"

namespace platform {

// Owned by ListView, which as a friend fills its columns and rows directly and sends the begin/end
// and change notices itself. The model answers Qt's data, flags and header queries from those
// members, turning a cell's bytes into a QString only when the cell is asked for display.
class ListModel : public QAbstractTableModel {
 public:
  // The alignment holds a ListView::Alignment code, mapped to Qt by AlignmentOf. The key is never
  // shown; FindColumnByKey looks columns up by it.
  struct Column {
    std::string title;
    int alignment = ListView::AlignLeft;
    std::string key;
  };
  struct Row {
    RowCells cells;
    // Kept even while check boxes are hidden, so marks survive SetCheckBoxes(false).
    std::optional<int64_t> value;  // none: the row carries no record's ID
    bool checked = false;
    // Only 0 draws the marker; -1 and any other number draw the blank of the same size.
    int image = -1;
  };

  // The rows in blocks of a fixed size: a long list grows by a block and
  // never moves the rows it has, where a vector that doubles moves them all
  // in one step that the window waits for.
  class Rows {
   public:
    size_t size() const { return size_; }
    // Row i sits in block i / 4096 at slot i % 4096; for example, row 5000 is block 1, slot 904.
    // This works only because every block but the last is full.
    Row& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const Row& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    void push_back(Row row) {
      // Every block but the last is full; the last grows as a vector does.
      if (blocks_.empty() || blocks_.back().size() == kBlock) blocks_.emplace_back();
      blocks_.back().push_back(std::move(row));
      ++size_;
    }
    // Moves each later row down one place, crossing blocks through operator[], then drops the last
    // slot. It drops the last block too once that block is empty, keeping the rule that only the
    // last block may be partly filled. The caller must pass i < size().
    void erase(size_t i) {
      for (; i + 1 < size_; ++i) (*this)[i] = std::move((*this)[i + 1]);
      blocks_.back().pop_back();
      if (blocks_.back().empty()) blocks_.pop_back();
      --size_;
    }
    void clear() {
      blocks_.clear();
      size_ = 0;
    }
    // Reserves only the list of blocks: 10000 rows reserve 3 block slots, while each block still
    // grows as rows arrive.
    void reserve(size_t count) { blocks_.reserve((count + kBlock - 1) / kBlock); }
    template <typename Visit>
    void ForEach(const Visit& visit) {
      for (std::vector<Row>& block : blocks_)
        for (Row& row : block) visit(row);
    }

   private:
    static constexpr size_t kBlock = 4096;
    std::vector<std::vector<Row>> blocks_;
    size_t size_ = 0;
  };

  std::vector<Column> columns;
  Rows rows;
  bool checkBoxes = false;

  // A valid parent gets 0, so the view finds no child rows under any row.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    // Bounds are checked because the view may ask for rows while counts change. A column past the
    // row's cells shows an empty string.
    if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) return {};
    const Row& row = rows[index.row()];
    const int c = index.column();
    switch (role) {
      case Qt::DisplayRole:
        return c < static_cast<int>(row.cells.Count()) ? ToQString(std::string(row.cells.Cell(c))) : QString();
      case Qt::CheckStateRole:
        // Without check boxes the variant is empty, so no box is drawn.
        if (c == 0 && checkBoxes) return row.checked ? Qt::Checked : Qt::Unchecked;
        return {};
      case Qt::DecorationRole:
        // Rows without the marker keep its room, so every row is as tall
        // as the marked one: with one height taken from the first row, a
        // marker leaving it changed every row's height under the mouse.
        if (c == 0) return row.image == 0 ? MarkerPixmap() : BlankPixmap();
        return {};
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(AlignmentOf(c) | Qt::AlignVCenter));
      default:
        return {};
    }
  }

  // This is the only place a mark changes with a role list naming CheckStateRole, which the
  // constructor turns into CheckToggled. Any state other than Qt::Checked, such as
  // PartiallyChecked, clears the mark.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::CheckStateRole || !checkBoxes || !index.isValid() || index.column() != 0) return false;
    rows[index.row()].checked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // A flat list: the tree view's layout then asks no row for children.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only column 0 is checkable, so clicks elsewhere never toggle a mark.
    if (index.column() == 0 && checkBoxes) f |= Qt::ItemIsUserCheckable;
    return f;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size())) return {};
    if (role == Qt::DisplayRole) return ToQString(columns[section].title);
    // The header is aligned like its column's cells.
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(AlignmentOf(section) | Qt::AlignVCenter));
    return {};
  }

  Qt::Alignment AlignmentOf(int column) const {
    // Unknown alignment codes and out-of-range columns fall back to left.
    if (column < 0 || column >= static_cast<int>(columns.size())) return Qt::AlignLeft;
    switch (columns[column].alignment) {
      case ListView::AlignCentre: return Qt::AlignHCenter;
      case ListView::AlignRight: return Qt::AlignRight;
      default: return Qt::AlignLeft;
    }
  }

  static const QPixmap& MarkerPixmap() {
    // The marker is drawn once, on first use: a filled triangle on a transparent 12×12 pixmap,
    // shared by every list view.
    static QPixmap marker = [] {
      QPixmap p(12, 12);
      p.fill(Qt::transparent);
      QPainter painter(&p);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setBrush(QColor(0, 120, 215));
      painter.setPen(Qt::NoPen);
      const QPointF arrow[3] = {QPointF(2, 1), QPointF(11, 6), QPointF(2, 11)};
      painter.drawPolygon(arrow, 3);
      return p;
    }();
    return marker;
  }

  static const QPixmap& BlankPixmap() {
    static QPixmap blank = [] {
      // Sized from the marker, so column 0 keeps the same icon room on every row.
      QPixmap p(MarkerPixmap().size());
      p.fill(Qt::transparent);
      return p;
    }();
    return blank;
  }

  bool ValidRow(int row) const { return row >= 0 && row < static_cast<int>(rows.size()); }

  // An empty reset makes the view ask again for every row's flags and data; SetCheckBoxes needs
  // this because the flag changes column 0 of all rows.
  void ResetAll() {
    beginResetModel();
    endResetModel();
  }
  // A column of -1 spans the whole row. std::max keeps the last column at 0 when the list has no
  // columns.
  void RowChanged(int row, int column = -1) {
    if (column < 0)
      emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    else
      emit dataChanged(index(row, column), index(row, column));
  }
  friend class ListView;
};

// The model is parented to the view, so Qt deletes it with the view and the default destructor
// needs no code. Uniform row heights let the view measure one row only, which is why the blank
// pixmap keeps rows alike.
ListView::ListView(QWidget* parent) : QTreeView(parent), model_(new ListModel) {
  model_->setParent(this);
  setModel(model_);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  header()->setStretchLastSection(false);
  header()->setSectionsClickable(true);
  connect(header(), &QHeaderView::sectionClicked, this,
          [this](int section) { emit ListEvent(HeaderClicked, -1, section); });
  // setModel gives the view a new selection model, so this connection has to follow setModel.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            emit ListEvent(CurrentChanged, current.isValid() ? current.row() : -1, -1);
          });
  connect(this, &QTreeView::activated, this,
          [this](const QModelIndex& index) { emit ListEvent(RowActivated, index.row(), index.column()); });
  // Only setData emits a role list, so only user toggles raise CheckToggled. SetRowChecked and
  // SetAllRowsChecked send no roles and raise no event.
  connect(model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex&, const QList<int>& roles) {
            if (roles.contains(Qt::CheckStateRole)) emit ListEvent(CheckToggled, topLeft.row(), 0);
          });
}

ListView::~ListView() = default;

int ListView::AddColumn(const std::string& title, int width, int alignment) {
  return InsertColumn(ColumnCount(), title, width, alignment);
}

int ListView::InsertColumn(int index, const std::string& title, int width, int alignment) {
  // An out-of-range index is clamped: with 2 columns, 99 appends at 2 and -3 inserts at 0. A row
  // with fewer cells than the index gets nothing inserted.
  index = std::clamp(index, 0, ColumnCount());
  model_->beginInsertColumns({}, index, index);
  model_->columns.insert(model_->columns.begin() + index, {title, alignment, {}});
  model_->rows.ForEach([index](ListModel::Row& row) { row.cells.Insert(static_cast<size_t>(index)); });
  model_->endInsertColumns();
  // The width is set only after endInsertColumns, once the header section exists.
  QTreeView::setColumnWidth(index, width);
  return index;
}

void ListView::DeleteColumn(int index) {
  // Out-of-range indexes are ignored. Each row loses that cell only if it has one.
  if (index < 0 || index >= ColumnCount()) return;
  model_->beginRemoveColumns({}, index, index);
  model_->columns.erase(model_->columns.begin() + index);
  model_->rows.ForEach([index](ListModel::Row& row) { row.cells.Erase(static_cast<size_t>(index)); });
  model_->endRemoveColumns();
}

int ListView::ColumnCount() const { return static_cast<int>(model_->columns.size()); }

std::string ListView::ColumnTitle(int column) const {
  if (column < 0 || column >= ColumnCount()) return {};
  return model_->columns[column].title;
}

void ListView::SetColumnTitle(int column, const std::string& title) {
  if (column < 0 || column >= ColumnCount()) return;
  model_->columns[column].title = title;
  // Without this notice the header keeps showing the old title.
  emit model_->headerDataChanged(Qt::Horizontal, column, column);
}

void ListView::SetColumnWidth(int column, int width) { QTreeView::setColumnWidth(column, width); }

int ListView::ColumnAlignment(int column) const {
  if (column < 0 || column >= ColumnCount()) return AlignLeft;
  return model_->columns[column].alignment;
}

void ListView::SetColumnKey(int column, const std::string& key) {
  if (column >= 0 && column < ColumnCount()) model_->columns[column].key = key;
}

std::string ListView::ColumnKey(int column) const {
  if (column < 0 || column >= ColumnCount()) return {};
  return model_->columns[column].key;
}

int ListView::FindColumnByKey(const std::string& key) const {
  if (key.empty()) return -1;
  for (int column = 0; column < ColumnCount(); ++column)
    if (model_->columns[column].key == key) return column;
  return -1;
}

void ListView::ClearRows() {
  // One reset replaces a removal notice, whatever the row count.
  model_->beginResetModel();
  model_->rows.clear();
  model_->endResetModel();
}

void ListView::ReserveRows(size_t count) { model_->rows.reserve(count); }

int ListView::AddRow(std::optional<int64_t> value) { return AddRow(std::vector<std::string>(), value); }

// The new row's index is the old count; it starts unchecked with no image.
int ListView::AddRow(std::vector<std::string> cells, std::optional<int64_t> value) {
  const int row = RowCount();
  model_->beginInsertRows({}, row, row);
  model_->rows.push_back({RowCells(cells), value, false, -1});
  model_->endInsertRows();
  return row;
}

void ListView::AppendRows(std::vector<RowData> rows) {
  if (rows.empty()) return;
  const int first = RowCount();
  // The whole batch is announced once: 3 rows added to 10 announce rows 10 to 12.
  model_->beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  for (RowData& row : rows) model_->rows.push_back({std::move(row.cells), row.value, false, -1});
  model_->endInsertRows();
}

void ListView::DeleteRow(int row) {
  if (!model_->ValidRow(row)) return;
  model_->beginRemoveRows({}, row, row);
  // Later rows shift up, so their indexes drop by one.
  model_->rows.erase(static_cast<size_t>(row));
  model_->endRemoveRows();
}

int ListView::RowCount() const { return static_cast<int>(model_->rows.size()); }

std::string ListView::CellText(int row, int column) const {
  if (!model_->ValidRow(row) || column < 0) return {};
  return std::string(model_->rows[row].cells.Cell(static_cast<size_t>(column)));
}

void ListView::SetCellText(int row, int column, const std::string& text) {
  if (!model_->ValidRow(row) || column < 0 || column >= ColumnCount()) return;
  // RowCells::Set grows the row's cells to column + 1 when the row is shorter.
  model_->rows[row].cells.Set(static_cast<size_t>(column), text);
  model_->RowChanged(row, column);
}

// Invalid entries are skipped. If none are valid, last stays -1 and nothing is sent. Otherwise one
// notice covers every column of rows first to last: changes in rows 4 and 9 repaint rows 4 to 9.
void ListView::SetCellTexts(const std::vector<CellChange>& changes) {
  int first = INT_MAX, last = -1;
  for (const CellChange& change : changes) {
    if (!model_->ValidRow(change.row) || change.column < 0 || change.column >= ColumnCount()) continue;
    model_->rows[change.row].cells.Set(static_cast<size_t>(change.column), change.text);
    first = std::min(first, change.row);
    last = std::max(last, change.row);
  }
  if (last >= 0)
    emit model_->dataChanged(model_->index(first, 0), model_->index(last, std::max(0, ColumnCount() - 1)));
}

int64_t ListView::RowValue(int row) const { return model_->ValidRow(row) ? model_->rows[row].value.value_or(0) : 0; }

std::optional<int64_t> ListView::RowId(int row) const {
  return model_->ValidRow(row) ? model_->rows[row].value : std::nullopt;
}

void ListView::SetRowValue(int row, int64_t value) {
  if (model_->ValidRow(row)) model_->rows[row].value = value;
}

bool ListView::RowChecked(int row) const { return model_->ValidRow(row) && model_->rows[row].checked; }

void ListView::SetRowChecked(int row, bool checked) {
  // An unchanged mark sends no notice.
  if (!model_->ValidRow(row) || model_->rows[row].checked == checked) return;
  model_->rows[row].checked = checked;
  model_->RowChanged(row, 0);
}

void ListView::SetAllRowsChecked(bool checked) {
  if (RowCount() == 0) return;
  model_->rows.ForEach([checked](ListModel::Row& row) { row.checked = checked; });
  // A single notice over column 0 of every row.
  emit model_->dataChanged(model_->index(0, 0), model_->index(RowCount() - 1, 0));
}

void ListView::SetCheckBoxes(bool shown) {
  model_->checkBoxes = shown;
  model_->ResetAll();
}

bool ListView::HasCheckBoxes() const { return model_->checkBoxes; }

int ListView::RowImage(int row) const { return model_->ValidRow(row) ? model_->rows[row].image : -1; }

// Any number is stored; data() draws the marker only for 0.
void ListView::SetRowImage(int row, int image) {
  if (!model_->ValidRow(row)) return;
  model_->rows[row].image = image;
  model_->RowChanged(row, 0);
}

int ListView::CurrentRow() const {
  QModelIndex index = currentIndex();
  return index.isValid() ? index.row() : -1;
}

void ListView::SetCurrentRow(int row) {
  // An invalid row clears the current index, and the constructor's connection then reports
  // CurrentChanged with -1.
  if (!model_->ValidRow(row)) {
    setCurrentIndex(QModelIndex());
    return;
  }
  setCurrentIndex(model_->index(row, 0));
}

void ListView::keyPressEvent(QKeyEvent* event) {
  // Space marks the row, not only its first cell.
  if (model_->checkBoxes && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    const int row = CurrentRow();
    if (row >= 0) model_->setData(model_->index(row, 0), model_->rows[row].checked ? Qt::Unchecked : Qt::Checked,
                                  Qt::CheckStateRole);
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void ListView::mousePressEvent(QMouseEvent* event) {
  // The base handler runs first, so the current row and selection have already moved before Click
  // or RightClick is sent. A press outside any row reports -1, -1, and other buttons send nothing.
  QTreeView::mousePressEvent(event);
  QModelIndex index = indexAt(event->position().toPoint());
  const int row = index.isValid() ? index.row() : -1;
  const int column = index.isValid() ? index.column() : -1;
  if (event->button() == Qt::RightButton)
    emit ListEvent(RightClick, row, column);
  else if (event->button() == Qt::LeftButton)
    emit ListEvent(Click, row, column);
}

}  // namespace platform
