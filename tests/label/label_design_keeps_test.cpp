// What the user lays out in the design window is what Settings.ini keeps and
// the print job prints, after reopening the window and after OK: the item
// order, an emptied item list, user item names, the barcode item under any
// language, and the spinners and offsets.
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "goods/goods_writes.h"
#include "goods/list_queries.h"
#include "goods/sql_text.h"
#include "goods/user_columns.h"
#include "label/print_items.h"
#include "label_design_fixture.h"
#include "platform/preview_canvas.h"
#include "support/pdf_pages.h"
#include "support/pixel_count.h"
#include "support/print_labels_run.h"
#include "support/readback.h"

namespace labeltest {
namespace {

class DesignKeepsTest : public LabelDesignTest {
 protected:
  platform::ListView& Items() { return *C().PrintItemList; }
  std::vector<int64_t> RowNumbers() {
    std::vector<int64_t> numbers;
    for (int row = 0; row < Items().RowCount(); ++row) numbers.push_back(Items().RowValue(row));
    return numbers;
  }
  void PressOk() { C().OkButton->click(); }
  // The items the print job prints, in its order, UTF-8.
  std::vector<std::string> Printed() {
    platform::ListView printList;
    testsupport::AddPrintPageColumns(printList);
    std::vector<std::string> names;
    for (const label::PrintItem& item : label::LoadPrintItems(printList)) names.push_back(U(item.DisplayName));
    return names;
  }
  bool GoodsHasColumn(const std::string& gbk) { return connection_.RunQuery("select [" + gbk + "] from tGoods") != nullptr; }
};

TEST_F(DesignKeepsTest, TheItemOrderSurvivesReopeningAndOk) {
  WriteSettings({"[ListPrinterSettings]", "Listtext=Dalitxt1,Dalitxt2,Dalitxt4,Dalitxt2",
                 "Dalitxt1=品名,1,1,1,1,A,1,0,0,0,400", "Dalitxt2=条码,2,2,30,2,B,2,0,0,0,400",
                 "Dalitxt3=品类,3,3,3,3,C,3,0,0,0,400", "Dalitxt4=价格,4,4,4,4,D,4,0,0,0,400"});
  Open();
  // The stored order, each item once; item 3 is stored but not printed, so
  // not listed.
  EXPECT_EQ(RowNumbers(), (std::vector<int64_t>{1, 2, 4}));
  Items().SetCurrentRow(2);
  C().ItemUpButton->click();
  C().ItemUpButton->click();
  ASSERT_EQ(RowNumbers(), (std::vector<int64_t>{4, 1, 2}));
  PressOk();
  EXPECT_EQ(Setting("ListPrinterSettings", "Listtext"), "Dalitxt4,Dalitxt1,Dalitxt2");

  // Reopened and confirmed without a change, the order stays the user's.
  Open();
  EXPECT_EQ(RowNumbers(), (std::vector<int64_t>{4, 1, 2}));
  PressOk();
  EXPECT_EQ(Setting("ListPrinterSettings", "Listtext"), "Dalitxt4,Dalitxt1,Dalitxt2");
  EXPECT_EQ(Printed(), (std::vector<std::string>{"价格", "品名", "条码"}));
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DesignKeepsTest, AnEmptiedItemListIsStoredEmptyAfterAQuestion) {
  WriteSettings({"[ListPrinterSettings]", "Listtext=Dalitxt1,Dalitxt2", "Dalitxt1=品名,1,1,1,1,A,1,0,0,0,400",
                 "Dalitxt2=条码,2,2,2,2,B,2,0,0,0,400"});
  LabelDesignWindow& w = Open();
  QTest::keyClick(C().PrintItemList, Qt::Key_Delete);
  QTest::keyClick(C().PrintItemList, Qt::Key_Delete);
  ASSERT_EQ(Items().RowCount(), 0);

  // Answered No: nothing is stored and the window stays for more editing.
  dialogs_.messageAnswers.push_back(platform::AnswerNo);
  C().LabelWidthEdit->SetText("70.00");
  PressOk();
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"打印项目列表已清空，标签将不打印任何项目。确定要保存吗？"});
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Setting("ListPrinterSettings", "Listtext"), "Dalitxt1,Dalitxt2");
  EXPECT_EQ(Setting("Labelparameter", "lawidth"), "<missing>");

  dialogs_.messageAnswers.push_back(platform::AnswerYes);
  PressOk();
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Setting("ListPrinterSettings", "Listtext"), "");
  EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt1"), "<missing>");
  EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt2"), "<missing>");
  EXPECT_EQ(Setting("Labelparameter", "lawidth"), "70.00");
  // The label prints no item, and the old ones do not come back.
  EXPECT_TRUE(Printed().empty());
  Open();
  EXPECT_EQ(Items().RowCount(), 0);
  PressOk();  // nothing deleted this time: no question
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(Setting("ListPrinterSettings", "Listtext"), "");
  EXPECT_TRUE(Printed().empty());
}

