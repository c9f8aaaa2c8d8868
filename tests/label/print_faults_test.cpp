// The print job on the real goods database when something fails: the
// printer stops at a page in the middle or at the end of the document, or
// the database cannot take the counts (held by another connection, read-only,
// on a full disk). Either every label of an accepted document is counted or
// none is, and the user hears which.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "core/translation.h"
#include "goods/goods_database.h"
#include "goods/list_fill.h"
#include "goods/list_queries.h"
#include "goods/list_rows.h"
#include "label/print_job.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/odbc.h"
#include "platform/text.h"
#include "support/disk_faults.h"
#include "support/print_labels_run.h"
#include "support/recording_print_target.h"
#include "support/temp_program_dir.h"
#include "support/window_steps.h"

namespace {

using platform::DatabaseConnection;
using platform::Gbk;
using testsupport::TempProgramDir;
namespace fs = std::filesystem;

// How long the job's connection waits for a busy database.
constexpr int kTimeoutMs = 1000;

class PrintFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini", program.SettingsPath(),
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(platform::WriteSetting(program.SettingsPath(), "Labelparameter", "SelectPrinter", "0"));
    ASSERT_TRUE(goods::OpenGoodsDatabase(reader)) << platform::GbkToUtf8(reader.LastError());
    testsupport::AddPrintPageColumns(list);
    goods::FillListFromQuery(reader, list, goods::PrintListQuery(""), 0, false, nullptr, false);
    ASSERT_EQ(list.RowCount(), 30);
    // Some counts to keep: the first goods printed before.
    ASSERT_TRUE(reader.ExecuteStatement("update tGoods set item_prinum='4', item_totalpri='9' where item_no='0001'"));
    list.SetCellText(0, Column("MainWinListVewe11", "最近印数"), "4");
    list.SetCellText(0, Column("MainWinListVewe12", "共计印数"), "9");
    for (int row = 0; row < list.RowCount(); ++row) list.SetRowChecked(row, true);
    OpenJobConnection(program.DatabasePath());
    storedBefore = StoredCounts();
    shownBefore = ShownCounts();
  }

  void OpenJobConnection(const std::string& path) {
    jobDatabase = path;
    ASSERT_TRUE(job.OpenConnection(platform::SqliteConnectionText(path, kTimeoutMs))) << job.LastError();
  }

  int Column(const char* key, const char* title) { return testsupport::PrintListColumn(list, key, title); }

  label::PrintOutcome Print() {
    platform::ScopedDialogProvider provider(&dialogs);
    label::LabelSettings settings;
    const auto start = std::chrono::steady_clock::now();
    const label::PrintOutcome outcome = label::PrintLabels(target, list, &job, settings);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return outcome;
  }

  // Every goods item's counts as the database holds them, read afresh.
  std::vector<std::string> StoredCounts() {
    DatabaseConnection fresh;
    EXPECT_TRUE(fresh.OpenConnection(platform::SqliteConnectionText(jobDatabase)));
    std::vector<std::string> counts;
    auto records = fresh.RunQuery("select item_no, item_prinum, item_totalpri from tGoods order by ID");
    for (; records && !records->IsEnd(); records->MoveNext())
      counts.push_back(records->Field(0) + ":" + records->Field(1) + "/" + records->Field(2));
    return counts;
  }

  std::vector<std::string> ShownCounts() { return testsupport::ShownPrintCounts(list); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& shown : dialogs.shown) texts.push_back(platform::GbkToUtf8(shown.text));
    return texts;
  }

  TempProgramDir program;
  DatabaseConnection reader;
  DatabaseConnection otherProgram;  // another program's connection to the goods database
  DatabaseConnection job;
  platform::ListView list;
  platform::ScriptedDialogs dialogs;
  testsupport::RecordingPrintTarget target;
  std::string jobDatabase;  // the file the job's connection writes
  std::vector<std::string> storedBefore, shownBefore;
  double seconds = 0;
};

