// Settings.ini's files around a start and a refused write: temporary files
// that a killed writer left go at start, and a program folder that takes no
// new file is named as what refused the language choice.
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "app/language_window.h"
#include "app/startup.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "support/program_directory.h"
#include "support/read_only_folder.h"
#include "support/temp_program_dir.h"

namespace {

using testsupport::Gbk;
using testsupport::ProgramDirectoryTest;
namespace fs = std::filesystem;

// Puts back the main window factory and the splash duration kSplashMilliseconds after each test,
// since both are changed here and outlive a single test.
class SettingsFilesTest : public ProgramDirectoryTest {
 protected:
  void TearDown() override {
    app::SetMainWindowFactory(nullptr);
    app::SetSplashDuration(app::kSplashMilliseconds);
    ProgramDirectoryTest::TearDown();
  }
};

TEST_F(SettingsFilesTest, TemporaryFilesThatAKilledWriterLeftAreRemovedAtStart) {
  const std::string settings = "[Language]\r\nCufile=\r\n";
  testsupport::WriteFileBytes(core::SettingsPath(), settings);
  // The settings path with a writer-style suffix added; it must be gone by the time the main
  // window factory runs.
  const std::string left = core::SettingsPath() + ".stelvane-write-AbC123.tmp";
  const std::string other = core::SettingsPath() + ".backup.tmp";  // the user's own
  testsupport::WriteFileBytes(left, "[Language]\r\nCu");
  testsupport::WriteFileBytes(other, "mine");
  // Releases the globals before ProgramEntry runs, as StartupTest::SetUp does.
  core::FreeGlobals();
  app::SetSplashDuration(50);
  bool leftAtStart = true;
  // The factory runs only after the start work, so exists() here tells whether the leftover was
  // already removed; returning null ends the program with the 0 that the test expects.
  app::SetMainWindowFactory([&]() -> QWidget* {
    leftAtStart = fs::exists(left);
    return nullptr;  // the program ends
  });
  EXPECT_EQ(app::ProgramEntry(), 0);
  EXPECT_FALSE(leftAtStart);
  EXPECT_TRUE(fs::exists(other));
  // The settings file itself comes through the cleanup byte for byte.
  EXPECT_EQ(testsupport::ReadFileBytes(core::SettingsPath()), settings);
}

TEST_F(SettingsFilesTest, ALanguageChoiceInAReadOnlyFolderNamesTheFolder) {
  WriteLanguageFile("a_english.lng", "Stelvane", "English", {});
  const std::string settings = "[Language]\r\nCufile=\r\n";
  testsupport::WriteFileBytes(core::SettingsPath(), settings);
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogProvider scoped(&dialogs);
  app::LanguageWindow window;
  window.show();
  // Selects and checks the only language file, so OK has a choice to save.
  window.LanguageList()->setCurrentRow(0);
  window.LanguageList()->item(0)->setCheckState(Qt::Checked);
  {
    // The folder holding the settings file refuses new files only inside this block, so only the
    // click's save meets the refusal.
    testsupport::ReadOnlyFolder readOnly(Root(), core::SettingsPath());
    ASSERT_TRUE(readOnly.ok());
    window.OkButton()->click();
  }
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // Exactly one dialog, whose text is compared as GBK bytes, with Root() after the line break.
  EXPECT_EQ(dialogs.shown[0].text, Gbk("界面语言无法保存，设置文件所在的文件夹无法写入：\r\n") + Root());
  // A refused write leaves the window open, the file unchanged and LanguageChanged at 0.
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(testsupport::ReadFileBytes(core::SettingsPath()), settings);
  EXPECT_EQ(core::LanguageChanged, 0);
}

}  // namespace
