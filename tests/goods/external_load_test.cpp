// A load from the external source runs while the window takes its
// messages. It stops at its time limit, when the user stops it, or when its
// result grows beyond what the list may take, says why, and leaves nothing
// of itself in the list; memory stays bounded meanwhile.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "goods/parameter_window.h"
#include "platform/ini.h"
#include "support/source_text.h"
#include "support/page_test_fixture.h"
#include "support/postgres_server.h"

namespace {

using platform::Gbk;
using Clock = std::chrono::steady_clock;

// The most memory the process held since the last ForgetPeakMemory (as
// ResidentBytes has sampled it, under AddressSanitizer).
size_t PeakResidentBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return 0;
#endif
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return static_cast<size_t>(std::stoull(line.substr(6))) * 1024;
  return 0;
}
void ForgetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Forwards messages to the fixture's dialogs, running watch first: what
// the server holds while a message shows.
class WatchingDialogs : public platform::ScriptedDialogs {
 public:
  WatchingDialogs(platform::ScriptedDialogs& inner, std::function<void()> watch)
      : inner_(inner), watch_(std::move(watch)) {}
  int MessageBox(const std::string& text, const std::string& title, platform::MessageButtons buttons,
                 platform::MessageIcon icon) override {
    watch_();
    return inner_.MessageBox(text, title, buttons, icon);
  }

 private:
  platform::ScriptedDialogs& inner_;
  std::function<void()> watch_;
};

// What the program holds: under AddressSanitizer its heap, without the
// sanitizer's own red zones and the freed memory it keeps back to catch
// late uses; else the memory resident.
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
size_t ResidentBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
#endif
}

std::string TimedOut(int seconds) {
  return Gbk("外部数据的查询超过了时间限制（") + std::to_string(seconds) + Gbk("秒），已停止，列表已清空。");
}
const std::string kStopped = Gbk("已停止读取外部数据，列表已清空。");
const std::string kTooLarge = Gbk("外部数据的结果太大，列表无法显示，已停止，列表已清空。");

// Endless recursions on SQLite: one that never yields a row, one that
// yields rows without end.
const std::string kNoRowEver = "with recursive r(n) as (select 1 union all select n + 1 from r) "
                               "select n as ID, n as [商品编号] from r where n < 0";
const std::string kRowsWithoutEnd = Gbk("with recursive r(n) as (select 1 union all select n + 1 from r) "
                                        "select n as ID, n as [商品编号], 'x' as [品名] from r");

class ExternalLoadTest : public testsupport::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    before_ = goods::SetExternalLoadLimits({std::chrono::seconds(3), 1000000, size_t{256} << 20});
    sourcePath_ = dir_.File("source.db");
    platform::DatabaseConnection source;
    ASSERT_TRUE(source.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(sourcePath_) + ";"));
    ASSERT_TRUE(source.ExecuteStatement("create table ext (ID integer)"));
  }
  void TearDown() override {
    goods::SetExternalLoadLimits(before_);
    PageTest::TearDown();
  }

  struct Outcome {
    std::vector<std::string> messages;
    int rows = 0;
    int ticks = 0;  // of a 50 ms timer during the load
    double seconds = 0;
    size_t grown = 0;  // resident memory after the load over before it
    bool waitCursor = false;  // shown at a tick
  };
  // Loads the source with a timer ticking; with stopAfter, the user presses
  // the load window's stop button once that time has passed.
  Outcome LoadFrom(const std::string& connectionText, const std::string& query,
                   std::optional<std::chrono::milliseconds> stopAfter = std::nullopt) {
    window_.reset();
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Databaseconn", connectionText);
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Datatablefin", query);
    app::MainWindow& w = Create();
    w.ShowPage(3);
    dialogs_.shown.clear();
    Outcome outcome;
    const Clock::time_point start = Clock::now();
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      ++outcome.ticks;
      const QCursor* cursor = QGuiApplication::overrideCursor();
      outcome.waitCursor = outcome.waitCursor || (cursor && cursor->shape() == Qt::WaitCursor);
      outcome.grown = std::max(outcome.grown, ResidentBytes());
      if (!stopAfter || Clock::now() - start < *stopAfter) return;
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "ExternalLoadWindow" && top->isVisible())
          if (auto* button = top->findChild<QPushButton*>("StopButton")) {
            QTest::mouseClick(button, Qt::LeftButton);
            stopAfter.reset();
          }
    });
    const size_t before = ResidentBytes();
    ForgetPeakMemory();
    timer.start();
    ChooseExternalData(w);
    timer.stop();
    outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    outcome.grown = std::max(outcome.grown, PeakResidentBytes());
    outcome.grown = outcome.grown > before ? outcome.grown - before : 0;
    outcome.messages = Messages();
    outcome.rows = w.PrintList().RowCount();
    return outcome;
  }

  goods::ExternalLoadLimits before_;
  std::string sourcePath_;
};

