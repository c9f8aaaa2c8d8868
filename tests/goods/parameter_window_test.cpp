#include "goods/parameter_window.h"

#include <sys/inotify.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

#include "goods/goods_writes.h"
#include "goods/sql_text.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "support/source_text.h"
#include "support/file_events.h"
#include "support/page_test_fixture.h"
#include "support/readback.h"

namespace {

using goods::ParameterWindow;
using testsupport::AnswerWhenShown;
using platform::Gbk;
using platform::ToQString;
namespace fs = std::filesystem;

const char* const kConnectionTemplate = "DSN=DataSourceName;UID=User;PWD=Password;";
const char* const kQueryTemplate = "select * from Table where Condition";
const std::string kOnlyRows = Gbk("只有返回数据行的语句才能作为列表的查询语句！");
const std::string kOnlyReading = Gbk("查询语句只能读取数据：只接受一条 select、values 或 with … select 语句！");
const std::string kLoadsCode = Gbk("查询语句调用了会载入程序或写入文件的函数，不能使用：");
const std::string kRefusedOption = Gbk("连接文本中的选项会执行语句或写入文件，不能使用：");
const std::string kProgramOption = Gbk("连接文本中的这个选项由程序自己设定，不能更改：");
const std::string kLibrary = Gbk("连接文本只能用已安装的ODBC驱动程序的名称，不能用文件或程序库：");

class ExternalSourceTest : public testsupport::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // A folder name that needs care in a connection text.
    fs::create_directories(dir_.File("外部;数据"));
    sourcePath_ = dir_.File("外部;数据/source.db");
    platform::DatabaseConnection db;
    ASSERT_TRUE(db.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(sourcePath_) + ";"));
    for (const std::string& sql : {"create table ext (ID integer, " +
                                       Gbk("[品名] text, [条码] text, [价格] text, [商品编号] text, [打印数量] text)"),
                                   Gbk("insert into ext values (7, '外部''茶', '6901234567892', '12.5', 'E1', '3')"),
                                   Gbk("insert into ext values (3, 'B', '4710000000004', '', 'E2', '1')")})
      ASSERT_TRUE(db.ExecuteStatement(sql)) << db.LastError();
  }

  std::string SourceText() const { return testsupport::SqliteSourceText(sourcePath_); }
  std::string Stored(const char* key) const {
    return platform::ReadSetting(dir_.SettingsPath(), "Databaseparameter", key, "(absent)");
  }
  void Store(const std::string& connection, const std::string& query) {
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Databaseconn", connection);
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Datatablefin", query);
  }

  // Gives source rows goods numbers; a row not there yet is added, with a
  // quantity of 2.
  void SourceNumbers(const std::vector<std::pair<int, std::string>>& numbers) {
    platform::DatabaseConnection source;
    ASSERT_TRUE(source.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(sourcePath_) + ";"));
    for (const auto& [id, number] : numbers)
      ASSERT_TRUE(source.ExecuteStatement("insert or ignore into ext (ID, [" + Gbk("打印数量") + "], [" + Gbk("条码") +
                                          "]) select " + std::to_string(id) +
                                          ", '2', '6901234567892' where not exists (select 1 from ext where ID=" +
                                          std::to_string(id) + ")") &&
                  source.ExecuteStatement("update ext set [" + Gbk("商品编号") + "]=" + goods::SqlLiteral(number) +
                                          " where ID=" + std::to_string(id)))
          << source.LastError();
  }
  // The main window with its print list filled from the source, by ID from the last.
  app::MainWindow& LoadSource() {
    Store(SourceText(), "select * from ext order by ID desc");
    app::MainWindow& w = Create();
    w.ShowPage(3);
    ChooseExternalData(w);
    return w;
  }
  // Every row of the print list marked and printed into a PDF file.
  void PrintEveryRow(app::MainWindow& w) {
    for (int row = 0; row < w.PrintList().RowCount(); ++row) w.PrintList().SetRowChecked(row, true);
    w.SetPdfOutputForTesting(dir_.File("external.pdf"));
    dialogs_.printerAnswers = {{true, 1}};
    w.PrintButtonClicked();
  }

  // A query stored by hand is refused as the print list loads it: the
  // message, and the list is empty, as after a query that fails.
  void ExpectRefusedOnLoad(const std::string& query, const std::string& message) {
    Store(SourceText(), query);
    app::MainWindow& w = Create();
    w.ShowPage(3);
    ASSERT_EQ(w.PrintList().RowCount(), 30);
    dialogs_.shown.clear();
    ChooseExternalData(w);
    EXPECT_EQ(Messages(), std::vector<std::string>{message});
    EXPECT_EQ(w.PrintList().RowCount(), 0);
    platform::DeleteSetting(dir_.SettingsPath(), "Databaseparameter", "Datatablefin");
  }

  std::string sourcePath_;
};

TEST_F(ExternalSourceTest, WithoutASourceTheWindowShowsTheTemplatesAndReturnChangesNothing) {
  app::MainWindow& w = Create();
  w.ShowPage(3);
  ASSERT_EQ(w.PrintList().RowCount(), 30);
  AnswerWhenShown<ParameterWindow> answer([](ParameterWindow& window) {
    EXPECT_EQ(window.windowTitle(), ToQString(Gbk("参数设置")));
    EXPECT_EQ(window.ConnectionTextEdit().Text(), kConnectionTemplate);
    EXPECT_EQ(window.SourceQueryEdit().Text(), kQueryTemplate);
    EXPECT_EQ(window.size(), QSize(380, 283));
    testsupport::SaveForInspection(window.grab().toImage(), "parameter_window");
    window.ReturnButton().click();
  });
  ChooseExternalData(w);
  EXPECT_EQ(answer.Shown(), 1);
  EXPECT_EQ(w.CurrentPage(), 3);
  EXPECT_EQ(w.PrintList().RowCount(), 30);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(w.ExternalConnection(), nullptr);
  EXPECT_EQ(Stored("Databaseconn"), "(absent)");
}