TEST_F(DesignKeepsTest, UserItemNamesAreTrimmedSoTheGoodsColumnWorks) {
  Open();
  dialogs_.textAnswers.push_back({true, Gbk("  产地 \t")});
  C().AddUserItemButton->click();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"项目增加[产地]成功！"});
  dialogs_.textAnswers.push_back({true, Gbk("　等级　")});  // full-width blanks
  C().AddUserItemButton->click();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"项目增加[等级]成功！"});
  EXPECT_EQ(Setting("Addlisttext", "List1"), "产地");
  EXPECT_EQ(Setting("Addlisttext", "List2"), "等级");
  EXPECT_EQ(C().ItemNameList->item(9)->text().toStdString(), "产地");
  // The goods editor saves a user field by the name Settings.ini gives.
  for (const std::string& name : goods::UserColumnNames())
    EXPECT_TRUE(connection_.ExecuteStatement("update tGoods set [" + name + "]='x' where item_no='0001'")) << U(name);
}

TEST_F(DesignKeepsTest, NamesOfExistingColumnsAreRefused) {
  dir_.UseLanguage("en.lng", "English", {{"MainWinListVewe1", "Quantity"}, {"MainWinListVewe13", "Goods No."}});
  Open();
  const char* const refused[] = {"打印数量", "商品编号", "最近印数", "共计印数", "打印", "品类编号", " 打印数量 ",
                                 "Quantity",  "Goods No.", "item_name", "ITEM_NO",  "ID"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    dialogs_.textAnswers.push_back({true, Gbk(name)});
    C().AddUserItemButton->click();
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("此名称已是商品资料中的列名，不能作为项目名称：[", 0), 0u) << messages[0];
    EXPECT_EQ(C().ItemNameList->count(), 9);
    EXPECT_EQ(Setting("Addlisttext", "Listnumber"), "<missing>");
  }
}

// A column that no item lists (added by hand, or left behind) becomes the
// new item's with its data, instead of blocking its name for ever.
TEST_F(DesignKeepsTest, AddingTheNameOfAnUnlistedColumnTakesItOverWithItsData) {
  ASSERT_TRUE(connection_.ExecuteStatement("alter table tGoods add column [" + Gbk("产地") + "] varchar(200) NULL"));
  ASSERT_TRUE(connection_.ExecuteStatement("update tGoods set [" + Gbk("产地") + "]='" + Gbk("杭州") + "' where item_no='0001'"));
  Open();
  dialogs_.textAnswers.push_back({true, Gbk("产地")});
  C().AddUserItemButton->click();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"项目增加[产地]成功！"});
  EXPECT_EQ(Setting("Addlisttext", "List1"), "产地");
  EXPECT_EQ(Setting("Addlisttext", "Changing"), "<missing>");
  ASSERT_EQ(C().ItemNameList->count(), 10);
  EXPECT_EQ(C().ItemNameList->currentRow(), 9);
  EXPECT_EQ(U(goods::ReadField(connection_, "tGoods", Gbk("产地"), "item_no='0001'")), "杭州");
  // Deleting it drops the column and its data, as for any user item.
  dialogs_.messageAnswers.push_back(platform::AnswerYes);
  QTest::keyClick(C().ItemNameList, Qt::Key_Delete);
  EXPECT_EQ(TakeMessages().back(), "删除项目[产地]成功！");
  EXPECT_FALSE(GoodsHasColumn(Gbk("产地")));
  EXPECT_EQ(Setting("Addlisttext", "Changing"), "<missing>");
}

