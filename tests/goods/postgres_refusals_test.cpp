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
const std::string kChangesServer = Gbk("查询语句调用了会改动数据库服务器的函数，不能使用：");
const std::string kReadsFiles = Gbk("查询语句调用了会读取服务器上的文件的函数，不能使用：");
const std::string kAccount = Gbk("外部数据源需要一个只能读取数据的账号，此账号可以做的更多：");
const std::string kChangesAccount = Gbk("查询语句调用了会改变会话所用账号的函数，不能使用：");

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
    // What a call of dblink_exec would run in another session of the
    // server, where the read-only transaction does not reach.
    ASSERT_TRUE(Server({"create table jobs (c text, q text)",
                        "insert into jobs values ('host=127.0.0.1 port=" + std::to_string(server_->Port()) +
                            " dbname=postgres user=stelvane', 'insert into target values (1)')"}));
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
    window.ConnectionTextEdit().SetText(server_->ReaderConnectionText());
    window.SourceQueryEdit().SetText(query);
    const bool stored = window.SaveExternalSource();
    const std::vector<std::string> messages = Messages();
    EXPECT_EQ(stored, messages.empty());
    return messages.empty() ? "" : messages[0];
  }
  // The query stored by hand and loaded: the messages and the list's rows.
  // The source is written into the file as it stands (a bare CR included).
  std::pair<std::vector<std::string>, int> Load(const std::string& query, const std::string& options = "",
                                                const std::string& account = "reader") {
    window_.reset();
    std::string settings = testsupport::ReadFileBytes(dir_.SettingsPath());
    const size_t section = settings.find("[Databaseparameter]");
    if (section != std::string::npos) settings.erase(section, settings.find("\n[", section) - section);
    testsupport::WriteFileBytes(dir_.SettingsPath(), settings + "\r\n[Databaseparameter]\r\nDatabaseconn=" +
                                                         server_->ConnectionText(account) + options +
                                                         "\r\nDatatablefin=" + query + "\r\n");
    app::MainWindow& w = Create();
    w.ShowPage(3);
    dialogs_.shown.clear();
    ChooseExternalData(w);
    return {Messages(), w.PrintList().RowCount()};
  }

  // Queries refused with their message in the window and, stored by hand,
  // when they load (the list then empty): nothing reaches the server.
  struct Refused {
    std::string sql;
    std::string message;
  };
  void ExpectRefused(const std::vector<Refused>& cases) {
    const std::string before = ServerState();
    for (const Refused& c : cases) {
      SCOPED_TRACE(c.sql);
      EXPECT_EQ(WindowSays(c.sql), c.message);
      const auto [messages, rows] = Load(c.sql);
      EXPECT_EQ(messages, std::vector<std::string>{c.message});
      EXPECT_EQ(rows, 0);
      EXPECT_EQ(ServerState(), before);
    }
  }

  std::string folder_, exported_;
  std::unique_ptr<testsupport::PostgresServer> server_;
};

