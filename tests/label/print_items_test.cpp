/*
 * Tests how label print items are read from and written to the item section of the settings file.
 * LoadPrintItems follows the Listtext order key to each DalitxtN record of comma-separated fields
 * and ties every item to a column of the print list. LoadItemList and SaveItemList move the same
 * records to and from the design window's item list; saving rewrites Listtext in row order and
 * drops records no longer listed. Each test first writes the settings through the fixture's
 * WriteSettings, then reads stored keys back with Stored.
 */
#include <gtest/gtest.h>

#include <array>

#include <QDir>

#include "label/print_items.h"
#include "label_test_fixture.h"
#include "platform/ini.h"

namespace {

using labeltest::ProgramDirTest;
using namespace label;
using platform::Gbk;

// The base fixture supplies the program directory and its settings file; each test starts with no
// item records unless it writes some.
class PrintItemsTest : public ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    labeltest::AddPrintListColumns(printList);
    // The design window's item list: the marker column, then the 11 fields.
    for (int c = 0; c <= kItemFieldCount; ++c) itemList.AddColumn("c" + std::to_string(c), 40);
  }

  // Returns "<missing>" for an absent key, so a test can tell a removed key from one stored empty,
  // as SavingAnEmptyListStoresNoItem does with Listtext and Dalitxt2.
  std::string Stored(const std::string& key) {
    return platform::ReadSetting(SettingsFile(), kItemSection, key, "<missing>");
  }

  // Loaded items find their columns here by column title, so a test that renames or inserts a
  // title changes the ColumnIndex it expects.
  platform::ListView printList;
  platform::ListView itemList;
};

TEST_F(PrintItemsTest, NoStoredItemsGiveTheNineBuiltInItems) {
  const std::vector<PrintItem> items = LoadPrintItems(printList);
  // With no Listtext key at all, the nine built-in keys load with one shared default box and font.
  ASSERT_EQ(items.size(), 9u);
  const std::vector<std::string> names = {"品名", "条码", "品类", "价格", "净含量", "保质期", "生产标准号", "生产日期", "配料"};
  const std::vector<int> columns = {labeltest::ColName,  labeltest::ColBarcode,  labeltest::ColClass,
                                    labeltest::ColPrice, labeltest::ColNet,      labeltest::ColPeriod,
                                    labeltest::ColStandard, labeltest::ColDate, labeltest::ColIngredients};
  for (size_t i = 0; i < items.size(); ++i) {
    const PrintItem& item = items[i];
    EXPECT_EQ(item.DisplayName, Gbk(names[i]));
    EXPECT_EQ(item.ColumnIndex, columns[i]) << names[i];
    EXPECT_FLOAT_EQ(item.X, 0);
    EXPECT_FLOAT_EQ(item.Y, 0);
    EXPECT_FLOAT_EQ(item.Width, 37.29f);
    EXPECT_FLOAT_EQ(item.Height, 25.93f);
    EXPECT_EQ(item.FontName, "Arial");
    EXPECT_EQ(item.FontSize, 9);
    EXPECT_EQ(item.Underline, 0);
    EXPECT_EQ(item.StrikeOut, 0);
    EXPECT_EQ(item.Italic, 0);
    EXPECT_EQ(item.Weight, 400);
  }
}

TEST_F(PrintItemsTest, ARecordGivesEveryField) {
  // The fields are, in order: name, x, y, width, height, font name, font size, underline,
  // strike-out, italic and weight.
  WriteSettings({"[ListPrinterSettings]", "Listtext=Dalitxt4", "Dalitxt4=价格,1,2,30,8,宋体,12,0,0,0,700"});
  const std::vector<PrintItem> items = LoadPrintItems(printList);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].DisplayName, Gbk("价格"));
  EXPECT_EQ(items[0].ColumnIndex, labeltest::ColPrice);
  EXPECT_FLOAT_EQ(items[0].X, 1);
  EXPECT_FLOAT_EQ(items[0].Y, 2);
  EXPECT_FLOAT_EQ(items[0].Width, 30);
  EXPECT_FLOAT_EQ(items[0].Height, 8);
  EXPECT_EQ(items[0].FontName, Gbk("宋体"));
  EXPECT_EQ(items[0].FontSize, 12);
  EXPECT_EQ(items[0].Weight, 700);
}

TEST_F(PrintItemsTest, ThePrintOrderSkipsEmptyKeysAndRepeatsListedTwice) {
  // No records are written, so each listed key falls back to its built-in name: Dalitxt3 gives 品类
  // and Dalitxt1 gives 品名.
  WriteSettings({"[ListPrinterSettings]", "Listtext=Dalitxt3,,Dalitxt1,Dalitxt3,"});
  const std::vector<PrintItem> items = LoadPrintItems(printList);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].DisplayName, Gbk("品类"));
  EXPECT_EQ(items[1].DisplayName, Gbk("品名"));
  EXPECT_EQ(items[2].DisplayName, Gbk("品类"));
}

