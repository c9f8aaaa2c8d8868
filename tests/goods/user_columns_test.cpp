#include "goods/user_columns.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <filesystem>

#include "platform/ini.h"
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

}  // namespace
