/*
 * Drives the goods page and its goods editor end to end against a test goods database, checking
 * what each action shows and what it leaves in the file. A shared fixture opens the main window on
 * the goods page and builds editors the way the page does, by setting the core editor globals
 * first. The tests cover number and EAN-13 proposals, saves and deletes, keyboard handling,
 * user-defined columns, locked or refusing databases, and round trips that must leave stored text
 * untouched. Dialogs are answered from queued answers in dialogs_, which also records every dialog
 * shown, so each test can both answer questions and count them.
 */
#include "goods/goods_editor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>

#include "goods/goods_database.h"
#include "goods/list_queries.h"
#include "goods/sql_text.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
#include "support/other_program.h"
#include "support/page_test_fixture.h"
#include "support/readback.h"

namespace {

using goods::GoodsEditorWindow;
using testsupport::AnswerWhenShown;
using platform::FromQString;
using platform::Gbk;
using platform::ToQString;
namespace fs = std::filesystem;

// Fixture for goods-page tests; its helpers keep the core globals and the page's picker and list
// in step, so tests can build editors without the page's modal loop.
class GoodsPageTest : public testsupport::PageTest {
 protected:
  // The main window on its goods page; classRow chooses a picker row first
  // (-1 leaves none chosen: every goods row shows).
  app::MainWindow& CreateOnGoodsPage(int classRow = -1) {
    // Create() builds the window over the fixture's database; the goods list is filled before any
    // class row is chosen.
    app::MainWindow& w = Create();
    w.ShowPage(2);
    if (classRow >= 0) w.GoodsClassPicker().SetCurrentRow(classRow);
    return w;
  }

  // An editor as the page opens it, without its modal loop.
  std::unique_ptr<GoodsEditorWindow> Editor(int mode) {
    // The editor's mode, calling list and class come from these globals, so they are set before it
    // is built; a later Editor call overwrites them for every editor still alive.
    core::EditorMode = mode;
    core::EditorCallerList = &window_->GoodsList();
    // The all-classes picker row yields no class number, so the empty string is stored and the
    // editor must choose a class itself.
    core::SelectedClassNumber = goods::PickerClassNumber(window_->GoodsClassPicker(), 'b').value_or("");
    auto editor = std::make_unique<GoodsEditorWindow>(window_.get());
    EXPECT_TRUE(editor->OnGoodsEditorCreated());
    return editor;
  }

  std::string GoodsField(const std::string& number, const std::string& field) {
    // Reads one stored column of the goods with this number; SqlLiteral quotes the number so
    // numbers holding quotes can be looked up too.
    return Stored("tGoods", field, "[item_no]=" + goods::SqlLiteral(number));
  }

  // Counts every integer dialog shown since dialogs_ was last cleared; in these tests the only
  // integer dialog is the barcode prefix question.
  int PrefixQuestions() const {
    int asked = 0;
    for (const auto& shown : dialogs_.shown) asked += shown.kind == "integer";
    return asked;
  }

  static std::string ComboText(GoodsEditorWindow& editor) { return FromQString(editor.ClassCombo().currentText()); }

  // The writes a user makes from the goods page: adding and modifying in
  // the editors given, deleting the page's third row. Each says whether it
  // went through.
  struct Write {
    const char* what;
    std::function<bool()> run;
  };
  // The lambdas capture the unique_ptrs by reference, so each one works on whatever editors the
  // caller has put there just before running it.
  std::vector<Write> PageWrites(std::unique_ptr<GoodsEditorWindow>& adding,
                                std::unique_ptr<GoodsEditorWindow>& modifying) {
    platform::ListView& list = window_->GoodsList();
    return {{"adding goods",
             [&adding] {
               // Building the modify editor after the add editor leaves the global in modify mode,
               // so the add write sets it back before saving.
               core::EditorMode = core::kEditorAdd;  // the editor's mode, as it opened
               adding->SetFieldText(GoodsEditorWindow::Number, "0099");
               adding->SetFieldText(GoodsEditorWindow::Name, Gbk("新品"));
               return adding->SaveGoods(true);
             }},
            {"modifying goods",
             [&modifying] {
               modifying->SetFieldText(GoodsEditorWindow::Name, Gbk("改名"));
               return modifying->SaveGoods(true);
             }},
            {"deleting goods from the page", [&list] {
               // The Delete key on the list deletes without asking, so success shows as exactly
               // one row fewer.
               const int rows = list.RowCount();
               list.SetCurrentRow(2);
               list.setFocus();
               QTest::keyClick(&list, Qt::Key_Delete);
               return list.RowCount() == rows - 1;
             }}};
  }
};

// Each barcode is the prefix, then the number left-padded with zeros to fill 12 digits, then the
// EAN-13 check digit. For 690 and 01003: 690000001003, odd-place digits sum 7, even-place digits
// 12 times 3 give 36, total 43, so the check digit is 7.
TEST_F(GoodsPageTest, Ean13FromTheNumberWithTheAskedPrefix) {
  struct Case {
    bool confirmed;
    int prefix;
    std::string number, expected;
  };
  // A cancelled question counts as prefix 0; an empty number still pads out to 12 digits.
  const Case cases[] = {
      {true, 690, "01003", "6900000010037"},
      {false, 0, "01003", "0000000010030"},         // cancelled: prefix 0
      {true, 471, "", "4710000000004"},
  };
  for (const Case& c : cases) {
    dialogs_.shown.clear();
    dialogs_.integerAnswers = {{c.confirmed, c.prefix}};
    // Exactly one prefix question is asked per call, with the same title and text whatever the
    // answer.
    EXPECT_EQ(goods::MakeEan13FromNumber(c.number, 12), c.expected) << c.number;
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, "integer");
    EXPECT_EQ(dialogs_.shown[0].title, Gbk("商品条形码前缀码"));
    EXPECT_EQ(dialogs_.shown[0].text, Gbk("请输入商品条形码前缀码：\r\n中国：690、691、692、693；\r\n"
                                          "中国台湾：471；中国香港：489；中国澳门：958"));
  }
}