TEST_F(PrintItemsTest, ShortRecordsAreSkippedAndExtraFieldsIgnored) {
  WriteSettings({"[ListPrinterSettings]", "Listtext=Dalitxt1,Dalitxt2,Dalitxt5,Dalitxt10",
                 "Dalitxt1=品名,1,1,10,5,Arial,9,0,0,0",  // ten fields
                 "Dalitxt2=,x,2.5y,,-3,,9.9,1,2,3,401,extra,more", "Dalitxt5=", "Dalitxt10=保存名,0,0,1,1,A,1,0,0,0,0"});
  // Dalitxt1 has ten of its eleven fields and is skipped, and the empty Dalitxt5 is skipped too;
  // Dalitxt2 keeps its first eleven of thirteen fields; Dalitxt10 stays, so two items remain.
  const std::vector<PrintItem> items = LoadPrintItems(printList);
  ASSERT_EQ(items.size(), 2u);
  // Number fields without a number count 0; integers are truncated.
  EXPECT_EQ(items[0].DisplayName, Gbk("条码"));
  // The empty stored name is not used: a built-in key shows its own name, 条码 for Dalitxt2.
  EXPECT_FLOAT_EQ(items[0].X, 0);
  EXPECT_FLOAT_EQ(items[0].Y, 2.5f);
  EXPECT_FLOAT_EQ(items[0].Width, 0);
  EXPECT_FLOAT_EQ(items[0].Height, -3);
  EXPECT_EQ(items[0].FontName, "");
  EXPECT_EQ(items[0].FontSize, 9);
  EXPECT_EQ(items[0].Underline, 1);
  EXPECT_EQ(items[0].StrikeOut, 2);
  EXPECT_EQ(items[0].Italic, 3);
  EXPECT_EQ(items[0].Weight, 401);
  // A user item shows its stored name and has no column here.
  EXPECT_EQ(items[1].DisplayName, Gbk("保存名"));
  EXPECT_EQ(items[1].ColumnIndex, -1);
}

TEST_F(PrintItemsTest, UserItemsFindTheirUserColumn) {
  // The inserted column's title matches the stored name of Dalitxt10, while Dalitxt2, listed with
  // no record, still finds its built-in column.
  printList.InsertColumn(labeltest::ColIngredients + 1, Gbk("产地"), 80);
  WriteSettings({"[ListPrinterSettings]", "Listtext=Dalitxt10,Dalitxt2", "Dalitxt10=产地,0,0,1,1,A,1,0,0,0,0"});
  const std::vector<PrintItem> items = LoadPrintItems(printList);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].ColumnIndex, labeltest::ColIngredients + 1);
  EXPECT_EQ(items[1].ColumnIndex, labeltest::ColBarcode);
}

// Keys 1 to 9 ignore the stored name, 10 and up return it, a key without a number or with 0
// returns "", and the digits after the prefix decide, so Dalitxt1Dalitxt reads as key 1.
TEST_F(PrintItemsTest, ShownNamesOfKeys) {
  EXPECT_EQ(ItemDisplayName("Dalitxt2", "whatever"), Gbk("条码"));
  EXPECT_EQ(ItemDisplayName("Dalitxt9", ""), Gbk("配料"));
  EXPECT_EQ(ItemDisplayName("Dalitxt10", Gbk("用户项")), Gbk("用户项"));
  EXPECT_EQ(ItemDisplayName("Dalitxt12", "stored"), "stored");
  EXPECT_EQ(ItemDisplayName("Dalitxt", "stored"), "");
  EXPECT_EQ(ItemDisplayName("Dalitxt0", "stored"), "");
  EXPECT_EQ(ItemDisplayName("Dalitxt1Dalitxt", "stored"), Gbk("品名"));
}

TEST_F(PrintItemsTest, ALanguageFileRenamesBuiltInItems) {
  ASSERT_TRUE(QDir(QString::fromStdString(Dir())).mkdir("language"));
  WriteSettings({"[Language]", "Cufile=en.lng", "Cuname=English"});
  const std::string lng = Dir() + "/language/en.lng";
  // The [Language] Cufile names this file under language/; its TranslateLang entry
  // ProjectWinLista1 gives the shown name of Dalitxt2.
  platform::WriteSetting(lng, "Softsystem", "Prname", "Stelvane");
  platform::WriteSetting(lng, "Softsystem", "Langname", "English");
  platform::WriteSetting(lng, "TranslateLang", "ProjectWinLista1", "Barcode");
  EXPECT_EQ(ItemDisplayName("Dalitxt2", ""), "Barcode");
  // The column title must match the translated name for the item to find its column.
  printList.SetColumnTitle(labeltest::ColBarcode, "Barcode");
  const std::vector<PrintItem> items = LoadPrintItems(printList);
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[1].DisplayName, "Barcode");
  EXPECT_EQ(items[1].ColumnIndex, labeltest::ColBarcode);
}

