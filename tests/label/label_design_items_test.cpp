// The print items of the label design window: rows added from the item
// names, the fields of the current row, moving, deleting, the font dialog,
// and user items added to and dropped from the real goods database.
#include <QPushButton>
#include <QToolButton>
#include <chrono>

#include "label/print_items.h"
#include "label/user_items.h"
#include "label_design_fixture.h"
#include "support/other_program.h"

namespace labeltest {
namespace {

using platform::FontSpec;

// Row cells 1 to 11 as UTF-8, joined by ",".
std::string Record(const platform::ListView& list, int row) {
  std::string record;
  // Column 0 is left out. Cells 1 to 11 start with name, X, Y, width, height, font and size; 8
  // holds underline, 10 italic and 11 the weight.
  for (int column = 1; column <= 11; ++column) record += (column > 1 ? "," : "") + U(list.CellText(row, column));
  return record;
}

// Helpers for the print item list and the item name list of the window the test opens.
class DesignItemsTest : public LabelDesignTest {
 protected:
  platform::ListView& Items() { return *C().PrintItemList; }
  // Double-clicks the item name at position.
  void AddName(int position) {
    // The row is made current first, then the double-click signal is emitted directly with that
    // item.
    C().ItemNameList->setCurrentRow(position);
    emit C().ItemNameList->itemDoubleClicked(C().ItemNameList->item(position));
  }
  // Whether tGoods has the column.
  bool GoodsHasColumn(const std::string& utf8) {
    // The name is converted with Gbk before it reaches the query; a null result means the select
    // failed, which is taken as the column being absent.
    return connection_.RunQuery("select [" + Gbk(utf8) + "] from tGoods") != nullptr;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < C().ItemNameList->count(); ++i) names.push_back(C().ItemNameList->item(i)->text().toStdString());
    return names;
  }
  // On the print list the Delete key removes the current row; on the name list it deletes a user
  // item.
  void PressDelete(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Delete); }
};

TEST_F(DesignItemsTest, ANameAddsARowWithTheDefaultRecord) {
  LabelDesignWindow& w = Open();
  const int draws = w.LabelPreviewDraws();
  // Position 1 in the name list is item number 2, which is added with the default record: at 0,0,
  // 37.29 x 25.93, Arial 9, weight 400.
  AddName(1);
  ASSERT_EQ(Items().RowCount(), 1);
  EXPECT_EQ(Items().RowValue(0), 2);
  EXPECT_EQ(Record(Items(), 0), "条码,0,0,37.29,25.93,Arial,9,0,0,0,400");
  // The new row becomes current and carries image 0, the current-row marker; the fields and the
  // apply button caption show it.
  EXPECT_EQ(Items().CurrentRow(), 0);
  EXPECT_EQ(Items().RowImage(0), 0);
  EXPECT_EQ(U(C().Listname), "条码");
  EXPECT_EQ(U(C().Wcoordinate), "37.29");
  EXPECT_EQ(U(C().Hcoordinate), "25.93");
  EXPECT_EQ(C().FWeight->currentText().toStdString(), "400 标准");
  EXPECT_EQ(U(C().ApplyItemButton), "设置当前项目[条码]");
  EXPECT_EQ(w.LabelPreviewDraws(), draws + 1);

  // A second name takes the marker from the first row.
  AddName(5);
  ASSERT_EQ(Items().RowCount(), 2);
  EXPECT_EQ(Items().CurrentRow(), 1);
  EXPECT_EQ(Items().RowImage(0), -1);  // the marker moved
  EXPECT_EQ(Items().RowImage(1), 0);
  EXPECT_EQ(U(C().Listname), "保质期");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DesignItemsTest, AnItemAlreadyListedByNameOrNumberIsRefused) {
  WriteSettings({"[ListPrinterSettings]", "Dalitxt2=renamed,1,2,3,4,Arial,9,0,0,0,400"});
  LabelDesignWindow& w = Open();
  ASSERT_EQ(Items().RowCount(), 1);
  // The row shows the built-in name, not the "renamed" text stored in its record.
  EXPECT_EQ(U(Items().CellText(0, 1)), "条码");
  // The renamed row still has number 2, so adding item 2 must be refused by its number.
  Items().SetCellText(0, 1, Gbk("别名"));  // a row of item 2 whatever its name
  const int draws = w.LabelPreviewDraws();
  AddName(1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"项目设置列表中已存在此项目，请直接设置！"});
  EXPECT_EQ(Items().RowCount(), 1);
  // No redraw on a refusal.
  EXPECT_EQ(w.LabelPreviewDraws(), draws);
  // ItemRowExists matches on either the name or the number: the alias matches with any number,
  // while 品名 with number 1 matches neither.
  EXPECT_TRUE(w.ItemRowExists(Gbk("别名"), 99));
  EXPECT_FALSE(w.ItemRowExists(Gbk("品名"), 1));
}