TEST_F(ExternalSourceTest, TheWindowStoresOnlyATestedSource) {
  ParameterWindow window;
  window.show();
  struct Case {
    std::string connection, query, message;
  };
  const Case cases[] = {
      {"", "select 1", Gbk("数据库连接文本不能为空！")},
      {SourceText(), "", Gbk("数据表查询语句不能为空！")},
      {"   ", "select 1", Gbk("数据库连接失败，请检查连接文本！")},  // spaces are text, and no connection
      {kConnectionTemplate, kQueryTemplate, Gbk("数据库连接失败，请检查连接文本！")},
      {SourceText(), "select * from nowhere", Gbk("数据表查询失败，请检查查询语句！")},
      {SourceText(), "delete from ext where ID < 0", kOnlyReading},
      {SourceText(), "values (1, 2)", kOnlyRows},  // reads, but the SQLite driver gives no result set for it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connection + " / " + c.query);
    dialogs_.shown.clear();
    window.ConnectionTextEdit().SetText(c.connection);
    window.SourceQueryEdit().SetText(c.query);
    EXPECT_FALSE(window.SaveExternalSource());
    ASSERT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(dialogs_.shown[0].title, Gbk("提示"));
    EXPECT_EQ(dialogs_.shown[0].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.ConnectionTextEdit().Text(), c.connection);
    EXPECT_EQ(Stored("Databaseconn"), "(absent)");
    EXPECT_EQ(Stored("Datatablefin"), "(absent)");
  }
  dialogs_.shown.clear();
  const std::string query = Gbk("select * from ext where [品名] <> '无' order by ID");
  window.ConnectionTextEdit().SetText(SourceText());
  window.SourceQueryEdit().SetText(query);
  window.OkButton().click();
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(Stored("Databaseconn"), SourceText());
  EXPECT_EQ(Stored("Datatablefin"), query);
}

TEST_F(ExternalSourceTest, ASourceThatCannotBeStoredIsNotTakenForStored) {
  ParameterWindow window;
  window.show();
  // Settings.ini replaced by a folder: nothing can be written.
  fs::remove(dir_.SettingsPath());
  fs::create_directory(dir_.SettingsPath());
  window.ConnectionTextEdit().SetText(SourceText());
  window.SourceQueryEdit().SetText("select * from ext");
  EXPECT_FALSE(window.SaveExternalSource());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].rfind(Gbk("参数无法保存到文件：\r\n"), 0), 0u);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(ExternalSourceTest, AStoredSourceIsShownAsStored) {
  Store("", "select 2");
  ParameterWindow window;
  EXPECT_EQ(window.ConnectionTextEdit().Text(), "");  // present but empty: no template
  EXPECT_EQ(window.SourceQueryEdit().Text(), "select 2");
}

TEST_F(ExternalSourceTest, TheSourceFillsThePrintListThroughARealConnection) {
  app::MainWindow& w = Create();
  w.ShowPage(3);
  // The parameters tool bar button opens the window; its OK stores the source.
  AnswerWhenShown<ParameterWindow> setUp([&](ParameterWindow& window) {
    window.ConnectionTextEdit().SetText(SourceText());
    window.SourceQueryEdit().SetText("select * from ext order by ID desc");
    window.OkButton().click();
  });
  w.OnToolbarButtonClicked(6);
  ASSERT_EQ(setUp.Shown(), 1);
  EXPECT_EQ(Stored("Datatablefin"), "select * from ext order by ID desc");

  // The stored source is used without asking.
  AnswerWhenShown<ParameterWindow> notAsked([](ParameterWindow& window) { window.ReturnButton().click(); });
  w.PrintList().SetRowChecked(0, true);
  ChooseExternalData(w);
  EXPECT_EQ(notAsked.Shown(), 0);
  EXPECT_TRUE(dialogs_.shown.empty());
  auto& list = w.PrintList();
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.RowValue(0), 7);
  EXPECT_EQ(Cell(list, 0, "品名"), Gbk("外部'茶"));
  EXPECT_EQ(Cell(list, 0, "条码"), "6901234567892");
  EXPECT_EQ(Cell(list, 0, "价格"), "12.50");
  EXPECT_EQ(Cell(list, 1, "价格"), "");  // an empty price stays empty
  EXPECT_EQ(Cell(list, 0, "打印数量"), "3");
  EXPECT_EQ(Cell(list, 0, "商品编号"), "E1");
  EXPECT_EQ(Cell(list, 0, "配料"), "");  // the source has no such field
  EXPECT_FALSE(list.RowChecked(0));
  EXPECT_EQ(list.CurrentRow(), 0);
  EXPECT_FALSE(w.RowEditorStrip().isVisible());
  ASSERT_NE(w.ExternalConnection(), nullptr);
  testsupport::SaveForInspection(w.grab().toImage(), "print_page_external_source");

  // The source stops working: the message, and the rows stay.
  platform::DatabaseConnection* connection = w.ExternalConnection();
  fs::remove(sourcePath_);
  ChooseExternalData(w);
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("外部数据库连接失败，请检查数据库连接文本！")});
  EXPECT_EQ(dialogs_.shown[0].title, Gbk("提示"));
  EXPECT_EQ(list.RowCount(), 2);
  EXPECT_EQ(Cell(list, 0, "品名"), Gbk("外部'茶"));
  EXPECT_EQ(w.ExternalConnection(), connection);
}

