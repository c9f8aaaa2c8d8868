// Settings.ini's files around a start: temporary files that a killed writer
// left go at start.
#include <filesystem>

#include "app/startup.h"
#include "core/globals.h"
#include "support/program_directory.h"
#include "support/temp_program_dir.h"

namespace {

using testsupport::Gbk;
using testsupport::ProgramDirectoryTest;
namespace fs = std::filesystem;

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
  const std::string left = core::SettingsPath() + ".AbC123.tmp";
  const std::string other = core::SettingsPath() + ".keep.tmp";  // not a writer's
  testsupport::WriteFileBytes(left, "[Language]\r\nCu");
  testsupport::WriteFileBytes(other, "mine");
  core::FreeGlobals();
  app::SetSplashDuration(50);
  bool leftAtStart = true;
  app::SetMainWindowFactory([&]() -> QWidget* {
    leftAtStart = fs::exists(left);
    return nullptr;  // the program ends
  });
  EXPECT_EQ(app::ProgramEntry(), 0);
  EXPECT_FALSE(leftAtStart);
  EXPECT_TRUE(fs::exists(other));
  EXPECT_EQ(testsupport::ReadFileBytes(core::SettingsPath()), settings);
}

}  // namespace