TEST_F(DesignItemsTest, WeightsSelectTheirEntry) {
  struct Case {
    const char* text;
    int entry;
  };
  // Multiples of 100 up to 900 pick entry value / 100, and 450, empty or non-numeric text picks 0.
  // A leading number is read, so 700.00000001 gives 7 and 800abc gives 8.
  for (const Case& c : {Case{"0", 0}, Case{"100", 1}, Case{"700", 7}, Case{"900", 9}, Case{"450", 0}, Case{"", 0},
                        Case{"x", 0}, Case{"700.00000001", 7}, Case{"800abc", 8}})
    EXPECT_EQ(LabelDesignWindow::WeightEntryIndex(c.text), c.entry) << c.text;
}

TEST_F(DesignItemsTest, ApplyWritesTheFieldsAsTyped) {
  WriteSettings({"[ListPrinterSettings]", "Dalitxt4=价格,1,2,30,8,宋体,12,0,0,0,450"});
  LabelDesignWindow& w = Open();
  EXPECT_EQ(C().FWeight->currentIndex(), 0);  // 450 is no entry
  // The empty X and the 2.5 Y are written as typed, with no reformatting.
  C().Xcoordinate->SetText("");
  C().Ycoordinate->SetText("2.5");
  C().FType->SetText(Gbk("黑体"));
  C().FSize->SetText("14");
  C().FItalic->SetText("1");
  C().FUnline->SetText("2");
  const int draws = w.LabelPreviewDraws();
  // Apply writes the fields into the current row: underline 2 lands in column 8 and italic 1 in
  // column 10, and weight entry 0 writes 0 instead of the stored 450.
  C().ApplyItemButton->click();
  EXPECT_EQ(Record(Items(), 0), "价格,,2.5,30,8,黑体,14,2,0,1,0");
  EXPECT_EQ(w.LabelPreviewDraws(), draws + 1);
  C().FWeight->setCurrentIndex(7);
  C().ApplyItemButton->click();
  EXPECT_EQ(U(Items().CellText(0, 11)), "700");

  // Without a current row nothing changes, but the preview redraws.
  Items().SetCurrentRow(-1);
  C().FType->SetText("Other");
  C().ApplyItemButton->click();
  EXPECT_EQ(U(Items().CellText(0, 6)), "黑体");
  // Two applies and this one each redrew, so three in total.
  EXPECT_EQ(w.LabelPreviewDraws(), draws + 3);
}

TEST_F(DesignItemsTest, ACommaCannotReachTheRecord) {
  WriteSettings({"[ListPrinterSettings]", "Dalitxt1=品名,1,2,30,8,Arial,9,0,0,0,400"});
  Open();
  // The record is comma-joined, so a comma in the font name is refused with a message and the row
  // keeps Arial.
  C().FType->SetText("Arial, Bold");
  C().ApplyItemButton->click();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"项目名称和字体名称中不能含有逗号“,”：[Arial, Bold]"});
  EXPECT_EQ(U(Items().CellText(0, 6)), "Arial");
  // Nor from the font dialog.
  FontSpec chosen;
  chosen.faceName = "Font, Inc";
  // The scripted font dialog answers OK with a face name that holds a comma; the window refuses it
  // and keeps Arial in the field.
  dialogs_.fontAnswers.push_back({true, chosen});
  C().FType->SetText("Arial");
  C().FontButton->click();
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(U(C().FType), "Arial");
}