// The names a user item may not take and the columns it takes over, as the
// user types them while every shipped language lies in the language folder:
// a title of the print or goods list in any of them, in any ASCII case, is
// refused; a column that another program added while the window was open is
// taken over under its own spelling, whatever case the user typed.
TEST_F(DesignKeepsTest, ListTitlesOfEveryLanguageAreRefusedAndAHandMadeColumnIsTakenOver) {
  for (const char* file : {"english.lng", "schinese.lng", "tchinese.lng"})
    testsupport::WriteFileBytes(dir_.File(std::string("language/") + file),
                                testsupport::ReadFileBytes(std::string(STELVANE_SOURCE_DIR) + "/resources/language/" + file));
  Open();
  platform::DatabaseConnection other;
  ASSERT_TRUE(goods::OpenGoodsDatabase(other));
  ASSERT_TRUE(other.ExecuteStatement("alter table tGoods add column [HandCol2] varchar(200) NULL"));
  ASSERT_TRUE(other.ExecuteStatement("update tGoods set [HandCol2]='hand' where item_no='0001'"));
  const std::string refused = "此名称已是商品资料中的列名，不能作为项目名称：";
  struct Case {
    const char* typed;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"handcol2", {"项目增加[HandCol2]成功！"}},       // taken over, spelt as the column is
      {"HANDCOL2", {}},                                // registered already, in another case
      {"列印數量", {refused + "[列印數量]"}},          // the quantity, 中文（繁體）
      {"共計印數", {refused + "[共計印數]"}},          // the total, 中文（繁體）
      {"商品編號", {refused + "[商品編號]"}},          // the goods number of both lists, 中文（繁體）
      {"Quantity", {refused + "[Quantity]"}},          // English
      {"total printed", {refused + "[total printed]"}},
      {"GOODS NO.", {refused + "[GOODS NO.]"}},
      {"ingredients", {refused + "[ingredients]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs_.textAnswers.push_back({true, Gbk(c.typed)});
    C().AddUserItemButton->click();
    EXPECT_EQ(TakeMessages(), c.messages);
  }
  EXPECT_EQ(Setting("Addlisttext", "Listnumber"), "1");
  EXPECT_EQ(Setting("Addlisttext", "List1"), "HandCol2");
  ASSERT_EQ(C().ItemNameList->count(), 10);
  EXPECT_EQ(C().ItemNameList->item(9)->text().toStdString(), "HandCol2");
  EXPECT_EQ(goods::ReadField(connection_, "tGoods", "HandCol2", "item_no='0001'"), "hand");
  for (const std::string& column : goods::GoodsColumnNames(connection_))
    EXPECT_FALSE(platform::EqualsIgnoreAsciiCase(column, Gbk("列印數量")) || column == "handcol2") << U(column);
}

TEST_F(DesignKeepsTest, AStoredNameWithBlanksGetsItsColumnBack) {
  // An older version added the column with the blanks the user typed;
  // Settings.ini reads the name without them.
  ASSERT_TRUE(connection_.ExecuteStatement("alter table tGoods add column [" + Gbk(" 产地 ") + "] varchar(200) NULL"));
  WriteSettings({"[Addlisttext]", "Listnumber=1", "List1= 产地 "});
  ASSERT_EQ(Setting("Addlisttext", "List1"), "产地");
  EXPECT_FALSE(connection_.ExecuteStatement("update tGoods set [" + Gbk("产地") + "]='x'"));
  EXPECT_TRUE(goods::TrimUserColumnNames(connection_));
  EXPECT_TRUE(connection_.ExecuteStatement("update tGoods set [" + Gbk("产地") + "]='x'"));
  EXPECT_FALSE(GoodsHasColumn(Gbk(" 产地 ")));
  // A second run finds nothing to do.
  EXPECT_TRUE(goods::TrimUserColumnNames(connection_));
  // Deleting the item drops its column.
  Open();
  C().ItemNameList->setCurrentRow(9);
  dialogs_.messageAnswers.push_back(platform::AnswerYes);
  QTest::keyClick(C().ItemNameList, Qt::Key_Delete);
  EXPECT_EQ(TakeMessages().back(), "删除项目[产地]成功！");
  EXPECT_FALSE(GoodsHasColumn(Gbk("产地")));
}

TEST_F(DesignKeepsTest, UserItemsOfAnyNameAreAddedPrintedAndDeleted) {
  WriteSettings({"[Labelparameter]", "lawidth=90.00", "lahight=60.00", "paperwi=90.00", "paperhi=60.00",
                 "printype=1", "PitchLevel=0.00", "VerticSpac=0.00", "TopSpac=0.00", "LeftSpac=0.00",
                 "SelectPrinter=0"});
  // The end of a statement, an escape, a text, a parameter, a bracketed
  // name and a quoted one, to the driver; "[" and ";" open a section and a
  // comment to Settings.ini at the start of a line.
  const std::vector<std::string> names = {"a;b", "x{y}", "it's", "[q]", "w?z", "say \"hi\"", "产{地}"};
  Open();
  for (const std::string& name : names) {
    dialogs_.textAnswers.push_back({true, Gbk(name)});
    C().AddUserItemButton->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"项目增加[" + name + "]成功！"});
  }
  // A name no line of Settings.ini could hold is refused with why.
  dialogs_.textAnswers.push_back({true, "tab\x01here"});
  C().AddUserItemButton->click();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"项目名称中不能含有控制字符或无法识别的字符：[tabU+0001here]"});

  // Settings.ini names exactly the columns made.
  const auto columns = [this] {
    std::vector<std::string> made;
    for (const std::string& column : goods::GoodsColumnNames(connection_))
      if (column.rfind("item_", 0) != 0 && column != "ID") made.push_back(U(column));
    return made;
  };
  EXPECT_EQ(columns(), names);
  EXPECT_EQ(Setting("Addlisttext", "Listnumber"), std::to_string(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(Setting("Addlisttext", "List" + std::to_string(i + 1)), names[i]);
    EXPECT_EQ(C().ItemNameList->item(9 + static_cast<int>(i))->text().toStdString(), names[i]);
  }

  // Deleting one drops exactly its column; the others stay listed and made.
  C().ItemNameList->setCurrentRow(10);  // x{y}
  dialogs_.messageAnswers.push_back(platform::AnswerYes);
  QTest::keyClick(C().ItemNameList, Qt::Key_Delete);
  EXPECT_EQ(TakeMessages().back(), "删除项目[x{y}]成功！");
  std::vector<std::string> left = names;
  left.erase(left.begin() + 1);
  EXPECT_EQ(columns(), left);
  for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(Setting("Addlisttext", "List" + std::to_string(i + 1)), left[i]);
  EXPECT_EQ(Setting("Addlisttext", "Listnumber"), std::to_string(left.size()));
  EXPECT_EQ(Setting("Addlisttext", "List" + std::to_string(names.size())), "<missing>");
  window_.reset();

  // Every user item printed on the label, each on a line of its own.
  std::string order;
  for (size_t i = 0; i < left.size(); ++i) {
    const std::string key = "Dalitxt" + std::to_string(10 + i);
    order += (order.empty() ? "" : ",") + key;
    ASSERT_TRUE(platform::WriteSetting(
        dir_.SettingsPath(), "ListPrinterSettings", key,
        Gbk(left[i] + ",2," + std::to_string(2 + 7 * i) + ",80,6,DejaVu Sans,10,0,0,0,400")));
    ASSERT_TRUE(connection_.ExecuteStatement("update tGoods set " + goods::QuotedColumn(Gbk(left[i])) + "='value" +
                                             std::to_string(i) + "{" + std::to_string(i) + "};' where item_no='0001'"));
  }
  ASSERT_TRUE(platform::WriteSetting(dir_.SettingsPath(), "ListPrinterSettings", "Listtext", order));
  const std::string pdf = dir_.File("user_items.pdf");
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
  ASSERT_TRUE(result.listRead);
  ASSERT_EQ(result.outcome, label::PrintOutcome::Printed);
  const std::string text = testsupport::CommandOutput("pdftotext -enc UTF-8 " + testsupport::Quoted(pdf) + " -");
  for (size_t i = 0; i < left.size(); ++i)
    EXPECT_NE(text.find("value" + std::to_string(i) + "{" + std::to_string(i) + "};"), std::string::npos) << left[i];
}

