// The external data source on a real PostgreSQL server through the psqlODBC
// driver: goods with Chinese texts fill the print list, and one label is
// printed from them into a PDF file.
#include <QPushButton>
#include <QTest>
#include <unistd.h>

#include "goods/parameter_window.h"
#include "platform/ini.h"
#include "support/page_test_fixture.h"
#include "support/pdf_pages.h"
#include "support/postgres_server.h"
#include "support/readback.h"

namespace {

using testsupport::AnswerWhenShown;
using platform::Gbk;

class PostgresSourceTest : public testsupport::PageTest {
 protected:
  void SetUp() override {
    const std::string unavailable = testsupport::PostgresServer::Unavailable();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    PageTest::SetUp();
    // In the build folder (the tests' working folder), one per process.
    server_ = std::make_unique<testsupport::PostgresServer>(
        (previous_ / ("postgres-" + std::to_string(::getpid()))).string());
    ASSERT_TRUE(server_->Start()) << server_->Error();
    platform::DatabaseConnection db;
    ASSERT_TRUE(db.OpenConnection(server_->ConnectionText()))
        << db.LastError() << "\n(the psqlODBC driver registers as \"PostgreSQL Unicode\": run scripts/setup)";
    for (const std::string& sql :
         {Gbk("create table goods (id integer, \"品名\" text, \"条码\" text, \"价格\" text, \"商品编号\" text, "
              "\"打印数量\" text, \"配料\" text)"),
          Gbk("insert into goods values (1, '乌龙茶', '6901234567892', '12.5', 'P001', '1', '水、茶叶')"),
          Gbk("insert into goods values (2, '面包''s', '6920000020010', '面议', 'P002', '2', '小麦粉')")})
      ASSERT_TRUE(db.ExecuteStatement(sql)) << sql << ": " << db.LastError();
  }
  void TearDown() override {
    if (server_) server_.reset();
    if (!previous_.empty()) PageTest::TearDown();
  }

  std::unique_ptr<testsupport::PostgresServer> server_;
};

TEST_F(PostgresSourceTest, TheSourceFillsThePrintListAndALabelPrints) {
  app::MainWindow& w = Create();
  w.ShowPage(3);
  // The parameter window checks the source on the server and stores it;
  // a statement that would change the goods is refused first.
  AnswerWhenShown<goods::ParameterWindow> answer([&](goods::ParameterWindow& window) {
    window.ConnectionTextEdit().SetText(server_->ReaderConnectionText());
    window.SourceQueryEdit().SetText("delete from goods");
    window.OkButton().click();
    EXPECT_TRUE(window.isVisible());
    window.SourceQueryEdit().SetText("select * from goods order by id");
    window.OkButton().click();
  });
  w.OnToolbarButtonClicked(6);
  ASSERT_EQ(answer.Shown(), 1);
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("查询语句只能读取数据：只接受一条 select、values 或 with … select 语句！")});
  dialogs_.shown.clear();

  ChooseExternalData(w);
  EXPECT_TRUE(dialogs_.shown.empty());
  auto& list = w.PrintList();
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.RowValue(1), 2);
  EXPECT_EQ(Cell(list, 0, "品名"), Gbk("乌龙茶"));
  EXPECT_EQ(Cell(list, 1, "品名"), Gbk("面包's"));
  EXPECT_EQ(Cell(list, 0, "配料"), Gbk("水、茶叶"));
  EXPECT_EQ(Cell(list, 0, "价格"), "12.50");
  EXPECT_EQ(Cell(list, 1, "价格"), Gbk("面议"));
  EXPECT_EQ(Cell(list, 1, "打印数量"), "2");
  EXPECT_EQ(Cell(list, 0, "商品编号"), "P001");
  testsupport::SaveForInspection(w.grab().toImage(), "print_page_postgres_source");

  // One label of the first row into a PDF file.
  list.SetRowChecked(0, true);
  const std::string pdf = dir_.File("postgres.pdf");
  w.SetPdfOutputForTesting(pdf);
  dialogs_.printerAnswers = {{true, 1}};
  w.PrintButtonClicked();
  // No goods row of the goods database has the source's number: the label
  // is printed, and its count named as not recorded.
  ASSERT_FALSE(dialogs_.shown.empty());
  EXPECT_EQ(dialogs_.shown.back().text, Gbk("标签已打印 1 张，但它们的打印数量没能记入商品数据库：\r\n第1行[乌龙茶] 商品编号 'P001'：商品数据库中没有这个商品编号"));
  ASSERT_EQ(testsupport::PdfPageCount(pdf), 1);
  EXPECT_EQ(testsupport::ReadBarcode(testsupport::RenderPdfPage(pdf, 1, 300), "EAN-13").text, "6901234567892");
  // The server still holds both goods.
  platform::DatabaseConnection db;
  ASSERT_TRUE(db.OpenConnection(server_->ConnectionText()));
  EXPECT_EQ(goods::CountRows(db, "goods", "", false), "2");
}

