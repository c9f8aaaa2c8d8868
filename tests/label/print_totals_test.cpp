// The numbers of a print as the print list shows them. Stored print totals
// that no print can grow exactly (no whole number, not finite, or beyond a
// 64-bit whole number) stay as they are, and the closing message names
// their goods; every other total grows by its labels, exactly, however
// large. A quantity prints exactly the labels its cell shows or is
// refused, and after the print the list shows the counts the goods
// database holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/translation.h"
#include "goods/goods_database.h"
#include "goods/list_fill.h"
#include "goods/list_queries.h"
#include "goods/list_rows.h"
#include "goods/sql_text.h"
#include "label/print_job.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/odbc.h"
#include "platform/text.h"
#include "support/print_labels_run.h"
#include "support/recording_print_target.h"
#include "support/temp_program_dir.h"

namespace {

using platform::Gbk;
namespace fs = std::filesystem;

// Counts the labels the job prints.
class CountingProgress : public label::PrintProgress {
 public:
  void Step() override { ++labels; }
  int64_t labels = 0;
};

class PrintTotalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini", program.SettingsPath(),
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(platform::WriteSetting(program.SettingsPath(), "Labelparameter", "SelectPrinter", "0"));
    ASSERT_TRUE(goods::OpenGoodsDatabase(db)) << platform::GbkToUtf8(db.LastError());
    testsupport::AddPrintPageColumns(list);
  }

  int Column(const char* key, const char* title) { return testsupport::PrintListColumn(list, key, title); }

  // Stores the totals of the first goods, fills the list and marks those
  // rows with two labels each.
  void StoreTotalsAndMark(const std::vector<std::string>& totals) {
    for (size_t i = 0; i < totals.size(); ++i)
      ASSERT_TRUE(db.ExecuteStatement("update tGoods set item_prinum='4', item_totalpri=" + goods::SqlLiteral(totals[i]) +
                                      " where ID=" + std::to_string(i + 1)))
          << db.LastError();
    goods::FillListFromQuery(db, list, goods::PrintListQuery(""), 0, false, nullptr, false);
    ASSERT_EQ(list.RowCount(), 30);
    const int quantity = Column("MainWinListVewe1", "打印数量");
    for (size_t row = 0; row < totals.size(); ++row) {
      list.SetRowChecked(static_cast<int>(row), true);
      list.SetCellText(static_cast<int>(row), quantity, "2");
    }
  }

  // Stores the first goods row's total, fills the list and marks that row
  // alone with the quantity.
  void MarkFirst(const std::string& quantity, const std::string& total) {
    ASSERT_TRUE(db.ExecuteStatement("update tGoods set item_prinum='4', item_totalpri=" + goods::SqlLiteral(total) +
                                    " where ID=1"));
    goods::FillListFromQuery(db, list, goods::PrintListQuery(""), 0, false, nullptr, false);
    ASSERT_EQ(list.RowCount(), 30);
    for (int row = 0; row < list.RowCount(); ++row) list.SetRowChecked(row, row == 0);
    list.SetCellText(0, Column("MainWinListVewe1", "打印数量"), quantity);
  }

  label::PrintOutcome Print(label::CountRowsBy countBy = label::CountRowsBy::Id) {
    platform::ScopedDialogProvider provider(&dialogs);
    label::LabelSettings settings;
    progress.labels = 0;
    dialogs.shown.clear();
    return label::PrintLabels(target, list, &db, settings, &progress, countBy);
  }

  // "last/total" of the goods row of that ID, read afresh.
  std::string Stored(int id) { return StoredCounts().at(static_cast<size_t>(id - 1)); }

  std::string Shown(int row) { return testsupport::ShownPrintCounts(list).at(static_cast<size_t>(row)); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& shown : dialogs.shown) texts.push_back(platform::GbkToUtf8(shown.text));
    return texts;
  }

  // "last/total" of every goods row in ID order, read afresh.
  std::vector<std::string> StoredCounts() {
    platform::DatabaseConnection fresh;
    EXPECT_TRUE(fresh.OpenConnection(platform::SqliteConnectionText(program.DatabasePath())));
    std::vector<std::string> counts;
    auto records = fresh.RunQuery("select item_prinum, item_totalpri from tGoods order by ID");
    for (; records && !records->IsEnd(); records->MoveNext())
      counts.push_back(records->Field(0) + "/" + records->Field(1));
    return counts;
  }

  std::string ShownTotal(int row) { return list.CellText(row, Column("MainWinListVewe12", "共计印数")); }

  testsupport::TempProgramDir program;
  platform::DatabaseConnection db;
  platform::ListView list;
  platform::ScriptedDialogs dialogs;
  testsupport::RecordingPrintTarget target;
  CountingProgress progress;
};