// A language file that calls the barcode item, the preview's barcode name
// and the print list's barcode column three different things.
TEST_F(DesignKeepsTest, TheBarcodeItemIsOneItemUnderAnyLanguage) {
  WriteSettings({"[Labelparameter]", "lawidth=60.00", "lahight=40.00", "paperwi=60.00", "paperhi=40.00", "printype=1",
                 "PitchLevel=0.00", "VerticSpac=0.00", "TopSpac=0.00", "LeftSpac=0.00", "SelectPrinter=0",
                 "CheckDigit=1", "[ListPrinterSettings]", "Listtext=Dalitxt1,Dalitxt2",
                 "Dalitxt1=品名,2,1,56,4,DejaVu Sans,8,0,0,0,400", "Dalitxt2=条码,2,8,56,25,DejaVu Sans,10,0,0,0,400"});
  dir_.UseLanguage("odd.lng", "Odd",
                   {{"ProjectWinLista1", "Code"}, {"ProjectWinInfo11", "Barcode"}, {"MainWinListVewe4", "Bar code"}});

  Open();
  ASSERT_EQ(Items().RowCount(), 2);
  EXPECT_EQ(U(Items().CellText(1, 1)), "Code");
  EXPECT_EQ(Items().RowValue(1), 2);
  const QImage preview = C().LabelPreviewCanvas->Picture();
  testsupport::SaveForInspection(preview, "label_preview_odd_language");
  const testsupport::Decoded shown = testsupport::ReadBarcode(preview, "EAN-13");
  EXPECT_TRUE(shown.ok);
  EXPECT_EQ(shown.text, "6926652385187");

  // The job prints the same item as a barcode of the goods' code.
  const std::string pdf = dir_.File("odd.pdf");
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
  ASSERT_EQ(result.outcome, label::PrintOutcome::Printed);
  ASSERT_GE(testsupport::PdfPageCount(pdf), 1);
  const testsupport::Decoded printed = testsupport::ReadBarcode(testsupport::RenderPdfPage(pdf, 1, 300), "EAN-13");
  EXPECT_TRUE(printed.ok);
  EXPECT_EQ(printed.text, U(result.barcodes.at(0)));
}

