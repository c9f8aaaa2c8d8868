// Every action on a picked row lands on exactly its record, whatever its
// ID; a write whose record is gone says so, changes nothing and shows the
// list anew; the ingredients keep the line breaks they were stored with.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "goods/class_editor.h"
#include "goods/goods_editor.h"
#include "goods/sql_text.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
#include "support/source_text.h"
#include "support/page_test_fixture.h"

namespace {

using goods::ClassEditorWindow;
using goods::GoodsEditorWindow;
using platform::Gbk;
using platform::ToQString;
using testsupport::AnswerWhenShown;

// The message of a write whose record is gone.
const char* const kGone = "这一行已不在商品数据库中（已被删除，或它的ID已改变），没有保存任何改动。列表已重新读取。";

class ExactRowsTest : public testsupport::PageTest {
 protected:
  static int RowNamed(const platform::ListView& list, const char* title, const std::string& name) {
    for (int row = 0; row < list.RowCount(); ++row)
      if (Cell(list, row, title) == name) return row;
    return -1;
  }

  // "ID name last/total" of the goods the condition finds, in ID order,
  // read through a connection of its own.
  std::vector<std::string> StoredGoods(const std::string& condition) {
    platform::DatabaseConnection db;
    EXPECT_TRUE(db.OpenConnection(platform::SqliteConnectionText(dir_.DatabasePath())));
    std::vector<std::string> found;
    if (auto records = db.RunQuery("select ID, item_name, item_prinum, item_totalpri from tGoods where " +
                                   condition + " order by ID"))
      for (; !records->IsEnd(); records->MoveNext())
        found.push_back(records->Field(0) + " " + records->Field(1) + " " + records->Field(2) + "/" +
                        records->Field(3));
    return found;
  }

  // Opens the goods editor on the goods list's current row, types the text
  // into the field and confirms.
  void EditCurrentGoods(app::MainWindow& w, GoodsEditorWindow::Field field, const std::string& text) {
    AnswerWhenShown<GoodsEditorWindow> answer([&](GoodsEditorWindow& editor) {
      editor.SetFieldText(field, text);
      editor.OkButton().click();
    });
    w.GoodsButton(1).click();
    EXPECT_EQ(answer.Shown(), 1);
  }

  // Renames the goods row of that name through the goods page's editor.
  void Rename(app::MainWindow& w, const std::string& name, const std::string& newName) {
    w.ShowPage(2);
    w.GoodsList().SetCurrentRow(RowNamed(w.GoodsList(), "品名", name));
    EditCurrentGoods(w, GoodsEditorWindow::Name, newName);
  }

  // Deletes the goods row of that name from the goods page, after Yes.
  void Delete(app::MainWindow& w, const std::string& name) {
    w.ShowPage(2);
    w.GoodsList().SetCurrentRow(RowNamed(w.GoodsList(), "品名", name));
    dialogs_.messageAnswers = {platform::AnswerYes};
    w.GoodsButton(2).click();
  }