TEST_F(DesignItemsTest, RowsMoveWithTheirNumberAndCells) {
  // Three rows numbered 1, 2 and 3 with distinct cells, so each move can be traced.
  WriteSettings({"[ListPrinterSettings]", "Dalitxt1=品名,1,1,1,1,A,1,0,0,0,400",
                 "Dalitxt2=条码,2,2,2,2,B,2,0,0,0,400", "Dalitxt3=品类,3,3,3,3,C,3,0,0,0,700"});
  LabelDesignWindow& w = Open();
  ASSERT_EQ(Items().RowCount(), 3);
  int draws = w.LabelPreviewDraws();
  C().ItemUpButton->click();  // row 0: nothing
  EXPECT_EQ(Items().RowValue(0), 1);
  EXPECT_EQ(w.LabelPreviewDraws(), draws);

  // Down swaps the current row with the next one, moving number, cells and marker together, and
  // the current row follows the moved item.
  C().ItemDownButton->click();
  EXPECT_EQ(Items().RowValue(0), 2);
  EXPECT_EQ(Items().RowValue(1), 1);
  EXPECT_EQ(Record(Items(), 1), "品名,1,1,1,1,A,1,0,0,0,400");
  EXPECT_EQ(Record(Items(), 0), "条码,2,2,2,2,B,2,0,0,0,400");
  EXPECT_EQ(Items().CurrentRow(), 1);
  EXPECT_EQ(Items().RowImage(1), 0);
  EXPECT_EQ(Items().RowImage(0), -1);
  EXPECT_EQ(U(C().Listname), "品名");
  EXPECT_EQ(w.LabelPreviewDraws(), ++draws);

  // The item reaches the last row; a further Down changes nothing and does not redraw.
  C().ItemDownButton->click();
  EXPECT_EQ(Items().RowValue(2), 1);
  EXPECT_EQ(Items().CurrentRow(), 2);
  C().ItemDownButton->click();  // the last row: nothing
  EXPECT_EQ(Items().RowValue(2), 1);
  EXPECT_EQ(w.LabelPreviewDraws(), draws + 1);

  // Up swaps it back over item 3, and the fields follow the current row.
  C().ItemUpButton->click();
  EXPECT_EQ(Items().RowValue(1), 1);
  EXPECT_EQ(Items().RowValue(2), 3);
  EXPECT_EQ(Record(Items(), 2), "品类,3,3,3,3,C,3,0,0,0,700");
  EXPECT_EQ(U(C().Listname), "品名");  // the fields follow the current row
  EXPECT_EQ(U(C().FType), "A");
}

TEST_F(DesignItemsTest, AfterADeleteOnlyTheCurrentRowCarriesTheMarker) {
  // Each of the four rows is deleted in turn, on a fresh window each time.
  for (int deleted : {0, 1, 2, 3}) {
    SCOPED_TRACE(deleted);
    WriteSettings({"[ListPrinterSettings]", "Dalitxt1=品名,1,1,1,1,A,1,0,0,0,400",
                   "Dalitxt2=条码,2,2,2,2,B,2,0,0,0,400", "Dalitxt3=品类,3,3,3,3,C,3,0,0,0,700",
                   "Dalitxt4=价格,4,4,4,4,D,4,0,0,0,400"});
    Open();
    Items().SetCurrentRow(deleted);
    PressDelete(&Items());
    ASSERT_EQ(Items().RowCount(), 3);
    const int current = Items().CurrentRow();
    // The row before the deleted one becomes current, or row 0 when the first was deleted;
    // deleting row 3 makes row 2 current.
    EXPECT_EQ(current, std::max(deleted - 1, 0));
    // Exactly one row carries image 0.
    for (int row = 0; row < Items().RowCount(); ++row) EXPECT_EQ(Items().RowImage(row), row == current ? 0 : -1) << row;
    // The fields show the current row.
    EXPECT_EQ(U(C().FType), U(Items().CellText(current, 6)));
  }
}

