// Stored print totals that no print can grow exactly (not finite, or beyond
// a 64-bit whole number) stay as they are, and the closing message names
// their goods; every other total grows by its labels, exactly, however
// large.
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

  label::PrintOutcome Print() {
    platform::ScopedDialogProvider provider(&dialogs);
    label::LabelSettings settings;
    return label::PrintLabels(target, list, &db, settings);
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
      {"information", "2"},  // no number: counts as 0, as the list reads it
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
            Gbk("标签已打印 14 张，但它们的打印数量没能记入商品数据库：\r\n商品编号 ") + named +
                Gbk("：共计印数不是能够准确累加的整数，保持不变"));
  EXPECT_EQ(dialogs.shown[0].icon, platform::MessageIcon::Warning);
}

}  // namespace
