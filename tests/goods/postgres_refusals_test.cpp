// The external query on a real PostgreSQL server through the psqlODBC
// driver: functions that write files, change what a rollback cannot undo,
// reach other servers or signal the server are refused by name, and a
// function that writes, reached through a view, fails in the read-only
// transaction the query runs in. Nothing reaches the server: the sequence,
// the files and the tables stay as they were.
#include <unistd.h>

#include "goods/parameter_window.h"
#include "platform/ini.h"
#include "support/page_test_fixture.h"
#include "support/postgres_server.h"

namespace {

using platform::Gbk;
namespace fs = std::filesystem;

const std::string kWritesFiles = Gbk("查询语句调用了会载入程序或写入文件的函数，不能使用：");
const std::string kChangesData = Gbk("查询语句调用了会改动数据库的函数，不能使用：");
const std::string kOtherServers = Gbk("查询语句调用了会连接其他数据库服务器的函数，不能使用：");
const std::string kSignalsServer = Gbk("查询语句调用了会向数据库服务器发出指令的函数，不能使用：");

class PostgresRefusalsTest : public testsupport::PageTest {
 protected:
  void SetUp() override {
    const std::string unavailable = testsupport::PostgresServer::Unavailable();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    PageTest::SetUp();
    folder_ = (previous_ / ("postgres-refusals-" + std::to_string(::getpid()))).string();
    server_ = std::make_unique<testsupport::PostgresServer>(folder_);
    ASSERT_TRUE(server_->Start()) << server_->Error();
    exported_ = folder_ + "/exported.bin";
    ASSERT_TRUE(Server({Gbk("create table goods (\"ID\" integer, \"品名\" text, \"商品编号\" text, \"打印数量\" text)"),
                        Gbk("insert into goods values (1, '乌龙茶', 'P001', '1')"), "create table target (x integer)",
                        "create sequence s", "select lo_from_bytea(4242, 'abc')",
                        // A function of the test's own that writes, and views that reach writing functions.
                        "create function bump() returns bigint language sql as "
                        "'insert into target values (7); select 1::bigint'",
                        "create view bumped as select bump() as n, * from goods",
                        "create view numbered as select nextval('s') as n, * from goods"}));
    // Where the server has dblink its calls would reach the other server;
    // where it has not, they are refused by name all the same.
    Server({"create extension dblink"}, false);
  }
  void TearDown() override {
    server_.reset();
    if (!previous_.empty()) PageTest::TearDown();
  }

  // Statements on the server through a connection of the test's own.
  bool Server(const std::vector<std::string>& statements, bool mustWork = true) {
    platform::DatabaseConnection db;
    if (!db.OpenConnection(server_->ConnectionText())) {
      ADD_FAILURE() << db.LastError();
      return false;
    }
    for (const std::string& sql : statements)
      if (!db.ExecuteStatement(sql)) {
        if (mustWork) ADD_FAILURE() << sql << ": " << db.LastError();
        return false;
      }
    return true;
  }
  // What the server holds that a query could change.
  std::string ServerState() {
    platform::DatabaseConnection db;
    EXPECT_TRUE(db.OpenConnection(server_->ConnectionText()));
    std::string state;
    for (const char* query : {"select count(*) from target", "select last_value || '/' || is_called from s",
                              "select count(*) from goods", "select count(*) from pg_largeobject_metadata",
                              "select string_agg(encode(data, 'escape'), '') from pg_largeobject"}) {
      auto records = db.RunQuery(query);
      state += (records ? records->Field(0) : "(failed)") + ";";
    }
    return state + (fs::exists(exported_) ? "exported" : "");
  }
  // The window's check of the query: its message, "" when it stored it.
  std::string WindowSays(const std::string& query) {
    dialogs_.shown.clear();
    goods::ParameterWindow window;
    window.show();
    window.ConnectionTextEdit().SetText(server_->ConnectionText());
    window.SourceQueryEdit().SetText(query);
    const bool stored = window.SaveExternalSource();
    const std::vector<std::string> messages = Messages();
    EXPECT_EQ(stored, messages.empty());
    return messages.empty() ? "" : messages[0];
  }
  // The query stored by hand and loaded: the messages and the list's rows.
  std::pair<std::vector<std::string>, int> Load(const std::string& query) {
    window_.reset();
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Databaseconn", server_->ConnectionText());
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Datatablefin", query);
    app::MainWindow& w = Create();
    w.ShowPage(3);
    dialogs_.shown.clear();
    ChooseExternalData(w);
    return {Messages(), w.PrintList().RowCount()};
  }