TEST_F(DesignItemsTest, DeleteMakesThePreviousRowCurrent) {
  WriteSettings({"[ListPrinterSettings]", "Dalitxt1=品名,1,1,1,1,A,1,0,0,0,400",
                 "Dalitxt2=条码,2,2,2,2,B,2,0,0,0,400", "Dalitxt3=品类,3,3,3,3,C,3,0,0,0,700"});
  LabelDesignWindow& w = Open();
  // Deleting the last of three rows makes row 1 current, with one redraw.
  Items().SetCurrentRow(2);
  int draws = w.LabelPreviewDraws();
  PressDelete(&Items());
  ASSERT_EQ(Items().RowCount(), 2);
  EXPECT_EQ(Items().CurrentRow(), 1);
  EXPECT_EQ(Items().RowImage(1), 0);
  EXPECT_EQ(U(C().Listname), "条码");
  EXPECT_EQ(w.LabelPreviewDraws(), ++draws);

  // Deleting row 0 leaves item 2 as the only row, and it is current.
  Items().SetCurrentRow(0);
  PressDelete(&Items());
  ASSERT_EQ(Items().RowCount(), 1);
  EXPECT_EQ(Items().CurrentRow(), 0);
  EXPECT_EQ(Items().RowValue(0), 2);
  EXPECT_EQ(Items().RowImage(0), 0);
  EXPECT_EQ(U(C().Listname), "条码");

  // The last row goes; the fields keep what they showed.
  PressDelete(&Items());
  EXPECT_EQ(Items().RowCount(), 0);
  EXPECT_EQ(U(C().Listname), "条码");
  EXPECT_EQ(U(C().FType), "B");
  PressDelete(&Items());  // nothing left
  // The three real deletes redrew; the press on an empty list did not.
  EXPECT_EQ(w.LabelPreviewDraws(), draws + 3);
  EXPECT_TRUE(TakeMessages().empty());
  // A deleted built-in item can be added again.
  AddName(0);
  EXPECT_EQ(Items().RowCount(), 1);
}

// Records the font the dialog is opened with.
class SeedRecordingDialogs : public platform::ScriptedDialogs {
 public:
  // Each font the dialog is opened with, in order.
  std::vector<FontSpec> seeds;
  // Records the seed, then answers from the scripted queue.
  bool FontDialog(FontSpec* font) override {
    seeds.push_back(*font);
    return ScriptedDialogs::FontDialog(font);
  }
};

TEST_F(DesignItemsTest, TheFontDialogFillsTheFieldsButNotTheRow) {
  SeedRecordingDialogs fonts;
  // The window uses this test's dialogs while the provider is in scope.
  platform::ScopedDialogProvider provider(&fonts);
  // A record with size 9.5, underline 1, italic text 01 and weight 700, to see how each is read
  // into the seed.
  WriteSettings({"[ListPrinterSettings]", "Dalitxt1=品名,1,2,30,8,Arial,9.5,1,0,01,700"});
  LabelDesignWindow& w = Open();
  FontSpec chosen;
  chosen.faceName = Gbk("文泉驿正黑");
  chosen.points = 16;
  chosen.italic = false;
  chosen.underline = true;
  chosen.strikeOut = true;
  fonts.fontAnswers.push_back({true, chosen});
  const int draws = w.LabelPreviewDraws();
  // The dialog is seeded from the row; a size of 9.5 gives 9 points.
  C().FontButton->click();
  ASSERT_EQ(fonts.seeds.size(), 1u);
  EXPECT_EQ(fonts.seeds[0].faceName, "Arial");
  EXPECT_EQ(fonts.seeds[0].points, 9);
  EXPECT_FALSE(fonts.seeds[0].italic);  // "1" only
  EXPECT_TRUE(fonts.seeds[0].underline);
  EXPECT_FALSE(fonts.seeds[0].strikeOut);
  // The answer fills the fields but not the row, and nothing redraws until Apply.
  EXPECT_EQ(U(C().FType), "文泉驿正黑");
  EXPECT_EQ(U(C().FSize), "16");
  EXPECT_EQ(U(C().FItalic), "0");
  EXPECT_EQ(U(C().FUnline), "1");
  EXPECT_EQ(U(C().FStrikeOut), "1");
  EXPECT_EQ(C().FWeight->currentIndex(), 7);
  EXPECT_EQ(Record(Items(), 0), "品名,1,2,30,8,Arial,9.5,1,0,01,700");
  EXPECT_EQ(w.LabelPreviewDraws(), draws);

  // Cancelled: nothing changes.
  fonts.fontAnswers.push_back({false, chosen});
  C().FSize->SetText("20");
  C().FontButton->click();
  // A cancelled answer leaves the fields as they were.
  EXPECT_EQ(U(C().FSize), "20");
  // Without a current row the dialog does not open.
  Items().SetCurrentRow(-1);
  // The cancelled dialog was the second seed; with no current row this click opens nothing, so no
  // third seed appears.
  C().FontButton->click();
  EXPECT_EQ(fonts.seeds.size(), 2u);
}