TEST_F(DesignKeepsTest, EverySpinnerOfALayoutOrLabelSettingRedrawsThePreviews) {
  WriteSettings({"[Labelparameter]", "shape=3", "Autosuan=0"});
  LabelDesignWindow& w = Open([](label::LabelSettings& settings) { settings.pageSetup.AutoCompute = false; });
  struct Case {
    DesignEdit* label::DesignControls::*edit;
    bool label;  // the label preview too
  };
  const Case cases[] = {
      {&label::DesignControls::CornerSizeEdit, true},    {&label::DesignControls::RowsEdit, false},
      {&label::DesignControls::ColumnsEdit, false},      {&label::DesignControls::HorizontalGapEdit, false},
      {&label::DesignControls::VerticalGapEdit, false},  {&label::DesignControls::TopMarginEdit, false},
      {&label::DesignControls::LeftMarginEdit, false},   {&label::DesignControls::StartPositionEdit, false},
  };
  for (const Case& c : cases) {
    DesignEdit* edit = C().*c.edit;
    SCOPED_TRACE(edit->objectName().toStdString() + " " + U(edit));
    for (int step : {+1, -1}) {
      const int layoutDraws = w.LayoutPreviewDraws(), labelDraws = w.LabelPreviewDraws();
      const std::string before = edit->Text();
      edit->PressSpinner(step);
      EXPECT_NE(edit->Text(), before);
      EXPECT_GT(w.LayoutPreviewDraws(), layoutDraws);
      if (c.label) {
        EXPECT_GT(w.LabelPreviewDraws(), labelDraws);
      }
    }
  }
}