TEST_F(PostgresRefusalsTest, FunctionsThatReachBeyondTheQueryAreRefusedByName) {
  const std::string other = "'host=127.0.0.1 port=" + std::to_string(server_->Port()) + " dbname=postgres user=stelvane'";
  const std::vector<Refused> cases = {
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
      {"select pg_log_backend_memory_contexts(1), * from goods", kSignalsServer + "[pg_log_backend_memory_contexts]"},
      {"select * from goods, pg_create_physical_replication_slot('held', true)",
       kChangesServer + "[pg_create_physical_replication_slot]"},
      {"select pg_catalog.pg_copy_physical_replication_slot('a', 'b'), * from goods",
       kChangesServer + "[pg_copy_physical_replication_slot]"},
      {"select pg_drop_replication_slot('other'), * from goods", kChangesServer + "[pg_drop_replication_slot]"},
      {"select pg_stat_reset(), * from goods", kChangesServer + "[pg_stat_reset]"},
      {"select pg_backup_start('x'), * from goods", kChangesServer + "[pg_backup_start]"},
      {"select pg_create_restore_point('x'), * from goods", kChangesServer + "[pg_create_restore_point]"},
      {"select pg_read_file('/etc/passwd') as p, * from goods", kReadsFiles + "[pg_read_file]"},
      {"select pg_read_binary_file('/etc/passwd') as p, * from goods", kReadsFiles + "[pg_read_binary_file]"},
      {"select * from goods, pg_ls_dir('.') d", kReadsFiles + "[pg_ls_dir]"},
      {"select (pg_stat_file('/etc/passwd')).size, * from goods", kReadsFiles + "[pg_stat_file]"},
      // Write-ahead log that a rollback leaves: a message, an index's summary,
      // a transaction's number.
      {"select pg_logical_emit_message(false, 'label', 'x'), * from goods", kChangesServer + "[pg_logical_emit_message]"},
      {"select * from goods where pg_catalog.PG_LOGICAL_EMIT_MESSAGE(true, 'p', 'x') is not null",
       kChangesServer + "[pg_logical_emit_message]"},
      {"select brin_summarize_new_values('goods_brin'), * from goods", kChangesServer + "[brin_summarize_new_values]"},
      {"select gin_clean_pending_list('goods_gin'), * from goods", kChangesServer + "[gin_clean_pending_list]"},
      {"select txid_current(), * from goods", kChangesServer + "[txid_current]"},
      {"select pg_current_xact_id(), * from goods", kChangesServer + "[pg_current_xact_id]"},
      // Another role for the rest of the query, in any spelling of the setting.
      {"select s.r, g.* from goods g, (select set_config('role', 'stelvane', true) r) s",
       kChangesAccount + "[set_config]"},
      {"select set_config('ROLE', 'stelvane', true), * from goods", kChangesAccount + "[set_config]"},
      {"select pg_catalog.set_config('session_authorization', 'stelvane', false), * from goods",
       kChangesAccount + "[set_config]"},
      {"select set_config(lower('ROLE'), 'stelvane', true), * from goods", kChangesAccount + "[set_config]"},
      {"select set_config(E'r\\x6fle', 'stelvane', true), * from goods", kChangesAccount + "[set_config]"},
      {"select set_config('ro' || 'le', 'stelvane', true), * from goods", kChangesAccount + "[set_config]"},
  };
  ExpectRefused(cases);
  // Another setting may be changed for the query.
  EXPECT_EQ(WindowSays("select set_config('work_mem', '8MB', true) as w, * from goods"), "");
}

// An account that may change the server, whatever a read-only transaction
// holds back, is refused once the server has told what it may do, before
// the query runs: a function of the source that makes a replication slot
// or reads a server file is never called, and the list keeps its rows. An
// account that may only read loads as before.
TEST_F(PostgresRefusalsTest, AnAccountThatMayDoMoreThanReadIsRefusedBeforeTheQueryRuns) {
  ASSERT_TRUE(Server({"create role filereader login in role pg_read_server_files",
                      "create role writer login in role pg_write_server_files",
                      "create role replicator login replication", "create role signaller login",
                      "create role helper in role pg_signal_backend", "grant helper to signaller",
                      "create function make_slot() returns bigint language sql as "
                      "'select count(*) from pg_create_physical_replication_slot(''held'', true)'",
                      "create function read_hosts() returns text language sql as "
                      "'select pg_read_file(''/etc/hosts'')'",
                      "grant execute on function pg_read_file(text) to filereader"}));
  const auto slotCount = [this] {
    platform::DatabaseConnection db;
    EXPECT_TRUE(db.OpenConnection(server_->ConnectionText()));
    auto records = db.RunQuery("select count(*) from pg_replication_slots");
    return records ? records->Field(0) : "(failed)";
  };
  // Members of roles that may do more, through any chain of grants and
  // whether they inherit the rights or not: each may take the role in the
  // query.
  ASSERT_TRUE(Server({"create role suadm superuser nologin", "create role viasuper login in role suadm",
                      "create role middle nologin noinherit in role suadm",
                      "create role chained login noinherit in role middle",
                      "create role repl replication nologin", "create role viarepl login in role repl",
                      "create role viasignal login noinherit in role helper"}));
  const std::string superuser = Gbk("超级用户：可以改动整个服务器");
  const std::pair<const char*, std::string> cases[] = {
      {"viasuper", "suadm: " + superuser},
      {"chained", "suadm: " + superuser},
      {"viarepl", "repl: " + Gbk("复制权限：可以建立和删除复制槽")},
      {"viasignal", Gbk("pg_signal_backend: 可以中止其他会话")},
      {"stelvane", superuser},
      {"filereader", Gbk("pg_read_server_files: 可以读取服务器上的文件")},
      {"writer", Gbk("pg_write_server_files: 可以写入服务器上的文件")},
      {"replicator", Gbk("复制权限：可以建立和删除复制槽")},
      {"signaller", Gbk("pg_signal_backend: 可以中止其他会话")},
  };
  for (const auto& [account, powers] : cases) {
    for (const char* query : {"select make_slot() as n, * from goods", "select read_hosts() as h, * from goods"}) {
      SCOPED_TRACE(std::string(account) + ": " + query);
      dialogs_.shown.clear();
      {
        goods::ParameterWindow window;
        window.show();
        window.ConnectionTextEdit().SetText(server_->ConnectionText(account));
        window.SourceQueryEdit().SetText(query);
        EXPECT_FALSE(window.SaveExternalSource());
        EXPECT_EQ(Messages(), std::vector<std::string>{kAccount + "[" + powers + "]"});
      }
      const auto [messages, rows] = Load(query, "", account);
      EXPECT_EQ(messages, std::vector<std::string>{kAccount + "[" + powers + "]"});
      EXPECT_EQ(rows, 30);
      EXPECT_EQ(slotCount(), "0");
    }
  }
  // The account that may only read: the functions fail for it, and a query
  // of its tables loads.
  const auto [messages, rows] = Load("select * from goods");
  EXPECT_TRUE(messages.empty()) << platform::GbkToUtf8(messages.empty() ? "" : messages[0]);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(Load("select make_slot() as n, * from goods").second, 0);
  EXPECT_EQ(slotCount(), "0");
}