TEST_F(PrintFaultTest, APrinterThatFailsRecordsNoCount) {
  struct Case {
    const char* fault;
    int failNewPageAt;
    bool failEndDocument;
  };
  // 30 labels on sheets of 24: the first page break is in the middle.
  for (const Case& c : {Case{"a page in the middle", 1, false}, Case{"the end of the document", 0, true}}) {
    SCOPED_TRACE(c.fault);
    dialogs.shown.clear();
    target.failNewPageAt = c.failNewPageAt;
    target.failEndDocument = c.failEndDocument;
    EXPECT_EQ(Print(), label::PrintOutcome::Failed);
    EXPECT_EQ(StoredCounts(), storedBefore);
    EXPECT_EQ(ShownCounts(), shownBefore);
    EXPECT_EQ(Messages(), std::vector<std::string>{"打印机出错，标签没有全部打印！"});
  }
  // The same list then prints and counts.
  target.failNewPageAt = 0;
  target.failEndDocument = false;
  dialogs.shown.clear();
  EXPECT_EQ(Print(), label::PrintOutcome::Printed);
  const std::vector<std::string> stored = StoredCounts();
  EXPECT_EQ(stored[0], "0001:1/10");
  EXPECT_EQ(stored[29], "0030:1/1");
  EXPECT_EQ(Messages(), std::vector<std::string>{"商品条码标签打印完成！"});
}

TEST_F(PrintFaultTest, CountsTheDatabaseCannotTakeAreReportedAndNoneIsHalfWritten) {
  struct Case {
    const char* fault;
    const char* driverSays;
    std::function<bool()> arrange;  // false: the fault cannot be made on this machine
  };
  DatabaseConnection holder;
  std::unique_ptr<platform::Recordset> reading;
  std::unique_ptr<testsupport::ReadOnlyFile> readOnly;
  std::unique_ptr<testsupport::SmallDisk> disk;
  const Case cases[] = {
      {"another connection holds an exclusive transaction", "locked",
       [&] {
         target.atEndDocument = [&] {
           ASSERT_TRUE(holder.OpenConnection(platform::SqliteConnectionText(program.DatabasePath())));
           ASSERT_TRUE(holder.ExecuteStatement("begin exclusive"));
         };
         return true;
       }},
      {"a reader keeps the file from being written as the job commits", "locked",
       [&] {
         target.atEndDocument = [&] {
           reading = reader.RunQuery("select * from tGoods");
           ASSERT_TRUE(reading && !reading->IsEnd());
         };
         return true;
       }},
      {"the file is read-only", "readonly",
       [&] {
         job.Close();
         readOnly = std::make_unique<testsupport::ReadOnlyFile>(program.DatabasePath());
         EXPECT_TRUE(readOnly->ok());
         OpenJobConnection(program.DatabasePath());
         return true;
       }},
      {"the disk is full", "full",
       [&] {
         disk = std::make_unique<testsupport::SmallDisk>(program.File("small"), 512);
         if (!disk->ok()) return false;  // mounting needs root
         job.Close();
         fs::copy_file(program.DatabasePath(), disk->File("StelvaneDB.db"));
         OpenJobConnection(disk->File("StelvaneDB.db"));
         EXPECT_TRUE(disk->Fill());
         return true;
       }},
  };
  std::string notMade;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    dialogs.shown.clear();
    if (!c.arrange()) {
      notMade += std::string(notMade.empty() ? "" : ", ") + c.fault;
      continue;
    }
    EXPECT_EQ(Print(), label::PrintOutcome::CountsNotRecorded);
    target.atEndDocument = nullptr;
    reading.reset();
    if (holder.IsOpen()) holder.Close();

    EXPECT_EQ(StoredCounts(), storedBefore);
    EXPECT_EQ(ShownCounts(), shownBefore);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("标签已打印 30 张，但它们的打印数量没能记入商品数据库：\r\n", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(c.driverSays), std::string::npos) << messages[0];
    EXPECT_EQ(dialogs.shown[0].icon, platform::MessageIcon::Warning);
    // A busy database is waited for once, not once for each of the 30 goods.
    EXPECT_LT(seconds, 10.0 * kTimeoutMs / 1000.0);
    readOnly.reset();
    disk.reset();
    job.Close();
    OpenJobConnection(program.DatabasePath());
  }
  // Nothing stays in the way of the next print.
  dialogs.shown.clear();
  EXPECT_EQ(Print(), label::PrintOutcome::Printed);
  EXPECT_EQ(StoredCounts()[0], "0001:1/10");
  if (!notMade.empty()) GTEST_SKIP() << "not made on this machine: " << notMade;
}