// Rows of another source carry IDs of their own, not of the goods database:
// their counts go to the goods row with their goods number, when one row
// has it.
TEST_F(ExternalSourceTest, PrintedRowsOfTheSourceAreCountedByTheirGoodsNumber) {
  SourceNumbers({{7, "0005"}, {3, "0001"}});
  Sql({"update tGoods set item_no='0001' where item_no='0002'"});  // two goods rows share 0001
  app::MainWindow& w = LoadSource();
  auto& list = w.PrintList();
  ASSERT_EQ(list.RowCount(), 2);
  PrintEveryRow(w);
  // The row with ID 7 here is 0007 in the goods database: not counted.
  EXPECT_EQ(PageTest::Stored("tGoods", "item_totalpri", "[item_no]='0005'"), "3");
  EXPECT_EQ(PageTest::Stored("tGoods", "item_totalpri", "[item_no]='0007'"), "0");
  EXPECT_EQ(PageTest::Stored("tGoods", "item_totalpri", "[ID]=1"), "0");
  EXPECT_EQ(PageTest::Stored("tGoods", "item_totalpri", "[ID]=2"), "0");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].rfind(Gbk("标签已打印 1 张，但它们的打印数量没能记入商品数据库：\r\n"), 0), 0u)
      << platform::GbkToUtf8(Messages()[0]);
  EXPECT_NE(Messages()[0].find("0001"), std::string::npos);
  EXPECT_EQ(Cell(list, 0, "共计印数"), "3");
  EXPECT_EQ(Cell(list, 1, "共计印数"), "");
}

// A source row whose goods number no goods row has (renumbered after the
// list was filled, or never there) is named with its labels in the closing
// message; its count is not lost behind the message that all went well.
TEST_F(ExternalSourceTest, ARowWhoseGoodsNumberNoGoodsRowHasIsReported) {
  SourceNumbers({{7, "0005"}, {3, "0006"}, {1, "X9"}});
  app::MainWindow& w = LoadSource();
  auto& list = w.PrintList();
  ASSERT_EQ(list.RowCount(), 3);
  // Another program renumbers one of the goods after the fill.
  Sql({"update tGoods set item_no='9006' where item_no='0006'"});
  PrintEveryRow(w);
  EXPECT_EQ(PageTest::Stored("tGoods", "item_totalpri", "[item_no]='0005'"), "3");
  EXPECT_EQ(PageTest::Stored("tGoods", "item_totalpri", "[item_no]='9006'"), "0");
  ASSERT_EQ(Messages().size(), 1u);
  const std::string message = platform::GbkToUtf8(Messages()[0]);
  EXPECT_EQ(message.rfind("标签已打印 3 张，但它们的打印数量没能记入商品数据库：\r\n", 0), 0u) << message;
  EXPECT_NE(message.find("0006"), std::string::npos) << message;
  EXPECT_NE(message.find("X9"), std::string::npos) << message;
  EXPECT_EQ(message.find("完成"), std::string::npos) << message;
  // The rows not counted show their counts as before.
  EXPECT_EQ(Cell(list, 0, "共计印数"), "3");
  EXPECT_EQ(Cell(list, 1, "共计印数"), "");
  EXPECT_EQ(Cell(list, 2, "共计印数"), "");
}

// Rows of the source that cannot be counted are named, each with why: one
// without a goods number (never counted into a goods row that has none),
// one whose number no goods row has, by its row and with its number as it
// stands (a leading blank is part of it). The labels print; the message
// names the rows as the other refusals of a print do.
TEST_F(ExternalSourceTest, EveryRowThatCannotBeCountedIsNamedWithWhy) {
  SourceNumbers({{7, "0005"}, {3, ""}, {2, "X9"}, {1, ""}, {0, " 0005"}});
  Sql({"update tGoods set item_no='' where item_no='0009'"});  // a goods row without a number too
  app::MainWindow& w = LoadSource();
  auto& list = w.PrintList();
  ASSERT_EQ(list.RowCount(), 5);
  PrintEveryRow(w);
  EXPECT_EQ(PageTest::Stored("tGoods", "item_totalpri", "[item_no]='0005'"), "3");
  EXPECT_EQ(PageTest::Stored("tGoods", "item_totalpri", "[item_no]=''"), "0");
  ASSERT_EQ(Messages().size(), 1u);
  const std::string message = platform::GbkToUtf8(Messages()[0]);
  EXPECT_EQ(message, "标签已打印 7 张，但它们的打印数量没能记入商品数据库：\r\n"
                     "第2行[B]：这一行没有商品编号，无法在商品数据库中找到\r\n"
                     "第4行[]：这一行没有商品编号，无法在商品数据库中找到\r\n"
                     "第3行[] 商品编号 'X9'：商品数据库中没有这个商品编号\r\n"
                     "第5行[] 商品编号 ' 0005'：商品数据库中没有这个商品编号")
      << message;
}

