// The external data source on a real PostgreSQL server through the psqlODBC
// driver: goods with Chinese texts fill the print list, and one label is
// printed from them into a PDF file.
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <unistd.h>

#include "goods/parameter_window.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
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
    window.ConnectionTextEdit().SetText(server_->ConnectionText());
    window.SourceQueryEdit().SetText("delete from goods");
    window.OkButton().click();
    EXPECT_TRUE(window.isVisible());
    window.SourceQueryEdit().SetText("select * from goods order by id");
    window.OkButton().click();
  });
  w.OnToolbarButtonClicked(6);
  ASSERT_EQ(answer.Shown(), 1);
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("只有返回数据行的语句才能作为列表的查询语句！")});
  dialogs_.shown.clear();

  for (QAction* action : w.Menus()[1]->actions())
    if (action->text() == platform::ToQString(Gbk("&B.外部数据"))) action->trigger();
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
  ASSERT_FALSE(dialogs_.shown.empty());
  EXPECT_EQ(dialogs_.shown.back().text, Gbk("商品条码标签打印完成！"));
  ASSERT_EQ(testsupport::PdfPageCount(pdf), 1);
  EXPECT_EQ(testsupport::ReadBarcode(testsupport::RenderPdfPage(pdf, 1, 300), "EAN-13").text, "6901234567892");
  // The server still holds both goods.
  platform::DatabaseConnection db;
  ASSERT_TRUE(db.OpenConnection(server_->ConnectionText()));
  EXPECT_EQ(goods::CountRows(db, "goods", "", false), "2");
}

// A statement that changes the goods and returns rows fills the list, and
// changes nothing: the check and every load roll back what it did.
TEST_F(PostgresSourceTest, AStatementThatReturnsRowsChangesNothingOnTheServer) {
  const std::string statements[] = {
      "with x as (select 1) delete from goods where true returning *",
      Gbk("update goods set \"品名\" = 'changed' returning *"),
      Gbk("insert into goods (id, \"品名\") values (3, 'new') returning *"),
  };
  app::MainWindow& w = Create();
  w.ShowPage(3);
  for (const std::string& sql : statements) {
    SCOPED_TRACE(sql);
    dialogs_.shown.clear();
    {
      goods::ParameterWindow window;
      window.show();
      window.ConnectionTextEdit().SetText(server_->ConnectionText());
      window.SourceQueryEdit().SetText(sql);
      EXPECT_TRUE(window.SaveExternalSource()) << (Messages().empty() ? "" : Messages()[0]);
    }
    for (int load = 0; load < 2; ++load) {
      for (QAction* action : w.Menus()[1]->actions())
        if (action->text() == platform::ToQString(Gbk("&B.外部数据"))) action->trigger();
      EXPECT_TRUE(Messages().empty()) << Messages()[0];
      EXPECT_GE(w.PrintList().RowCount(), 1);
    }
    platform::DatabaseConnection db;
    ASSERT_TRUE(db.OpenConnection(server_->ConnectionText()));
    EXPECT_EQ(goods::CountRows(db, "goods", "", false), "2");
    EXPECT_EQ(goods::ReadField(db, "goods", Gbk("品名"), "id=1"), Gbk("乌龙茶"));
  }
}

}  // namespace
