// Characters beyond GBK (signs, fractions, superscripts, emoji, CJK beyond
// the basic plane) in classes and goods: typed, stored, listed, modified,
// deleted and printed as they went in, and every row found by exactly the
// key the user picked, never by one that only shows alike.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <map>

#include "goods/class_editor.h"
#include "goods/goods_editor.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
#include "support/page_test_fixture.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"

namespace {

using goods::ClassEditorWindow;
using goods::GoodsEditorWindow;
using testsupport::AnswerWhenShown;
using platform::Gbk;

// Each of them came back as "?" once.
const char* const kSigns = "®™©½²😀𠀀";

// Types the text as an input method commits it: the way Chinese and emoji
// reach an edit box.
void Type(QWidget& field, const std::string& utf8) {
  if (auto* line = qobject_cast<QLineEdit*>(&field)) line->clear();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(&field)) plain->clear();
  field.setFocus();
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8(utf8));
  QApplication::sendEvent(&field, &commit);
}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

class CharactersTest : public testsupport::PageTest {
 protected:
  // Column values of every row as the file holds them (read as hex, so no
  // conversion of the program's takes part), keyed by the first column.
  // Names and values in UTF-8.
  std::map<std::string, std::string> StoredRows(const std::string& table, const std::string& key,
                                            const std::string& value) {
    platform::DatabaseConnection db;
    EXPECT_TRUE(db.OpenConnection(platform::SqliteConnectionText(dir_.DatabasePath())));
    std::map<std::string, std::string> rows;
    auto records = db.RunQuery(Gbk("select hex([" + key + "]) as k, hex([" + value + "]) as v from " + table));
    for (; records && !records->IsEnd(); records->MoveNext())
      rows[FromHex(records->Field(0))] = FromHex(records->Field(1));
    return rows;
  }

  std::string DatabaseBytes() const { return testsupport::ReadFileBytes(dir_.DatabasePath()); }

  // The row whose cell under the title shows the text (UTF-8); -1 when none does.
  static int RowShowing(const platform::ListView& list, const char* title, const std::string& utf8) {
    for (int row = 0; row < list.RowCount(); ++row)
      if (Cell(list, row, title) == Gbk(utf8)) return row;
    return -1;
  }
};

TEST_F(CharactersTest, AClassKeepsEveryCharacterAndIsTheOnlyRowItsEditsReach) {
  const std::string number = "0😀8";
  const std::string name = std::string("可口可乐") + kSigns;
  Sql({"insert into tClass(item_clsno,item_clsname) values ('0?8','question')"});
  app::MainWindow& w = Create();
  w.ShowPage(1);

  AnswerWhenShown<ClassEditorWindow> add([&](ClassEditorWindow& editor) {
    Type(editor.NumberEdit(), number);
    Type(editor.NameEdit(), name);
    editor.OkButton().click();
  });
  w.ClassButton(0).click();
  EXPECT_EQ(StoredRows("tClass", "item_clsno", "item_clsname")[number], name);
  const int row = RowShowing(w.ClassList(), "品类编号", number);
  ASSERT_GE(row, 0);
  EXPECT_EQ(platform::ToQString(Cell(w.ClassList(), row, "品类名称")), QString::fromUtf8(name));

  // Modify and OK without an edit: not a byte of the file changes.
  const std::string before = DatabaseBytes();
  w.ClassList().SetCurrentRow(row);
  AnswerWhenShown<ClassEditorWindow> look([&](ClassEditorWindow& editor) {
    EXPECT_EQ(editor.NameEdit().text(), QString::fromUtf8(name));
    editor.OkButton().click();
  });
  w.ClassButton(1).click();
  EXPECT_EQ(look.Shown(), 1);
  EXPECT_TRUE(DatabaseBytes() == before) << "the class was written again";

  // A changed name reaches this class alone.
  w.ClassList().SetCurrentRow(RowShowing(w.ClassList(), "品类编号", number));
  AnswerWhenShown<ClassEditorWindow> rename([&](ClassEditorWindow& editor) {
    Type(editor.NameEdit(), "百事½²");
    editor.OkButton().click();
  });
  w.ClassButton(1).click();
  auto names = StoredRows("tClass", "item_clsno", "item_clsname");
  EXPECT_EQ(names[number], "百事½²");
  EXPECT_EQ(names["0?8"], "question");

  w.ClassList().SetCurrentRow(RowShowing(w.ClassList(), "品类编号", number));
  w.ClassButton(2).click();
  names = StoredRows("tClass", "item_clsno", "item_clsname");
  EXPECT_EQ(names.count(number), 0u);
  EXPECT_EQ(names["0?8"], "question");
  EXPECT_EQ(RowShowing(w.ClassList(), "品类编号", number), -1);
}