// Another program holds the goods database while the job writes its counts:
// the job waits for it as long as its connection allows, and the window
// keeps painting meanwhile; the counts then land.
TEST_F(PrintFaultTest, TheWindowPaintsWhileTheCountsWaitForAnotherProgram) {
  job.Close();
  ASSERT_TRUE(job.OpenConnection(platform::SqliteConnectionText(program.DatabasePath(), 60000))) << job.LastError();
  constexpr auto kHeld = std::chrono::seconds(3);
  std::thread letGo;
  target.atEndDocument = [&] {
    // The other program's calls are not the job's.
    const testsupport::WindowSteps::Unwatched other;
    ASSERT_TRUE(otherProgram.OpenConnection(platform::SqliteConnectionText(program.DatabasePath())));
    ASSERT_TRUE(otherProgram.ExecuteStatement("begin exclusive"));
    letGo = std::thread([this, kHeld] {
      const testsupport::WindowSteps::Unwatched other;
      std::this_thread::sleep_for(kHeld);
      otherProgram.ExecuteStatement("commit");
    });
  };
  testsupport::WindowSteps steps;
  const label::PrintOutcome outcome = Print();
  steps.Stop();
  if (letGo.joinable()) letGo.join();
  otherProgram.Close();
  EXPECT_EQ(outcome, label::PrintOutcome::Printed);
  EXPECT_EQ(Messages(), std::vector<std::string>{"商品条码标签打印完成！"});
  EXPECT_EQ(StoredCounts()[0], "0001:1/10");
  // The job waited for the other program aside: the window had turns
  // meanwhile.
  EXPECT_GE(seconds, 2.0);
  EXPECT_EQ(steps.OnWindowThread(testsupport::WorkCall::Statement), 0) << steps.Describe();
  EXPECT_EQ(steps.OnWindowThread(testsupport::WorkCall::Commit), 0) << steps.Describe();
  EXPECT_GT(steps.TurnsWhileAside(testsupport::WorkCall::Statement), 0) << steps.Describe();
}

}  // namespace

namespace {

// Goods rows that change under the job, or that no goods number tells apart:
// each count lands on the row that was printed, by its ID.
class PrintCountRowTest : public PrintFaultTest {
 protected:
  // Marks only the given rows, each with its quantity.
  void MarkOnly(const std::vector<std::pair<int, int>>& rowsAndQuantities) {
    const int quantity = Column("MainWinListVewe1", "打印数量");
    for (int row = 0; row < list.RowCount(); ++row) list.SetRowChecked(row, false);
    for (const auto& [row, labels] : rowsAndQuantities) {
      list.SetRowChecked(row, true);
      list.SetCellText(row, quantity, std::to_string(labels));
    }
  }

