#include "platform/list_view.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <vector>

#include "platform/qt_text.h"
#include "platform/text.h"

namespace {

using platform::Gbk;
using platform::ListView;

class ListViewTest : public ::testing::Test {
 protected:
  ListViewTest() {
    list_.SetCheckBoxes(true);  // as the print list
    list_.AddColumn("", 20);
    list_.AddColumn(Gbk("品名"), 80, ListView::AlignLeft);
    list_.AddColumn(Gbk("品类"), 60, ListView::AlignCentre);
    list_.AddColumn(Gbk("价格"), 60, ListView::AlignRight);
  }

  QModelIndex Index(int row, int column) { return list_.model()->index(row, column); }

  struct Event {
    int event, row, column;
  };
  // Records the list's events from now on.
  std::vector<Event>& RecordEvents() {
    QObject::connect(&list_, &ListView::ListEvent, [this](int event, int row, int column) {
      events_.push_back({event, row, column});
    });
    return events_;
  }

  std::vector<Event> events_;

  ListView list_;
};

TEST_F(ListViewTest, ColumnsKeepTitlesAlignmentAndWidth) {
  EXPECT_EQ(list_.ColumnCount(), 4);
  EXPECT_EQ(list_.ColumnTitle(1), Gbk("品名"));
  EXPECT_EQ(list_.ColumnTitle(9), "");
  EXPECT_EQ(list_.ColumnAlignment(2), ListView::AlignCentre);
  EXPECT_EQ(list_.ColumnAlignment(3), ListView::AlignRight);
  EXPECT_EQ(list_.columnWidth(1), 80);
  EXPECT_EQ(list_.model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("品名"));
  list_.AddRow({"", "a", "b", "c"}, 1);
  EXPECT_EQ(list_.model()->data(Index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  EXPECT_EQ(list_.model()->data(Index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);

  // Inserting and deleting columns moves the cells with them.
  list_.InsertColumn(1, "new", 30);
  EXPECT_EQ(list_.CellText(0, 1), "");
  EXPECT_EQ(list_.CellText(0, 2), "a");
  list_.DeleteColumn(1);
  EXPECT_EQ(list_.CellText(0, 1), "a");
  list_.SetColumnTitle(3, "Price");
  EXPECT_EQ(list_.ColumnTitle(3), "Price");
}

TEST_F(ListViewTest, RowsHoldGbkCellsValuesChecksAndTheMarker) {
  list_.AddRow(7);
  list_.SetCellText(0, 1, Gbk("矿泉水"));
  list_.SetCellText(0, 9, "ignored");
  EXPECT_EQ(list_.CellText(0, 1), Gbk("矿泉水"));
  EXPECT_EQ(list_.CellText(0, 3), "");
  EXPECT_EQ(list_.CellText(5, 1), "");
  EXPECT_EQ(list_.model()->data(Index(0, 1)).toString(), QString::fromUtf8("矿泉水"));
  EXPECT_EQ(list_.RowValue(0), 7);
  list_.SetRowValue(0, 9);
  EXPECT_EQ(list_.RowValue(0), 9);

  EXPECT_FALSE(list_.RowChecked(0));
  list_.SetRowChecked(0, true);
  EXPECT_TRUE(list_.RowChecked(0));
  EXPECT_EQ(list_.model()->data(Index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);

  // Unmarked, the row shows a clear picture of the marker's size.
  const auto opaquePixels = [this] {
    const QImage image = list_.model()->data(Index(0, 0), Qt::DecorationRole).value<QPixmap>().toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) != 0;
    return std::make_pair(image.size(), opaque);
  };
  EXPECT_EQ(list_.RowImage(0), -1);
  const auto [blankSize, blankOpaque] = opaquePixels();
  EXPECT_EQ(blankOpaque, 0);
  list_.SetRowImage(0, 0);
  EXPECT_EQ(list_.RowImage(0), 0);
  const auto [markerSize, markerOpaque] = opaquePixels();
  EXPECT_GT(markerOpaque, 20);
  EXPECT_EQ(markerSize, blankSize);
  EXPECT_FALSE(list_.model()->data(Index(0, 1), Qt::DecorationRole).isValid());
}

TEST_F(ListViewTest, BulkAppendAndDelete) {
  std::vector<ListView::RowData> rows;
  for (int i = 0; i < 1000; ++i) rows.push_back({{"", std::to_string(i)}, i + 1});
  list_.AddRow({"", "first"}, 0);
  int inserted = 0;
  QObject::connect(list_.model(), &QAbstractItemModel::rowsInserted, [&inserted] { ++inserted; });
  list_.AppendRows(std::move(rows));
  EXPECT_EQ(inserted, 1);  // one model change for the lot
  ASSERT_EQ(list_.RowCount(), 1001);
  EXPECT_EQ(list_.CellText(1000, 1), "999");
  EXPECT_EQ(list_.RowValue(1000), 1000);
  list_.AppendRows({});
  EXPECT_EQ(list_.RowCount(), 1001);
  list_.DeleteRow(0);
  list_.DeleteRow(5000);
  EXPECT_EQ(list_.CellText(0, 1), "0");
  list_.ClearRows();
  EXPECT_EQ(list_.RowCount(), 0);
}

// Rows keep their cells in one block each: texts of every length, empty
// ones, bytes of every value and rows shorter than the list must come back

// Marking or clearing every row of a long list is one change of the model,
// so the shown list repaints once and not row by row.
TEST_F(ListViewTest, EveryRowIsMarkedOrClearedInOneChange) {
  constexpr int kRows = 100000;
  std::vector<ListView::RowData> rows;
  for (int i = 0; i < kRows; ++i) rows.push_back({{"", "n" + std::to_string(i)}, i});
  list_.AppendRows(std::move(rows));
  list_.SetCheckBoxes(true);
  list_.show();
  QApplication::processEvents();
  int changes = 0;
  QObject::connect(list_.model(), &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
  for (const bool checked : {true, false, true}) {
    changes = 0;
    list_.SetAllRowsChecked(checked);
    EXPECT_EQ(changes, 1) << checked;
    for (int row = 0; row < kRows; ++row) ASSERT_EQ(list_.RowChecked(row), checked) << row;
    EXPECT_EQ(list_.model()->index(kRows - 1, 0).data(Qt::CheckStateRole).toInt(), checked ? Qt::Checked : Qt::Unchecked);
  }
}

// A long list keeps its rows in blocks: appends in slices, deletes and
// column changes keep every row in order with its own cells, value, mark
// and marker across the blocks' edges, and it fills again after a clear.
TEST_F(ListViewTest, ALongListKeepsEveryRowInOrderAcrossItsBlocks) {
  constexpr int kRows = 20000;
  for (int round = 0; round < 2; ++round) {
    for (int first = 0; first < kRows; first += 3000) {
      std::vector<ListView::RowData> rows;
      for (int i = first; i < std::min(kRows, first + 3000); ++i)
        rows.push_back({{"", "n" + std::to_string(i), std::to_string(i % 7)}, i});
      list_.AppendRows(std::move(rows));
    }
    ASSERT_EQ(list_.RowCount(), kRows);
    list_.SetRowChecked(4095, true);
    list_.SetRowImage(4096, 0);
    // The last one, one before a block's edge, one out of the first block.
    for (const int row : {kRows - 1, 4094, 100}) list_.DeleteRow(row);
    list_.InsertColumn(1, "new", 40);
    std::vector<int> kept;
    for (int i = 0; i < kRows; ++i)
      if (i != 100 && i != 4094 && i != kRows - 1) kept.push_back(i);
    ASSERT_EQ(list_.RowCount(), kRows - 3);
    for (int row = 0; row < list_.RowCount(); ++row) {
      const int i = kept[static_cast<size_t>(row)];
      ASSERT_EQ(list_.CellText(row, 2), "n" + std::to_string(i)) << row;
      ASSERT_EQ(list_.CellText(row, 1), "") << row;
      ASSERT_EQ(list_.RowValue(row), i) << row;
      ASSERT_EQ(list_.RowChecked(row), i == 4095) << row;
      ASSERT_EQ(list_.RowImage(row), i == 4096 ? 0 : -1) << row;
    }
    list_.DeleteColumn(1);
    EXPECT_EQ(list_.CellText(kRows - 4, 1), "n" + std::to_string(kRows - 2));
    list_.ClearRows();
    EXPECT_EQ(list_.RowCount(), 0);
  }
}
// exactly through cell changes and column inserts and deletes.
TEST_F(ListViewTest, CellsComeBackExactlyThroughEveryChange) {
  const std::string longText(1000, 'x');
  const std::string withZero("a\0b", 3);
  list_.AddRow({"", Gbk("矿泉水"), "", longText}, 1);
  list_.AddRow({"", withZero}, 2);  // shorter than the list
  list_.AddRow(3);                  // no cells at all
  EXPECT_EQ(list_.CellText(0, 1), Gbk("矿泉水"));
  EXPECT_EQ(list_.CellText(0, 2), "");
  EXPECT_EQ(list_.CellText(0, 3), longText);
  EXPECT_EQ(list_.CellText(1, 1), withZero);
  EXPECT_EQ(list_.CellText(1, 3), "");
  EXPECT_EQ(list_.CellText(2, 2), "");
  EXPECT_EQ(list_.model()->data(Index(0, 1)).toString(), QString::fromUtf8("矿泉水"));

  // Setting a cell past a row's end grows the row; the cells before stay.
  list_.SetCellText(1, 3, "12.50");
  list_.SetCellText(2, 2, Gbk("饮料"));
  EXPECT_EQ(list_.CellText(1, 1), withZero);
  EXPECT_EQ(list_.CellText(1, 2), "");
  EXPECT_EQ(list_.CellText(1, 3), "12.50");
  EXPECT_EQ(list_.CellText(2, 2), Gbk("饮料"));
  list_.SetCellText(0, 3, "");
  list_.SetCellText(0, 2, longText + "y");
  EXPECT_EQ(list_.CellText(0, 1), Gbk("矿泉水"));
  EXPECT_EQ(list_.CellText(0, 2), longText + "y");
  EXPECT_EQ(list_.CellText(0, 3), "");
  list_.SetCellTexts({{0, 1, "a"}, {2, 1, "b"}, {1, 2, "c"}});
  EXPECT_EQ(list_.CellText(0, 1), "a");
  EXPECT_EQ(list_.CellText(2, 1), "b");
  EXPECT_EQ(list_.CellText(1, 2), "c");
  EXPECT_EQ(list_.CellText(1, 3), "12.50");

  // A new column is empty in every row and moves the later cells right.
  list_.InsertColumn(2, "new", 40);
  EXPECT_EQ(list_.CellText(0, 1), "a");
  EXPECT_EQ(list_.CellText(0, 2), "");
  EXPECT_EQ(list_.CellText(0, 3), longText + "y");
  EXPECT_EQ(list_.CellText(1, 2), "");
  EXPECT_EQ(list_.CellText(1, 3), "c");
  EXPECT_EQ(list_.CellText(1, 4), "12.50");
  list_.DeleteColumn(1);
  EXPECT_EQ(list_.CellText(0, 1), "");
  EXPECT_EQ(list_.CellText(0, 2), longText + "y");
  EXPECT_EQ(list_.CellText(1, 2), "c");
  EXPECT_EQ(list_.CellText(1, 3), "12.50");
  EXPECT_EQ(list_.CellText(2, 1), "");  // its "b" went with the column
  for (int row = 0; row < 3; ++row) EXPECT_EQ(list_.RowValue(row), row + 1);
}

TEST_F(ListViewTest, CurrentRowAndEvents) {
  for (int i = 0; i < 3; ++i) list_.AddRow(i);
  std::vector<Event>& events = RecordEvents();
  EXPECT_EQ(list_.CurrentRow(), -1);
  list_.SetCurrentRow(2);
  EXPECT_EQ(list_.CurrentRow(), 2);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, ListView::CurrentChanged);
  EXPECT_EQ(events[0].row, 2);
  list_.SetCurrentRow(7);  // no such row: none is current
  EXPECT_EQ(list_.CurrentRow(), -1);

  events.clear();
  list_.model()->setData(Index(1, 0), Qt::Checked, Qt::CheckStateRole);  // as a click on the box does
  EXPECT_TRUE(list_.RowChecked(1));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, ListView::CheckToggled);
  EXPECT_EQ(events[0].row, 1);

  events.clear();
  emit list_.header()->sectionClicked(3);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, ListView::HeaderClicked);
  EXPECT_EQ(events[0].column, 3);

  events.clear();
  emit list_.activated(Index(0, 1));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, ListView::RowActivated);
  EXPECT_EQ(events[0].row, 0);
}

// The marker moves to the row clicked, as the lists' pages move it. Rows
// keep one height whichever row holds it: the first row losing it used to
// make every row shorter between the press and the release, so the release
// selected the row below the one clicked and made current.
TEST_F(ListViewTest, AClickedRowIsCurrentSelectedAndMarkedAndNoRowChangesHeight) {
  for (int i = 0; i < 40; ++i) list_.AddRow({"", "Goods " + std::to_string(i), "01", "1.00"}, i);
  int marked = 0;
  list_.SetRowImage(0, 0);
  list_.SetCurrentRow(0);
  QObject::connect(&list_, &ListView::ListEvent, [&](int event, int row, int) {
    if (event != ListView::CurrentChanged) return;
    list_.SetRowImage(marked, -1);
    list_.SetRowImage(row, 0);
    marked = row;
  });
  list_.resize(400, 600);
  list_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list_));
  const QRect before = list_.visualRect(Index(7, 1));
  QTest::mouseClick(list_.viewport(), Qt::LeftButton, {}, before.center());
  QApplication::processEvents();
  EXPECT_EQ(list_.CurrentRow(), 7);
  EXPECT_EQ(marked, 7);
  const QModelIndexList selected = list_.selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.front().row(), 7);
  EXPECT_EQ(list_.visualRect(Index(7, 1)), before);
  EXPECT_EQ(list_.visualRect(Index(0, 1)).height(), before.height());
}

TEST_F(ListViewTest, WithoutCheckBoxesTheMarksAreKeptButNotShown) {
  ListView plain;
  plain.AddColumn("", 20);
  plain.AddRow(1);
  EXPECT_FALSE(plain.HasCheckBoxes());
  EXPECT_FALSE(plain.model()->data(plain.model()->index(0, 0), Qt::CheckStateRole).isValid());
  EXPECT_FALSE(plain.model()->flags(plain.model()->index(0, 0)) & Qt::ItemIsUserCheckable);
  plain.SetRowChecked(0, true);
  EXPECT_TRUE(plain.RowChecked(0));
  EXPECT_FALSE(plain.model()->setData(plain.model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
}

}  // namespace