// The first cell stays empty for the marker column; the row value is the key number the row is
// saved under.
void AddItemRow(platform::ListView& list, int number, const std::vector<std::string>& fields) {
  std::vector<std::string> cells(1);
  for (const std::string& f : fields) cells.push_back(Gbk(f));
  list.AddRow(std::move(cells), number);
}

TEST_F(PrintItemsTest, SavingWritesTheRowsInRowOrderAndLoadingShowsThemInThatOrder) {
  AddItemRow(itemList, 3, {"品类", "1", "2", "30", "8", "宋体", "12", "0", "0", "0", "700"});
  AddItemRow(itemList, 1, {"品名", "0", "0", "37.29", "25.93", "Arial", "9", "0", "0", "0", "400"});
  AddItemRow(itemList, 2, {"条码", "5", "6", "40", "20", "Arial", "8", "1", "0", "1", "400"});
  // Rows are saved in their row order, 3, 1, 2, not sorted by number, and each record line ends in
  // CRLF.
  SaveItemList(itemList, 9, "");
  EXPECT_EQ(Stored("Listtext"), "Dalitxt3,Dalitxt1,Dalitxt2");
  EXPECT_EQ(Stored("Dalitxt3"), Gbk("品类,1,2,30,8,宋体,12,0,0,0,700"));
  EXPECT_EQ(Stored("Dalitxt1"), Gbk("品名,0,0,37.29,25.93,Arial,9,0,0,0,400"));
  EXPECT_NE(SettingsBytes().find(Gbk("Dalitxt3=品类,1,2,30,8,宋体,12,0,0,0,700") + "\r\n"), std::string::npos);

  platform::ListView reopened;
  for (int c = 0; c <= kItemFieldCount; ++c) reopened.AddColumn("c", 40);
  LoadItemList(reopened, 9);
  ASSERT_EQ(reopened.RowCount(), 3);
  // Loading keeps the saved order, selects the first row and leaves every row image and the list
  // tag at 0.
  for (int row = 0; row < 3; ++row) EXPECT_EQ(reopened.RowValue(row), (std::array<int, 3>{3, 1, 2}[row]));
  EXPECT_EQ(reopened.CellText(1, 1), Gbk("品名"));
  EXPECT_EQ(reopened.CellText(0, 6), Gbk("宋体"));
  EXPECT_EQ(reopened.CellText(0, 11), "700");
  EXPECT_EQ(reopened.CurrentRow(), 0);
  EXPECT_EQ(reopened.RowImage(0), 0);
  EXPECT_EQ(reopened.tag, "0");

  // The print job now follows the saved order.
  const std::vector<PrintItem> items = LoadPrintItems(printList);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].DisplayName, Gbk("品类"));
  EXPECT_EQ(items[2].DisplayName, Gbk("条码"));
  EXPECT_EQ(items[2].Italic, 1);
}

TEST_F(PrintItemsTest, SavingDropsRecordsOfRemovedItemsAndTheExtraNumber) {
  WriteSettings({"[ListPrinterSettings]", "Listtext=Dalitxt1,Dalitxt5,Dalitxt11", "Dalitxt1=a,0,0,1,1,A,1,0,0,0,0",
                 "Dalitxt5=b,0,0,1,1,A,1,0,0,0,0", "Dalitxt11=c,0,0,1,1,A,1,0,0,0,0",
                 "Dalitxt12=d,0,0,1,1,A,1,0,0,0,0"});
  AddItemRow(itemList, 5, {"净含量", "1", "1", "1", "1", "A", "1", "0", "0", "0", "0"});
  // With ten names and "11" as the extra number, Dalitxt1 and Dalitxt11 go because no row holds
  // them, and only Dalitxt5 is listed.
  SaveItemList(itemList, 10, "11");
  EXPECT_EQ(Stored("Listtext"), "Dalitxt5");
  EXPECT_EQ(Stored("Dalitxt1"), "<missing>");
  EXPECT_EQ(Stored("Dalitxt11"), "<missing>");
  EXPECT_EQ(Stored("Dalitxt12"), "d,0,0,1,1,A,1,0,0,0,0");  // beyond the names and not the extra number
  // A built-in item keeps the name it was stored with, whatever the list shows.
  EXPECT_EQ(Stored("Dalitxt5"), "b,1,1,1,1,A,1,0,0,0,0");
}