TEST_F(DesignKeepsTest, OffsetsAreStoredAsPlainDecimals) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"10", "8"},          {"1", "0.8"},          {"12.5", "10"},       {"0.00001", "0.000008"},
      {"-0.0001", "-0.00008"}, {"1250000", "1000000"}, {"1234567.8", "987654"}, {"0", "0"}};
  for (const auto& [typed, stored] : cases) {
    Open();
    C().XOffsetEdit->SetText(typed);
    C().YOffsetEdit->SetText(typed);
    PressOk();
    EXPECT_EQ(Setting("StelvaneSettings", "xoffset"), stored) << typed;
    EXPECT_EQ(Setting("StelvaneSettings", "yoffset"), stored) << typed;
  }
}

}  // namespace
}  // namespace labeltest

namespace labeltest {
namespace {

// Opening the window and pressing OK without an edit leaves every byte of
// Settings.ini as it was: values keep their stored spelling and keys their
// place, also where the window converts units (offsets, corner size).
class UntouchedDesignTest : public DesignKeepsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UntouchedDesignTest, OkWithoutAnEditChangesNoByte) {
  const std::string shipped = testsupport::ReadFileBytes(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini");
  // The unusual file: values spelt as a hand or an older version wrote them,
  // a rounded shape, typed rows.
  std::string bytes = shipped;
  std::vector<std::pair<std::string, std::string>> replaced;
  if (std::string(GetParam()) == "unusual")
    replaced = {{"lawidth=70.00", "lawidth=70"},
                {"shape=0", "shape=3\r\nshapesize=750"},
                {"Autosuan=1", "Autosuan=0\r\nRowsnum=4"},
                {"yoffset=0.00", "yoffset=12.5"},
                {"TopSpac=0.50", "TopSpac=.5"}};
  // A label wider and higher than the paper: the window warns, and the one
  // column it counts then is what the file holds.
  if (std::string(GetParam()) == "label_larger_than_paper")
    replaced = {{"lawidth=70.00", "lawidth=300.00"}, {"lahight=37.00", "lahight=400.00"}, {"Pouto=3", "Pouto=1"}};
  // Auto-compute turned off by hand with no rows typed: the rows that fit
  // the paper are in force and stay unpinned.
  if (std::string(GetParam()) == "rows_not_typed")
    replaced = {{"Autosuan=1", "Autosuan=0"}, {"lahight=37.00", "lahight=320.00"}};
  for (const auto& [from, to] : replaced) {
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
  }
  // The English language file that comes with the program, in use.
  if (std::string(GetParam()) == "english") {
    bytes += "[Language]\r\nCufile=english.lng\r\nCuname=English\r\n";
    testsupport::WriteFileBytes(dir_.File("language/english.lng"),
                                testsupport::ReadFileBytes(std::string(STELVANE_SOURCE_DIR) +
                                                           "/resources/language/english.lng"));
  }
  testsupport::WriteFileBytes(dir_.SettingsPath(), bytes);
  const std::string before = testsupport::ReadFileBytes(dir_.SettingsPath());
  Open();
  if (std::string(GetParam()) == "english") {
    ASSERT_EQ(U(C().PrintItemList->CellText(0, 1)), "Name");
  }
  C().OkButton->click();
  EXPECT_EQ(U(testsupport::ReadFileBytes(dir_.SettingsPath())), U(before));
}

INSTANTIATE_TEST_SUITE_P(Settings, UntouchedDesignTest, ::testing::Values("shipped", "unusual", "english", "label_larger_than_paper", "rows_not_typed"));

}  // namespace
}  // namespace labeltest
