// A program killed at any moment of deleting, adding or renaming a user item
// leaves a goods database and a Settings.ini that it reads whole: every
// listed item has its column, no other item leaves the list, and every
// stored item record stays with its name. The next opening of the goods
// database finishes or undoes the interrupted change, so that tGoods holds
// exactly the built-in columns, the listed items' columns and the columns
// the program never touched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <map>
#include <set>
#include <thread>

#include "goods/goods_database.h"
#include "goods/list_queries.h"
#include "goods/user_columns.h"
#include "label/print_items.h"
#include "label/user_items.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/list_view.h"
#include "platform/odbc.h"
#include "platform/text.h"
#include "support/cycling_tool.h"
#include "support/print_labels_run.h"
#include "support/temp_program_dir.h"

namespace {

using platform::Gbk;

std::string CycleTool() { return testsupport::ToolBesideTest("user_item_cycle"); }

// Starts the tool on the folder and returns its process id once it cycles
// (-1 when it did not start).
pid_t StartCycling(const std::string& tool, const std::string& folder, const std::string& mode = "cycle") {
  testsupport::RunningTool running = testsupport::LaunchTool(tool, folder, {"--mode", mode});
  if (testsupport::WaitUntilCycling(running)) return running.pid;
  if (running.pid > 0) kill(running.pid, SIGKILL);
  return -1;
}

TEST(UserItemsKillTest, AKillAtAnyMomentOfADeleteOrAddLosesNoOtherItem) {
  const std::string tool = CycleTool();
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "build user_item_cycle to run this test";
  const std::vector<std::string> names = {"a;b", "x{y}", "it's", "[q]", Gbk("产地"), "c1", "c2",
                                          "c3",  "c4",   "c5",   "c6",  "c7"};
  std::mt19937 random(20261215);
  int changed = 0;
  for (int trial = 0; trial < 36; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    testsupport::TempProgramDir program;
    std::vector<platform::SettingEdit> records;
    std::string order;
    {
      platform::DatabaseConnection connection;
      ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
      for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(label::AddUserItemColumn(&connection, names[i]), label::ColumnChange::Done) << names[i];
        // The record of each item names it; its number is its place among the names.
        const std::string key = label::kItemKeyPrefix + std::to_string(label::kBuiltInItemCount + 1 + i);
        records.push_back({label::kItemSection, key, names[i] + ",2,2,50,5,DejaVu Sans,9,0,0,0,400"});
        order += (order.empty() ? "" : ",") + key;
      }
    }
    records.push_back({label::kItemSection, label::kItemOrderKey, order});
    ASSERT_TRUE(platform::EditSettings(program.SettingsPath(), records));

    const pid_t child = StartCycling(tool, program.Path());
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the tool ended by itself: " << status;

    // Every listed item has its column; at most the one being changed is
    // missing once the next opening has finished what the kill interrupted.
    platform::DatabaseConnection connection;
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
    const std::vector<std::string> listed = goods::UserColumnNames();
    for (const std::string& name : listed) EXPECT_TRUE(goods::IsGoodsColumn(connection, name)) << name;
    int missing = 0;
    for (const std::string& name : names) missing += std::count(listed.begin(), listed.end(), name) == 0;
    EXPECT_LE(missing, 1);
    EXPECT_EQ(listed.size() + missing, names.size());
    EXPECT_EQ(platform::ReadSetting(program.SettingsPath(), "Addlisttext", "Listnumber", ""),
              std::to_string(listed.size()));
    if (listed != names) ++changed;
    // Each stored record stays with its name.
    for (size_t i = 0; i < listed.size(); ++i) {
      const std::string record = platform::ReadSetting(
          program.SettingsPath(), label::kItemSection,
          label::kItemKeyPrefix + std::to_string(label::kBuiltInItemCount + 1 + i), "");
      if (!record.empty()) {
        EXPECT_EQ(record.substr(0, record.find(',')), listed[i]);
      }
    }
    // And the program reads its print list whole, user columns included.
    {
      platform::ScriptedDialogs dialogs;
      platform::ScopedDialogProvider provider(&dialogs);
      platform::ListView list;
      testsupport::AddPrintPageColumns(list);
      int added = 0;
      goods::AddPrintListUserColumns(list, &added);
      EXPECT_EQ(added, static_cast<int>(listed.size()));
      EXPECT_TRUE(goods::FillPrintList(connection, list, "", nullptr));
      EXPECT_EQ(list.RowCount(), 30);
      EXPECT_TRUE(dialogs.shown.empty());
    }
  }
  // The kills came after items had been changed, not only before the first change.
  EXPECT_GT(changed, 0);
}

// The columns of tGoods as the driver names them.
std::set<std::string> GoodsColumns(platform::DatabaseConnection& connection) {
  const std::vector<std::string> names = goods::GoodsColumnNames(connection);
  return {names.begin(), names.end()};
}

// Temporary files of Settings.ini's writers in the folder.
std::vector<std::string> TemporarySettingsFiles(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Settings.ini.", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
      found.push_back(name);
  }
  return found;
}