TEST_F(PrintItemsTest, BuiltInItemsShownInAnotherLanguageAreStoredUnderTheirOwnNames) {
  ASSERT_TRUE(QDir(QString::fromStdString(Dir())).mkdir("language"));
  WriteSettings({"[Language]", "Cufile=en.lng", "Cuname=English", "[ListPrinterSettings]",
                 "Listtext=Dalitxt1,Dalitxt10", "Dalitxt1=品名,1,1,1,1,A,1,0,0,0,400",
                 "Dalitxt10=产地,2,2,2,2,A,2,0,0,0,400"});
  const std::string lng = Dir() + "/language/en.lng";
  platform::WriteSetting(lng, "Softsystem", "Prname", "Stelvane");
  platform::WriteSetting(lng, "Softsystem", "Langname", "English");
  platform::WriteSetting(lng, "TranslateLang", "ProjectWinLista0", "Name");
  platform::WriteSetting(lng, "TranslateLang", "ProjectWinLista3", "Price");
  // Built-in rows show their translated names in the list, here Name for Dalitxt1.
  LoadItemList(itemList, 10);
  ASSERT_EQ(itemList.RowCount(), 2);
  ASSERT_EQ(itemList.CellText(0, 1), "Name");
  // A built-in item added in English has no stored name yet.
  AddItemRow(itemList, 4, {"Price", "3", "3", "3", "3", "A", "3", "0", "0", "0", "700"});
  // Dalitxt4 is appended after the loaded rows and stored under its built-in name 价格, not the
  // shown Price; the user item Dalitxt10 keeps 产地.
  ASSERT_TRUE(SaveItemList(itemList, 10, "10"));
  EXPECT_EQ(Stored("Listtext"), "Dalitxt1,Dalitxt10,Dalitxt4");
  EXPECT_EQ(Stored("Dalitxt1"), Gbk("品名,1,1,1,1,A,1,0,0,0,400"));
  EXPECT_EQ(Stored("Dalitxt10"), Gbk("产地,2,2,2,2,A,2,0,0,0,400"));
  EXPECT_EQ(Stored("Dalitxt4"), Gbk("价格,3,3,3,3,A,3,0,0,0,700"));
}

TEST_F(PrintItemsTest, SavingAnEmptyListStoresNoItem) {
  WriteSettings({"[ListPrinterSettings]", "Listtext=Dalitxt2", "Dalitxt2=x,0,0,1,1,A,1,0,0,0,0"});
  // Listtext is written empty rather than removed, and an empty Listtext loads no items, unlike an
  // absent one, which gives the nine defaults.
  SaveItemList(itemList, 9, "2");
  EXPECT_EQ(Stored("Listtext"), "");
  EXPECT_EQ(Stored("Dalitxt2"), "<missing>");
  platform::ListView printList;
  EXPECT_TRUE(LoadPrintItems(printList).empty());
}

TEST_F(PrintItemsTest, LoadingShowsShortRecordsAndSkipsBlankOnesAndItemsBeyondTheNames) {
  WriteSettings({"[ListPrinterSettings]", "Dalitxt1=名,1,2", "Dalitxt2=　", "Dalitxt3=,", "Dalitxt4=x,1,1,1,1,A,1,0,0,0,0",
                 "Dalitxt12=user,0,0,1,1,A,1,0,0,0,0"});
  // Without a Listtext key, keys 1 to 3 are walked: Dalitxt1 shows its three fields and leaves the
  // rest empty, the blank Dalitxt2 is skipped, Dalitxt3 holding only a comma still shows, and
  // Dalitxt4 and Dalitxt12 lie beyond 3.
  LoadItemList(itemList, 3);
  ASSERT_EQ(itemList.RowCount(), 2);
  EXPECT_EQ(itemList.RowValue(0), 1);
  EXPECT_EQ(itemList.CellText(0, 1), Gbk("品名"));  // built-in items show their name
  EXPECT_EQ(itemList.CellText(0, 3), "2");
  EXPECT_EQ(itemList.CellText(0, 4), "");
  EXPECT_EQ(itemList.RowValue(1), 3);
  EXPECT_EQ(itemList.CellText(1, 1), Gbk("品类"));
}

TEST(PrintItemFields, SplittingKeepsInnerEmptyPiecesOnly) {
  using V = std::vector<std::string>;
  // Only one trailing empty piece is dropped: "a,," keeps one empty piece, "," gives a single
  // empty one, and a leading empty piece stays.
  EXPECT_EQ(SplitFields(""), V{});
  EXPECT_EQ(SplitFields("a"), V{"a"});
  EXPECT_EQ(SplitFields("a,"), V{"a"});
  EXPECT_EQ(SplitFields("a,,b"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitFields(",a"), (V{"", "a"}));
  EXPECT_EQ(SplitFields(","), V{""});
  EXPECT_EQ(SplitFields("a,,"), (V{"a", ""}));
}

}  // namespace
