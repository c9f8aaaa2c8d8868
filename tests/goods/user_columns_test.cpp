#include "goods/user_columns.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <filesystem>
#include <set>

#include "goods/goods_database.h"
#include "goods/list_queries.h"
#include "platform/ini.h"
#include "platform/odbc.h"
#include "platform/qt_text.h"
#include "platform/text.h"
#include "support/temp_program_dir.h"

namespace {

using platform::Gbk;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

class UserColumnsTest : public ::testing::Test {
 protected:
  UserColumnsTest() : dir_(testsupport::TempProgramDir::Database::None) {}

  // Settings.ini from UTF-8 lines, stored as GBK with CRLF.
  void WriteSettings(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += Gbk(line) + "\r\n";
    WriteFileBytes(dir_.SettingsPath(), text);
  }

  std::string Setting(const std::string& key) {
    return platform::ReadSetting(dir_.SettingsPath(), "Addlisttext", key, "<missing>");
  }

  testsupport::TempProgramDir dir_;
};

TEST_F(UserColumnsTest, NoSectionMeansNoColumns) {
  EXPECT_TRUE(goods::UserColumnNames().empty());
  EXPECT_FALSE(goods::IsUserColumn(""));
  EXPECT_FALSE(goods::IsUserColumn(Gbk("产地")));
}

TEST_F(UserColumnsTest, EmptyKeysAreSkippedAndAnAdditionAppends) {
  WriteSettings({"[Language]", "Cufile=", "[addlisttext]", "listnumber=3", "List1=产地", "List2=", "LIST3=等级 A"});
  EXPECT_EQ(goods::UserColumnNames(), (std::vector<std::string>{Gbk("产地"), Gbk("等级 A")}));
  QListWidget list;
  list.addItem(QString::fromUtf8("品名"));
  goods::LoadUserItemNames(list);
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.item(1)->text(), QString::fromUtf8("产地"));
  EXPECT_EQ(list.item(2)->text(), QString::fromUtf8("等级 A"));
  EXPECT_TRUE(goods::IsUserColumn(Gbk("产地")));
  EXPECT_TRUE(goods::IsUserColumn(""));  // List2 holds the empty text
  EXPECT_FALSE(goods::IsUserColumn(Gbk("等级")));

