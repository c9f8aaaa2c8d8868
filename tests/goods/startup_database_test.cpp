// The goods database at start-up: a file that another program holds, or one
// that is no readable goods database, is reported with its path and the
// driver's message before any page tries it, and the program does not start.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "support/page_test_fixture.h"
#include "support/temp_program_dir.h"

namespace {

using platform::Gbk;

class StartupDatabaseTest : public testsupport::PageTest {
 protected:
  // Opens the main window as start-up does; false when it ends the program.
  bool Start() {
    window_ = std::make_unique<app::MainWindow>();
    return window_->OnMainWindowCreated();
  }
};

// Another program holding the file: a child process with its own connection
// in an exclusive transaction, until the test lets it go.
class OtherProgram {
 public:
  explicit OtherProgram(const std::string& databasePath) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      platform::DatabaseConnection db;
      const bool holding = db.OpenConnection(platform::SqliteConnectionText(databasePath)) &&
                           db.ExecuteStatement("begin exclusive") &&
                           db.ExecuteStatement("update tClass set item_clsname = item_clsname");
      (void)!::write(ready[1], holding ? "1" : "0", 1);
      char c;
      while (::read(release[0], &c, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char answer = '0';
    while (::read(ready[0], &answer, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    holding_ = answer == '1';
  }
  ~OtherProgram() { LetGo(); }
  bool Holding() const { return holding_; }
  void LetGo() {
    if (pid_ <= 0) return;
    ::close(release_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

TEST_F(StartupDatabaseTest, ADatabaseHeldByAnotherProgramIsReportedWithinTheDriversTimeout) {
  OtherProgram other(dir_.DatabasePath());
  ASSERT_TRUE(other.Holding());
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(Start());
  const auto waited = std::chrono::steady_clock::now() - started;
  // The driver waits its timeout for a held file, not a multiple of it;
  // making the window adds its own time on a busy machine.
  EXPECT_LT(waited, std::chrono::milliseconds(goods::kGoodsDatabaseTimeoutMs + 2500));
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