// A query that would run for ever stops at the time limit, at the user's
// stop, or once its rows pass the limit; the window took its messages all
// along, and memory stayed bounded. The connection text without StepAPI is
// read row by row all the same.
TEST_F(ExternalLoadTest, AnEndlessSqliteQueryStopsAndLeavesTheListEmpty) {
  const std::string stepping = testsupport::SqliteSourceText(sourcePath_);
  const std::string plain = "Driver=SQLite3;Database=" + platform::SqliteFileUri(sourcePath_) + ";";
  struct Case {
    const char* name;
    std::string connection, query;
    goods::ExternalLoadLimits limits;
    std::optional<std::chrono::milliseconds> stopAfter;
    std::string message;
  };
  const Case cases[] = {
      {"time limit", stepping, kNoRowEver, {std::chrono::seconds(3)}, std::nullopt, TimedOut(3)},
      {"stopped by the user", stepping, kNoRowEver, {std::chrono::seconds(600)}, std::chrono::milliseconds(1500),
       kStopped},
      {"too many rows", plain, kRowsWithoutEnd, {std::chrono::seconds(600), 20000}, std::nullopt, kTooLarge},
      {"too many bytes", plain, kRowsWithoutEnd, {std::chrono::seconds(600), 1000000, 100000}, std::nullopt,
       kTooLarge},
      {"rows until the time limit", plain, kRowsWithoutEnd, {std::chrono::seconds(3)}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    goods::SetExternalLoadLimits(c.limits);
    const Outcome outcome = LoadFrom(c.connection, c.query, c.stopAfter);
    ASSERT_EQ(outcome.messages.size(), 1u);
    if (c.message.empty())
      EXPECT_TRUE(outcome.messages[0] == TimedOut(3) || outcome.messages[0] == kTooLarge)
          << platform::GbkToUtf8(outcome.messages[0]);
    else
      EXPECT_EQ(outcome.messages[0], c.message) << platform::GbkToUtf8(outcome.messages[0]);
    EXPECT_EQ(outcome.rows, 0);
    // A load that ran until its time limit or the stop let the timer tick
    // all along; one that passed a size limit may end before a tick is due.
    if (outcome.messages[0] != kTooLarge) EXPECT_GE(outcome.ticks, 10);
    EXPECT_LT(outcome.seconds, 120);
    EXPECT_LT(outcome.grown, size_t{600} << 20);
  }
  // Within the limits the rows fill the list.
  goods::SetExternalLoadLimits({std::chrono::seconds(600)});
  const Outcome outcome = LoadFrom(plain, kRowsWithoutEnd + " limit 500");
  EXPECT_TRUE(outcome.messages.empty());
  EXPECT_EQ(outcome.rows, 500);
}

// On a PostgreSQL server a query that sleeps past the time limit ends with
// the message while the window takes its messages, and the server stops it
// too: no session is left sleeping.
TEST_F(ExternalLoadTest, ASlowPostgresQueryEndsAtTheTimeLimit) {
  const std::string unavailable = testsupport::PostgresServer::Unavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  testsupport::PostgresServer server((previous_ / ("postgres-load-" + std::to_string(::getpid()))).string());
  ASSERT_TRUE(server.Start()) << server.Error();
  platform::DatabaseConnection db;
  ASSERT_TRUE(db.OpenConnection(server.ConnectionText()));
  ASSERT_TRUE(db.ExecuteStatement(Gbk("create table goods (\"ID\" integer, \"商品编号\" text)")));
  ASSERT_TRUE(db.ExecuteStatement("insert into goods values (1, 'P1'), (2, 'P2')"));
  const auto sleeping = [&db] {
    auto records = db.RunQuery("select count(*) from pg_stat_activity where query like '%pg_sleep(40)%' "
                               "and pid <> pg_backend_pid()");
    return records ? records->Field(0) : "(failed)";
  };
  goods::SetExternalLoadLimits({std::chrono::seconds(3)});
  const Outcome outcome = LoadFrom(server.ReaderConnectionText(), "select pg_sleep(40) as s, * from goods");
  EXPECT_EQ(outcome.messages, std::vector<std::string>{TimedOut(3)});
  EXPECT_EQ(outcome.rows, 0);
  EXPECT_GE(outcome.ticks, 10);
  EXPECT_LT(outcome.seconds, 30);
  const Clock::time_point waited = Clock::now();
  while (sleeping() != "0" && Clock::now() - waited < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(sleeping(), "0");
  // Stopped by the user instead.
  goods::SetExternalLoadLimits({std::chrono::seconds(600)});
  const Outcome stopped =
      LoadFrom(server.ReaderConnectionText(), "select pg_sleep(40) as s, * from goods", std::chrono::milliseconds(1500));
  EXPECT_EQ(stopped.messages, std::vector<std::string>{kStopped});
  EXPECT_EQ(stopped.rows, 0);
  EXPECT_LT(stopped.seconds, 30);
}

// A server that takes the connection and never answers: the connect ends at
// the load's time limit with the message that the server did not answer in
// time (the connection text may be right), while the window takes its
// messages. (Without a limit the driver would wait for as long as the
// server keeps the connection; this one lets go after 20 s.)
TEST_F(ExternalLoadTest, AServerThatNeverAnswersEndsTheConnectAtTheTimeLimit) {
  const std::string unavailable = testsupport::PostgresServer::Unavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  std::atomic<bool> loaded{false};
  std::thread letGo([listener, &loaded] {
    const Clock::time_point start = Clock::now();
    while (!loaded && Clock::now() - start < std::chrono::seconds(20))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
  });
  goods::SetExternalLoadLimits({std::chrono::seconds(3)});
  const Outcome outcome = LoadFrom("Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" +
                                       std::to_string(ntohs(address.sin_port)) + ";Database=goods;UID=reader;",
                                   "select 1 as ID");
  loaded = true;
  letGo.join();
  EXPECT_EQ(outcome.messages,
            std::vector<std::string>{Gbk("外部数据源的服务器没有在时间限制内回应连接，列表没有改变。时间限制（秒）：3")});
  EXPECT_GE(outcome.ticks, 10);
  EXPECT_TRUE(outcome.waitCursor);
  EXPECT_LT(outcome.seconds, 15);
}

// A PostgreSQL result far larger than the list takes stops at the row limit
// before the driver has held all of it: memory stays bounded.
TEST_F(ExternalLoadTest, AHugePostgresResultStopsAtTheRowLimitWithMemoryBounded) {
  const std::string unavailable = testsupport::PostgresServer::Unavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  testsupport::PostgresServer server((previous_ / ("postgres-huge-" + std::to_string(::getpid()))).string());
  ASSERT_TRUE(server.Start()) << server.Error();
  goods::SetExternalLoadLimits({std::chrono::seconds(600), 20000});
  const Outcome outcome =
      LoadFrom(server.ReaderConnectionText(), Gbk("select g as \"ID\", repeat('x', 40) || g as \"商品编号\" "
                                            "from generate_series(1, 20000000) g"));
  EXPECT_EQ(outcome.messages, std::vector<std::string>{kTooLarge});
  EXPECT_EQ(outcome.rows, 0);
  EXPECT_LT(outcome.grown, size_t{600} << 20);
}

}  // namespace

namespace {

// A PostgreSQL server with a table of goods, the test's own connection to
// it (the superuser's) and what the source's account holds there.
class PostgresLoadTest : public ExternalLoadTest {
 protected:
  void SetUp() override {
    const std::string unavailable = testsupport::PostgresServer::Unavailable();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    ExternalLoadTest::SetUp();
    server_ = std::make_unique<testsupport::PostgresServer>(
        (previous_ / ("postgres-aside-" + std::to_string(::getpid()))).string());
    ASSERT_TRUE(server_->Start()) << server_->Error();
    ASSERT_TRUE(db_.OpenConnection(server_->ConnectionText()));
    ASSERT_TRUE(db_.ExecuteStatement(Gbk("create table goods (\"ID\" integer, \"商品编号\" text)")));
    ASSERT_TRUE(db_.ExecuteStatement("insert into goods values (1, 'P1'), (2, 'P2')"));
  }
  void TearDown() override {
    db_.Close();
    server_.reset();
    if (!previous_.empty()) ExternalLoadTest::TearDown();
  }
  // The sessions of the source's account, by their state ("" for all).
  std::string ReaderSessions(const std::string& state = "") {
    auto records = db_.RunQuery("select count(*) from pg_stat_activity where usename = 'reader'" +
                                (state.empty() ? std::string() : " and state like '" + state + "%'"));
    return records ? records->Field(0) : "(failed)";
  }
  // Waits a little for the server to let go of ended sessions.
  std::string ReaderSessionsSoon() {
    const Clock::time_point start = Clock::now();
    while (ReaderSessions() != "0" && Clock::now() - start < std::chrono::seconds(10))
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return ReaderSessions();
  }

  std::unique_ptr<testsupport::PostgresServer> server_;
  platform::DatabaseConnection db_;
};

// Another session holds the table in access exclusive mode (and lets go
// after 20 s): the check of the query waits on the server aside, and the
// load ends at its time limit, or at the user's stop, while the window
// takes its messages; no session of the load is left on the server.
TEST_F(PostgresLoadTest, ATableLockedByAnotherSessionEndsTheLoadAtTheLimit) {
  std::atomic<bool> locked{false}, release{false};
  std::thread locker([this, &locked, &release] {
    platform::DatabaseConnection other;
    if (!other.OpenConnection(server_->ConnectionText()) || !other.BeginTransaction() ||
        !other.ExecuteStatement("lock table goods in access exclusive mode"))
      return;
    locked = true;
    const Clock::time_point start = Clock::now();
    while (!release && Clock::now() - start < std::chrono::seconds(20))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    other.RollbackTransaction();
  });
  while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  goods::SetExternalLoadLimits({std::chrono::seconds(3)});
  const Outcome outcome = LoadFrom(server_->ReaderConnectionText(), "select * from goods");
  EXPECT_EQ(outcome.messages, std::vector<std::string>{TimedOut(3)});
  EXPECT_EQ(outcome.rows, 0);
  EXPECT_GE(outcome.ticks, 10);
  EXPECT_LT(outcome.seconds, 15);
  EXPECT_EQ(ReaderSessionsSoon(), "0");
  goods::SetExternalLoadLimits({std::chrono::seconds(600)});
  const Outcome stopped =
      LoadFrom(server_->ReaderConnectionText(), "select * from goods", std::chrono::milliseconds(1500));
  EXPECT_EQ(stopped.messages, std::vector<std::string>{kStopped});
  EXPECT_EQ(stopped.rows, 0);
  EXPECT_GE(stopped.ticks, 10);
  EXPECT_LT(stopped.seconds, 15);
  EXPECT_EQ(ReaderSessionsSoon(), "0");
  release = true;
  locker.join();
}

// When the message of a stopped or timed-out load shows, the transaction
// is rolled back and the session ended: nothing is left idle in a
// transaction, holding its locks, while the user reads it.
TEST_F(PostgresLoadTest, NoSessionIsLeftInATransactionWhileTheMessageShows) {
  std::vector<std::string> seen;
  WatchingDialogs watching(dialogs_, [&] { seen.push_back(ReaderSessions("idle in transaction") + "/" +
                                                          ReaderSessions("active")); });
  const platform::ScopedDialogProvider provider(&watching);
  goods::SetExternalLoadLimits({std::chrono::seconds(600)});
  const Outcome stopped = LoadFrom(server_->ReaderConnectionText(), "select pg_sleep(40) as s, * from goods",
                                   std::chrono::milliseconds(1500));
  EXPECT_EQ(stopped.messages, std::vector<std::string>{kStopped});
  goods::SetExternalLoadLimits({std::chrono::seconds(3)});
  const Outcome timedOut = LoadFrom(server_->ReaderConnectionText(), "select pg_sleep(40) as s, * from goods");
  EXPECT_EQ(timedOut.messages, std::vector<std::string>{TimedOut(3)});
  EXPECT_EQ(seen, (std::vector<std::string>{"0/0", "0/0"}));
}

// A query that turns the server's own time limit off and then waits in a
// row far past its first rows: the wait in the rows ends at the load's time
// limit and at the user's stop all the same, the server is asked to end it
// from another connection, and no session of the load is on the server
// while the message shows.
TEST_F(PostgresLoadTest, AWaitInTheRowsEndsAtTheLimitAndTheStopWhateverTheQuerySets) {
  std::vector<std::string> seen;
  WatchingDialogs watching(dialogs_, [&] { seen.push_back(ReaderSessions("idle in transaction") + "/" +
                                                          ReaderSessions("active")); });
  const platform::ScopedDialogProvider provider(&watching);
  const std::string query = Gbk("select n as \"ID\", n::text as \"商品编号\", "
                                "case when n = 5000 then pg_sleep(100)::text end as s "
                                "from (select set_config('statement_timeout', '0', true) as t) c, "
                                "generate_series(1, 10000) n");
  goods::SetExternalLoadLimits({std::chrono::seconds(3)});
  const Outcome timedOut = LoadFrom(server_->ReaderConnectionText(), query);
  EXPECT_EQ(timedOut.messages, std::vector<std::string>{TimedOut(3)});
  EXPECT_EQ(timedOut.rows, 0);
  EXPECT_LT(timedOut.seconds, 60);
  EXPECT_EQ(ReaderSessionsSoon(), "0");
  goods::SetExternalLoadLimits({std::chrono::seconds(600)});
  const Outcome stopped = LoadFrom(server_->ReaderConnectionText(), query, std::chrono::milliseconds(1500));
  EXPECT_EQ(stopped.messages, std::vector<std::string>{kStopped});
  EXPECT_EQ(stopped.rows, 0);
  EXPECT_LT(stopped.seconds, 60);
  EXPECT_EQ(ReaderSessionsSoon(), "0");
  EXPECT_EQ(seen, (std::vector<std::string>{"0/0", "0/0"}));
}

// The question about the account waits on a catalog another session holds
// locked: it is cancelled on the server at the time limit and at the
// user's stop like any other step, and no session of the load is left
// there, active or in its transaction, while the message shows.
TEST_F(PostgresLoadTest, TheAccountQuestionWaitingOnALockedCatalogEnds) {
  std::atomic<bool> locked{false}, release{false};
  std::thread locker([this, &locked, &release] {
    platform::DatabaseConnection other;
    if (!other.OpenConnection(server_->ConnectionText()) || !other.BeginTransaction() ||
        !other.ExecuteStatement("lock table pg_catalog.pg_auth_members in access exclusive mode"))
      return;
    locked = true;
    const Clock::time_point start = Clock::now();
    while (!release && Clock::now() - start < std::chrono::seconds(120))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    other.RollbackTransaction();
  });
  while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::vector<std::string> seen;
  WatchingDialogs watching(dialogs_, [&] { seen.push_back(ReaderSessions("idle in transaction") + "/" +
                                                          ReaderSessions("active")); });
  const platform::ScopedDialogProvider provider(&watching);
  goods::SetExternalLoadLimits({std::chrono::seconds(3)});
  const Outcome timedOut = LoadFrom(server_->ReaderConnectionText(), "select * from goods");
  EXPECT_EQ(timedOut.messages, std::vector<std::string>{TimedOut(3)});
  EXPECT_EQ(timedOut.rows, 0);
  EXPECT_EQ(ReaderSessionsSoon(), "0");
  goods::SetExternalLoadLimits({std::chrono::seconds(600)});
  const Outcome stopped =
      LoadFrom(server_->ReaderConnectionText(), "select * from goods", std::chrono::milliseconds(1500));
  EXPECT_EQ(stopped.messages, std::vector<std::string>{kStopped});
  EXPECT_EQ(stopped.rows, 0);
  EXPECT_EQ(ReaderSessionsSoon(), "0");
  EXPECT_EQ(seen, (std::vector<std::string>{"0/0", "0/0"}));
  release = true;
  locker.join();
}

// 3,000,000 rows of 200 characters, from SQLite and from PostgreSQL,
// whatever they hold and however the query's text begins: the load stops at its bounds, and the program grows
// by less than 600 MB meanwhile. Rows of 250 characters, a million of them
// still within the bounds of the text, fit too: the driver holds no copy
// of its own of the rows the list takes.
TEST_F(PostgresLoadTest, ThreeMillionLongRowsStayWithinTheMemoryBound) {
  goods::SetExternalLoadLimits({std::chrono::seconds(600), 1000000, size_t{256} << 20});
  const Outcome wider = LoadFrom(
      testsupport::SqliteSourceText(sourcePath_),
      Gbk("with recursive r(n) as (select 1 union all select n + 1 from r where n < 3000000) "
          "select n as ID, n as [商品编号], printf('%0250d', n) as [品名] from r"));
  EXPECT_EQ(wider.messages, std::vector<std::string>{kTooLarge});
  EXPECT_LT(wider.grown, size_t{600} << 20) << wider.grown / (1 << 20) << " MB";
  const Outcome postgres =
      LoadFrom(server_->ReaderConnectionText(), Gbk("select g as \"ID\", g::text as \"商品编号\", "
                                                   "repeat('x', 200) as \"品名\" from generate_series(1, 3000000) g"));
  EXPECT_EQ(postgres.messages, std::vector<std::string>{kTooLarge});
  EXPECT_EQ(postgres.rows, 0);
  EXPECT_LT(postgres.grown, size_t{600} << 20) << postgres.grown / (1 << 20) << " MB";
  // A text that does not begin with select is read through a cursor too.
  const Outcome commented = LoadFrom(server_->ReaderConnectionText(),
                                     Gbk("/* 标签 */ select g as \"ID\", g::text as \"商品编号\", "
                                         "repeat('x', 200) as \"品名\" from generate_series(1, 3000000) g"));
  EXPECT_EQ(commented.messages, std::vector<std::string>{kTooLarge});
  EXPECT_EQ(commented.rows, 0);
  EXPECT_LT(commented.grown, size_t{600} << 20) << commented.grown / (1 << 20) << " MB";
  const Outcome sqlite = LoadFrom(
      testsupport::SqliteSourceText(sourcePath_),
      Gbk("with recursive r(n) as (select 1 union all select n + 1 from r where n < 3000000) "
          "select n as ID, n as [商品编号], printf('%0200d', n) as [品名] from r"));
  EXPECT_EQ(sqlite.messages, std::vector<std::string>{kTooLarge});
  EXPECT_EQ(sqlite.rows, 0);
  EXPECT_LT(sqlite.grown, size_t{600} << 20) << sqlite.grown / (1 << 20) << " MB";
}

}  // namespace
