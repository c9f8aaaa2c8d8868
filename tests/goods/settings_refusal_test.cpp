// The parameter window in a program folder that takes no new file while
// Settings.ini itself is writable: the refusal names the folder.
#include <QPushButton>

#include "goods/parameter_window.h"
#include "platform/ini.h"
#include "platform/odbc.h"
#include "platform/text.h"
#include "support/source_text.h"
#include "support/page_test_fixture.h"
#include "support/disk_faults.h"
#include "support/read_only_folder.h"

namespace {

using platform::Gbk;

class SettingsRefusalTest : public testsupport::PageTest {};

TEST_F(SettingsRefusalTest, AParameterWindowInAReadOnlyFolderNamesTheFolder) {
  const std::string source = dir_.File("source.db");
  {
    platform::DatabaseConnection db;
    ASSERT_TRUE(db.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(source) + ";"));
    ASSERT_TRUE(db.ExecuteStatement("create table ext (ID integer, " + Gbk("[品名] text, [条码] text)")));
    ASSERT_TRUE(db.ExecuteStatement(Gbk("insert into ext values (7, '茶', '6901234567892')")));
  }
  const std::string settings = "[Language]\r\nCufile=\r\n";
  testsupport::WriteFileBytes(dir_.SettingsPath(), settings);
  goods::ParameterWindow window;
  window.show();
  window.ConnectionTextEdit().SetText(testsupport::SqliteSourceText(source));
  window.SourceQueryEdit().SetText("select * from ext");
  bool saved = true;
  {
    testsupport::ReadOnlyFolder readOnly(dir_.Path(), dir_.SettingsPath());
    ASSERT_TRUE(readOnly.ok());
    saved = window.SaveExternalSource();
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("参数无法保存，设置文件所在的文件夹无法写入：\r\n") + dir_.Path()});
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.SettingsPath()), settings);
  // A Settings.ini that cannot be written is named as before.
  dialogs_.shown.clear();
  std::filesystem::remove(dir_.SettingsPath());
  std::filesystem::create_directory(dir_.SettingsPath());
  EXPECT_FALSE(window.SaveExternalSource());
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("参数无法保存到文件：\r\n") + dir_.SettingsPath()});
}

// Settings.ini on a full disk (here through a link to a small one): the
// refusal says the disk is full, and the file stays as it was.
TEST_F(SettingsRefusalTest, AParameterWindowOnAFullDiskSaysTheDiskIsFull) {
  testsupport::SmallDisk disk(dir_.File("small"), 64);
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a small tmpfs here";
  const std::string source = dir_.File("source.db");
  {
    platform::DatabaseConnection db;
    ASSERT_TRUE(db.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(source) + ";"));
    ASSERT_TRUE(db.ExecuteStatement("create table ext (ID integer, " + Gbk("[品名] text)")));
  }
  const std::string settings = "[Language]\r\nCufile=\r\n";
  testsupport::WriteFileBytes(disk.File("Settings.ini"), settings);
  std::filesystem::remove(dir_.SettingsPath());
  std::filesystem::create_symlink(disk.File("Settings.ini"), dir_.SettingsPath());
  // The lock file is made before the disk fills up.
  ASSERT_TRUE(platform::WriteSetting(dir_.SettingsPath(), "Language", "Cufile", ""));
  ASSERT_TRUE(disk.Fill());
  goods::ParameterWindow window;
  window.show();
  window.ConnectionTextEdit().SetText(testsupport::SqliteSourceText(source));
  window.SourceQueryEdit().SetText("select * from ext");
  EXPECT_FALSE(window.SaveExternalSource());
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("参数无法保存，磁盘已满：\r\n") + disk.Path()});
  EXPECT_EQ(testsupport::ReadFileBytes(disk.File("Settings.ini")), settings);
}

}  // namespace