TEST_F(ExternalSourceTest, AQueryThatFailsEmptiesTheListAndSaysWhy) {
  Store(SourceText(), "select * from nowhere");
  app::MainWindow& w = Create();
  w.ShowPage(3);
  ChooseExternalData(w);
  EXPECT_EQ(w.PrintList().RowCount(), 0);
  // A source that cannot be read must not look like an empty one.
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text.rfind(Gbk("数据没能全部读出，列表可能不完整：") + "\r\n", 0), 0u);
  EXPECT_NE(dialogs_.shown[0].text.find("nowhere"), std::string::npos) << dialogs_.shown[0].text;
}

TEST_F(ExternalSourceTest, ABlankValueOpensTheWindowAndNothingHappensWhenItStaysBlank) {
  Store(SourceText(), Gbk("　 "));
  app::MainWindow& w = Create();
  w.ShowPage(3);
  AnswerWhenShown<ParameterWindow> answer([&](ParameterWindow& window) {
    EXPECT_EQ(window.ConnectionTextEdit().Text(), SourceText());
    window.ReturnButton().click();
  });
  ChooseExternalData(w);
  EXPECT_EQ(answer.Shown(), 1);
  EXPECT_EQ(w.PrintList().RowCount(), 30);
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ExternalSourceTest, TranslatedTitlesNameTheFieldsTheQueryMustDeliver) {
  Store(SourceText(), "select * from ext order by ID");
  app::MainWindow& w = Create();
  dir_.UseLanguage("english.lng", "English", {{"MainWinListVewe3", "Name"}});
  w.TranslateMainWindow(true);
  w.LoadPageLists(3, true);
  auto& list = w.PrintList();
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.CellText(0, ColumnOf(list, "品名")), "");  // no column bears that title any more
  EXPECT_EQ(Cell(list, 0, "条码"), "4710000000004");
}

TEST_F(ExternalSourceTest, AStatementWithoutResultRowsIsRefusedBeforeItRuns) {
  ParameterWindow window;
  window.show();
  const std::string statements[] = {
      "delete from ext",
      "DELETE FROM ext;",
      Gbk("update ext set [品名]='x'"),
      "insert into ext (ID) values (99)",
      "drop table ext",
      "create table other (a text)",
      "select 1; delete from ext",
      "/* select */ delete from ext",
      "-- select * from ext",
      "(select 1); delete from ext",
  };
  for (const std::string& sql : statements) {
    SCOPED_TRACE(sql);
    dialogs_.shown.clear();
    window.ConnectionTextEdit().SetText(SourceText());
    window.SourceQueryEdit().SetText(sql);
    window.OkButton().click();
    EXPECT_EQ(Messages(), std::vector<std::string>{kOnlyReading});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.SourceQueryEdit().Text(), sql);
    EXPECT_EQ(Stored("Datatablefin"), "(absent)");
    platform::DatabaseConnection db;
    ASSERT_TRUE(db.OpenConnection(SourceText()));
    EXPECT_EQ(goods::CountRows(db, "ext", "", false), "2");
    EXPECT_EQ(goods::ReadField(db, "ext", Gbk("品名"), "ID=7"), Gbk("外部'茶"));
    EXPECT_EQ(goods::CountRows(db, "sqlite_master", "name='other'", true), "0");
  }
  // Nor does the print list run one that was stored by hand.
  window.reject();
  ExpectRefusedOnLoad("delete from ext", kOnlyReading);
  platform::DatabaseConnection db;
  ASSERT_TRUE(db.OpenConnection(SourceText()));
  EXPECT_EQ(goods::CountRows(db, "ext", "", false), "2");
}

TEST_F(ExternalSourceTest, OlderConnectionTextsWithODBCStillConnect) {
  ParameterWindow window;
  window.show();
  window.ConnectionTextEdit().SetText("ODBC;" + SourceText());
  window.SourceQueryEdit().SetText("select * from ext order by ID");
  EXPECT_TRUE(window.SaveExternalSource());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Stored("Databaseconn"), "ODBC;" + SourceText());  // stored as typed
  Store(" odbc;" + SourceText(), "select * from ext order by ID");
  app::MainWindow& w = Create();
  w.LoadPageLists(3, true);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(w.PrintList().RowCount(), 2);
}

TEST_F(ExternalSourceTest, ATemplateThatWorksHereIsShown) {
  ParameterWindow window;
  const std::string shown = window.ConnectionTextEdit().Text();
  EXPECT_EQ(shown, kConnectionTemplate);
  const std::string hint = platform::FromQString(window.ConnectionTextEdit().toolTip());
  EXPECT_NE(hint.find("DSN="), std::string::npos);
  EXPECT_NE(hint.find("Driver=SQLite3;Database="), std::string::npos);
  EXPECT_EQ(hint.find("Microsoft"), std::string::npos);
}