// Deleting the other class 01 goods leaves 0001 and 0002, so the proposed number is the first in
// class 01 and the list should grow from 2 rows to 3.
TEST_F(GoodsPageTest, NewButtonProposesNumberAndBarcodeAndSavesExactly) {
  Sql({"delete from tGoods where item_clsno='01' and item_no not in ('0001','0002')"});
  app::MainWindow& w = CreateOnGoodsPage(1);  // class 01, two goods
  ASSERT_EQ(w.GoodsList().RowCount(), 2);
  w.GoodsList().SetCurrentRow(1);
  // The editor asks for the prefix while it opens; 690 with 01001 gives 690000001001, check digit
  // 3.
  dialogs_.integerAnswers = {{true, 690}};
  const std::string name = Gbk("O'Neil's \"乌龙\" 茶");
  const std::string ingredients = Gbk("水、茶叶 'x' %_ 100%");
  AnswerWhenShown<GoodsEditorWindow> answer([&](GoodsEditorWindow& editor) {
    EXPECT_EQ(editor.windowTitle(), ToQString(Gbk("商品设置 －> 新增商品")));
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Number), "01001");
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Barcode), "6900000010013");
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Price), "0.00");
    EXPECT_EQ(ComboText(editor), Gbk("01 饮料"));
    EXPECT_EQ(editor.focusWidget(), &editor.NumberEdit());
    EXPECT_FALSE(editor.UserFieldPanel().isVisible());
    EXPECT_EQ(editor.size(), QSize(440, 300));
    editor.SetFieldText(GoodsEditorWindow::Name, name);
    editor.SetFieldText(GoodsEditorWindow::Ingredients, ingredients);
    editor.SetFieldText(GoodsEditorWindow::Price, "12.5");
    editor.SetFieldText(GoodsEditorWindow::ShelfLife, Gbk("12个月"));
    testsupport::SaveForInspection(editor.grab().toImage(), "goods_editor_add");
    editor.OkButton().click();
  });
  // The first page button opens the editor modally; AnswerWhenShown runs the checks above inside
  // that loop and presses OK.
  w.GoodsButton(0).click();
  EXPECT_EQ(answer.Shown(), 1);
  EXPECT_EQ(GoodsField("01001", "item_name"), name);
  EXPECT_EQ(GoodsField("01001", "item_supoth"), ingredients);
  // The price is written as typed, while the list shows it with two decimals.
  EXPECT_EQ(GoodsField("01001", "item_salpri"), "12.5");  // stored as typed
  EXPECT_EQ(GoodsField("01001", "item_subno"), "6900000010013");
  EXPECT_EQ(GoodsField("01001", "item_clsno"), "01");
  EXPECT_EQ(GoodsField("01001", "item_period"), Gbk("12个月"));
  // The list shows class 01 again, the same row current and marked.
  auto& list = w.GoodsList();
  ASSERT_EQ(list.RowCount(), 3);
  EXPECT_EQ(Cell(list, 2, "品名"), name);
  EXPECT_EQ(Cell(list, 2, "价格"), "12.50");
  // After the save the list is reloaded for the same class, and the current row is kept and is the
  // only marked one.
  EXPECT_EQ(list.CurrentRow(), 1);
  EXPECT_EQ(MarkedRows(list), 1);
  EXPECT_EQ(list.RowImage(1), 0);
}

// Picker row 0 is all classes, so no class number reaches the editor, which takes the first class
// in its combo.
TEST_F(GoodsPageTest, AddingFromTheAllClassesRowProposesTheFirstClass) {
  CreateOnGoodsPage(0);
  auto editor = Editor(core::kEditorAdd);
  EXPECT_EQ(core::SelectedClassNumber, "");
  EXPECT_EQ(ComboText(*editor), Gbk("01 饮料"));
  EXPECT_EQ(editor->CurrentClassNumber(), "01");
  // No prefix answer is queued, so the question counts as cancelled: prefix 0 and number 01001
  // give 000000001001, whose check digit is 6.
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Number), "01001");           // no number in use begins with 01
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Barcode), "0000000010016");  // the prefix box was cancelled
  // The combo lists the fixture's five classes.
  EXPECT_EQ(editor->ClassCombo().count(), 5);
}

// Picking a class fills the number or barcode only when that field is empty, and asks for a prefix
// only when a barcode must be made.
TEST_F(GoodsPageTest, ChoosingAClassProposesOnlyWhatIsMissing) {
  CreateOnGoodsPage(3);  // class 03
  auto editor = Editor(core::kEditorAdd);
  EXPECT_EQ(ComboText(*editor), Gbk("03 粮油"));
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Number), "03001");
  const int asked = PrefixQuestions();
  // Combo entry i is class 0(i+1) in the fixture, so entry 3 is class 04.
  editor->OnGoodsClassSelected(3);  // 04
  EXPECT_EQ(editor->CurrentClassNumber(), "04");
  // The number was already filled, so picking class 04 leaves 03001 in place and asks no question.
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Number), "03001");
  EXPECT_EQ(PrefixQuestions(), asked);
  editor->SetFieldText(GoodsEditorWindow::Number, "");
  // With the number cleared, class 02 proposes 02001; the barcode is still there, so again no
  // prefix is asked.
  editor->OnGoodsClassSelected(1);  // 02
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Number), "02001");
  EXPECT_EQ(PrefixQuestions(), asked);  // the barcode was there
  editor->SetFieldText(GoodsEditorWindow::Barcode, "");
  dialogs_.integerAnswers = {{true, 692}};
  editor->OnGoodsClassSelected(1);
  // Prefix 692 with 02001: 692000002001 has odd-place sum 10 and even-place sum 10 times 3, total
  // 40, so the check digit is 0.
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Barcode), "6920000020010");
  // "生成" asks again every time.
  dialogs_.integerAnswers = {{true, 690}};
  editor->GenerateButton().click();
  // The button makes a fresh barcode even though one exists; with 690 the check digit becomes 2.
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Barcode), "6900000020012");
  EXPECT_EQ(PrefixQuestions(), asked + 2);
  // Saved with the chosen class.
  editor->SetFieldText(GoodsEditorWindow::Name, "x");
  EXPECT_TRUE(editor->SaveGoods(true));
  EXPECT_EQ(GoodsField("02001", "item_clsno"), "02");
}

// Each refusal shows one prompt, puts focus on the field at fault and writes nothing; the table
// keeps its 30 rows.
TEST_F(GoodsPageTest, EmptyNumberOrNameIsRefused) {
  CreateOnGoodsPage();
  auto editor = Editor(core::kEditorAdd);
  struct Case {
    std::string number, name, message;
    QWidget* focus;
  };
  const Case cases[] = {
      {"", "x", Gbk("商品编号必须填写！"), &editor->NumberEdit()},
      {"0099", "", Gbk("品名必须填写！"), &editor->FieldEditor(GoodsEditorWindow::Name)},
  };
  for (const Case& c : cases) {
    dialogs_.shown.clear();
    editor->SetFieldText(GoodsEditorWindow::Number, c.number);
    editor->SetFieldText(GoodsEditorWindow::Name, c.name);
    EXPECT_FALSE(editor->SaveGoods(true));
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(dialogs_.shown[0].title, Gbk("提示"));
    EXPECT_EQ(editor->focusWidget(), c.focus);
    EXPECT_EQ(Count("tGoods"), 30);
  }
}