// ---- User items ----

TEST_F(DesignItemsTest, AUserItemBecomesAColumnAndAName) {
  Open();
  // The scripted answer stands in for the name the user types.
  dialogs_.textAnswers.push_back({true, Gbk("产地")});
  // A new name adds a column to tGoods, stores the count and the name under Addlisttext, and is
  // appended to the 9 built-in names, where it becomes current.
  C().AddUserItemButton->click();
  ASSERT_GE(dialogs_.shown.size(), 1u);
  EXPECT_EQ(U(dialogs_.shown[0].text), "请输入需要增加的项目：");
  EXPECT_EQ(U(dialogs_.shown[0].title), "项目增加");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"项目增加[产地]成功！"});
  EXPECT_TRUE(GoodsHasColumn("产地"));
  EXPECT_EQ(Setting("Addlisttext", "Listnumber"), "1");
  EXPECT_EQ(Setting("Addlisttext", "List1"), "产地");
  ASSERT_EQ(C().ItemNameList->count(), 10);
  EXPECT_EQ(C().ItemNameList->currentRow(), 9);
  EXPECT_EQ(C().ItemNameList->item(9)->text().toStdString(), "产地");
  EXPECT_EQ(Items().RowCount(), 0);  // not put on the label by itself

  // A double click puts it on the label as item 10.
  AddName(9);
  // User item k gets number 9 + k, so the first one is item 10.
  ASSERT_EQ(Items().RowCount(), 1);
  EXPECT_EQ(Items().RowValue(0), 10);
  // The goods rows take values in the new column.
  EXPECT_TRUE(connection_.ExecuteStatement("update tGoods set [" + Gbk("产地") + "]='x'"));
}

TEST_F(DesignItemsTest, NamesThatCannotBeUserItems) {
  WriteSettings({"[Addlisttext]", "Listnumber=1", "List1=产地"});
  Open();
  struct Case {
    const char* typed;
    bool answered;
    std::vector<std::string> messages;
  };
  // Cancelled, empty, built-in and registered names are dropped without a message, while control
  // characters, commas and existing tGoods columns are refused with one message each. "\x01b" is a
  // single escape of 0x1B, since a hex escape takes every hex digit after it.
  const Case cases[] = {
      {"ignored", false, {}},    // cancelled
      {"", true, {}},            // empty
      {"价格", true, {}},        // a built-in name as shown
      {"产地", true, {}},        // already registered
      // The refusal shows the control by its code.
      {"a\x01b", true, {"项目名称中不能含有控制字符或无法识别的字符：[aU+001B]"}},
      {"a\x7F", true, {"项目名称中不能含有控制字符或无法识别的字符：[aU+007F]"}},
      {"a,b", true, {"项目名称和字体名称中不能含有逗号“,”：[a,b]"}},
      // A column tGoods already has.
      {"item_no", true, {"此名称已是商品资料中的列名，不能作为项目名称：[item_no]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs_.textAnswers.push_back({c.answered, Gbk(c.typed)});
    C().AddUserItemButton->click();
    EXPECT_EQ(TakeMessages(), c.messages);
    EXPECT_EQ(C().ItemNameList->count(), 10);
    EXPECT_EQ(Setting("Addlisttext", "Listnumber"), "1");
  }
  // The refused comma name left no column behind.
  EXPECT_FALSE(GoodsHasColumn("a,b"));
}

TEST_F(DesignItemsTest, WithoutTheGoodsDatabaseAddingFails) {
  Open();
  // With no shared goods connection the add fails and no count is written.
  core::SharedGoodsConnection = nullptr;
  dialogs_.textAnswers.push_back({true, Gbk("产地")});
  C().AddUserItemButton->click();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"项目增加[产地]失败！"});
  EXPECT_EQ(Setting("Addlisttext", "Listnumber"), "<missing>");
}