  ASSERT_TRUE(goods::AddUserItemName(Gbk("颜色")));
  EXPECT_EQ(Setting("Listnumber"), "4");
  EXPECT_EQ(Setting("List4"), Gbk("颜色"));
  EXPECT_EQ(goods::UserColumnNames(), (std::vector<std::string>{Gbk("产地"), Gbk("等级 A"), Gbk("颜色")}));
  // The file stays GBK with CRLF line ends and keeps the other sections.
  const std::string bytes = ReadFileBytes(dir_.SettingsPath());
  EXPECT_NE(bytes.find("List4=" + Gbk("颜色") + "\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("[Language]\r\nCufile=\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("\xE9\xA2\x9C"), std::string::npos);  // no UTF-8
}

TEST_F(UserColumnsTest, RemovingRenumbersWithoutGaps) {
  WriteSettings({"[Addlisttext]", "Listnumber=3", "List1=产地", "List2=等级", "List3=颜色"});
  ASSERT_TRUE(goods::RemoveUserItemName(Gbk("等级")));
  EXPECT_EQ(Setting("Listnumber"), "2");
  EXPECT_EQ(Setting("List1"), Gbk("产地"));
  EXPECT_EQ(Setting("List2"), Gbk("颜色"));
  EXPECT_EQ(Setting("List3"), "<missing>");

  ASSERT_TRUE(goods::RemoveUserItemName(Gbk("产地")));
  ASSERT_TRUE(goods::RemoveUserItemName(Gbk("颜色")));
  EXPECT_EQ(Setting("Listnumber"), "<missing>");
  EXPECT_EQ(Setting("List1"), "<missing>");
  EXPECT_TRUE(goods::UserColumnNames().empty());
  // Adding after that starts again at List1.
  ASSERT_TRUE(goods::AddUserItemName("Vol."));
  EXPECT_EQ(Setting("Listnumber"), "1");
  EXPECT_EQ(Setting("List1"), "Vol.");
}

TEST_F(UserColumnsTest, RemovingDropsEveryCopyAndEmptyKeys) {
  WriteSettings(
      {"[Addlisttext]", "Listnumber=5", "List1=a", "List2=b", "List3=", "List4=a", "List5=c", "List6=beyond"});
  ASSERT_TRUE(goods::RemoveUserItemName("a"));
  EXPECT_EQ(Setting("Listnumber"), "2");
  EXPECT_EQ(Setting("List1"), "b");
  EXPECT_EQ(Setting("List2"), "c");
  for (const char* key : {"List3", "List4", "List5"}) EXPECT_EQ(Setting(key), "<missing>") << key;
  EXPECT_EQ(Setting("List6"), "beyond");  // outside the count: left alone

  // A name that is not registered still renumbers the list.
  WriteSettings({"[Addlisttext]", "Listnumber=3", "List1=a", "List2=", "List3=b"});
  ASSERT_TRUE(goods::RemoveUserItemName("zzz"));
  EXPECT_EQ(Setting("Listnumber"), "2");
  EXPECT_EQ(Setting("List2"), "b");
}

TEST_F(UserColumnsTest, NamesThatCannotBeColumnsAreSkippedButKept) {
  WriteSettings({"[Addlisttext]", "Listnumber=4", "List1=a\x7F", "List2=ok", "List3=x\x01y", "List4=产地"});
  EXPECT_EQ(goods::UserColumnNames(), (std::vector<std::string>{"ok", Gbk("产地")}));
  EXPECT_TRUE(goods::IsUserColumn("a\x7F"));
  ASSERT_TRUE(goods::RemoveUserItemName("ok"));
  EXPECT_EQ(Setting("List1"), "a\x7F");  // not the user's data to throw away
  EXPECT_FALSE(goods::AddUserItemName("c\x01d"));
  EXPECT_FALSE(goods::AddUserItemName(""));
  EXPECT_FALSE(goods::AddUserItemName("tab\there"));
  EXPECT_EQ(Setting("Listnumber"), "3");
}

TEST_F(UserColumnsTest, DamagedCountsAreBounded) {
  const std::pair<std::string, size_t> cases[] = {
      {"Listnumber=-5", 0}, {"Listnumber=abc", 0},   {"Listnumber=2.9", 2},
      {"Listnumber=２", 2}, {"Listnumber=1e300", 2}, {"Listnumber=99999999999", 2},
  };
  for (const auto& [line, count] : cases) {
    WriteSettings({"[Addlisttext]", line, "List1=a", "List2=b"});
    EXPECT_EQ(goods::UserColumnNames().size(), count) << line;
  }
  // A full list takes no more names.
  WriteSettings({"[Addlisttext]", "Listnumber=1000"});
  EXPECT_FALSE(goods::AddUserItemName("more"));
}

TEST_F(UserColumnsTest, UnwritableSettingsReportFailure) {
  WriteSettings({"[Addlisttext]", "Listnumber=1", "List1=a"});
  // Settings.ini replaced by a folder: nothing can be written.
  std::filesystem::remove(dir_.SettingsPath());
  std::filesystem::create_directory(dir_.SettingsPath());
  EXPECT_FALSE(goods::AddUserItemName("b"));
  EXPECT_TRUE(goods::UserColumnNames().empty());
}

// A user item change that a killed program left half done, as the next
// opening of the goods database finds it: Settings.ini with its record and
// a goods database whose columns were changed, or not yet, by the change.
std::set<std::string> Columns(platform::DatabaseConnection& connection) {
  const std::vector<std::string> names = goods::GoodsColumnNames(connection);
  return {names.begin(), names.end()};
}

// Whether every goods row's cell of the column holds value + the row's ID.
bool KeepsData(platform::DatabaseConnection& connection, const std::string& name, const std::string& value) {
  auto rows = connection.RunQuery("select ID,[" + name + "] from tGoods");
  if (!rows) return false;
  int count = 0;
  for (; !rows->IsEnd(); rows->MoveNext(), ++count)
    if (rows->Field(1) != value + rows->Field(0)) return false;
  return count == 30;
}

TEST(InterruptedChangeTest, TheNextOpeningFinishesTheChangeAndDropsNoOtherColumn) {
  const std::string a = Gbk("产地"), b = "c 1", byHand = Gbk("手工");
  struct Case {
    const char* what;
    std::vector<std::string> listed;   // [Addlisttext] as the kill left it
    std::vector<std::string> columns;  // user columns of tGoods as the kill left them
    std::string record;                // the change's record
    std::vector<std::string> listedAfter;
    std::vector<std::string> columnsAfter;
  };
  const Case cases[] = {
      {"an add killed after its column", {a}, {a, b}, "add:" + b, {a, b}, {a, b}},
      {"an add killed before its column", {a}, {a}, "add:" + b, {a}, {a}},
      {"an add of a listed name", {a, b}, {a, b}, "add:" + b, {a, b}, {a, b}},
      {"a delete killed before its drop", {a}, {a, b}, "delete:" + b, {a}, {a}},
      {"a delete killed after its drop", {a}, {a}, "delete:" + b, {a}, {a}},
      {"a delete of a name listed again", {a, b}, {a, b}, "delete:" + b, {a, b}, {a, b}},
      {"a delete naming a column of tGoods' own", {a}, {a}, "delete:item_name", {a}, {a}},
      {"a damaged record", {a}, {a, b}, "drop " + b, {a}, {a, b}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempProgramDir dir;
    std::set<std::string> builtIn;
    {
      // The goods database as the kill left it, without the opening's repairs.
      platform::DatabaseConnection raw;
      ASSERT_TRUE(raw.OpenConnection(platform::SqliteConnectionText(dir.DatabasePath())));
      builtIn = Columns(raw);
      for (const std::string& column : c.columns) {
        ASSERT_TRUE(raw.ExecuteStatement("alter table tGoods add column [" + column + "] varchar(200) NULL;"));
        ASSERT_TRUE(raw.ExecuteStatement("update tGoods set [" + column + "]='v'||ID;"));
      }
      ASSERT_TRUE(raw.ExecuteStatement("alter table tGoods add column [" + byHand + "] varchar(200) NULL;"));
      ASSERT_TRUE(raw.ExecuteStatement("update tGoods set [" + byHand + "]='kept'||ID;"));
    }
    std::string settings = "[Addlisttext]\r\n";
    if (!c.listed.empty()) settings += "Listnumber=" + std::to_string(c.listed.size()) + "\r\n";
    for (size_t i = 0; i < c.listed.size(); ++i) settings += "List" + std::to_string(i + 1) + "=" + c.listed[i] + "\r\n";
    settings += "Changing=" + c.record + "\r\n";
    WriteFileBytes(dir.SettingsPath(), settings);
    // A settings writer killed before its rename, and the user's own files
    // beside Settings.ini.
    WriteFileBytes(dir.File("Settings.ini.stelvane-write-AbC123.tmp"), "half");
    for (const char* own : {"Settings.ini.backup.tmp", "Settings.ini.old123.tmp"}) WriteFileBytes(dir.File(own), own);

    platform::DatabaseConnection connection;
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
    EXPECT_EQ(goods::UserColumnNames(), c.listedAfter);
    std::set<std::string> expected = builtIn;
    expected.insert(c.columnsAfter.begin(), c.columnsAfter.end());
    expected.insert(byHand);
    EXPECT_EQ(Columns(connection), expected);
    // Columns keep their data; the one added by hand is never touched.
    for (const std::string& column : c.columnsAfter) EXPECT_TRUE(KeepsData(connection, column, "v")) << column;
    EXPECT_TRUE(KeepsData(connection, byHand, "kept"));
    EXPECT_EQ(platform::ReadSetting(dir.SettingsPath(), "Addlisttext", "Changing", "<missing>"), "<missing>");
    EXPECT_FALSE(std::filesystem::exists(dir.File("Settings.ini.stelvane-write-AbC123.tmp")));
    for (const char* own : {"Settings.ini.backup.tmp", "Settings.ini.old123.tmp"})
      EXPECT_EQ(ReadFileBytes(dir.File(own)), own);
    // A second opening finds nothing more to do.
    const std::string bytes = ReadFileBytes(dir.SettingsPath());
    platform::DatabaseConnection again;
    ASSERT_TRUE(goods::OpenGoodsDatabase(again));
    EXPECT_EQ(Columns(again), expected);
    EXPECT_EQ(ReadFileBytes(dir.SettingsPath()), bytes);
  }
}

// Older versions added a column with the blanks the user typed around its
// name, which Settings.ini reads without them: the opening renames it.
TEST(InterruptedChangeTest, TheOpeningGivesAColumnStoredWithBlanksItsListedName) {
  testsupport::TempProgramDir dir;
  {
    platform::DatabaseConnection raw;
    ASSERT_TRUE(raw.OpenConnection(platform::SqliteConnectionText(dir.DatabasePath())));
    ASSERT_TRUE(raw.ExecuteStatement("alter table tGoods add column [" + Gbk(" 产地 ") + "] varchar(200) NULL;"));
    ASSERT_TRUE(raw.ExecuteStatement("update tGoods set [" + Gbk(" 产地 ") + "]='v'||ID;"));
  }
  WriteFileBytes(dir.SettingsPath(), Gbk("[Addlisttext]\r\nListnumber=1\r\nList1= 产地 \r\n"));
  platform::DatabaseConnection connection;
  ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
  const std::set<std::string> columns = Columns(connection);
  EXPECT_EQ(columns.count(Gbk("产地")), 1u);
  EXPECT_EQ(columns.count(Gbk(" 产地 ")), 0u);
  EXPECT_TRUE(KeepsData(connection, Gbk("产地"), "v"));
}

}  // namespace
