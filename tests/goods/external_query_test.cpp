// The external query on an SQLite source: functions that write files or load
// code are refused by name wherever the query reaches them, and the
// statement that was checked is the one that runs, so a view that another
// program redefines in between cannot make an accepted query write.
#include <QTimer>

#include "goods/parameter_window.h"
#include "platform/ini.h"
#include "support/source_text.h"
#include "support/page_test_fixture.h"

namespace {

using platform::Gbk;
namespace fs = std::filesystem;

const std::string kLoadsCode = Gbk("查询语句调用了会载入程序或写入文件的函数，不能使用：");
const std::string kQueryFails = Gbk("数据表查询失败，请检查查询语句！");

class ExternalQueryTest : public testsupport::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    sourcePath_ = dir_.File("source.db");
    written_ = dir_.File("written.bin");
    marker_ = dir_.File("code-ran");
    ::setenv("STELVANE_LOAD_MARKER_FILE", marker_.c_str(), 1);
    ASSERT_TRUE(Source({"create table ext (ID integer, " + Gbk("[品名] text, [商品编号] text, [打印数量] text)"),
                        Gbk("insert into ext values (7, '外部茶', 'E1', '3')"), "create view shown as select * from ext"}));
  }
  void TearDown() override {
    ::unsetenv("STELVANE_LOAD_MARKER_FILE");
    PageTest::TearDown();
  }

  // Statements of another program on the source (which the first makes).
  bool Source(const std::vector<std::string>& statements) {
    platform::DatabaseConnection other;
    if (!other.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(sourcePath_) + ";")) return false;
    for (const std::string& sql : statements)
      if (!other.ExecuteStatement(sql)) {
        ADD_FAILURE() << sql << ": " << other.LastError();
        return false;
      }
    return true;
  }
  void Store(const std::string& query) {
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Databaseconn",
                           testsupport::SqliteSourceText(sourcePath_));
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Datatablefin", query);
  }
  bool Wrote() const { return fs::exists(written_) || fs::exists(marker_); }

  std::string sourcePath_, written_, marker_;
};

// Every function of the SQLite driver that writes a file or loads code is
// refused with its name: called directly, however spelt, or reached
// through a view. (SQLite itself refuses load_extension in a view, with
// its own message: the query fails.)
TEST_F(ExternalQueryTest, FunctionsThatWriteFilesOrLoadCodeAreRefusedByName) {
  const std::string library = STELVANE_LOAD_MARKER;
  struct Case {
    std::string sql;
    const char* function;
    bool sqliteRefuses = false;
  };
  const Case cases[] = {
      {"select blob_export(x'4142', '" + written_ + "')", "blob_export"},
      {"select BLOB_EXPORT (x'4142', '" + written_ + "') as x, * from ext", "blob_export"},
      {"select writefile('" + written_ + "', x'4142') as x, * from ext", "writefile"},
      {"select \"WriteFile\"('" + written_ + "', x'4142')", "writefile"},
      {"select load_extension('" + library + "')", "load_extension"},
      {"select fts3_tokenizer('simple')", "fts3_tokenizer"},
      {"select * from exported", "blob_export"},
      {"select * from loaded", "load_extension", true},
  };
  ASSERT_TRUE(Source({"create view exported as select blob_export(x'4142', '" + written_ + "') as x, * from ext",
                      "create view loaded as select load_extension('" + library + "') as x, * from ext"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    window_.reset();
    dialogs_.shown.clear();
    {
      goods::ParameterWindow window;
      window.show();
      window.ConnectionTextEdit().SetText(testsupport::SqliteSourceText(sourcePath_));
      window.SourceQueryEdit().SetText(c.sql);
      EXPECT_FALSE(window.SaveExternalSource());
      EXPECT_EQ(Messages(), std::vector<std::string>{c.sqliteRefuses ? kQueryFails
                                                                      : kLoadsCode + "[" + c.function + "]"});
    }
    // Stored by hand, it is not run either: the list is empty, as after a
    // query that fails, with the refusal (or SQLite's reason).
    Store(c.sql);
    app::MainWindow& w = Create();
    w.ShowPage(3);
    dialogs_.shown.clear();
    ChooseExternalData(w);
    if (c.sqliteRefuses) {
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_NE(Messages()[0].find(std::string("unsafe use of ") + c.function), std::string::npos) << Messages()[0];
    } else {
      EXPECT_EQ(Messages(), std::vector<std::string>{kLoadsCode + "[" + c.function + "]"});
    }
    EXPECT_EQ(w.PrintList().RowCount(), 0);
    EXPECT_FALSE(Wrote());
  }
}

// Another program redefines the view that an accepted query reads, after
// the query was checked and before it runs (while the window's events go
// through): the query still never writes a file nor loads code. It is
// refused with the function's name, and the list is empty, as after any
// query that fails as it runs.
TEST_F(ExternalQueryTest, AViewRedefinedBetweenTheCheckAndTheRunNeverWrites) {
  const std::string library = STELVANE_LOAD_MARKER;
  struct Case {
    std::string view;
    std::string message;
  };
  const Case cases[] = {
      {"select blob_export(x'4142', '" + written_ + "') as x, * from ext", kLoadsCode + "[blob_export]"},
      {"select * from ext where ID in (select blob_export(x'4142', '" + written_ + "'))", kLoadsCode + "[blob_export]"},
      // SQLite refuses this one in a view itself.
      {"select load_extension('" + library + "') as x, * from ext", "unsafe use of load_extension"},
  };
  Store("select * from shown");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    fs::remove(written_);
    fs::remove(marker_);
    window_.reset();
    ASSERT_TRUE(Source({"drop view shown", "create view shown as select * from ext"}));
    app::MainWindow& w = Create();
    w.ShowPage(3);
    dialogs_.shown.clear();
    bool redefined = false;
    QTimer::singleShot(0, [&] { redefined = Source({"drop view shown", "create view shown as " + c.view}); });
    ChooseExternalData(w);
    ASSERT_TRUE(redefined);
    EXPECT_FALSE(Wrote());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find(c.message), std::string::npos) << Messages()[0];
    EXPECT_EQ(w.PrintList().RowCount(), 0);
  }
  // Left alone, the view fills the list.
  window_.reset();
  ASSERT_TRUE(Source({"drop view shown", "create view shown as select * from ext"}));
  app::MainWindow& w = Create();
  w.ShowPage(3);
  dialogs_.shown.clear();
  ChooseExternalData(w);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(w.PrintList().RowCount(), 1);
}

}  // namespace