  // Prints labels of the goods row of that name alone, from the print page
  // into a PDF file.
  void Print(app::MainWindow& w, const std::string& name, const std::string& quantity) {
    w.ShowPage(3);
    auto& list = w.PrintList();
    const int row = RowNamed(list, "品名", name);
    ASSERT_GE(row, 0) << name;
    for (int r = 0; r < list.RowCount(); ++r) list.SetRowChecked(r, r == row);
    list.SetCellText(row, ColumnOf(list, "打印数量"), quantity);
    w.SetPdfOutputForTesting(dir_.File("labels.pdf"));
    dialogs_.printerAnswers = {{true, 1}};
    w.PrintButtonClicked();
  }
};

// Goods of IDs 2^53 and 2^53 + 1, which a double cannot tell apart: each
// action on the second lands on the second alone.
TEST_F(ExactRowsTest, GoodsOfIdsTwoToThe53AndOneMoreAreEachActedOnAlone) {
  struct Case {
    const char* action;
    std::function<void(app::MainWindow&)> run;
    std::vector<std::string> stored;
  };
  const Case cases[] = {
      {"modified", [this](app::MainWindow& w) { Rename(w, "second", "renamed"); },
       {"9007199254740992 first 0/0", "9007199254740993 renamed 0/0"}},
      {"deleted", [this](app::MainWindow& w) { Delete(w, "second"); },
       {"9007199254740992 first 0/0"}},
      {"counted", [this](app::MainWindow& w) { Print(w, "second", "3"); },
       {"9007199254740992 first 0/0", "9007199254740993 second 3/3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    Sql({"delete from tGoods where item_clsno='10'", "delete from tClass where item_clsno='10'",
         "insert into tClass (item_clsno, item_clsname) values ('10', 'big')",
         "insert into tGoods (ID, item_no, item_name, item_clsno, item_subno, item_prinum, item_totalpri) "
         "values (9007199254740992, 'B1', 'first', '10', '6901234567892', '0', '0')",
         "insert into tGoods (ID, item_no, item_name, item_clsno, item_subno, item_prinum, item_totalpri) "
         "values (9007199254740993, 'B2', 'second', '10', '6901234567908', '0', '0')"});
    app::MainWindow& w = Create();
    dialogs_.shown.clear();
    c.run(w);
    EXPECT_EQ(StoredGoods("item_clsno='10'"), c.stored);
    EXPECT_EQ(Count("tGoods"), 30 + static_cast<int>(c.stored.size()));
    for (const std::string& message : Messages())
      EXPECT_EQ(message.find(Gbk("没有")), std::string::npos) << platform::GbkToUtf8(message);
    if (std::string(c.action) == "deleted") {
      // The list shows what the table holds.
      EXPECT_EQ(RowNamed(w.GoodsList(), "品名", "second"), -1);
      EXPECT_GE(RowNamed(w.GoodsList(), "品名", "first"), 0);
    }
  }
}

// One row of ID 1234567890123456789 makes the database number every goods
// row added after it beyond it: such a row is added, modified, printed and
// deleted like any other.
TEST_F(ExactRowsTest, GoodsNumberedAfterAHugeIdAreEditedPrintedAndDeleted) {
  Sql({"insert into tGoods (ID, item_no, item_name, item_clsno, item_prinum, item_totalpri) "
       "values (1234567890123456789, 'H1', 'huge', '01', '0', '0')"});
  app::MainWindow& w = Create();
  w.ShowPage(2);
  dialogs_.integerAnswers = {{true, 690}};
  AnswerWhenShown<GoodsEditorWindow> add([](GoodsEditorWindow& editor) {
    editor.SetFieldText(GoodsEditorWindow::Number, "H2");
    editor.SetFieldText(GoodsEditorWindow::Name, "added");
    editor.OkButton().click();
  });
  w.GoodsButton(0).click();
  ASSERT_EQ(StoredGoods("item_no like 'H%'"),
            (std::vector<std::string>{"1234567890123456789 huge 0/0", "1234567890123456790 added /"}));

  dialogs_.shown.clear();
  Rename(w, "added", "renamed");
  Rename(w, "huge", "huge2");
  Print(w, "renamed", "2");
  EXPECT_EQ(StoredGoods("item_no like 'H%'"),
            (std::vector<std::string>{"1234567890123456789 huge2 0/0", "1234567890123456790 renamed 2/2"}));
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("商品条码标签打印完成！")});

  Delete(w, "renamed");
  EXPECT_EQ(StoredGoods("item_no like 'H%'"), std::vector<std::string>{"1234567890123456789 huge2 0/0"});
  EXPECT_EQ(RowNamed(w.GoodsList(), "品名", "renamed"), -1);
  EXPECT_EQ(Count("tGoods"), 31);
}