  void Refill() {
    goods::FillListFromQuery(reader, list, goods::PrintListQuery(""), 0, false, nullptr, false);
    storedBefore = StoredCounts();
  }
};

struct CountRowCase {
  const char* change;
  const char* statement;  // run by another connection on the goods database
  bool beforeTheFill;     // else between the list fill and the job
  std::vector<std::pair<int, int>> marked;            // list row and quantity
  std::vector<std::pair<int, std::string>> expected;  // stored row (in ID order) and its counts
};

void PrintTo(const CountRowCase& c, std::ostream* os) { *os << c.change; }

class PrintCountRowCaseTest : public PrintCountRowTest, public ::testing::WithParamInterface<CountRowCase> {};

TEST_P(PrintCountRowCaseTest, EachCountLandsOnThePrintedRow) {
  const CountRowCase& c = GetParam();
  ASSERT_TRUE(reader.ExecuteStatement(c.statement));
  if (c.beforeTheFill) Refill();
  MarkOnly(c.marked);
  dialogs.shown.clear();
  EXPECT_EQ(Print(), label::PrintOutcome::Printed);
  EXPECT_EQ(Messages(), std::vector<std::string>{"商品条码标签打印完成！"});
  const std::vector<std::string> stored = StoredCounts();
  for (const auto& [row, counts] : c.expected) {
    ASSERT_LT(static_cast<size_t>(row), stored.size());
    EXPECT_EQ(stored[row], counts) << row;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PrintCountRowCaseTest,
    ::testing::Values(
        CountRowCase{"another copy renumbers the printed row after the list was filled",
                     "update tGoods set item_no='9001' where item_no='0001'", false, {{0, 2}},
                     {{0, "9001:2/11"}, {1, "0002:0/0"}}},
        CountRowCase{"the goods number holds a NUL byte",
                     "update tGoods set item_no='00'||char(0)||'02' where item_no='0002'", true, {{1, 3}},
                     {{1, "00:3/3"}, {0, "0001:4/9"}}},  // the driver reads the number up to its NUL
        CountRowCase{"a negative quantity leaves the labels of the row before it short", "select 1", false,
                     {{0, 3}, {1, -2}}, {{0, "0001:1/10"}, {1, "0002:0/0"}}},
        CountRowCase{"two rows share one goods number", "update tGoods set item_no='0001' where item_no='0003'", true,
                     {{0, 1}, {2, 2}}, {{0, "0001:1/10"}, {2, "0001:2/2"}, {1, "0002:0/0"}}},
        // SQLite numbers rows from any 64-bit integer, 0 among them.
        CountRowCase{"the printed row's ID is 0", "update tGoods set ID=0 where item_no='0002'", true, {{0, 3}},
                     {{0, "0002:3/3"}}}));

// The total grows from the number the list shows for the stored text (a
// whole number: full-width digits, an exponent, blanks), read again as the
// job writes, so what another copy wrote meanwhile is kept too; a text it
// wrote that is no whole number stays.
TEST_F(PrintCountRowTest, TheTotalGrowsFromTheNumberTheListShows) {
  ASSERT_TRUE(reader.ExecuteStatement("update tGoods set item_totalpri='1e3' where ID=1"));
  ASSERT_TRUE(reader.ExecuteStatement(Gbk("update tGoods set item_totalpri='１２' where ID=2")));
  ASSERT_TRUE(reader.ExecuteStatement("update tGoods set item_totalpri=' 7' where ID=3"));
  ASSERT_TRUE(reader.ExecuteStatement("update tGoods set item_totalpri='' where ID=4"));
  ASSERT_TRUE(reader.ExecuteStatement("update tGoods set item_totalpri='5' where ID=5"));
  Refill();
  MarkOnly({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}});
  // Another copy of the program prints row 5 while this job runs.
  target.atEndDocument = [&] {
    ASSERT_TRUE(reader.ExecuteStatement("update tGoods set item_totalpri='6abc' where ID=5"));
  };
  dialogs.shown.clear();
  EXPECT_EQ(Print(), label::PrintOutcome::CountsNotRecorded);
  EXPECT_EQ(Messages(), std::vector<std::string>{"标签已打印 2 张，但它们的打印数量没能记入商品数据库：\r\n"
                                                 "商品编号 0005：共计印数不是能够准确累加的整数，保持不变"});
  const std::vector<std::string> stored = StoredCounts();
  EXPECT_EQ(stored[0], "0001:2/1002");
  EXPECT_EQ(stored[1], "0002:2/14");
  EXPECT_EQ(stored[2], "0003:2/9");
  EXPECT_EQ(stored[3], "0004:2/2");
  EXPECT_EQ(stored[4], "0005:0/6abc");
  // The list shows what was stored.
  const std::vector<std::string> shown = ShownCounts();
  for (int row = 0; row < 5; ++row) EXPECT_EQ(stored[row].substr(5), shown[row]) << row;
}

TEST_F(PrintCountRowTest, ACountThatFindsNoRowIsReportedWithItsLabels) {
  MarkOnly({{0, 2}, {1, 3}, {2, 1}});
  // Another copy of the program deletes a printed row while the job runs.
  target.atEndDocument = [&] { ASSERT_TRUE(reader.ExecuteStatement("delete from tGoods where item_no='0002'")); };
  EXPECT_EQ(Print(), label::PrintOutcome::CountsNotRecorded);
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("标签已打印 3 张，但它们的打印数量没能记入商品数据库：\r\n", 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find("0002"), std::string::npos) << messages[0];
  EXPECT_EQ(dialogs.shown[0].icon, platform::MessageIcon::Warning);
  // The rows still there are counted; the lost one shows its old counts.
  const std::vector<std::string> stored = StoredCounts();
  EXPECT_EQ(stored[0], "0001:2/11");
  EXPECT_EQ(stored[1], "0003:1/1");
  const std::vector<std::string> shown = ShownCounts();
  EXPECT_EQ(shown[0], "2/11");
  EXPECT_EQ(shown[1], shownBefore[1]);
  EXPECT_EQ(shown[2], "1/1");
}

}  // namespace