// Saving a number already in the table asks first and names the goods that hold it; No writes
// nothing, Yes overwrites that row instead of adding a second.
TEST_F(GoodsPageTest, AnExistingNumberIsUpdatedOnlyAfterYes) {
  CreateOnGoodsPage();
  auto editor = Editor(core::kEditorAdd);
  editor->SetFieldText(GoodsEditorWindow::Number, "0001");
  editor->SetFieldText(GoodsEditorWindow::Name, Gbk("新水"));
  dialogs_.shown.clear();
  dialogs_.messageAnswers = {platform::AnswerNo};
  EXPECT_FALSE(editor->SaveGoods(false));
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("系统数据库中已存在相同编号[0001 矿泉水]的商品，是否继续！")});
  EXPECT_EQ(dialogs_.shown[0].buttons, platform::MessageButtons::YesNo);
  // After No, the number stays selected so the user can type another at once.
  EXPECT_EQ(editor->NumberEdit().selectedText(), QStringLiteral("0001"));
  EXPECT_EQ(GoodsField("0001", "item_name"), Gbk("矿泉水"));

  dialogs_.messageAnswers = {platform::AnswerYes};
  EXPECT_TRUE(editor->SaveGoods(false));
  EXPECT_EQ(GoodsField("0001", "item_name"), Gbk("新水"));
  EXPECT_EQ(Count("tGoods", "[item_no]='0001'"), 1);
  EXPECT_EQ(Count("tGoods"), 30);
}

// Setting the stored price to 12.5 shows that the editor displays it as 12.50 but writes back the
// stored text when the price is not edited.
TEST_F(GoodsPageTest, ModifyShowsTheRowAndSavesIt) {
  Sql({"update tGoods set item_salpri='12.5' where item_no='0002'"});
  app::MainWindow& w = CreateOnGoodsPage(1);
  auto& list = w.GoodsList();
  list.SetCurrentRow(1);
  AnswerWhenShown<GoodsEditorWindow> answer([&](GoodsEditorWindow& editor) {
    EXPECT_EQ(editor.windowTitle(), ToQString(Gbk("商品设置 －> 修改商品")));
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Number), "0002");
    EXPECT_TRUE(editor.NumberEdit().isReadOnly());
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Name), Gbk("绿茶"));
    EXPECT_EQ(editor.focusWidget(), &editor.FieldEditor(GoodsEditorWindow::Name));
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Barcode), "6921794198930");
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Ingredients), Gbk("水"));
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Price), "12.50");
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::StandardNumber), "GB 1354");
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::NetContent), "250ml");
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::ShelfLife), Gbk("6个月"));
    EXPECT_EQ(ComboText(editor), Gbk("01 饮料"));
    EXPECT_EQ(PrefixQuestions(), 0);
    testsupport::SaveForInspection(editor.grab().toImage(), "goods_editor_modify");
    editor.SetFieldText(GoodsEditorWindow::Name, Gbk("红茶 'x'"));
    // setCurrentIndex alone does not run the editor's class handler here, so the test calls it
    // with the same index.
    editor.ClassCombo().setCurrentIndex(1);
    editor.OnGoodsClassSelected(1);
    editor.OkButton().click();
  });
  list.setFocus();
  // Return on the list activates the row, which opens the editor in modify mode like the second
  // button does.
  QTest::keyClick(&list, Qt::Key_Return);  // row activation
  EXPECT_EQ(answer.Shown(), 1);
  EXPECT_EQ(GoodsField("0002", "item_name"), Gbk("红茶 'x'"));
  EXPECT_EQ(GoodsField("0002", "item_clsno"), "02");
  EXPECT_EQ(GoodsField("0002", "item_salpri"), "12.5");  // not edited: kept as stored
  // Class 01 shows again, without the moved goods, the same row current.
  EXPECT_EQ(list.RowCount(), 7);
  EXPECT_EQ(list.CurrentRow(), 1);
  EXPECT_EQ(MarkedRows(list), 1);
}

// New in modify mode throws away unsaved edits and switches the editor and the global mode to
// adding, unlocking the number field.
TEST_F(GoodsPageTest, NewInModifyModeDiscardsTheEditsAndSwitchesToAdding) {
  app::MainWindow& w = CreateOnGoodsPage(1);
  w.GoodsList().SetCurrentRow(0);
  auto editor = Editor(core::kEditorModify);
  editor->SetFieldText(GoodsEditorWindow::Name, "lost");
  editor->NewButton().click();
  EXPECT_EQ(GoodsField("0001", "item_name"), Gbk("矿泉水"));
  EXPECT_EQ(core::EditorMode, core::kEditorAdd);
  EXPECT_FALSE(editor->NumberEdit().isReadOnly());
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Number), "01001");
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Name), "");
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Ingredients), "");

  // In add mode "新增" saves first and proposes the next number.
  editor->SetFieldText(GoodsEditorWindow::Name, "a");
  // In add mode New saves the goods typed so far, then proposes the next number, 01002, with the
  // other fields cleared.
  editor->NewButton().click();
  EXPECT_EQ(GoodsField("01001", "item_name"), "a");
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Number), "01002");
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Name), "");
}

// When a goods' class is no longer in tClass, the combo shows the bare class number and saving
// keeps it.
TEST_F(GoodsPageTest, ModifyingGoodsOfADeletedClassKeepsTheirClass) {
  Sql({"delete from tClass where item_clsno='01'"});
  app::MainWindow& w = CreateOnGoodsPage();
  w.GoodsList().SetCurrentRow(0);  // 0001, class 01
  auto editor = Editor(core::kEditorModify);
  EXPECT_EQ(ComboText(*editor), "01");
  editor->SetFieldText(GoodsEditorWindow::Name, Gbk("新名"));
  EXPECT_TRUE(editor->SaveGoods(true));
  EXPECT_EQ(GoodsField("0001", "item_clsno"), "01");
  EXPECT_EQ(GoodsField("0001", "item_name"), Gbk("新名"));
}

// With no classes, every all-digit number counts, so the fixture's goods numbered up to 30 give
// 00031, and the goods are saved with an empty class.
TEST_F(GoodsPageTest, WithoutClassesTheNumberCountsAllGoods) {
  Sql({"delete from tClass"});
  CreateOnGoodsPage();
  auto editor = Editor(core::kEditorAdd);
  EXPECT_EQ(editor->ClassCombo().count(), 0);
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Number), "00031");
  editor->SetFieldText(GoodsEditorWindow::Name, "x");
  EXPECT_TRUE(editor->SaveGoods(true));
  EXPECT_EQ(GoodsField("00031", "item_clsno"), "");
}