// Only a statement that reads is taken: select, values, or with ... select,
// however it is spelt, quoted or commented. Statements that change data or
// make tables are refused before they run, also those that return rows, and
// the server's goods stay as they were.
TEST_F(PostgresSourceTest, OnlyAStatementThatReadsIsTaken) {
  struct Case {
    std::string sql;
    bool taken;
  };
  const Case cases[] = {
      {"select * from goods order by id", true},
      {"  SELECT * FROM goods -- all of them", true},
      {"values (1, 'P001'), (2, 'P002')", true},
      {"with g as (select * from goods) select * from g", true},
      {"with recursive n(i) as (select 1 union all select i + 1 from n where i < 3) select goods.* from goods, n", true},
      {"(select * from goods) union all (select * from goods) order by 1", true},
      {"select * from goods where \"" + Gbk("品名") + "\" <> E'it\\'s; delete'", false},  // read alike by every database or refused
      {"with x as (select 1) delete from goods where true returning *", false},
      {"with d as (delete from goods returning *) select * from d", false},
      {"WITH u AS (UPDATE goods SET id = id RETURNING *) SELECT * FROM u", false},
      {"with a as (select 1), i as (insert into goods (id) values (3) returning *) select * from i", false},
      {Gbk("update goods set \"品名\" = 'changed' returning *"), false},
      {Gbk("insert into goods (id, \"品名\") values (3, 'new') returning *"), false},
      {"delete from goods returning *", false},
      {"select * into copied from goods", false},
      {"select 1; delete from goods", false},
      {"/* /* */ select 1 */ delete from goods returning *", false},
      {"table goods", false},
      {"explain analyze delete from goods returning *", false},
      {"create table other as select * from goods", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    dialogs_.shown.clear();
    {
      goods::ParameterWindow window;
      window.show();
      window.ConnectionTextEdit().SetText(server_->ReaderConnectionText());
      window.SourceQueryEdit().SetText(c.sql);
      EXPECT_EQ(window.SaveExternalSource(), c.taken) << (Messages().empty() ? "" : platform::GbkToUtf8(Messages()[0]));
      if (!c.taken) {
        EXPECT_EQ(Messages(), std::vector<std::string>{
                                  Gbk("查询语句只能读取数据：只接受一条 select、values 或 with … select 语句！")});
      }
    }
    platform::DatabaseConnection db;
    ASSERT_TRUE(db.OpenConnection(server_->ConnectionText()));
    EXPECT_EQ(goods::CountRows(db, "goods", "", false), "2");
    EXPECT_EQ(goods::ReadField(db, "goods", Gbk("品名"), "id=1"), Gbk("乌龙茶"));
    EXPECT_EQ(goods::CountRows(db, "pg_tables", "tablename in ('copied', 'other')", true), "0");
  }
}

}  // namespace

namespace {

// The rows come through the program's own cursor however the query's text
// begins: after a comment, in brackets, with a bracketed query first; each
// fills the list with every row, in the query's order, across batches.
TEST_F(PostgresSourceTest, EverySpellingOfAReadingQueryFillsTheList) {
  const std::string rows = Gbk("select g as id, 'P' || g as \"商品编号\" from generate_series(1, 250) g");
  const std::pair<std::string, int> cases[] = {
      {Gbk("/* 标签 */ ") + rows, 250},
      {"-- labels\n" + rows, 250},
      {"(" + rows + ")", 250},
      {Gbk("(select 0 as id, 'P0' as \"商品编号\") union all ") + rows, 251},
  };
  for (const auto& [query, count] : cases) {
    SCOPED_TRACE(platform::GbkToUtf8(query));
    window_.reset();
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Databaseconn", server_->ReaderConnectionText());
    platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Datatablefin", query);
    app::MainWindow& w = Create();
    w.ShowPage(3);
    dialogs_.shown.clear();
    ChooseExternalData(w);
    EXPECT_TRUE(Messages().empty()) << platform::GbkToUtf8(Messages().empty() ? "" : Messages()[0]);
    auto& list = w.PrintList();
    ASSERT_EQ(list.RowCount(), count);
    EXPECT_EQ(Cell(list, count - 1, "商品编号"), "P250");
    EXPECT_EQ(Cell(list, count - 250, "商品编号"), "P1");
  }
}

}  // namespace