// A write aimed at a record that another program deleted or renumbered
// after the list was read: the user is told, nothing is written, and the
// list is read again.
TEST_F(ExactRowsTest, AWriteWhoseRecordIsGoneSaysSoAndChangesNothing) {
  struct Case {
    const char* action;
    const char* meanwhile;  // run by another connection after the list was read
    std::function<void(app::MainWindow&)> run;
  };
  const Case cases[] = {
      {"modifying goods another program deleted", "delete from tGoods where item_no='0003'",
       [this](app::MainWindow& w) { EditCurrentGoods(w, GoodsEditorWindow::Name, "renamed"); }},
      {"modifying goods whose ID changed", "update tGoods set ID=ID+1000 where item_no='0003'",
       [this](app::MainWindow& w) { EditCurrentGoods(w, GoodsEditorWindow::Ingredients, "salt"); }},
      {"deleting goods another program deleted", "delete from tGoods where item_no='0003'",
       [this](app::MainWindow& w) {
         dialogs_.messageAnswers = {platform::AnswerYes};
         w.GoodsButton(2).click();
       }},
      {"modifying a class another program deleted", "delete from tClass where item_clsno='02'",
       [this](app::MainWindow& w) {
         AnswerWhenShown<ClassEditorWindow> answer([](ClassEditorWindow& editor) {
           editor.NameEdit().setText(QStringLiteral("renamed"));
           editor.OkButton().click();
         });
         w.ClassButton(1).click();
         EXPECT_EQ(answer.Shown(), 1);
       }},
      {"deleting a class another program deleted", "delete from tClass where item_clsno='02'",
       [this](app::MainWindow& w) {
         w.ClassList().setFocus();
         QTest::keyClick(&w.ClassList(), Qt::Key_Delete);
       }},
  };
  const std::string sample = testsupport::ReadFileBytes(dir_.DatabasePath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    window_.reset();
    testsupport::WriteFileBytes(dir_.DatabasePath(), sample);
    app::MainWindow& w = Create();
    const bool classes = std::string(c.action).find("class") != std::string::npos;
    w.ShowPage(classes ? 1 : 2);
    platform::ListView& list = classes ? w.ClassList() : w.GoodsList();
    const char* title = classes ? "品类编号" : "商品编号";
    const std::string picked = classes ? "02" : "0003";
    list.SetCurrentRow(RowNamed(list, title, picked));
    const int rows = list.RowCount();
    Sql({c.meanwhile});
    const std::vector<std::string> goodsBefore = StoredGoods("1"), classesBefore = {Stored("tClass", "count(*)", "1")};
    dialogs_.shown.clear();
    c.run(w);
    // After the delete question, where there is one.
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), Gbk(kGone));
    EXPECT_LE(Messages().size(), 2u);
    EXPECT_EQ(StoredGoods("1"), goodsBefore);
    EXPECT_EQ(Stored("tClass", "count(*)", "1"), classesBefore[0]);
    EXPECT_EQ(Count("tGoods", "item_name='renamed' or item_supoth='salt'"), 0);
    EXPECT_EQ(Count("tClass", "item_clsname='renamed'"), 0);
    // The list was read again: the row is gone from it, or shows its new ID.
    const bool renumbered = std::string(c.meanwhile).find("ID=ID") != std::string::npos;
    EXPECT_EQ(list.RowCount(), renumbered ? rows : rows - 1);
    EXPECT_EQ(RowNamed(list, title, picked) >= 0, renumbered);
    EXPECT_EQ(MarkedRows(list), 1);
  }
}

// The ingredients keep every line break as stored; only what the user
// typed changes, and a line break typed takes the form of the one before it.
TEST_F(ExactRowsTest, TheIngredientsKeepTheirLineBreaks) {
  struct Case {
    const char* stored;  // UTF-8
    std::function<void(QPlainTextEdit&)> edit;
    const char* saved;
  };
  const auto atEnd = [](const char* typed) {
    return [typed](QPlainTextEdit& edit) {
      edit.moveCursor(QTextCursor::End);
      QTest::keyClicks(&edit, QString::fromUtf8(typed));
    };
  };
  const Case cases[] = {
      {"行1\n行2\r\n行3", atEnd("Z"), "行1\n行2\r\n行3Z"},
      {"a\r\nb\r\n", atEnd("c"), "a\r\nb\r\nc"},
      {"a\r\nb\rc", [](QPlainTextEdit& edit) {
         edit.moveCursor(QTextCursor::End);
         QTest::keyClick(&edit, Qt::Key_Return);
         QTest::keyClicks(&edit, QStringLiteral("d"));
       },
       "a\r\nb\rc\rd"},
      {"x\r\ny", [](QPlainTextEdit& edit) {
         edit.moveCursor(QTextCursor::Start);
         QTest::keyClick(&edit, Qt::Key_Delete);
         QTest::keyClicks(&edit, QStringLiteral("X"));
       },
       "X\r\ny"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Sql({"update tGoods set item_supoth=" + goods::SqlLiteral(Gbk(c.stored)) + " where item_no='0001'"});
    app::MainWindow& w = Create();
    w.ShowPage(2);
    w.GoodsList().SetCurrentRow(RowNamed(w.GoodsList(), "商品编号", "0001"));
    AnswerWhenShown<GoodsEditorWindow> answer([&](GoodsEditorWindow& editor) {
      auto& edit = static_cast<QPlainTextEdit&>(editor.FieldEditor(GoodsEditorWindow::Ingredients));
      edit.setFocus();
      c.edit(edit);
      editor.OkButton().click();
    });
    w.GoodsButton(1).click();
    EXPECT_EQ(answer.Shown(), 1);
    EXPECT_EQ(Stored("tGoods", "item_supoth", "[item_no]='0001'"), Gbk(c.saved));
  }
}

// A quantity the print job cannot print as the list shows it is refused
// before anything is printed, naming the row.
TEST_F(ExactRowsTest, APrintQuantityThatIsNoWholeNumberIsRefusedNamingTheRow) {
  app::MainWindow& w = Create();
  for (const char* quantity : {"1,000", "12abc", "0x10", "infinite", "99999999999999999999", "1e308", "2.5"}) {
    SCOPED_TRACE(quantity);
    dialogs_.shown.clear();
    Print(w, Gbk("橙汁"), quantity);
    // Stops at the first quantity printed: the larger ones would print for hours.
    ASSERT_FALSE(std::filesystem::exists(dir_.File("labels.pdf")));
    EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("第3行[橙汁] [打印数量] ") + quantity +
                                                   Gbk("：不是能够准确打印的整数，没有打印任何标签。")});
    EXPECT_EQ(w.PrintList().CurrentRow(), 2);
    EXPECT_EQ(Stored("tGoods", "item_totalpri", "[item_no]='0003'"), "0");
  }
}