// A name spelt with escapes can be any function, and a function that runs a
// query given as a text runs whatever the text holds: both are refused, in
// the window and when a stored query loads, and nothing reaches the server.
TEST_F(PostgresRefusalsTest, EscapedNamesAndQueriesInTextsAreRefused) {
  const std::string other = "'host=127.0.0.1 port=" + std::to_string(server_->Port()) + " dbname=postgres user=stelvane'";
  const std::string insert = "'insert into target values (1)'";
  const std::string escaped = Gbk("查询语句中的名称不能用转义字符写成：");
  const std::string runsText = Gbk("查询语句调用了会执行文本中的查询语句的函数，不能使用：");
  const std::vector<Refused> cases = {
      {"select U&\"dbl\\0069nk_exec\"(" + other + ", " + insert + "), * from goods",
       escaped + "[U&\"dbl\\0069nk_exec\"]"},
      {"select * from goods where 0 < u&\"pg_t\\0065rminate_backend\"(1)",
       escaped + "[U&\"pg_t\\0065rminate_backend\"]"},
      {"select U&\"lo!005fexport\" UESCAPE '!' (4242, '" + exported_ + "'), * from goods",
       escaped + "[U&\"lo!005fexport\"]"},
      {"select query_to_xml('select dblink_exec(''" + other.substr(1, other.size() - 2) +
           "'', ''insert into target values (1)'')', true, false, ''), * from goods",
       runsText + "[query_to_xml]"},
      {"select pg_catalog.\"query_to_xmlschema\"('select 1', true, false, ''), * from goods",
       runsText + "[query_to_xmlschema]"},
      {"select Query_To_Xml_And_XmlSchema('select 1', true, false, ''), * from goods",
       runsText + "[query_to_xml_and_xmlschema]"},
      {"select * from goods, ts_stat('select to_tsvector(dblink_exec(''x'', ''delete from goods''))')",
       runsText + "[ts_stat]"},
      {"select ts_rewrite('a'::tsquery, 'select ''a''::tsquery, ''b''::tsquery'), * from goods",
       runsText + "[ts_rewrite]"},
      {"select cursor_to_xml('c', 1, false, false, ''), * from goods", runsText + "[cursor_to_xml]"},
      {"select * from goods, crosstab('select 1, 2, 3') as t(a int, b int)", runsText + "[crosstab]"},
  };
  ExpectRefused(cases);
  // Quoted names without escapes are read as they stand, and a text that
  // only looks like an escape is a text.
  EXPECT_EQ(WindowSays(Gbk("select 'U&\"x\"' as note, \"ID\", \"品名\" from goods")), "");
}

