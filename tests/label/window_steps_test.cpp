// The long work of the print page goes aside while the window turns: the
// fill of a long print list reads its records, and the write of a print's
// counts and the sync of its PDF run, on a thread other than the window's,
// and the window takes its turns while they run. How long it waits at most
// is for the benchmarks: no verdict here depends on the machine's speed.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "goods/goods_database.h"
#include "goods/goods_writes.h"
#include "goods/list_fill.h"
#include "goods/list_queries.h"
#include "platform/list_view.h"
#include "platform/odbc.h"
#include "support/print_labels_run.h"
#include "support/temp_program_dir.h"
#include "support/window_steps.h"

namespace {

using testsupport::WindowSteps;
using testsupport::WorkCall;

// A program directory with the shipped label design (an EAN-13 and four
// texts on A4 sheets) and an empty goods database.
class WindowStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini",
                               dir_.SettingsPath(), std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(goods::OpenGoodsDatabase(db_)) << db_.LastError();
  }

  // Adds rows goods items, each with a valid EAN-13 of its own.
  void AddGoods(int rows) {
    // The check digit of the 12 digits d: 1 and 3 times the digits in turn.
    std::string weighted = "0";
    for (int i = 1; i <= 12; ++i)
      weighted += (i % 2 ? "+" : "+3*") + std::string("substr(d,") + std::to_string(i) + ",1)";
    ASSERT_TRUE(db_.ExecuteStatement(
        "insert into tGoods ([item_no],[item_name],[item_clsno],[item_subno],[item_salpri],[item_netwei],"
        "[item_prinum],[item_totalpri]) with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
        std::to_string(rows) +
        "), c(i, d) as (select i, '690' || (100000000 + i) from n) select 1000000 + i, 'Goods ' || i, '01', d || "
        "((10 - (" + weighted + ") % 10) % 10), (i % 100) || '.50', '500ml', '0', i from c"))
        << db_.LastError();
  }

  testsupport::TempProgramDir dir_{testsupport::TempProgramDir::Database::SchemaOnly};
  platform::DatabaseConnection db_;
};

TEST_F(WindowStepsTest, TheCountWriteOfManyRowsRunsAsideWhileTheWindowTurns) {
  AddGoods(100000);
  std::vector<goods::PrintCount> counts;
  auto rows = db_.RunQuery("select [ID],[item_no] from tGoods order by [ID]");
  for (; rows && !rows->IsEnd(); rows->MoveNext()) counts.push_back({std::stoll(rows->Field(0)), rows->Field(1), 2, 3});
  rows.reset();
  ASSERT_EQ(counts.size(), 100000u);
  std::vector<goods::CountMiss> missed;
  std::vector<goods::StoredCounts> now;
  WindowSteps steps;
  ASSERT_TRUE(goods::RecordPrintCounts(db_, counts, &missed, nullptr, &now)) << db_.LastError();
  steps.Stop();
  EXPECT_EQ(steps.OnWindowThread(WorkCall::Statement), 0) << steps.Describe();
  EXPECT_EQ(steps.OnWindowThread(WorkCall::Fetch), 0) << steps.Describe();
  EXPECT_EQ(steps.OnWindowThread(WorkCall::Commit), 0) << steps.Describe();
  EXPECT_GT(steps.Aside(WorkCall::Statement), 0) << steps.Describe();
  EXPECT_GT(steps.TurnsWhileAside(WorkCall::Statement), 0) << steps.Describe();
  EXPECT_EQ(std::count(missed.begin(), missed.end(), goods::CountMiss::None), 100000);
  ASSERT_EQ(now.size(), counts.size());
  EXPECT_TRUE(now.front().found);
  EXPECT_EQ(now.front().lastRun, "2");
  EXPECT_EQ(now.front().total, "4");  // 1 stored, 3 added
  EXPECT_EQ(now.back().total, "100003");
}

TEST_F(WindowStepsTest, AFillOfManyGoodsReadsAsideWhileTheShownListTurns) {
  AddGoods(100000);
  platform::ListView list;
  testsupport::AddPrintPageColumns(list);
  list.resize(1000, 600);
  list.show();
  QApplication::processEvents();
  // The print page's query, its fields read from the table first.
  const std::string query = goods::PrintListQuery("", goods::GoodsFieldsForList(db_, list));
  WindowSteps steps;
  ASSERT_TRUE(goods::FillListFromQuery(db_, list, query, 0, false, nullptr, true));
  QApplication::processEvents();  // the list paints its first screen
  steps.Stop();
  EXPECT_EQ(steps.OnWindowThread(WorkCall::Statement), 0) << steps.Describe();
  EXPECT_EQ(steps.OnWindowThread(WorkCall::Fetch), 0) << steps.Describe();
  EXPECT_GE(steps.Aside(WorkCall::Fetch), 100000) << steps.Describe();
  EXPECT_GT(steps.TurnsWhileAside(WorkCall::Fetch), 0) << steps.Describe();
  ASSERT_EQ(list.RowCount(), 100000);
  EXPECT_EQ(list.CellText(99999, testsupport::PrintListColumn(list, "MainWinListVewe3", "品名")), "Goods 100000");
  EXPECT_EQ(list.CurrentRow(), 0);
  EXPECT_EQ(list.RowImage(0), 0);
}

// A print of many labels from the window: its PDF is synced, and its counts
// written, aside, from its start to the message that it is done
// (PrintGoodsToPdf watches it).
TEST_F(WindowStepsTest, APrintOfManyLabelsFromTheWindowSyncsAndCountsAsideWhileItTurns) {
  AddGoods(10000);
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(dir_.File("labels.pdf"), 1, true, true);
  ASSERT_EQ(result.outcome, label::PrintOutcome::Printed) << (result.messages.empty() ? "" : result.messages[0]);
  const WindowSteps& steps = *result.steps;
  for (const WorkCall kind : {WorkCall::Statement, WorkCall::Fetch, WorkCall::Commit, WorkCall::Sync})
    EXPECT_EQ(steps.OnWindowThread(kind), 0) << steps.Describe();
  EXPECT_GT(steps.Aside(WorkCall::Sync), 0) << steps.Describe();
  EXPECT_GT(steps.Aside(WorkCall::Statement), 0) << steps.Describe();
  EXPECT_GT(steps.TurnsWhileAside(WorkCall::Statement), 0) << steps.Describe();
  // Every label counted once.
  auto totals =
      db_.RunQuery("select count(*) from tGoods where [item_prinum]='1' and [item_totalpri]=[item_no] - 1000000 + 1");
  ASSERT_TRUE(totals);
  EXPECT_EQ(totals->Field(0), "10000");
}

}  // namespace