TEST_F(DesignItemsTest, AddingWhenSettingsCannotBeWrittenLeavesNoColumn) {
  Open();
  // With the settings file blocked, the add fails and no column is made; the two messages come in
  // this order.
  BlockSettingsWrites();
  dialogs_.textAnswers.push_back({true, Gbk("产地")});
  C().AddUserItemButton->click();
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"设置文件Settings.ini无法写入，设置未能保存！",
                                                      "项目增加[产地]失败！"}));
  EXPECT_FALSE(GoodsHasColumn("产地"));
  // Still only the 9 built-in names.
  EXPECT_EQ(C().ItemNameList->count(), 9);
  // Once the file can be written again the same name goes through.
  UnblockSettingsWrites();
  dialogs_.textAnswers.push_back({true, Gbk("产地")});
  C().AddUserItemButton->click();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"项目增加[产地]成功！"});
  EXPECT_TRUE(GoodsHasColumn("产地"));
}

class UserItemDeleteTest : public DesignItemsTest {
 protected:
  // Three tGoods columns and three registered names give items 10, 11 and 12; the print order is
  // 12, 1, 10, 11.
  void SetUp() override {
    DesignItemsTest::SetUp();
    for (const char* name : {"产地", "等级", "颜色"})
      ASSERT_TRUE(connection_.ExecuteStatement("alter table tGoods add column [" + Gbk(name) + "] varchar(200)"));
    WriteSettings({"[Addlisttext]", "Listnumber=3", "List1=产地", "List2=等级", "List3=颜色",
                   "[ListPrinterSettings]", "Listtext=Dalitxt12,Dalitxt1,Dalitxt10,Dalitxt11",
                   "Dalitxt1=品名,0,0,10,5,Arial,9,0,0,0,400", "Dalitxt10=产地,1,1,10,5,Arial,9,0,0,0,400",
                   "Dalitxt11=等级,2,2,10,5,Arial,9,0,0,0,400", "Dalitxt12=颜色,3,3,10,5,Arial,9,0,0,0,400"});
  }
  // Selects a name and presses Del on the name list.
  void DeleteName(int position) {
    // Makes the name current, then presses Del on the name list.
    C().ItemNameList->setCurrentRow(position);
    PressDelete(C().ItemNameList);
  }
};

TEST_F(UserItemDeleteTest, DelOnABuiltInNameAsksNothing) {
  Open();
  // Position 3 is a built-in name: no question is asked and there are still 12 names.
  DeleteName(3);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(C().ItemNameList->count(), 12);
}

TEST_F(UserItemDeleteTest, AnsweredNoNothingChanges) {
  Open();
  const std::string before = testsupport::ReadFileBytes(dir_.SettingsPath());
  dialogs_.messageAnswers.push_back(platform::AnswerNo);
  DeleteName(10);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  // The confirm box shows this text and title, with Yes/No buttons and the question icon.
  EXPECT_EQ(U(dialogs_.shown[0].text), "确定要删除项目[等级]吗？\r\n删除项目的同时将删除项目所对应的全部数据！");
  EXPECT_EQ(U(dialogs_.shown[0].title), "删除项目");
  EXPECT_EQ(dialogs_.shown[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_EQ(dialogs_.shown[0].icon, platform::MessageIcon::Question);
  EXPECT_TRUE(GoodsHasColumn("等级"));
  EXPECT_EQ(C().ItemNameList->count(), 12);
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.SettingsPath()), before);
}