// List2 is empty, so only two user fields are made; List3 keeps the third row, and each column
// must already exist in tGoods.
TEST_F(GoodsPageTest, UserColumnsGetTheirOwnFields) {
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "Listnumber", "3");
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List1", Gbk("产地"));
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List2", "");
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List3", Gbk("2色"));
  Sql({"alter table tGoods add [" + Gbk("产地") + "] varchar(200)",
       "alter table tGoods add [" + Gbk("2色") + "] varchar(200)"});
  app::MainWindow& w = CreateOnGoodsPage(1);
  auto editor = Editor(core::kEditorAdd);
  const auto& fields = editor->UserFields();
  ASSERT_EQ(fields.size(), 2u);
  // User fields are numbered from 10001 in the order made, not by their List key.
  EXPECT_EQ(fields[0].number, 10001);
  EXPECT_EQ(fields[1].number, 10002);
  EXPECT_EQ(fields[0].column, Gbk("产地"));
  EXPECT_EQ(fields[1].column, Gbk("2色"));
  EXPECT_EQ(fields[0].caption->text(), ToQString(Gbk("产地：")));
  EXPECT_EQ(fields[0].caption->geometry(), QRect(0, 0, 86, 20));
  // Rows stand 24 pixels apart from the top of the panel, so the third row starts at y 48.
  EXPECT_EQ(fields[1].caption->geometry(), QRect(0, 48, 86, 20));  // row 3: List2 keeps its row
  EXPECT_EQ(fields[1].edit->geometry(), QRect(90, 48, 306, 20));
  // The panel ends at 48 plus a 20-pixel field, 68; the editor grows by that plus 16, and the
  // buttons below move down by the same amount.
  EXPECT_EQ(editor->UserFieldPanel().height(), 68);
  EXPECT_EQ(editor->height(), 300 + 84);
  EXPECT_EQ(editor->OkButton().y(), 230 + 68 + 16);
  EXPECT_EQ(editor->GenerateButton().y(), 68);
  testsupport::SaveForInspection(editor->grab().toImage(), "goods_editor_user_fields");

  editor->SetFieldText(GoodsEditorWindow::Name, "u");
  fields[0].edit->setText(ToQString(Gbk("杭州 'West'")));
  fields[1].edit->setText(QStringLiteral("red"));
  EXPECT_TRUE(editor->SaveGoods(false));
  EXPECT_EQ(GoodsField("01001", Gbk("产地")), Gbk("杭州 'West'"));
  EXPECT_EQ(GoodsField("01001", Gbk("2色")), "red");
  // The page list shows them under their own titles.
  EXPECT_EQ(Cell(w.GoodsList(), 8, "2色"), "red");

  // Modifying loads them back, and saves changes to them.
  w.GoodsList().SetCurrentRow(8);
  auto modify = Editor(core::kEditorModify);
  ASSERT_EQ(modify->UserFields().size(), 2u);
  EXPECT_EQ(modify->UserFields()[0].edit->text(), ToQString(Gbk("杭州 'West'")));
  modify->UserFields()[1].edit->setText(QStringLiteral("blue"));
  EXPECT_TRUE(modify->SaveGoods(true));
  EXPECT_EQ(GoodsField("01001", Gbk("2色")), "blue");
  // The SET list quotes each column name in double quotes and each value as an SQL literal, joined
  // by the given separator, fields 1 to 2.
  EXPECT_EQ(modify->BuildUserFieldSetList(1, 2, ","),
            "\"" + Gbk("产地") + "\"=" + goods::SqlLiteral(Gbk("杭州 'West'")) + ",\"" + Gbk("2色") + "\"='blue'");
}

// Tab walks the fields in the order they stand, the ingredients field
// included: Tab and Shift+Tab leave it instead of typing a tab.
TEST_F(GoodsPageTest, TabAndShiftTabWalkTheFieldsAndLeaveTheIngredients) {
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "Listnumber", "2");
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List1", Gbk("产地"));
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List2", Gbk("等级"));
  Sql({"alter table tGoods add [" + Gbk("产地") + "] varchar(200)",
       "alter table tGoods add [" + Gbk("等级") + "] varchar(200)"});
  CreateOnGoodsPage(1);
  auto editor = Editor(core::kEditorAdd);
  editor->show();
  editor->SetFieldText(GoodsEditorWindow::Ingredients, Gbk("水、茶叶"));
  auto field = [&](GoodsEditorWindow::Field f) { return &editor->FieldEditor(f); };
  // The expected focus chain; the round test treats it as a cycle, so Tab from the last entry
  // returns to the first.
  const std::vector<QWidget*> order = {
      field(GoodsEditorWindow::Number),  field(GoodsEditorWindow::Name),
      field(GoodsEditorWindow::Barcode), &editor->GenerateButton(),
      field(GoodsEditorWindow::Ingredients), field(GoodsEditorWindow::Price),
      field(GoodsEditorWindow::StandardNumber), field(GoodsEditorWindow::NetContent),
      field(GoodsEditorWindow::ShelfLife), &editor->ClassCombo(),
      editor->UserFields()[0].edit,       editor->UserFields()[1].edit,
      &editor->NewButton(),              &editor->OkButton(),
      &editor->CancelButton()};
  auto press = [&](Qt::KeyboardModifiers modifiers) {
    QWidget* focus = editor->focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Tab, modifiers);
  };
  // Names a widget by its place in the order, or by class name when it is outside the order, so
  // failures say where focus went.
  auto name = [&](QWidget* widget) {
    const auto at = std::find(order.begin(), order.end(), widget);
    return at == order.end() ? std::string(widget ? widget->metaObject()->className() : "nothing")
                             : std::to_string(at - order.begin());
  };
  // From the ingredients field one step each way.
  field(GoodsEditorWindow::Ingredients)->setFocus();
  press(Qt::NoModifier);
  EXPECT_EQ(name(editor->focusWidget()), name(field(GoodsEditorWindow::Price)));
  field(GoodsEditorWindow::Ingredients)->setFocus();
  press(Qt::ShiftModifier);
  EXPECT_EQ(name(editor->focusWidget()), name(&editor->GenerateButton()));
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Ingredients), Gbk("水、茶叶"));
  // The whole round, forward and back.
  order.front()->setFocus();
  // Tab i should land on entry i modulo the size, ending where it began after a full round.
  for (size_t i = 1; i <= order.size(); ++i) {
    press(Qt::NoModifier);
    EXPECT_EQ(name(editor->focusWidget()), name(order[i % order.size()])) << "Tab " << i;
  }
  // Shift+Tab walks back from the first entry to the last and on down to index 0.
  for (size_t i = order.size(); i-- > 0;) {
    press(Qt::ShiftModifier);
    EXPECT_EQ(name(editor->focusWidget()), name(order[i])) << "Shift+Tab to " << i;
  }
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Ingredients), Gbk("水、茶叶"));
}