  std::string folder_, exported_;
  std::unique_ptr<testsupport::PostgresServer> server_;
};

TEST_F(PostgresRefusalsTest, FunctionsThatReachBeyondTheQueryAreRefusedByName) {
  const std::string other = "'host=127.0.0.1 port=" + std::to_string(server_->Port()) + " dbname=postgres user=stelvane'";
  struct Case {
    std::string sql;
    std::string message;
  };
  const Case cases[] = {
      {"select nextval('s') as \"ID\", * from goods", kChangesData + "[nextval]"},
      {"select * from goods where \"ID\" <> NEXTVAL ('s')", kChangesData + "[nextval]"},
      {"select setval('s', 100), * from goods", kChangesData + "[setval]"},
      {"select lo_export(4242, '" + exported_ + "'), * from goods", kWritesFiles + "[lo_export]"},
      {"select pg_catalog.\"lo_export\"(4242, '" + exported_ + "'), * from goods", kWritesFiles + "[lo_export]"},
      {"select lo_import('/etc/hostname'), * from goods", kChangesData + "[lo_import]"},
      {"select lo_unlink(4242), * from goods", kChangesData + "[lo_unlink]"},
      {"select lo_put(4242, 0, 'xyz'), * from goods", kChangesData + "[lo_put]"},
      {"select lo_from_bytea(0, 'new'), * from goods", kChangesData + "[lo_from_bytea]"},
      {"select pg_file_write('" + exported_ + "', 'x', false), * from goods", kWritesFiles + "[pg_file_write]"},
      {"select dblink_exec(" + other + ", 'insert into target values (1)'), * from goods",
       kOtherServers + "[dblink_exec]"},
      {"select * from goods, dblink(" + other + ", 'delete from goods returning 1') as t(x integer)",
       kOtherServers + "[dblink]"},
      {"select dblink_connect('c', " + other + "), * from goods", kOtherServers + "[dblink_connect]"},
      {"select pg_terminate_backend(pg_backend_pid()), * from goods", kSignalsServer + "[pg_terminate_backend]"},
      {"select pg_cancel_backend(1), * from goods", kSignalsServer + "[pg_cancel_backend]"},
      {"select pg_reload_conf(), * from goods", kSignalsServer + "[pg_reload_conf]"},
      {"select pg_rotate_logfile(), * from goods", kSignalsServer + "[pg_rotate_logfile]"},
      {"select pg_promote(), * from goods", kSignalsServer + "[pg_promote]"},
      {"select pg_switch_wal(), * from goods", kSignalsServer + "[pg_switch_wal]"},
  };
  const std::string before = ServerState();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(WindowSays(c.sql), c.message);
    const auto [messages, rows] = Load(c.sql);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_EQ(rows, 30);
    EXPECT_EQ(ServerState(), before);
  }
}

// A writing function reached through a view is not seen by name: the
// read-only transaction makes it fail, with the server's reason, and
// nothing it would have done is left behind. A view that only reads fills
// the list.
TEST_F(PostgresRefusalsTest, AWritingFunctionInAViewFailsInTheReadOnlyTransaction) {
  const std::string before = ServerState();
  for (const std::string& query : {std::string("select * from bumped"), std::string("select * from numbered"),
                                   std::string("select \"ID\" from goods where bump() > 0")}) {
    SCOPED_TRACE(query);
    const std::string window = WindowSays(query);
    EXPECT_TRUE(window.empty() || window == Gbk("数据表查询失败，请检查查询语句！")) << platform::GbkToUtf8(window);
    const auto [messages, rows] = Load(query);
    EXPECT_EQ(messages.size(), 1u);
    if (!messages.empty()) {
      EXPECT_NE(messages[0].find("read-only"), std::string::npos) << platform::GbkToUtf8(messages[0]);
    }
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(ServerState(), before);
  }
  ASSERT_TRUE(Server({"create view plain as select * from goods"}));
  EXPECT_EQ(WindowSays("select * from plain"), "");
  const auto [messages, rows] = Load("select * from plain");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(ServerState(), before);
}

}  // namespace