// Options that make psqlODBC run statements at every connect, or change the
// session's settings, are refused before anything connects: nothing reaches
// the server, in the window and when a stored source loads, and the list
// keeps its rows.
TEST_F(PostgresRefusalsTest, ConnectionOptionsThatRunStatementsAreRefused) {
  const std::string refused = Gbk("连接文本中的选项会执行语句或写入文件，不能使用：");
  struct Case {
    std::string options;
    const char* option;
  };
  const Case cases[] = {
      {"ConnSettings=insert into target values (9);", "ConnSettings"},
      {"ConnSettings={insert into target values (9); select 1};", "ConnSettings"},
      {"A6=insert into target values (9);", "A6"},
      {"pqopt={options='-c default_transaction_read_only=off'};", "pqopt"},
      {"D5={options=--default_transaction_read_only=off};", "D5"},
  };
  const std::string before = ServerState();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const std::string text = server_->ReaderConnectionText() + c.options;
    dialogs_.shown.clear();
    {
      goods::ParameterWindow window;
      window.show();
      window.ConnectionTextEdit().SetText(text);
      window.SourceQueryEdit().SetText("select * from goods");
      EXPECT_FALSE(window.SaveExternalSource());
      EXPECT_EQ(Messages(), std::vector<std::string>{refused + "[" + c.option + "]"});
    }
    window_.reset();
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Databaseconn", text);
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Datatablefin", "select * from goods");
    app::MainWindow& w = Create();
    w.ShowPage(3);
    dialogs_.shown.clear();
    ChooseExternalData(w);
    EXPECT_EQ(Messages(), std::vector<std::string>{refused + "[" + c.option + "]"});
    EXPECT_EQ(w.PrintList().RowCount(), 30);
    EXPECT_EQ(ServerState(), before);
  }
}

// A registered driver's name with a blank or a tab after it is another
// name to the driver manager, which would look for a library of that name:
// it is refused before anything connects, and the list keeps its rows.
TEST_F(PostgresRefusalsTest, ADriverNameIsComparedWithItsBlanks) {
  const std::string library = Gbk("连接文本只能用已安装的ODBC驱动程序的名称，不能用文件或程序库：");
  const std::string text = server_->ReaderConnectionText();
  const std::string driver = "Driver=PostgreSQL Unicode;";
  ASSERT_EQ(text.rfind(driver, 0), 0u);
  const std::pair<std::string, std::string> cases[] = {
      {"Driver=PostgreSQL Unicode ;", "[PostgreSQL Unicode ]"},
      {"Driver=PostgreSQL Unicode\t;", "[PostgreSQL UnicodeU+0009]"},
  };
  for (const auto& [written, named] : cases) {
    SCOPED_TRACE(written);
    const std::string connection = written + text.substr(driver.size());
    dialogs_.shown.clear();
    {
      goods::ParameterWindow window;
      window.show();
      window.ConnectionTextEdit().SetText(connection);
      window.SourceQueryEdit().SetText("select * from goods");
      EXPECT_FALSE(window.SaveExternalSource());
      EXPECT_EQ(Messages(), std::vector<std::string>{library + named});
    }
    window_.reset();
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Databaseconn", connection);
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Datatablefin", "select * from goods");
    app::MainWindow& w = Create();
    w.ShowPage(3);
    dialogs_.shown.clear();
    ChooseExternalData(w);
    EXPECT_EQ(Messages(), std::vector<std::string>{library + named});
    EXPECT_EQ(w.PrintList().RowCount(), 30);
  }
}