// Enter confirms the editor from a one-line field; in the ingredients field
// it begins a new line.
TEST_F(GoodsPageTest, EnterConfirmsTheEditorAndBreaksTheIngredientsLine) {
  // Leaving only 0001 and 0002 in class 01 makes the new goods 01001 and the list 3 rows long.
  Sql({"delete from tGoods where item_clsno='01' and item_no not in ('0001','0002')"});
  app::MainWindow& w = CreateOnGoodsPage(1);
  bool openAfterIngredients = false;
  AnswerWhenShown<GoodsEditorWindow> answer([&](GoodsEditorWindow& editor) {
    editor.SetFieldText(GoodsEditorWindow::Name, "keys");
    auto& ingredients = editor.FieldEditor(GoodsEditorWindow::Ingredients);
    ingredients.setFocus();
    QTest::keyClicks(&ingredients, "water");
    // Return in the ingredients editor inserts a newline and must not confirm, which isVisible
    // checks next.
    QTest::keyClick(&ingredients, Qt::Key_Return);
    QTest::keyClicks(&ingredients, "tea");
    openAfterIngredients = editor.isVisible();
    auto& name = editor.FieldEditor(GoodsEditorWindow::Name);
    name.setFocus();
    // Return in a one-line field confirms the editor, saving and closing it.
    QTest::keyClick(&name, Qt::Key_Return);
  });
  w.GoodsButton(0).click();
  EXPECT_EQ(answer.Shown(), 1);
  EXPECT_TRUE(openAfterIngredients);
  EXPECT_EQ(GoodsField("01001", "item_name"), "keys");
  EXPECT_EQ(GoodsField("01001", "item_supoth"), "water\ntea");
  EXPECT_EQ(w.GoodsList().RowCount(), 3);
}

// Class choice filters the list and marks its first row; search then filters within the chosen
// class.
TEST_F(GoodsPageTest, ClassChoiceAndSearch) {
  Sql({"update tGoods set item_name='it''s 橙汁' where item_no='0003'",
       "update tGoods set item_netwei='125ml' where item_no='0002'"});
  app::MainWindow& w = CreateOnGoodsPage();
  auto& list = w.GoodsList();
  EXPECT_EQ(list.RowCount(), 30);
  w.GoodsClassPicker().SetCurrentRow(2);  // class 02
  EXPECT_EQ(list.RowCount(), 8);
  EXPECT_EQ(list.CurrentRow(), 0);
  EXPECT_EQ(MarkedRows(list), 1);
  w.GoodsClassPicker().SetCurrentRow(0);  // all classes
  EXPECT_EQ(list.RowCount(), 30);

  auto search = [&](const QString& text) {
    w.GoodsSearchBox().setText(text);
    QTest::keyClick(&w.GoodsSearchBox(), Qt::Key_Return);
  };
  // A search text holding a single quote must match literally and not break the query.
  search(QStringLiteral("it's"));
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(Cell(list, 0, "商品编号"), "0003");

  // In class 01, "12" is in 0002's net content; 0005's price 12.40 and the
  // goods of other classes numbered 0012 do not count.
  w.GoodsClassPicker().SetCurrentRow(1);
  search(QStringLiteral("12"));
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(Cell(list, 0, "商品编号"), "0002");
  // An empty search restores the whole class.
  search(QString());
  EXPECT_EQ(list.RowCount(), 8);
}