TEST_F(CharactersTest, GoodsKeepEveryCharacterAndOnlyThePickedRowIsModifiedOrDeleted) {
  const std::string column = "规格½";
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "Listnumber", "1");
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List1", Gbk(column));
  Sql({Gbk("alter table tGoods add [" + column + "] varchar(200)"),
       "insert into tGoods(item_no,item_name,item_clsno,item_salpri) values ('A?','question','01','1.00')"});
  const std::string number = "A😀";
  const std::string name = std::string("汉堡🍔包") + kSigns;
  const std::string size = std::string("™½²") + kSigns;
  app::MainWindow& w = Create();
  w.ShowPage(2);
  w.GoodsClassPicker().SetCurrentRow(1);  // class 01
  dialogs_.integerAnswers = {{true, 690}};
  AnswerWhenShown<GoodsEditorWindow> add([&](GoodsEditorWindow& editor) {
    Type(editor.NumberEdit(), number);
    Type(editor.FieldEditor(GoodsEditorWindow::Name), name);
    Type(editor.FieldEditor(GoodsEditorWindow::Ingredients), kSigns);
    Type(editor.FieldEditor(GoodsEditorWindow::Price), "2.5");
    ASSERT_EQ(editor.UserFields().size(), 1u);
    Type(*editor.UserFields()[0].edit, size);
    editor.OkButton().click();
  });
  w.GoodsButton(0).click();
  // "A?" is another number: no question whether to write over it.
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(StoredRows("tGoods", "item_no", "item_name")[number], name);
  EXPECT_EQ(StoredRows("tGoods", "item_no", "item_supoth")[number], kSigns);
  EXPECT_EQ(StoredRows("tGoods", "item_no", column)[number], size);
  EXPECT_EQ(StoredRows("tGoods", "item_no", "item_name")["A?"], "question");
  const int row = RowShowing(w.GoodsList(), "商品编号", number);
  ASSERT_GE(row, 0);
  EXPECT_EQ(Cell(w.GoodsList(), row, "品名"), Gbk(name));
  EXPECT_EQ(w.GoodsList().CellText(row, ColumnOf(w.GoodsList(), "规格½")), Gbk(size));

  // Modify shows this row's own values and writes to it alone.
  w.GoodsList().SetCurrentRow(row);
  AnswerWhenShown<GoodsEditorWindow> modify([&](GoodsEditorWindow& editor) {
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Price), "2.50");
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Ingredients), Gbk(kSigns));
    EXPECT_EQ(editor.UserFields()[0].edit->text(), QString::fromUtf8(size));
    Type(editor.FieldEditor(GoodsEditorWindow::Name), "汉堡😀");
    editor.OkButton().click();
  });
  w.GoodsButton(1).click();
  EXPECT_EQ(modify.Shown(), 1);
  auto names = StoredRows("tGoods", "item_no", "item_name");
  EXPECT_EQ(names[number], "汉堡😀");
  EXPECT_EQ(names["A?"], "question");

  // Delete asks about this row's name and deletes this row alone.
  w.GoodsList().SetCurrentRow(RowShowing(w.GoodsList(), "商品编号", number));
  dialogs_.shown.clear();
  dialogs_.messageAnswers = {platform::AnswerYes};
  w.GoodsButton(2).click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], Gbk("确定要删除项目[汉堡😀]吗？"));
  names = StoredRows("tGoods", "item_no", "item_name");
  EXPECT_EQ(names.count(number), 0u);
  EXPECT_EQ(names["A?"], "question");
}

TEST_F(CharactersTest, AddingANumberAsksOnlyWhenThatVeryNumberExists) {
  Sql({"insert into tGoods(item_no,item_name,item_clsno) values ('B?','question','01')"});
  app::MainWindow& w = Create();
  w.ShowPage(2);
  struct Case {
    const char* number;
    bool asked;
  };
  for (const Case& c : {Case{"B😀", false}, Case{"B?", true}, Case{"B😀", true}}) {
    SCOPED_TRACE(c.number);
    dialogs_.shown.clear();
    dialogs_.messageAnswers = {platform::AnswerNo};
    core::EditorMode = core::kEditorAdd;
    core::EditorCallerList = &w.GoodsList();
    GoodsEditorWindow editor(&w);
    ASSERT_TRUE(editor.OnGoodsEditorCreated());
    Type(editor.NumberEdit(), c.number);
    Type(editor.FieldEditor(GoodsEditorWindow::Name), "new");
    editor.SaveGoods(false);
    int questions = 0;
    for (const std::string& text : Messages())
      questions += text.find(Gbk("已存在相同编号")) != std::string::npos;
    EXPECT_EQ(questions, c.asked ? 1 : 0);
  }
  const auto names = StoredRows("tGoods", "item_no", "item_name");
  EXPECT_EQ(names.at("B?"), "question");
  EXPECT_EQ(names.at("B😀"), "new");
}