TEST_F(PrintTotalsTest, ATotalThatCannotGrowExactlyStaysAndIsNamed) {
  struct Case {
    std::string stored;
    std::string after;  // "" : unchanged and named
  };
  const Case cases[] = {
      {"9e999", ""},
      {"inf", ""},
      {"99999999999999999999", ""},
      {"nan", ""},
      {"-Infinity", ""},
      {Gbk("ＩＮＦ"), ""},
      {"9223372036854775807", ""},  // two more do not fit
      {"3000000000", "3000000002"},
      {"9007199254740993", "9007199254740995"},
      {"9223372036854775805", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775806"},
      {"1.5e3", "1502"},
      {"information", ""},  // no number at all
      {"", "2"},             // blank: nothing printed yet
  };
  std::vector<std::string> totals;
  for (const Case& c : cases) totals.push_back(c.stored);
  StoreTotalsAndMark(totals);
  const std::vector<std::string> before = StoredCounts();

  EXPECT_EQ(Print(), label::PrintOutcome::CountsNotRecorded);
  const std::vector<std::string> stored = StoredCounts();
  std::string named;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].stored);
    const std::string number = list.CellText(static_cast<int>(i), Column("MainWinListVewe13", "商品编号"));
    if (cases[i].after.empty()) {
      EXPECT_EQ(stored[i], before[i]);
      EXPECT_EQ(ShownTotal(static_cast<int>(i)), cases[i].stored);
      named += (named.empty() ? "" : Gbk("、")) + number;
    } else {
      EXPECT_EQ(stored[i], "2/" + cases[i].after);
      EXPECT_EQ(ShownTotal(static_cast<int>(i)), cases[i].after);
    }
  }
  // The goods not printed keep their counts.
  for (size_t i = std::size(cases); i < stored.size(); ++i) EXPECT_EQ(stored[i], before[i]);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            Gbk("标签已打印 16 张，但它们的打印数量没能记入商品数据库：\r\n商品编号 ") + named +
                Gbk("：共计印数不是能够准确累加的整数，保持不变"));
  EXPECT_EQ(dialogs.shown[0].icon, platform::MessageIcon::Warning);
}

struct NumberCase {
  const char* text;    // UTF-8
  int64_t labels;      // printed as a quantity (0: refused)
  const char* grown;   // the total after one label ("": stays and is named)
};

const NumberCase kNumbers[] = {
    {"1,000", 0, ""},
    {"12abc", 0, ""},
    {"0x10", 0, ""},
    {"0x1p3", 0, ""},
    {"infinite", 0, ""},
    {"99999999999999999999", 0, ""},
    {"1e308", 0, ""},
    {"2.5", 0, ""},
    {" 7 ", 7, "8"},
    {"１２", 12, "13"},
    {"1e1", 10, "11"},
    {"3.0", 3, "4"},
};

TEST_F(PrintTotalsTest, AQuantityPrintsAsTheListShowsItOrIsRefused) {
  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(c.text);
    MarkFirst(Gbk(c.text), "5");
    const label::PrintOutcome outcome = Print();
    // A quantity printed when it is to be refused stops the test: the
    // larger ones would print for hours.
    ASSERT_EQ(progress.labels, c.labels);
    if (c.labels == 0) {
      EXPECT_NE(outcome, label::PrintOutcome::Printed);
      EXPECT_TRUE(target.lines.empty() || target.Only("start").empty());
      EXPECT_EQ(Stored(1), "4/5");
      EXPECT_EQ(Shown(0), "4/5");
      EXPECT_EQ(Messages(), std::vector<std::string>{"第1行[矿泉水] [打印数量] " + std::string(c.text) +
                                                     "：不是能够准确打印的整数，没有打印任何标签。"});
    } else {
      EXPECT_EQ(outcome, label::PrintOutcome::Printed);
      const std::string counts = std::to_string(c.labels) + "/" + std::to_string(5 + c.labels);
      EXPECT_EQ(Stored(1), counts);
      EXPECT_EQ(Shown(0), counts);
      EXPECT_EQ(Messages(), std::vector<std::string>{"商品条码标签打印完成！"});
    }
    target.lines.clear();
  }
}