// The delete button asks with the goods name, while the list's Delete key deletes at once; after
// each delete the last row becomes current.
TEST_F(GoodsPageTest, DeleteAsksWithTheNameAndTheKeyDeletesAtOnce) {
  app::MainWindow& w = CreateOnGoodsPage(1);
  auto& list = w.GoodsList();
  list.SetCurrentRow(2);  // 0003 橙汁
  dialogs_.messageAnswers = {platform::AnswerNo};
  w.GoodsButton(2).click();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, Gbk("确定要删除项目[橙汁]吗？"));
  EXPECT_EQ(dialogs_.shown[0].title, Gbk("删除项目"));
  EXPECT_EQ(dialogs_.shown[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_EQ(list.RowCount(), 8);
  EXPECT_EQ(Count("tGoods"), 30);

  dialogs_.messageAnswers = {platform::AnswerYes};
  w.GoodsButton(2).click();
  // Row 2 of 8 is gone, so 7 rows remain and the current row moves to the last, index 6.
  EXPECT_EQ(list.RowCount(), 7);
  EXPECT_EQ(Count("tGoods", "[item_no]='0003'"), 0);
  EXPECT_EQ(list.CurrentRow(), 6);
  EXPECT_EQ(MarkedRows(list), 1);

  dialogs_.shown.clear();
  list.SetCurrentRow(0);
  list.setFocus();
  // No dialog is shown for the key, yet the row goes and the last row, 5, becomes current.
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(Count("tGoods", "[item_no]='0001'"), 0);
  EXPECT_EQ(list.RowCount(), 6);
  EXPECT_EQ(list.CurrentRow(), 5);
  EXPECT_EQ(MarkedRows(list), 1);
}

// A write that another program's hold on the file refuses waits one driver
// timeout, then says that nothing was saved, with the driver's text, and
// the window stays as it was. (Each statement used to wait twice the
// timeout, and a save went on after a read that had waited already: 10 to
// 15 s in all. The bound lies between, with room for a loaded machine.)
TEST_F(GoodsPageTest, AWriteRefusedByAnotherProgramsHoldSavesNothingAndSaysSo) {
  using testsupport::OtherProgram;
  // One driver timeout plus three seconds of room for a slow machine.
  const auto bound = std::chrono::milliseconds(goods::kGoodsDatabaseTimeoutMs + 3000);
  app::MainWindow& w = CreateOnGoodsPage(1);
  auto& list = w.GoodsList();
  // Both kinds of hold must refuse every write with the same report.
  for (const OtherProgram::Holds holds : {OtherProgram::Holds::Everything, OtherProgram::Holds::Writing}) {
    SCOPED_TRACE(holds == OtherProgram::Holds::Everything ? "holding everything" : "writing");
    std::unique_ptr<GoodsEditorWindow> adding, modifying;
    for (const Write& action : PageWrites(adding, modifying)) {
      SCOPED_TRACE(action.what);
      list.SetCurrentRow(1);
      // Fresh editors for each write, because a refused write must leave the one it used showing
      // the user's input.
      adding = Editor(core::kEditorAdd);
      modifying = Editor(core::kEditorModify);
      dialogs_.shown.clear();
      OtherProgram other(dir_.DatabasePath(), holds);
      ASSERT_TRUE(other.Holding());
      const auto started = std::chrono::steady_clock::now();
      EXPECT_FALSE(action.run());
      const auto waited = std::chrono::steady_clock::now() - started;
      EXPECT_LT(waited, bound);
      ASSERT_EQ(dialogs_.shown.size(), 1u);
      const std::string text = Messages()[0];
      // The message starts with the nothing-saved line and CRLF, then carries the driver's lock
      // text and the database path.
      EXPECT_EQ(text.rfind(Gbk("没有保存任何改动：") + "\r\n", 0), 0u) << platform::GbkToUtf8(text);
      EXPECT_NE(text.find("database is locked"), std::string::npos) << text;
      EXPECT_NE(text.find(platform::Utf8ToGbk(dir_.DatabasePath())), std::string::npos) << platform::GbkToUtf8(text);
      EXPECT_EQ(dialogs_.shown[0].icon, platform::MessageIcon::Warning);
      other.LetGo();
      // Nothing changed, and the windows show what they showed.
      EXPECT_EQ(Count("tGoods"), 30);
      EXPECT_EQ(GoodsField("0002", "item_name"), Gbk("绿茶"));
      EXPECT_EQ(list.RowCount(), 8);
      // The editors keep what the user typed, for another try.
      if (std::string(action.what) == "adding goods") {
        EXPECT_EQ(adding->FieldText(GoodsEditorWindow::Number), "0099");
      }
      if (std::string(action.what) == "modifying goods") {
        EXPECT_EQ(modifying->FieldText(GoodsEditorWindow::Name), Gbk("改名"));
      }
    }
  }
}

// Another program's hold that ends within the database's busy time: the
// window's timers go on meanwhile (one of them is what lets the other
// program go), and the write then goes through.
TEST_F(GoodsPageTest, AWriteWaitsForAnotherProgramsHoldWithTheWindowAlive) {
  using testsupport::OtherProgram;
  app::MainWindow& w = CreateOnGoodsPage(1);
  auto& list = w.GoodsList();
  std::unique_ptr<GoodsEditorWindow> adding, modifying;
  // What each write leaves in the file.
  const std::map<std::string, std::function<void()>> checks = {
      {"adding goods", [&] { EXPECT_EQ(GoodsField("0099", "item_name"), Gbk("新品")); }},
      {"modifying goods",
       [&] { EXPECT_EQ(Count("tGoods", "[item_name]=" + goods::SqlLiteral(Gbk("改名"))), 1); }},
      {"deleting goods from the page", [&] { EXPECT_EQ(Count("tGoods"), 30); }},  // one added, one deleted
  };
  for (const Write& action : PageWrites(adding, modifying)) {
    SCOPED_TRACE(action.what);
    list.SetCurrentRow(1);
    adding = Editor(core::kEditorAdd);
    modifying = Editor(core::kEditorModify);
    dialogs_.shown.clear();
    OtherProgram other(dir_.DatabasePath(), OtherProgram::Holds::Writing);
    ASSERT_TRUE(other.Holding());
    // The timer lets the other program go on its third tick, 20 ms apart, so the write can only
    // finish if events are processed while it waits.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (++ticks == 3) other.LetGo();
    });
    timer.start(20);
    EXPECT_TRUE(action.run());
    timer.stop();
    // At least three ticks prove the window's timers ran during the write.
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    checks.at(action.what)();
  }
}

// Two extra rows share number 0002, so modify and delete must act on the chosen row only, by its
// row identity and not its number.
TEST_F(GoodsPageTest, GoodsSharingANumberAreModifiedAndDeletedOneAtATime) {
  // Files from elsewhere may hold several goods of one number.
  Sql({"insert into tGoods (item_no, item_name, item_clsno, item_subno) values ('0002', 'second', '01', '1')",
       "insert into tGoods (item_no, item_name, item_clsno, item_subno) values ('0002', 'third', '01', '2')"});
  app::MainWindow& w = CreateOnGoodsPage(1);
  auto& list = w.GoodsList();
  ASSERT_EQ(list.RowCount(), 10);
  const auto rowNamed = [&list](const std::string& name) {
    for (int row = 0; row < list.RowCount(); ++row)
      if (Cell(list, row, "品名") == name) return row;
    return -1;
  };
  // Reads straight from the file through its own connection, ordered by ID, so the rows of 0002
  // come back in insertion order.
  const auto stored = [this](const char* field) {
    platform::DatabaseConnection db;
    EXPECT_TRUE(db.OpenConnection(platform::SqliteConnectionText(dir_.DatabasePath())));
    std::vector<std::string> found;
    if (auto records = db.RunQuery(std::string("select ") + field + " from tGoods where item_no='0002' order by ID"))
      for (; !records->IsEnd(); records->MoveNext()) found.push_back(records->Field(0));
    return found;
  };

  list.SetCurrentRow(rowNamed("second"));
  AnswerWhenShown<GoodsEditorWindow> modify([](GoodsEditorWindow& editor) {
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Name), "second");
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Barcode), "1");
    editor.SetFieldText(GoodsEditorWindow::Name, "renamed");
    editor.SetFieldText(GoodsEditorWindow::Ingredients, "salt");
    editor.OkButton().click();
  });
  w.GoodsButton(1).click();
  EXPECT_EQ(modify.Shown(), 1);
  // Only the second row changed; the first keeps its name and ingredients, and the third keeps a
  // null ingredients field.
  EXPECT_EQ(stored("item_name"), (std::vector<std::string>{Gbk("绿茶"), "renamed", "third"}));
  EXPECT_EQ(stored("ifnull(item_supoth,'')"), (std::vector<std::string>{Gbk("水"), "salt", ""}));
  ASSERT_EQ(list.RowCount(), 10);
  EXPECT_GE(rowNamed("renamed"), 0);
  EXPECT_GE(rowNamed("third"), 0);

  dialogs_.messageAnswers = {platform::AnswerYes};
  list.SetCurrentRow(rowNamed("third"));
  w.GoodsButton(2).click();
  EXPECT_EQ(stored("item_name"), (std::vector<std::string>{Gbk("绿茶"), "renamed"}));
  // The list shows what the table holds: the other goods of 0002 stay.
  ASSERT_EQ(list.RowCount(), 9);
  EXPECT_GE(rowNamed(Gbk("绿茶")), 0);
  EXPECT_GE(rowNamed("renamed"), 0);

  list.SetCurrentRow(rowNamed(Gbk("绿茶")));
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(stored("item_name"), (std::vector<std::string>{"renamed"}));
  EXPECT_EQ(list.RowCount(), 8);
  EXPECT_GE(rowNamed("renamed"), 0);
  EXPECT_EQ(Count("tGoods"), 30);
  EXPECT_EQ(MarkedRows(list), 1);
}