TEST(UserItemsKillTest, AfterAKillTheNextOpeningLeavesExactlyTheListedColumns) {
  const std::string tool = CycleTool();
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "build user_item_cycle to run this test";
  const std::vector<std::string> names = {Gbk("产地"), "a;b", "x{y}", "it's", "c 1", "c2"};
  const std::string byHand = Gbk("手工");
  const char* const modes[] = {"add", "delete", "rename", "cycle"};
  std::mt19937 random(20270113);
  int interrupted = 0;  // trials whose kill left a change half done
  for (int trial = 0; trial < 40; ++trial) {
    const std::string mode = modes[trial % 4];
    SCOPED_TRACE("trial " + std::to_string(trial) + ", " + mode);
    testsupport::TempProgramDir program;
    std::set<std::string> builtIn;
    {
      platform::DatabaseConnection connection;
      ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
      builtIn = GoodsColumns(connection);
      for (const std::string& name : names)
        ASSERT_EQ(label::AddUserItemColumn(&connection, name), label::ColumnChange::Done) << name;
      // A column the program never named, with data of its own.
      ASSERT_TRUE(connection.ExecuteStatement("alter table tGoods add column [" + byHand + "] varchar(200);"));
      ASSERT_TRUE(connection.ExecuteStatement("update tGoods set [" + byHand + "]='kept'||ID;"));
    }

    const pid_t child = StartCycling(tool, program.Path(), mode);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 80000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the tool ended by itself: " << status;

    // What the kill left, read without the goods database's opening: a
    // change half done shows as columns and names that disagree, a record
    // of the change or a temporary settings file.
    {
      platform::DatabaseConnection raw;
      ASSERT_TRUE(raw.OpenConnection(platform::SqliteConnectionText(program.DatabasePath(), 5000)));
      const std::vector<std::string> listed = goods::UserColumnNames();
      std::set<std::string> consistent = builtIn;
      consistent.insert(listed.begin(), listed.end());
      consistent.insert(byHand);
      if (GoodsColumns(raw) != consistent || !TemporarySettingsFiles(program.Path()).empty() ||
          platform::ReadSetting(program.SettingsPath(), "Addlisttext", "Changing", "") != "")
        ++interrupted;
    }
    platform::DatabaseConnection connection;
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
    const std::vector<std::string> listed = goods::UserColumnNames();
    // Exactly the built-in columns, the listed items' and the one added by hand.
    std::set<std::string> expected = builtIn;
    expected.insert(listed.begin(), listed.end());
    expected.insert(byHand);
    EXPECT_EQ(GoodsColumns(connection), expected);
    // The column added by hand keeps its data.
    {
      auto rows = connection.RunQuery("select ID,[" + byHand + "] from tGoods order by ID");
      ASSERT_TRUE(rows);
      int count = 0;
      for (; !rows->IsEnd(); rows->MoveNext(), ++count) EXPECT_EQ(rows->Field(1), "kept" + rows->Field(0));
      EXPECT_EQ(count, 30);
    }
    EXPECT_EQ(TemporarySettingsFiles(program.Path()), std::vector<std::string>{});
    EXPECT_EQ(platform::ReadSetting(program.SettingsPath(), "Addlisttext", "Listnumber", "0"),
              std::to_string(listed.size()));

    // No listed item is lost: only the one being changed may be missing.
    std::vector<std::string> used = names;
    if (mode == "add") {
      ASSERT_GE(listed.size(), names.size());
      EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + names.size()), names);
      for (size_t i = names.size(); i < listed.size(); ++i) EXPECT_EQ(listed[i], "n" + std::to_string(i - names.size() + 1));
      // The one being added when the kill came, too.
      for (size_t i = 1; i <= listed.size() - names.size() + 1; ++i) used.push_back("n" + std::to_string(i));
    } else if (mode == "delete") {
      ASSERT_LE(listed.size(), names.size());
      EXPECT_EQ(listed, std::vector<std::string>(names.begin(), names.begin() + listed.size()));
    } else if (mode == "rename") {
      EXPECT_EQ(listed, names);
    } else {
      int missing = 0;
      for (const std::string& name : names) missing += std::count(listed.begin(), listed.end(), name) == 0;
      EXPECT_LE(missing, 1);
      EXPECT_EQ(listed.size() + missing, names.size());
    }

    // Every name used before can be added again.
    for (const std::string& name : used) {
      if (std::find(listed.begin(), listed.end(), name) != listed.end()) continue;
      EXPECT_EQ(label::AddUserItemColumn(&connection, name), label::ColumnChange::Done) << name;
    }
    const std::vector<std::string> after = goods::UserColumnNames();
    for (const std::string& name : used) EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << name;
    expected = builtIn;
    expected.insert(after.begin(), after.end());
    expected.insert(byHand);
    EXPECT_EQ(GoodsColumns(connection), expected);
  }
  // The kills came in the middle of changes, not only between them.
  EXPECT_GT(interrupted, 0);
}

}  // namespace