TEST_F(PrintTotalsTest, AStoredTotalGrowsOnlyWhenItsWholeTextIsAWholeNumber) {
  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(c.text);
    MarkFirst("1", Gbk(c.text));
    const label::PrintOutcome outcome = Print();
    EXPECT_EQ(progress.labels, 1);
    if (*c.grown == 0) {
      EXPECT_EQ(outcome, label::PrintOutcome::CountsNotRecorded);
      EXPECT_EQ(Stored(1), "4/" + Gbk(c.text));
      EXPECT_EQ(Shown(0), "4/" + Gbk(c.text));
      EXPECT_EQ(Messages(), std::vector<std::string>{"标签已打印 1 张，但它们的打印数量没能记入商品数据库：\r\n"
                                                     "商品编号 0001：共计印数不是能够准确累加的整数，保持不变"});
    } else {
      EXPECT_EQ(outcome, label::PrintOutcome::Printed);
      EXPECT_EQ(Stored(1), std::string("1/") + c.grown);
      EXPECT_EQ(Shown(0), std::string("1/") + c.grown);
      EXPECT_EQ(Messages(), std::vector<std::string>{"商品条码标签打印完成！"});
    }
  }
}

// Another program changes a total after the list was read; the list then
// shows what the database holds after the print, not its old cell grown.
TEST_F(PrintTotalsTest, AfterAPrintTheListShowsTheCountsTheDatabaseHolds) {
  MarkFirst("1", "0");
  list.SetRowChecked(1, true);
  list.SetCellText(1, Column("MainWinListVewe1", "打印数量"), "2");
  ASSERT_TRUE(db.ExecuteStatement("update tGoods set item_totalpri='1000' where ID=1"));
  target.atEndDocument = [&] {
    ASSERT_TRUE(db.ExecuteStatement("update tGoods set item_totalpri='20', item_prinum='7' where ID=2"));
  };
  EXPECT_EQ(Print(), label::PrintOutcome::Printed);
  EXPECT_EQ(Stored(1), "1/1001");
  EXPECT_EQ(Stored(2), "2/22");
  EXPECT_EQ(Shown(0), "1/1001");
  EXPECT_EQ(Shown(1), "2/22");
}

// A list from another source counts by goods number: two of its rows of one
// number both show the total their one goods row holds.
TEST_F(PrintTotalsTest, RowsOfOneGoodsNumberShowTheirOneStoredTotal) {
  ASSERT_TRUE(db.ExecuteStatement("update tGoods set item_prinum='1', item_totalpri='3' where item_no='0001'"));
  const int quantity = Column("MainWinListVewe1", "打印数量");
  const int last = Column("MainWinListVewe11", "最近印数");
  const int total = Column("MainWinListVewe12", "共计印数");
  const int number = Column("MainWinListVewe13", "商品编号");
  const int barcode = Column("MainWinListVewe4", "条码");
  for (const char* shownTotal : {"0", "1"}) {
    const int row = list.AddRow(std::vector<std::string>(static_cast<size_t>(list.ColumnCount())), 0);
    list.SetCellText(row, quantity, row == 0 ? "2" : "3");
    list.SetCellText(row, last, "0");
    list.SetCellText(row, total, shownTotal);
    list.SetCellText(row, number, "0001");
    // A whole symbol, with the check digit on or off.
    list.SetCellText(row, barcode, "6901234567892");
    list.SetRowChecked(row, true);
  }
  EXPECT_EQ(Print(label::CountRowsBy::GoodsNumber), label::PrintOutcome::Printed);
  EXPECT_EQ(Stored(1), "3/8");
  EXPECT_EQ(Shown(0), "3/8");
  EXPECT_EQ(Shown(1), "3/8");
}

}  // namespace