TEST_F(UserItemDeleteTest, DeletingTheMiddleItemKeepsTheLaterRecordWithItsName) {
  Open();
  ASSERT_EQ(Items().RowCount(), 4);
  dialogs_.messageAnswers.push_back(platform::AnswerYes);
  // Position 10 is 等级, item 11, and the question is answered Yes.
  DeleteName(10);
  EXPECT_EQ(TakeMessages().back(), "删除项目[等级]成功！");
  EXPECT_FALSE(GoodsHasColumn("等级"));
  EXPECT_TRUE(GoodsHasColumn("颜色"));
  // The names after it move down, so 颜色 becomes List2 and the count becomes 2.
  EXPECT_EQ(Setting("Addlisttext", "Listnumber"), "2");
  EXPECT_EQ(Setting("Addlisttext", "List2"), "颜色");
  EXPECT_EQ(Setting("Addlisttext", "List3"), "<missing>");
  EXPECT_EQ(Names().size(), 11u);
  EXPECT_EQ(Names().back(), "颜色");
  // The current name moves to the one that took the deleted position.
  EXPECT_EQ(C().ItemNameList->currentRow(), 10);
  // The row went, the later item (first in print order) moved to number 11
  // and the list was saved.
  ASSERT_EQ(Items().RowCount(), 3);
  // Item 12 becomes 11: its record moves from Dalitxt12 to Dalitxt11, and the print order drops
  // Dalitxt11 and renames Dalitxt12, giving Dalitxt11,Dalitxt1,Dalitxt10.
  EXPECT_EQ(Items().RowValue(0), 11);
  EXPECT_EQ(U(Items().CellText(0, 1)), "颜色");
  EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt11"), "颜色,3,3,10,5,Arial,9,0,0,0,400");
  EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt12"), "<missing>");
  EXPECT_EQ(Setting("ListPrinterSettings", "Listtext"), "Dalitxt11,Dalitxt1,Dalitxt10");

  // Opened again, every remaining item is back with its own record.
  Open();
  ASSERT_EQ(Items().RowCount(), 3);
  EXPECT_EQ(Record(Items(), 0), "颜色,3,3,10,5,Arial,9,0,0,0,400");
  EXPECT_EQ(Items().RowValue(0), 11);
}

TEST_F(UserItemDeleteTest, AnItemWithoutARowStillMovesTheLaterRecords) {
  Open();
  Items().SetCurrentRow(3);  // 等级, item 11, last in print order
  // The row of 等级 is removed first, so only the stored records refer to it.
  PressDelete(&Items());
  ASSERT_EQ(Items().RowCount(), 3);
  dialogs_.messageAnswers.push_back(platform::AnswerYes);
  DeleteName(10);
  EXPECT_EQ(TakeMessages().back(), "删除项目[等级]成功！");
  // Nothing was saved from the list, but the stored records moved along.
  EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt11"), "颜色,3,3,10,5,Arial,9,0,0,0,400");
  EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt12"), "<missing>");
  EXPECT_EQ(Setting("ListPrinterSettings", "Listtext"), "Dalitxt11,Dalitxt1,Dalitxt10");
  EXPECT_EQ(Items().RowValue(0), 11);
  // Adding a new user item does not find a stale record.
  dialogs_.textAnswers.push_back({true, Gbk("尺码")});
  C().AddUserItemButton->click();
  // After reopening there are 9 built-in and 3 user names, and still 3 rows.
  Open();
  ASSERT_EQ(C().ItemNameList->count(), 12);
  EXPECT_EQ(Items().RowCount(), 3);
}

TEST_F(UserItemDeleteTest, DeletingTheLastUserItemDeletesTheCount) {
  WriteSettings({"[Addlisttext]", "Listnumber=1", "List1=产地", "[ListPrinterSettings]",
                 "Dalitxt10=产地,1,1,10,5,Arial,9,0,0,0,400"});
  Open();
  ASSERT_EQ(Items().RowCount(), 1);
  dialogs_.messageAnswers.push_back(platform::AnswerYes);
  // Position 9 is the only user name.
  DeleteName(9);
  EXPECT_EQ(TakeMessages().back(), "删除项目[产地]成功！");
  EXPECT_EQ(Setting("Addlisttext", "Listnumber"), "<missing>");
  EXPECT_EQ(Setting("Addlisttext", "List1"), "<missing>");
  EXPECT_EQ(Items().RowCount(), 0);
  // An emptied list is not saved; the record itself is gone with its item.
  EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt10"), "<missing>");
  // The current name moves to position 8, the last built-in one.
  EXPECT_EQ(C().ItemNameList->currentRow(), 8);
}