// Keys that the driver cannot hand over as they are (an inner NUL, bytes that
// are no UTF-8) still name their own rows only.
TEST_F(CharactersTest, OddKeysNeverReachRowsThatShowAlike) {
  Sql({"delete from tGoods",
       "insert into tGoods(item_no,item_name) values ('A','plain')",
       "insert into tGoods(item_no,item_name) values ('A?','question')",
       "insert into tGoods(item_no,item_name) values ('A' || char(0) || 'B','nul')",
       "insert into tGoods(item_no,item_name) values (cast(x'41ff' as text),'broken')",
       "insert into tClass(item_clsno,item_clsname) values ('0' || char(0) || '1','nul class')"});
  const auto count = [&](const char* table, const char* condition) { return Count(table, condition); };
  app::MainWindow& w = Create();
  w.ShowPage(2);
  auto& list = w.GoodsList();
  ASSERT_EQ(list.RowCount(), 4);

  // Modify the NUL row: its name alone changes.
  list.SetCurrentRow(RowShowing(list, "品名", "nul"));
  AnswerWhenShown<GoodsEditorWindow> modify([&](GoodsEditorWindow& editor) {
    Type(editor.FieldEditor(GoodsEditorWindow::Name), "nul²");
    editor.OkButton().click();
  });
  w.GoodsButton(1).click();
  EXPECT_EQ(count("tGoods", "item_name='plain'"), 1);
  EXPECT_EQ(count("tGoods", Gbk("item_name='nul²'").c_str()), 1);

  for (const char* name : {"nul²", "broken"}) {
    list.SetCurrentRow(RowShowing(list, "品名", name));
    ASSERT_GE(list.CurrentRow(), 0) << name;
    w.DeleteGoods(false);
  }
  EXPECT_EQ(count("tGoods", "item_name='plain' and item_no='A'"), 1);
  EXPECT_EQ(count("tGoods", "item_name='question' and item_no='A?'"), 1);
  EXPECT_EQ(count("tGoods", "1=1"), 2);

  w.ShowPage(1);
  const int before = count("tClass", "1=1");
  w.ClassList().SetCurrentRow(RowShowing(w.ClassList(), "品类名称", "nul class"));
  w.ClassButton(2).click();
  EXPECT_EQ(count("tClass", "1=1"), before - 1);
  EXPECT_EQ(count("tClass", "item_clsname='nul class'"), 0);
}

// The goods printed into a PDF: the characters come back whole where the
// fonts have glyphs for them. WenQuanYi Zen Hei draws 汉 包 ® ™ © ½ ², DejaVu
// Sans 😀 (the painter falls back to it), neither 𠀀 (U+20000, a box). The PDF
// text gives back what Qt maps within the basic plane, so 😀 is found by its
// font. The name's box is narrower than any character, so every character
// stands at a cut point and is a line of its own; the label is tall enough
// for all of them.
TEST_F(CharactersTest, PrintedLabelsHoldTheCharactersWhole) {
  const std::string name = std::string("汉") + kSigns + "包";
  Sql({"delete from tGoods", Gbk("insert into tGoods(item_no,item_name,item_subno) values ('A😀','" + name +
                                 "','6901234567892')")});
  const std::vector<std::string> settings = {
      "[Labelparameter]", "lawidth=90.00", "lahight=80.00", "paperwi=210.00", "paperhi=297.00",
      "PitchLevel=2.00", "VerticSpac=2.00", "TopSpac=4.00", "LeftSpac=5.00", "SelectPrinter=0", "codetype=12",
      "[ListPrinterSettings]", "Listtext=Dalitxt1", "Dalitxt1=品名,5,2,0.5,50,WenQuanYi Zen Hei,14,0,0,0,400"};
  std::string bytes;
  for (const std::string& line : settings) bytes += Gbk(line) + "\r\n";
  testsupport::WriteFileBytes(dir_.SettingsPath(), bytes);

  const std::string pdf = dir_.File("characters.pdf");
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
  ASSERT_TRUE(result.opened) << result.error;
  ASSERT_EQ(result.outcome, label::PrintOutcome::Printed);
  const std::string text = testsupport::CommandOutput("pdftotext -enc UTF-8 " + testsupport::Quoted(pdf) + " -");
  std::vector<std::string> lines;
  for (std::string_view line : platform::SplitLines(text)) {
    while (!line.empty() && line.front() == '\f') line.remove_prefix(1);
    if (!line.empty()) lines.emplace_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"汉", "®", "™", "©", "½", "²", "包"})) << text;
  EXPECT_NE(testsupport::CommandOutput("pdffonts " + testsupport::Quoted(pdf)).find("DejaVuSans"), std::string::npos);
  // No character came out cut or replaced.
  EXPECT_EQ(text.find('?'), std::string::npos) << text;
  EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;
}

}  // namespace