// With an empty list neither modify nor delete opens anything or asks anything.
TEST_F(GoodsPageTest, ModifyAndDeleteNeedACurrentRow) {
  Sql({"delete from tGoods"});
  app::MainWindow& w = CreateOnGoodsPage();
  ASSERT_EQ(w.GoodsList().RowCount(), 0);
  AnswerWhenShown<GoodsEditorWindow> answer([](GoodsEditorWindow& editor) { editor.CancelButton().click(); });
  w.GoodsButton(1).click();
  w.GoodsButton(2).click();
  EXPECT_EQ(answer.Shown(), 0);
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(GoodsPageTest, AStatementTheDatabaseRefusesIsReportedAndTheInputKept) {
  // The trigger makes SQLite abort every insert with its own text, which the editor must report
  // while staying open with the input kept.
  Sql({"create trigger refuse before insert on tGoods begin select raise(abort, 'no new goods'); end"});
  app::MainWindow& w = CreateOnGoodsPage(1);
  AnswerWhenShown<GoodsEditorWindow> answer([&](GoodsEditorWindow& editor) {
    editor.SetFieldText(GoodsEditorWindow::Name, Gbk("新品"));
    editor.OkButton().click();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Name), Gbk("新品"));
    editor.CancelButton().click();
  });
  w.GoodsButton(0).click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("no new goods"), std::string::npos) << Messages()[0];
  EXPECT_EQ(Count("tGoods"), 30);
  EXPECT_EQ(w.GoodsList().RowCount(), 8);
}

TEST_F(GoodsPageTest, AGoodsDatabaseThatCannotBeOpenedEndsTheProgramWithAMessage) {
  app::MainWindow& w = CreateOnGoodsPage();
  // Removing the file after the page has loaded makes the editor's open fail, which ends the
  // program with exit code 1 and one message.
  fs::remove(dir_.DatabasePath());
  AnswerWhenShown<GoodsEditorWindow> answer([](GoodsEditorWindow& editor) { editor.CancelButton().click(); });
  w.GoodsButton(0).click();
  EXPECT_EQ(answer.Shown(), 0);
  EXPECT_EQ(exitCodes_, std::vector<int>{1});
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("StelvaneDB.db"), std::string::npos);
}

}  // namespace

namespace {

// Stored texts that are not what the editor would have typed: prices that
// are no numbers or not two-decimal, a class without a name, a class that
// no longer exists, goods without a class, ingredients over two lines.
class UntouchedGoodsTest : public GoodsPageTest {
 protected:
  // Stored values the editor would never produce: non-numeric, empty and null prices, empty,
  // vanished and nameless classes, and CRLF ingredients.
  void SetUp() override {
    GoodsPageTest::SetUp();
    Sql({"update tGoods set item_salpri='12.5' where item_no='0001'",
         Gbk("update tGoods set item_salpri='面议' where item_no='0002'"),
         "update tGoods set item_salpri='' where item_no='0003'",
         "update tGoods set item_salpri='see label' where item_no='0004'",
         "update tGoods set item_salpri=null where item_no='0009'",
         "update tGoods set item_clsno='' where item_no='0005'",
         "update tGoods set item_clsno='09' where item_no='0006'",
         "insert into tClass (item_clsno, item_clsname) values ('06', '')",
         "update tGoods set item_clsno='06' where item_no='0007'",
         "update tGoods set item_supoth='a' || char(13) || char(10) || 'b' where item_no='0008'"});
  }

  // Opens the goods row with 修改 and lets check look at the editor first.
  void ModifyRow(app::MainWindow& w, int row, const std::function<void(GoodsEditorWindow&)>& check) {
    // Modal like the page: the check runs inside the editor's loop and then OK is pressed.
    w.GoodsList().SetCurrentRow(row);
    AnswerWhenShown<GoodsEditorWindow> answer([&](GoodsEditorWindow& editor) {
      check(editor);
      editor.OkButton().click();
    });
    w.GoodsButton(1).click();
    EXPECT_EQ(answer.Shown(), 1);
  }
};

// Opening each of the 30 rows and pressing OK without edits must not touch the file at all.
TEST_F(UntouchedGoodsTest, OpeningEveryRowAndPressingOkLeavesTheFileByteForByte) {
  app::MainWindow& w = CreateOnGoodsPage();
  ASSERT_EQ(w.GoodsList().RowCount(), 30);
  const std::string before = testsupport::ReadFileBytes(dir_.DatabasePath());
  for (int row = 0; row < 30; ++row) {
    SCOPED_TRACE(row);
    ModifyRow(w, row, [](GoodsEditorWindow&) {});
  }
  EXPECT_TRUE(Messages().empty());
  // Compares raw bytes, so even a rewrite of identical values would fail.
  EXPECT_TRUE(testsupport::ReadFileBytes(dir_.DatabasePath()) == before) << "the goods database changed";
}

// A number price is listed with two decimals and anything else as stored; a missing or nameless
// class shows as its bare number, and an empty class as an empty entry.
TEST_F(UntouchedGoodsTest, PriceAndClassShowAsStored) {
  app::MainWindow& w = CreateOnGoodsPage();
  struct Case {
    const char* number;
    std::string listPrice, editorPrice, classNumber, comboText;
  };
  const Case cases[] = {
      {"0001", "12.50", "12.50", "01", Gbk("01 饮料")},
      {"0002", Gbk("面议"), Gbk("面议"), "01", Gbk("01 饮料")},
      {"0003", "", "", "01", Gbk("01 饮料")},
      {"0004", "see label", "see label", "01", Gbk("01 饮料")},
      {"0009", "", "", "02", Gbk("02 零食")},
      {"0005", "12.40", "12.40", "", ""},  // no class: an entry of its own, not the first class
      {"0006", "26.77", "26.77", "09", "09"},  // the class is gone
      {"0007", "9.48", "9.48", "06", "06"},    // the class has no name
  };
  auto& list = w.GoodsList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    int row = 0;
    while (row < list.RowCount() && Cell(list, row, "商品编号") != c.number) ++row;
    ASSERT_LT(row, list.RowCount());
    EXPECT_EQ(Cell(list, row, "价格"), c.listPrice);
    ModifyRow(w, row, [&](GoodsEditorWindow& editor) {
      EXPECT_EQ(editor.FieldText(GoodsEditorWindow::Price), c.editorPrice);
      EXPECT_EQ(editor.CurrentClassNumber(), c.classNumber);
      EXPECT_EQ(ComboText(editor), c.comboText);
      // Another field edited: that one is written, price and class stay.
      editor.SetFieldText(GoodsEditorWindow::ShelfLife, "edited");
    });
    EXPECT_EQ(GoodsField(c.number, "item_period"), "edited");
    EXPECT_EQ(GoodsField(c.number, "item_clsno"), c.classNumber);
  }
  EXPECT_EQ(GoodsField("0001", "item_salpri"), "12.5");
  EXPECT_EQ(GoodsField("0002", "item_salpri"), Gbk("面议"));
  EXPECT_EQ(Count("tGoods", "[item_no]='0009' and [item_salpri] is null"), 1);
  // The print list shows them as the goods list does.
  w.ShowPage(3);
  EXPECT_EQ(Cell(w.PrintList(), 1, "价格"), Gbk("面议"));
  EXPECT_EQ(Cell(w.PrintList(), 2, "价格"), "");
  EXPECT_EQ(Cell(w.PrintList(), 0, "价格"), "12.50");
}