// What a query does to its session (an advisory lock, a setting) ends with
// the load: the connection is closed once the rows are read.
TEST_F(PostgresRefusalsTest, NoSessionEffectOutlivesALoad) {
  const auto advisoryLocks = [this] {
    platform::DatabaseConnection db;
    EXPECT_TRUE(db.OpenConnection(server_->ConnectionText()));
    auto records = db.RunQuery("select count(*) from pg_locks where locktype = 'advisory'");
    return records ? records->Field(0) : "(failed)";
  };
  ASSERT_EQ(advisoryLocks(), "0");
  const auto [messages, rows] = Load("select pg_advisory_lock(4711) as locked, * from goods");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(advisoryLocks(), "0");
  ASSERT_NE(window_->ExternalConnection(), nullptr);
  EXPECT_FALSE(window_->ExternalConnection()->IsOpen());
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
      // The account that may only read meets the read-only transaction,
      // or the right it lacks, first.
      EXPECT_TRUE(messages[0].find("read-only") != std::string::npos ||
                  messages[0].find("permission denied") != std::string::npos)
          << platform::GbkToUtf8(messages[0]);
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

// The ways past the check that a reading of other bytes or other rules
// left open, each stored by hand and loaded: every one is refused, the
// list stays empty (or keeps its rows, for a refused connection text) and
// the server is as it was. Without the refusal each runs dblink_exec in
// another session (2 rows) or ends another session.
TEST_F(PostgresRefusalsTest, TheCheckReadsTheQueryAsTheServerDoes) {
  platform::DatabaseConnection other;
  ASSERT_TRUE(other.OpenConnection(server_->ConnectionText()));
  ASSERT_TRUE(Server({"insert into goods select * from goods"}));  // two rows: each would run the call once
  const std::string before = ServerState();
  struct Case {
    std::string query, message;
  };
  const Case cases[] = {
      // (x).f and x.f call f(x).
      {"select (s.c).dblink_connect as a, (s.q).dblink_exec as b, g.* from jobs s, goods g",
       kOtherServers + "[dblink_connect]"},
      {"select s.c.dblink_connect as a from jobs s", kOtherServers + "[dblink_connect]"},
      {"select (p.pid) . \"pg_terminate_backend\" as t, g.* from pg_stat_activity p, goods g "
       "where p.pid <> pg_backend_pid() and p.datname = 'postgres'",
       kSignalsServer + "[pg_terminate_backend]"},
      // The GBK bytes of 乗 end in 0x5C; the server reads UTF-8, where no
      // backslash closes the E'' text early.
      {Gbk("select E'乗' as a, (array[dblink_exec(s.c, s.q), 'x'])[1] as b, g.* from jobs s, goods g -- '"),
       kOtherServers + "[dblink_exec]"},
      // A "--" comment ends at a carriage return.
      {"select g.* -- \r, dblink_exec(s.c, s.q) as b from jobs s, goods g", kOtherServers + "[dblink_exec]"},
      // Read with standard_conforming_strings off, as a server may have it.
      {"select 'a\\' as x, ' , 1 # 1 as y, dblink_exec(s.c, s.q) as b, g.* from jobs s, goods g -- '",
       kOtherServers + "[dblink_exec]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::GbkToUtf8(c.query));
    const auto [messages, rows] = Load(c.query);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(ServerState(), before);
    EXPECT_TRUE(other.RunQuery("select 1") != nullptr) << "another session was ended";
  }
  // The server's own setting off: the same query is refused all the same.
  ASSERT_TRUE(Server({"alter database postgres set standard_conforming_strings = off"}));
  const auto [messages, rows] = Load(cases[5].query);
  EXPECT_EQ(messages, std::vector<std::string>{cases[5].message});
  EXPECT_EQ(ServerState(), before);
}

// Options in pqopt that would turn standard_conforming_strings off (and so
// hide a call behind a backslash) are refused however pqopt spells them: a
// URI with percent-encoding, "}}" inside braces. The list keeps its rows
// and the server is as it was.
TEST_F(PostgresRefusalsTest, PqoptIsReadAsTheDriverAndLibpqReadIt) {
  const std::string refused = Gbk("连接文本中的选项会执行语句或写入文件，不能使用：");
  const std::string query =
      "select 'a\\' as x, ' , 1 # 1 as y, dblink_exec(s.c, s.q) as b, g.* from jobs s, goods g -- '";
  const char* cases[] = {
      "pqopt={postgresql://?%6Fptions=%2Dc%20standard_conforming_strings%3Doff};",
      "pqopt={application_name=a}}; options='-cstandard_conforming_strings=off'};",
      "pqopt={client_encoding=SJIS};",
      "D5={service=x};",
      "pqopt={application_name = 'a b' dbname='options=-cstandard_conforming_strings=off'};",
  };
  const std::string before = ServerState();
  for (const char* options : cases) {
    SCOPED_TRACE(options);
    const auto [messages, rows] = Load(query, options);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].find(refused), 0u) << platform::GbkToUtf8(messages[0]);
    EXPECT_EQ(rows, 30);
    EXPECT_EQ(ServerState(), before);
  }
  // What only says how to connect is taken.
  const auto [messages, rows] = Load("select * from goods", "pqopt={application_name='label printer' keepalives=1};");
  EXPECT_TRUE(messages.empty()) << platform::GbkToUtf8(messages.empty() ? "" : messages[0]);
  EXPECT_EQ(rows, 1);
}

}  // namespace