// A list's IDs are read exactly; a record whose ID is no whole number
// within 64 bits is left out of the list and named, so no action reaches
// another record through it. A record without an ID is listed.
TEST_F(ExactRowsTest, AnIdThatIsNoWholeNumberIsRefusedNamingItsRecord) {
  const std::string source = dir_.File("source.db");
  {
    platform::DatabaseConnection other;
    ASSERT_TRUE(other.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(source) + ";"));
    for (const std::string& sql :
         {Gbk("create table ext (ID, [品名] text, [商品编号] text, [打印数量] text)"),
          std::string("insert into ext values (7, 'a', 'E1', '1'), ('A-17', 'b', 'E2', '1'), "
                      "('99999999999999999999', 'c', 'E3', '1'), (NULL, 'd', 'E4', '1'), "
                      "(9007199254740993, 'e', 'E5', '1'), (2.5, 'f', 'E6', '1'), ('-12', 'g', 'E7', '1')")})
      ASSERT_TRUE(other.ExecuteStatement(sql)) << other.LastError();
  }
  platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Databaseconn",
                         testsupport::SqliteSourceText(source));
  platform::WriteSetting(dir_.SettingsPath(), "Databaseparameter", "Datatablefin", "select * from ext");
  app::MainWindow& w = Create();
  w.ShowPage(3);
  dialogs_.shown.clear();
  ChooseExternalData(w);
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("这些记录的ID不是64位以内的整数，没有列入列表：\r\n"
                                                     "第2条记录，ID：A-17\r\n"
                                                     "第3条记录，ID：99999999999999999999\r\n"
                                                     "第6条记录，ID：2.5")});
  const auto& list = w.PrintList();
  std::vector<std::string> rows;
  for (int row = 0; row < list.RowCount(); ++row)
    rows.push_back(Cell(list, row, "商品编号") + " " + std::to_string(list.RowValue(row)));
  EXPECT_EQ(rows, (std::vector<std::string>{"E1 7", "E4 0", "E5 9007199254740993", "E7 -12"}));
}

}  // namespace

namespace {

// A print whose marked row was deleted meanwhile says so, and the print
// list is read again, as the editors read theirs: the row is gone from it.
TEST_F(ExactRowsTest, APrintThatFindsItsRowGoneReadsThePrintListAgain) {
  app::MainWindow& w = Create();
  w.ShowPage(3);
  ASSERT_EQ(w.PrintList().RowCount(), 30);
  Sql({"delete from tGoods where item_no='0003'"});
  dialogs_.shown.clear();
  Print(w, Gbk("橙汁"), "2");
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("标签已打印 2 张，但它们的打印数量没能记入商品数据库：\r\n"
                                                     "商品编号 0003：这一行已不在商品数据库中")});
  const auto& list = w.PrintList();
  EXPECT_EQ(list.RowCount(), 29);
  EXPECT_EQ(RowNamed(list, "品名", Gbk("橙汁")), -1);
  for (int row = 0; row < list.RowCount(); ++row) EXPECT_FALSE(list.RowChecked(row)) << row;
}

}  // namespace