TEST_F(UserItemDeleteTest, AFailedDropChangesNothing) {
  WriteSettings({"[Addlisttext]", "Listnumber=1", "List1=尺码"});  // no such column
  Open();
  dialogs_.messageAnswers.push_back(platform::AnswerYes);
  // The drop fails in the database, so settings and names stay as they were.
  DeleteName(9);
  // The closing message says that nothing was saved, and the driver's why.
  const std::string message = TakeMessages().back();
  // rfind at 0 checks that the message starts with the failure and the nothing-saved lines; the
  // driver text follows them.
  EXPECT_EQ(message.rfind("删除项目[尺码]失败！\r\n没有保存任何改动：\r\n", 0), 0u) << message;
  EXPECT_NE(message.find("no such column"), std::string::npos) << message;
  EXPECT_EQ(Setting("Addlisttext", "List1"), "尺码");
  EXPECT_EQ(C().ItemNameList->count(), 10);
}

// Another program holding the goods database: the drop waits one driver
// timeout (two or more before), then nothing is saved and the user is told.
TEST_F(UserItemDeleteTest, AFileHeldByAnotherProgramSavesNothingAndSaysSo) {
  Open();
  const std::string before = testsupport::ReadFileBytes(dir_.SettingsPath());
  // OtherProgram holds the database file until LetGo.
  testsupport::OtherProgram other(dir_.DatabasePath());
  ASSERT_TRUE(other.Holding());
  dialogs_.messageAnswers.push_back(platform::AnswerYes);
  const auto started = std::chrono::steady_clock::now();
  DeleteName(10);
  // The delete may take one driver timeout plus 3 seconds at most.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(goods::kGoodsDatabaseTimeoutMs + 3000));
  const std::string message = TakeMessages().back();
  EXPECT_EQ(message.rfind("删除项目[等级]失败！\r\n没有保存任何改动：\r\n", 0), 0u) << message;
  EXPECT_NE(message.find("database is locked"), std::string::npos) << message;
  // Released before the column check, so the query can read the file.
  other.LetGo();
  EXPECT_TRUE(GoodsHasColumn("等级"));
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.SettingsPath()), before);
  EXPECT_EQ(C().ItemNameList->count(), 12);
  EXPECT_EQ(Items().RowCount(), 4);
}

TEST_F(UserItemDeleteTest, WhenSettingsCannotBeWrittenTheColumnStays) {
  Open();
  BlockSettingsWrites();
  dialogs_.messageAnswers.push_back(platform::AnswerYes);
  DeleteName(9);
  // The question, the write failure and the failed delete come in this order.
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"确定要删除项目[产地]吗？\r\n删除项目的同时将删除项目所对应的全部数据！",
                                                      "设置文件Settings.ini无法写入，设置未能保存！",
                                                      "删除项目[产地]失败！"}));
  EXPECT_TRUE(GoodsHasColumn("产地"));
  EXPECT_EQ(Setting("Addlisttext", "List1"), "产地");
  EXPECT_EQ(C().ItemNameList->count(), 12);
  EXPECT_EQ(Items().RowCount(), 4);
}

TEST(DropGoodsColumnTest, ANameNoUserColumnCanHaveRunsNothing) {
  platform::DatabaseConnection closed;  // any statement would fail with "not connected"
  closed.SetLastError("untouched");
  // A name with a control character is turned down before any statement runs, as LastError keeps
  // the seeded text; the empty name is handled the same way.
  EXPECT_FALSE(label::DropGoodsColumn(closed, "tGoods", "a\x01b"));
  EXPECT_EQ(closed.LastError(), "untouched");
  EXPECT_FALSE(label::DropGoodsColumn(closed, "tGoods", ""));
  EXPECT_EQ(closed.LastError(), "untouched");
  // A name with "]" is a user column like any other: the statement runs.
  EXPECT_FALSE(label::DropGoodsColumn(closed, "tGoods", "a]b"));
  // The statement ran and failed on the closed connection.
  EXPECT_EQ(closed.LastError(), "not connected");
}

}  // namespace
}  // namespace labeltest
