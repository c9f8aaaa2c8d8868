// The goods database at start-up: a file that another program holds, or one
// that is no readable goods database, is reported with its path and the
// driver's message before any page tries it, and the program does not start.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "goods/goods_database.h"
#include "support/other_program.h"
#include "support/page_test_fixture.h"
#include "support/temp_program_dir.h"

namespace {

using platform::Gbk;
using testsupport::OtherProgram;

class StartupDatabaseTest : public testsupport::PageTest {
 protected:
  // Opens the main window as start-up does; false when it ends the program.
  bool Start() {
    window_ = std::make_unique<app::MainWindow>();
    return window_->OnMainWindowCreated();
  }
};

TEST_F(StartupDatabaseTest, ADatabaseHeldByAnotherProgramIsReportedWithinTheDriversTimeout) {
  OtherProgram other(dir_.DatabasePath());
  ASSERT_TRUE(other.Holding());
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(Start());
  const auto waited = std::chrono::steady_clock::now() - started;
  // The driver waits its timeout for a held file once, where waiting for it
  // at every step took more than three times as long (16.7 s); making the
  // window adds its own time, several seconds on a machine loaded several
  // times over, so the bound lies between the two.
  EXPECT_LT(waited, std::chrono::milliseconds(2 * goods::kGoodsDatabaseTimeoutMs + 2000));
  ASSERT_EQ(Messages().size(), 1u);
  const std::string text = Messages()[0];
  EXPECT_EQ(text.rfind(Gbk("商品数据库正被其他程序使用：") + "\r\n" + dir_.DatabasePath() + "\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("database is locked"), std::string::npos) << text;
  EXPECT_EQ(dialogs_.shown[0].title, Gbk("提示"));
  EXPECT_EQ(core::SharedGoodsConnection, nullptr);

  // Once the other program lets go, the program starts.
  other.LetGo();
  dialogs_.shown.clear();
  EXPECT_TRUE(Start());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(StartupDatabaseTest, AFileThatIsNoGoodsDatabaseIsReportedWithItsPath) {
  const std::string path = dir_.DatabasePath();
  const std::string sample = testsupport::ReadFileBytes(path);
  struct Case {
    const char* what;
    std::string bytes;
    const char* driverSays;
  };
  std::string damaged = sample;
  damaged.replace(0, 16, "SQLite format 4");
  std::string garbage(8192, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 + 7);
  const Case cases[] = {
      {"a damaged header", damaged, "file is not a database"},
      {"not a database", garbage, "file is not a database"},
      {"an empty file", "", "no such table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WriteFileBytes(path, c.bytes);
    dialogs_.shown.clear();
    EXPECT_FALSE(Start());
    ASSERT_EQ(Messages().size(), 1u);
    const std::string text = Messages()[0];
    EXPECT_EQ(text.rfind(Gbk("无法打开商品数据库：") + "\r\n" + path + "\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(c.driverSays), std::string::npos) << text;
    EXPECT_EQ(core::SharedGoodsConnection, nullptr);
    // The file is left as it was.
    EXPECT_EQ(testsupport::ReadFileBytes(path), c.bytes);
  }
}

}  // namespace