TEST_F(ExternalSourceTest, APasswordIsKeptFromOtherUsersAndFromStandardError) {
  platform::WriteSetting(dir_.SettingsPath(), "Language", "Cuname", "x");
  ::chmod(dir_.SettingsPath().c_str(), 0644);
  testing::internal::CaptureStderr();
  {
    ParameterWindow window;
    window.show();
    // A driver that does not exist: the text is not shown anywhere.
    window.ConnectionTextEdit().SetText("Driver=NoSuchDriver;UID=u;PWD=s3cret-one;");
    window.SourceQueryEdit().SetText("select * from ext");
    EXPECT_FALSE(window.SaveExternalSource());
    window.ConnectionTextEdit().SetText(SourceText() + "UID=u;PWD=s3cret-two;");
    EXPECT_TRUE(window.SaveExternalSource()) << (Messages().empty() ? "" : Messages()[0]);
  }
  app::MainWindow& w = Create();
  w.LoadPageLists(3, true);
  EXPECT_EQ(w.PrintList().RowCount(), 2);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("s3cret"), std::string::npos) << errors;
  for (const std::string& message : Messages()) EXPECT_EQ(message.find("s3cret"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(dir_.SettingsPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Without a password the file keeps its mode.
  ::chmod(dir_.SettingsPath().c_str(), 0644);
  ParameterWindow window;
  window.ConnectionTextEdit().SetText(SourceText() + "PWD=;");
  window.SourceQueryEdit().SetText("select * from ext");
  EXPECT_TRUE(window.SaveExternalSource());
  ASSERT_EQ(::stat(dir_.SettingsPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Statements that change data are refused by their form, also when they
// return rows and whatever their spelling: the check takes a statement only
// when it reads (select, values, with ... select). One stored by hand is not
// run either.
TEST_F(ExternalSourceTest, AStatementThatChangesDataIsRefusedThoughItReturnsRows) {
  const std::string cases[] = {
      "with x as (select 1) delete from ext where 1 returning *",
      Gbk("WITH x AS (SELECT 1) UPDATE ext SET [品名]='changed' RETURNING *"),
      Gbk("with x as (select 1) insert into ext (ID, [品名]) values (99, 'new') returning *"),
      Gbk("with [x] as (select 1), \"y\" as (select 2) insert into ext (ID) select 99 returning *"),
      "delete from ext returning *",
      Gbk("update ext set [品名]='changed' returning *"),
      "with recursive x(n) as (select 1) /* select */ delete from ext returning *",
      "select * from ext; with x as (select 1) delete from ext returning *",
      // Read as some databases read them: a second statement, or code in a comment.
      "select * from ext --1; delete from ext returning *",
      "select * from ext # ; delete from ext returning *",
      "select * from ext /*! into outfile 'x' */",
  };
  for (const std::string& sql : cases) {
    SCOPED_TRACE(sql);
    window_.reset();
    dialogs_.shown.clear();
    {
      ParameterWindow window;
      window.show();
      window.ConnectionTextEdit().SetText(SourceText());
      window.SourceQueryEdit().SetText(sql);
      EXPECT_FALSE(window.SaveExternalSource());
      EXPECT_EQ(Messages(), std::vector<std::string>{kOnlyReading});
      EXPECT_EQ(Stored("Datatablefin"), "(absent)");
    }
    ExpectRefusedOnLoad(sql, kOnlyReading);
    platform::DatabaseConnection db;
    ASSERT_TRUE(db.OpenConnection(SourceText()));
    EXPECT_EQ(goods::CountRows(db, "ext", "", false), "2");
    EXPECT_EQ(goods::ReadField(db, "ext", Gbk("品名"), "ID=7"), Gbk("外部'茶"));
    EXPECT_EQ(goods::CountRows(db, "ext", "ID=99", true), "0");
    // Nothing is left open on the source: another program may write it.
    ASSERT_TRUE(db.ExecuteStatement("begin exclusive")) << db.LastError();
    ASSERT_TRUE(db.ExecuteStatement("rollback"));
  }
  // Reading statements of every form pass, in brackets and with comments.
  for (const std::string& sql : {std::string("select * from ext"), std::string("/* c */ SELECT * FROM ext -- c"),
                                 std::string("with x as (select * from ext) select * from x;"),
                                 std::string("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
                                             "SELECT ext.* FROM ext, n"),
                                 std::string("select * from ext where [") + Gbk("品名") + "] <> 'delete; into'"}) {
    SCOPED_TRACE(sql);
    dialogs_.shown.clear();
    ParameterWindow window;
    window.show();
    window.ConnectionTextEdit().SetText(SourceText());
    window.SourceQueryEdit().SetText(sql);
    EXPECT_TRUE(window.SaveExternalSource()) << (Messages().empty() ? "" : platform::GbkToUtf8(Messages()[0]));
  }
}

// The SQLite driver offers functions that load native code into the program
// or write any file (load_extension, its blob_export, fts3_tokenizer with a
// pointer): a query that calls one is refused, however it spells the call,
// and one stored by hand is not run. Nor does a connection text load code.
TEST_F(ExternalSourceTest, ACallThatLoadsCodeOrWritesFilesIsRefused) {
  const std::string marker = dir_.File("code-ran");
  const std::string written = dir_.File("written.bin");
  ::setenv("STELVANE_LOAD_MARKER_FILE", marker.c_str(), 1);
  const std::string library = STELVANE_LOAD_MARKER;
  struct Case {
    std::string sql;
    const char* function;
  };
  const Case cases[] = {
      {"select load_extension('" + library + "') as x, * from ext", "load_extension"},
      {"SELECT \"LOAD_EXTENSION\"/**/('" + library + "') AS x, * FROM ext", "load_extension"},
      {"select [Load_Extension] ('" + library + "', 'sqlite3_extension_init'), * from ext", "load_extension"},
      {"select `load_extension`('" + library + "'), * from ext", "load_extension"},
      {"with c as (select load_extension('" + library + "') as x) select * from c, ext", "load_extension"},
      {"select * from ext where ID in (select load_extension('" + library + "'))", "load_extension"},
      {"select blob_export(x'4142', '" + written + "') as x, * from ext", "blob_export"},
      {"select fts3_tokenizer('simple') as x, * from ext", "fts3_tokenizer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    window_.reset();
    dialogs_.shown.clear();
    {
      ParameterWindow window;
      window.show();
      window.ConnectionTextEdit().SetText(SourceText());
      window.SourceQueryEdit().SetText(c.sql);
      EXPECT_FALSE(window.SaveExternalSource());
      EXPECT_EQ(Messages(), std::vector<std::string>{kLoadsCode + "[" + c.function + "]"});
      EXPECT_EQ(Stored("Datatablefin"), "(absent)");
    }
    ExpectRefusedOnLoad(c.sql, kLoadsCode + "[" + c.function + "]");
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(written));
  }
  // A connection text that names a library to load is refused, and loads none.
  window_.reset();
  dialogs_.shown.clear();
  Store(SourceText() + "LoadExt=" + library + ";", "select * from ext");
  app::MainWindow& w = Create();
  w.ShowPage(3);
  ChooseExternalData(w);
  EXPECT_EQ(Messages(), std::vector<std::string>{kRefusedOption + "[LoadExt]"});
  EXPECT_EQ(w.PrintList().RowCount(), 30);
  EXPECT_FALSE(fs::exists(marker));
  ::unsetenv("STELVANE_LOAD_MARKER_FILE");
}

// A driver is named by the name the driver manager registered it under: a
// path to a library, or any name it does not know, is refused before
// anything connects, and the library's start-up code never runs in the
// program. So are a file DSN, whose file could name a library, and
// psqlODBC's translation library.
TEST_F(ExternalSourceTest, ADriverNamedByItsPathLoadsNothing) {
  const std::string library = STELVANE_LOAD_MARKER;
  const std::string marker = dir_.File("driver-marker");
  ::setenv("STELVANE_LOAD_MARKER_FILE", marker.c_str(), 1);
  const std::string file = "Database=" + platform::SqliteFileUri(sourcePath_) + ";";
  const std::pair<std::string, std::string> cases[] = {
      {"Driver=" + library + ";" + file, "[" + platform::ShownCellText(library) + "]"},
      {"driver = {" + library + "};" + file, "[" + platform::ShownCellText(library) + "]"},
      {"Driver=SQLite3;" + file + "DRIVER=" + library + ";", "[" + platform::ShownCellText(library) + "]"},
      // The driver manager keeps the blanks around a value not in braces.
      {"Driver=SQLite3 ;" + file, "[SQLite3 ]"},
      {"Driver=SQLite3\t;" + file, "[SQLite3U+0009]"},
      {"Driver= SQLite3;" + file, "[ SQLite3]"},
      {"Driver={SQLite3 };" + file, "[SQLite3 ]"},
      {"Driver=NoSuchDriver;" + file, "[NoSuchDriver]"},
      {"FILEDSN=" + dir_.File("source.dsn") + ";" + file, "[FILEDSN]"},
      {"Driver=PostgreSQL Unicode;TranslationDLL=" + library + ";", "[TranslationDLL]"},
  };
  for (const auto& [connection, named] : cases) {
    SCOPED_TRACE(connection);
    window_.reset();
    dialogs_.shown.clear();
    {
      ParameterWindow window;
      window.show();
      window.ConnectionTextEdit().SetText(connection);
      window.SourceQueryEdit().SetText("select * from ext");
      EXPECT_FALSE(window.SaveExternalSource());
      EXPECT_EQ(Messages(), std::vector<std::string>{kLibrary + named});
    }
    Store(connection, "select * from ext");
    app::MainWindow& w = Create();
    w.ShowPage(3);
    dialogs_.shown.clear();
    ChooseExternalData(w);
    EXPECT_EQ(Messages(), std::vector<std::string>{kLibrary + named});
    EXPECT_EQ(w.PrintList().RowCount(), 30);
    EXPECT_FALSE(fs::exists(marker));
  }
  // The registered name, in another case or in braces, connects.
  dialogs_.shown.clear();
  ParameterWindow window;
  window.show();
  window.ConnectionTextEdit().SetText("driver={sqlite3};" + file);
  window.SourceQueryEdit().SetText("select * from ext");
  EXPECT_TRUE(window.SaveExternalSource()) << platform::GbkToUtf8(Messages().empty() ? "" : Messages()[0]);
  ::unsetenv("STELVANE_LOAD_MARKER_FILE");
}

// The options the program sets for the bounds of a load hold: a value of
// the user's own, before or after the others, in braces, in another case,
// or inside pqopt, is refused with its name before anything connects.
TEST_F(ExternalSourceTest, TheProgramsOwnDriverOptionsCannotBeOverridden) {
  const std::string file = "Database=" + platform::SqliteFileUri(sourcePath_) + ";";
  const std::pair<std::string, std::string> cases[] = {
      {"UseDeclareFetch=0;Driver=SQLite3;" + file, "UseDeclareFetch"},
      {"Driver=SQLite3;" + file + "UseDeclareFetch=0;", "UseDeclareFetch"},
      {"Driver=SQLite3;" + file + "UseDeclareFetch={0};", "UseDeclareFetch"},
      {"Driver=SQLite3;" + file + " usedeclarefetch = 0", "usedeclarefetch"},
      {"Driver=SQLite3;" + file + "B6=0;", "B6"},
      {"Driver=SQLite3;" + file + "Fetch=100000000;", "Fetch"},
      {"Driver=SQLite3;" + file + "StepAPI=0;", "StepAPI"},
      {"Driver=SQLite3;" + file + "STEPAPI=1;", "STEPAPI"},
      {"Driver=SQLite3;" + file + "LoadExt=;", "LoadExt"},
      {"Driver=SQLite3;" + file + "pqopt={connect_timeout=600};", "connect_timeout"},
  };
  for (const auto& [connection, name] : cases) {
    SCOPED_TRACE(connection);
    window_.reset();
    dialogs_.shown.clear();
    {
      ParameterWindow window;
      window.show();
      window.ConnectionTextEdit().SetText(connection);
      window.SourceQueryEdit().SetText("select * from ext");
      EXPECT_FALSE(window.SaveExternalSource());
      EXPECT_EQ(Messages(), std::vector<std::string>{kProgramOption + "[" + name + "]"});
    }
    Store(connection, "select * from ext");
    app::MainWindow& w = Create();
    w.ShowPage(3);
    dialogs_.shown.clear();
    ChooseExternalData(w);
    EXPECT_EQ(Messages(), std::vector<std::string>{kProgramOption + "[" + name + "]"});
    EXPECT_EQ(w.PrintList().RowCount(), 30);
  }
}

// Checking a connection text creates nothing: a database file that is not
// there is a connection that failed, whatever the text says about creating.
TEST_F(ExternalSourceTest, CheckingAConnectionTextCreatesNoFile) {
  ParameterWindow window;
  window.show();
  const std::string missing = dir_.File("missing.db");
  const std::string failed = Gbk("数据库连接失败，请检查连接文本！");
  const std::pair<std::string, std::string> cases[] = {
      {"Driver=SQLite3;Database=" + missing + ";", failed},
      {"Driver=SQLite3;Database=" + missing + ";NoCreat=0;", kProgramOption + "[NoCreat]"},
      {"ODBC;Driver=SQLite3;Database=" + missing, failed},
      {"Driver={SQLite3};database=" + missing + ";nocreat=0", kProgramOption + "[nocreat]"}};
  for (const auto& [connection, message] : cases) {
    SCOPED_TRACE(connection);
    dialogs_.shown.clear();
    window.ConnectionTextEdit().SetText(connection);
    window.SourceQueryEdit().SetText("select * from ext");
    EXPECT_FALSE(window.SaveExternalSource());
    EXPECT_EQ(Messages(), std::vector<std::string>{message});
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(Stored("Databaseconn"), "(absent)");
  }
  // Nor does loading a stored source whose file has gone.
  window.reject();
  Store("Driver=SQLite3;Database=" + missing + ";", "select * from ext");
  app::MainWindow& w = Create();
  w.ShowPage(3);
  dialogs_.shown.clear();
  ChooseExternalData(w);
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("外部数据库连接失败，请检查数据库连接文本！")});
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(w.PrintList().RowCount(), 30);
}

// Options of the SQLite driver that write a file (a trace) or change the
// source as it opens (its journal mode) are refused by name, in the window
// and when a stored source is loaded: no file is made and the source keeps
// every byte. So are the options other drivers take for statements or log
// files, however the text is read.
TEST_F(ExternalSourceTest, ConnectionTextOptionsThatWriteAreRefused) {
  const std::string trace = dir_.File("trace.txt");
  const std::string source = testsupport::ReadFileBytes(sourcePath_);
  struct Case {
    std::string text;
    const char* option;
  };
  const Case cases[] = {
      {SourceText() + "TraceFile=" + trace + ";", "TraceFile"},
      {SourceText() + "JournalMode=wal;", "JournalMode"},
      {SourceText() + " journalmode = WAL ;", "journalmode"},
      {"TraceFile=" + trace + ";" + SourceText(), "TraceFile"},
      // Braces keep a ";" for most drivers; the SQLite driver splits there.
      {SourceText() + "UID={x;TraceFile=" + trace + "};", "TraceFile"},
      {SourceText() + "ConnSettings={delete from ext;};", "ConnSettings"},
      {SourceText() + "A6=delete from ext;", "A6"},
      {SourceText() + "pqopt={options='-c default_transaction_read_only=off'};", "pqopt"},
      {SourceText() + "CommLog=1;", "CommLog"},
      {SourceText() + "SAVEFILE=" + dir_.File("saved.dsn") + ";", "SAVEFILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    window_.reset();
    dialogs_.shown.clear();
    platform::DeleteSetting(dir_.SettingsPath(), "Databaseparameter", "Databaseconn");
    {
      ParameterWindow window;
      window.show();
      window.ConnectionTextEdit().SetText(c.text);
      window.SourceQueryEdit().SetText("select * from ext");
      EXPECT_FALSE(window.SaveExternalSource());
      EXPECT_EQ(Messages(), std::vector<std::string>{kRefusedOption + "[" + c.option + "]"});
      EXPECT_EQ(Stored("Databaseconn"), "(absent)");
    }
    Store(c.text, "select * from ext");
    app::MainWindow& w = Create();
    w.ShowPage(3);
    dialogs_.shown.clear();
    ChooseExternalData(w);
    EXPECT_EQ(Messages(), std::vector<std::string>{kRefusedOption + "[" + c.option + "]"});
    EXPECT_EQ(w.PrintList().RowCount(), 30);
    EXPECT_FALSE(fs::exists(trace));
    EXPECT_FALSE(fs::exists(dir_.File("saved.dsn")));
    EXPECT_EQ(testsupport::ReadFileBytes(sourcePath_), source);
    EXPECT_FALSE(fs::exists(sourcePath_ + "-wal"));
  }
  // Options that only tune the reading stay allowed.
  window_.reset();
  dialogs_.shown.clear();
  ParameterWindow window;
  window.show();
  window.ConnectionTextEdit().SetText(SourceText() + "SyncPragma=normal;Debug=0;");
  window.SourceQueryEdit().SetText("select * from ext");
  EXPECT_TRUE(window.SaveExternalSource()) << (Messages().empty() ? "" : platform::GbkToUtf8(Messages()[0]));
  EXPECT_EQ(testsupport::ReadFileBytes(sourcePath_), source);
}

// What is stored is what is read back: a text longer than a setting can
// hold is refused with a message, and nothing is stored.
TEST_F(ExternalSourceTest, ATextLongerThanASettingHoldsIsRefused) {
  Store(SourceText(), "select * from ext");
  ParameterWindow window;
  window.show();
  const std::string head = "select * from ext where ID <> 5 or [" + Gbk("品名") + "] <> '";
  const std::string longQuery = head + std::string(10261 - head.size() - 1, 'x') + "'";
  ASSERT_EQ(longQuery.size(), 10261u);
  const std::string longConnection = SourceText() + "UID=" + std::string(10300, 'u') + ";";
  struct Case {
    std::string connection, query;
  };
  for (const Case& c : {Case{SourceText(), longQuery}, Case{longConnection, "select * from ext"}}) {
    dialogs_.shown.clear();
    window.ConnectionTextEdit().SetText(c.connection);
    window.SourceQueryEdit().SetText(c.query);
    EXPECT_FALSE(window.SaveExternalSource());
    EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("数据库连接文本和数据表查询语句都不能超过10240字节！")});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Stored("Databaseconn"), SourceText());
    EXPECT_EQ(Stored("Datatablefin"), "select * from ext");
  }
  // The longest query that fits is stored and runs as typed.
  const std::string longest = head + std::string(10240 - head.size() - 1, 'x') + "'";
  dialogs_.shown.clear();
  window.ConnectionTextEdit().SetText(SourceText());
  window.SourceQueryEdit().SetText(longest);
  EXPECT_TRUE(window.SaveExternalSource()) << (Messages().empty() ? "" : Messages()[0]);
  EXPECT_EQ(Stored("Datatablefin"), longest);
}

// A password in the connection text is never readable by other users, not
// even between writes: Settings.ini takes its place already private, and
// both keys are stored together or not at all.
TEST_F(ExternalSourceTest, APasswordIsNeverReadableByOthers) {
  ::chmod(dir_.SettingsPath().c_str(), 0644);
  ParameterWindow window;
  window.show();
  // A query that cannot be stored: the password is not stored either.
  window.ConnectionTextEdit().SetText(SourceText() + "PWD=s3cret;");
  window.SourceQueryEdit().SetText("select * from ext where '" + std::string(10300, 'x') + "' <> ''");
  EXPECT_FALSE(window.SaveExternalSource());
  EXPECT_EQ(Stored("Databaseconn"), "(absent)");
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.SettingsPath()).find("s3cret"), std::string::npos);

  testsupport::FileEvents events(dir_.Path(), IN_ATTRIB | IN_MOVED_TO);
  ASSERT_TRUE(events.ok());
  window.SourceQueryEdit().SetText("select * from ext");
  EXPECT_TRUE(window.SaveExternalSource());
  struct stat st {};
  ASSERT_EQ(::stat(dir_.SettingsPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  int placed = 0;
  for (const auto& event : events.Take()) {
    if (event.name != "Settings.ini") continue;
    placed += (event.mask & IN_MOVED_TO) != 0;
    EXPECT_FALSE(event.mask & IN_ATTRIB) << "the file's mode was changed once it was in place";
  }
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(Stored("Databaseconn"), SourceText() + "PWD=s3cret;");
}

// A password in any option of the connection text, however written, makes
// the file readable by its owner only, as PWD= does; a text without one
// leaves the file's mode as it was.
TEST_F(ExternalSourceTest, APasswordInAnyOptionMakesTheFilePrivate) {
  struct Case {
    const char* options;
    bool password;
  };
  const Case cases[] = {
      {"pqopt={password=s3cret};", true},
      {"pqopt={host=127.0.0.1 password = 's3 cret'};", true},
      {"D5={sslpassword=s3cret};", true},
      {"Password={s3;cret};", true},
      {" pwd = s3cret ;", true},
      {"pqopt={application_name=printer};", false},
      {"PWD=;", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    ::chmod(dir_.SettingsPath().c_str(), 0644);
    ParameterWindow window;
    window.ConnectionTextEdit().SetText(SourceText() + c.options);
    window.SourceQueryEdit().SetText("select * from ext");
    EXPECT_TRUE(window.SaveExternalSource()) << (Messages().empty() ? "" : platform::GbkToUtf8(Messages()[0]));
    struct stat st {};
    ASSERT_EQ(::stat(dir_.SettingsPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.password ? 0600u : 0644u);
  }
}

TEST(WrappingLineEditTest, HoldsOneLine) {
  goods::WrappingLineEdit edit;
  edit.show();
  edit.SetText("a");
  edit.setFocus();
  QTest::keyClick(&edit, Qt::Key_End);
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::keyClicks(&edit, "b");
  EXPECT_EQ(edit.Text(), "ab");
  QApplication::clipboard()->setText(QStringLiteral("c\r\nd\ne"));
  edit.paste();
  EXPECT_EQ(edit.Text(), "abc d e");
  edit.SetText("x\ny");
  EXPECT_EQ(edit.Text(), "x y");
}

}  // namespace