// Typed edits replace the stored values: the price as typed, and a vanished class with the chosen
// one.
TEST_F(UntouchedGoodsTest, AnEditedPriceOrClassIsSavedAsTyped) {
  app::MainWindow& w = CreateOnGoodsPage();
  ModifyRow(w, 0, [](GoodsEditorWindow& editor) { editor.SetFieldText(GoodsEditorWindow::Price, "3"); });
  EXPECT_EQ(GoodsField("0001", "item_salpri"), "3");
  // 0006 of the vanished class 09 moved to class 02 by the user.
  ModifyRow(w, 5, [](GoodsEditorWindow& editor) {
    ASSERT_EQ(editor.CurrentClassNumber(), "09");
    const int entry = editor.ClassCombo().findText(ToQString(Gbk("02 零食")));
    ASSERT_GE(entry, 0);
    editor.ClassCombo().setCurrentIndex(entry);
    editor.OnGoodsClassSelected(entry);
  });
  EXPECT_EQ(GoodsField("0006", "item_clsno"), "02");
}

// The next number is the class prefix followed by the largest all-digit remainder plus one, padded
// to five characters in all; numbers whose remainder has a non-digit are skipped.
TEST_F(GoodsPageTest, ProposedNumbersNeverCollide) {
  Sql({"delete from tGoods"});
  platform::DatabaseConnection db;
  ASSERT_TRUE(goods::OpenGoodsDatabase(db));
  struct Case {
    std::vector<std::string> numbers;  // goods numbers in use, each in class 01
    std::string classNumber, expected;
  };
  // For 01999999999999999999 the remainder 999999999999999999 plus one gives 1000000000000000000,
  // so the result is longer than the width instead of being cut.
  const Case cases[] = {
      {{}, "01", "01001"},
      {{}, "", "00001"},
      {{"01001", "01003"}, "01", "01004"},  // two goods, yet 01003 is taken
      {{"01001", "01003"}, "02", "02001"},
      {{"0109", "01x12", "0203"}, "01", "01010"},  // only digits after the prefix count
      {{"A0009", "A0010"}, "A", "A0011"},
      {{"0007", "12", "x9"}, "", "00013"},        // no class: every all-digit number
      {{"01999999999999999999"}, "01", "011000000000000000000"},
      {{"it's7"}, "it's", "it's8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classNumber + " after " + std::to_string(c.numbers.size()) + " numbers");
    Sql({"delete from tGoods"});
    std::vector<std::string> inserts;
    for (const std::string& number : c.numbers)
      inserts.push_back("insert into tGoods (item_no, item_clsno) values (" + goods::SqlLiteral(number) + ", '01')");
    Sql(inserts);
    // A prefix holding a quote still finds it8, so the prefix is matched literally.
    EXPECT_EQ(goods::NextGoodsNumber(db, "tGoods", 5, "item_no", c.classNumber), c.expected);
  }
}

// 0001 renumbered 01002 is the only class 01 goods, so the proposal is 01003 and saving as 01002
// names its goods.
TEST_F(GoodsPageTest, TheOverwriteQuestionNamesTheGoods) {
  Sql({"delete from tGoods where item_clsno='01' and item_no <> '0001'",
       "update tGoods set item_no='01002' where item_no='0001'"});
  app::MainWindow& w = CreateOnGoodsPage(1);
  (void)w;
  auto editor = Editor(core::kEditorAdd);
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Number), "01003");
  editor->SetFieldText(GoodsEditorWindow::Number, "01002");
  editor->SetFieldText(GoodsEditorWindow::Name, Gbk("新水"));
  dialogs_.shown.clear();
  dialogs_.messageAnswers = {platform::AnswerNo};
  EXPECT_FALSE(editor->SaveGoods(false));
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("系统数据库中已存在相同编号[01002 矿泉水]的商品，是否继续！")});
  EXPECT_EQ(GoodsField("01002", "item_name"), Gbk("矿泉水"));
}

// A prefix and padded number that do not make exactly 12 digits give no barcode and one message.
TEST_F(GoodsPageTest, ABarcodeThatIsNotTwelveDigitsIsRefused) {
  struct Case {
    bool confirmed;
    int prefix;
    std::string number;
  };
  // 690 plus ten digits is 13; a prefix of 69000000 with 01003 is also 13; spaces and letters are
  // not digits.
  const Case cases[] = {
      {true, 690, "1234567890"},  // 13 digits before the check digit
      {true, 690, "A0010"},       // a class number with a letter
      {true, 690, "  012"},
      {true, 69000000, "01003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    dialogs_.shown.clear();
    dialogs_.integerAnswers = {{c.confirmed, c.prefix}};
    EXPECT_EQ(goods::MakeEan13FromNumber(c.number, 12), "");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find(Gbk("不是12位数字")), std::string::npos) << platform::GbkToUtf8(Messages()[0]);
  }
  // In the editor the barcode field stays as it was.
  Sql({"insert into tClass (item_clsno, item_clsname) values ('A', 'letters')"});
  // The inserted class A is the sixth class, picker row 6.
  CreateOnGoodsPage(6);  // class A
  dialogs_.shown.clear();
  dialogs_.integerAnswers = {{true, 690}};
  auto editor = Editor(core::kEditorAdd);
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Number), "A0001");
  // Class A gives number A0001, which has a letter, so the barcode stays empty and the one message
  // is the refusal.
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Barcode), "");
  EXPECT_EQ(Messages().size(), 1u);
  editor->SetFieldText(GoodsEditorWindow::Barcode, "6900000010037");
  editor->GenerateButton().click();
  // A refused generation leaves the barcode already in the field unchanged.
  EXPECT_EQ(editor->FieldText(GoodsEditorWindow::Barcode), "6900000010037");
}

}  // namespace
