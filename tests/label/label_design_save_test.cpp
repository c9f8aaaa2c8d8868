// OK of the label design window: exactly the keys it owns written back to a
// real GBK Settings.ini, read back by the next opening and by the print job.
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <sys/inotify.h>
#include <cmath>

#include "label/print_items.h"
#include "label_design_fixture.h"
#include "support/pdf_pages.h"
#include "support/disk_faults.h"
#include "support/file_events.h"
#include "support/print_labels_run.h"
#include "support/read_only_folder.h"

namespace labeltest {
namespace {

// Every key OK writes into [Labelparameter] when it starts from no file, 25 in all. Rowsnum and
// shapesize are not among them, because the defaults have auto-compute on and a plain rectangle.
const std::set<std::string> kLabelKeys = {
    "Textlinespa", "lawidth",   "lahight",    "shape",      "printype",   "barcmode",  "patype",
    "codetype",    "showchar",  "charmode",   "paperwi",    "paperhi",    "Autosuan",  "CheckDigit",
    "PaperDirec",  "Pouto",     "PitchLevel", "VerticSpac", "TopSpac",    "LeftSpac",  "StartPosit",
    "OrderSun",    "MirrorLoc", "PrinBorder", "SelectPrinter"};
// The seven [StelvaneSettings] keys that the same OK writes. They are compared as a set, so an
// extra key fails the test as surely as a missing one.
const std::set<std::string> kStelvaneKeys = {"Direction", "xoffset", "yoffset", "Darkness",
                                             "Speed",     "PortNum", "PrinterDllVer"};

class DesignSaveTest : public LabelDesignTest {
 protected:
  // Clicking OK runs the window's whole accept path: checks, the settings write and the in-memory
  // page setup.
  void PressOk() { C().OkButton->click(); }
};

TEST_F(DesignSaveTest, OkWritesExactlyTheWindowsKeys) {
  // With no Settings.ini, every stored value below comes from the window's own defaults.
  std::filesystem::remove(dir_.SettingsPath());
  LabelDesignWindow& w = Open();
  PressOk();
  // A successful OK accepts the dialog and hides it.
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(SectionKeys("Labelparameter"), kLabelKeys);
  EXPECT_EQ(SectionKeys("StelvaneSettings"), kStelvaneKeys);
  // No item row, so no item record is written.
  EXPECT_TRUE(SectionKeys("ListPrinterSettings").empty());
  const std::map<std::string, std::string> expected = {
      {"lawidth", "90.00"},  {"lahight", "55.00"},   {"shape", "0"},        {"printype", "0"},
      {"barcmode", "0"},     {"patype", "5"},        {"codetype", "12"},    {"showchar", "0"},
      {"charmode", "0"},     {"paperwi", "210.00"},  {"paperhi", "297.00"}, {"Autosuan", "1"},
      {"CheckDigit", "1"},   {"PaperDirec", "0"},    {"Pouto", "2"},        {"PitchLevel", "2.00"},
      {"VerticSpac", "2.00"}, {"TopSpac", "4.00"},   {"LeftSpac", "5.00"},  {"StartPosit", "1"},
      {"OrderSun", "0"},     {"MirrorLoc", "0"},     {"PrinBorder", "0"},   {"SelectPrinter", "1"},
      {"Textlinespa", "0.00"}};
  // Streaming the key into the failure message names which of the 25 values differs.
  for (const auto& [key, value] : expected) EXPECT_EQ(Setting("Labelparameter", key), value) << key;
  const std::map<std::string, std::string> stelvane = {{"Direction", "T"}, {"xoffset", "0"},   {"yoffset", "0"},
                                                       {"Darkness", "8"},  {"Speed", "2"},     {"PortNum", "1"},
                                                       {"PrinterDllVer", "PPLB"}};
  for (const auto& [key, value] : stelvane) EXPECT_EQ(Setting("StelvaneSettings", key), value) << key;
  // GBK with CRLF line ends throughout.
  const std::string bytes = testsupport::ReadFileBytes(dir_.SettingsPath());
  // Every LF byte must follow a CR. The ASSERT stops at the first bare LF rather than reporting
  // each one.
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r');
    }
  // An OK on defaults raises no message box at all.
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DesignSaveTest, EditedSettingsComeBackAtTheNextOpening) {
  // The file holds keys the window does not own (color, PrinVolu, [Other] keep) and a language and
  // port that no control below touches. Both kinds must survive the rewrite.
  WriteSettings({"[Language]", "Cufile=", "[Other]", "keep=保留", "[Labelparameter]", "color=255", "PrinVolu=3",
                 "[StelvaneSettings]", "PrinterDllVer=PPLA", "PortNum=4"});
  Open();
  C().LabelWidthEdit->SetText("60.00");
  C().LabelHeightEdit->SetText(Gbk("40毫米"));  // stored as typed
  C().Textlinespa->SetText("0.50");
  C().DiamondRadio->click();
  Choose(C().RotationList, 1);
  Choose(C().SymbologyList, 24);
  Choose(C().ShowTextList, 1);
  Choose(C().TextSideList, 1);
  // Entry 3 of the paper list is Legal, which later gives the 215.90 x 355.60 page size.
  Choose(C().PaperList, 3);
  C().LandscapeRadio->click();
  C().AutoComputeCheckBox->click();
  C().ColumnsEdit->SetText("3");
  C().RowsEdit->SetText("6");
  C().StartPositionEdit->SetText("4");
  C().ColumnOrderRadio->click();
  C().MirrorCheckBox->click();
  C().CutPointsCheckBox->click();
  C().DefaultPrinterCheckBox->click();
  C().FlipCheckBox->click();
  C().CheckDigitCheckBox->click();
  C().XOffsetEdit->SetText("12.5");
  C().YOffsetEdit->SetText("1.00");
  C().DarknessEdit->SetText("18");
  // Clearing any messages raised by the edits lets the check after OK see only what OK itself
  // said.
  TakeMessages();
  PressOk();
  EXPECT_TRUE(TakeMessages().empty());

  EXPECT_EQ(Setting("Labelparameter", "lahight"), "40毫米");
  EXPECT_EQ(Setting("Labelparameter", "shape"), "2");
  EXPECT_EQ(Setting("Labelparameter", "barcmode"), "1");
  EXPECT_EQ(Setting("Labelparameter", "codetype"), "24");
  EXPECT_EQ(Setting("Labelparameter", "patype"), "3");
  // The Legal paper height is stored from the chosen entry, not from the edits.
  EXPECT_EQ(Setting("Labelparameter", "paperhi"), "355.60");
  EXPECT_EQ(Setting("Labelparameter", "PaperDirec"), "1");
  EXPECT_EQ(Setting("Labelparameter", "Autosuan"), "0");
  EXPECT_EQ(Setting("Labelparameter", "OrderSun"), "1");
  EXPECT_EQ(Setting("Labelparameter", "MirrorLoc"), "1");
  // Ticking cut points stores PrinBorder 3, the same value that reopens with only that box ticked.
  EXPECT_EQ(Setting("Labelparameter", "PrinBorder"), "3");
  // SelectPrinter is stored inverted: ticking the default-printer box turns the default 1 into 0.
  EXPECT_EQ(Setting("Labelparameter", "SelectPrinter"), "0");
  EXPECT_EQ(Setting("Labelparameter", "CheckDigit"), "0");
  EXPECT_EQ(Setting("StelvaneSettings", "Direction"), "B");
  // The offsets go out scaled by 0.8: the typed 12.5 becomes 10, and 1.00 becomes 0.8 on the next
  // line.
  EXPECT_EQ(Setting("StelvaneSettings", "xoffset"), "10");
  EXPECT_EQ(Setting("StelvaneSettings", "yoffset"), "0.8");
  // The hidden port and printer-language controls were never touched, so the values read from the
  // file are written back unchanged.
  EXPECT_EQ(Setting("StelvaneSettings", "PortNum"), "4");
  EXPECT_EQ(Setting("StelvaneSettings", "PrinterDllVer"), "PPLA");
  EXPECT_EQ(Setting("StelvaneSettings", "Darkness"), "18");
  // Keys the window does not own stay.
  EXPECT_EQ(Setting("Other", "keep"), "保留");
  EXPECT_EQ(Setting("Labelparameter", "color"), "255");
  EXPECT_EQ(Setting("Labelparameter", "PrinVolu"), "3");
  // A diamond stores no corner size, so the key is absent.
  EXPECT_EQ(Setting("Labelparameter", "shapesize"), "<missing>");

  // The page setup in memory follows at once.
  const label::PageSetup& page = label::ProgramLabelSettings().pageSetup;
  EXPECT_EQ(page.PaperWidth, "215.90");
  EXPECT_EQ(page.PaperHeight, "355.60");
  EXPECT_FALSE(page.AutoCompute);
  EXPECT_FALSE(page.ShowPrinterDialog);
  EXPECT_EQ(page.Rows, 6);

  // The next opening shows it all again.
  Open([](label::LabelSettings& s) { s.pageSetup.Rows = 6; });
  EXPECT_EQ(U(C().LabelWidthEdit), "60.00");
  EXPECT_EQ(U(C().LabelHeightEdit), "40毫米");
  EXPECT_EQ(U(C().Textlinespa), "0.50");
  EXPECT_TRUE(C().DiamondRadio->isChecked());
  EXPECT_EQ(ComboEntry(C().RotationList), "1.180");
  EXPECT_EQ(ComboEntry(C().SymbologyList), "EMC");
  // Show-text entry 1 reopens as "1.假", the second list entry.
  EXPECT_EQ(ComboEntry(C().ShowTextList), "1.假");
  EXPECT_EQ(ComboEntry(C().TextSideList), "1.上方");
  EXPECT_EQ(ComboEntry(C().PaperList), "Legal");
  EXPECT_TRUE(C().LandscapeRadio->isChecked());
  EXPECT_FALSE(C().AutoComputeCheckBox->isChecked());
  EXPECT_EQ(U(C().RowsEdit), "6");
  EXPECT_EQ(U(C().ColumnsEdit), "3");
  EXPECT_EQ(U(C().StartPositionEdit), "4");
  EXPECT_TRUE(C().ColumnOrderRadio->isChecked());
  EXPECT_TRUE(C().MirrorCheckBox->isChecked());
  EXPECT_TRUE(C().CutPointsCheckBox->isChecked());
  EXPECT_TRUE(C().DefaultPrinterCheckBox->isChecked());
  EXPECT_TRUE(C().FlipCheckBox->isChecked());
  EXPECT_FALSE(C().CheckDigitCheckBox->isChecked());
  // Reading divides by the same 0.8: the stored 10 shows as 12.5 again, and the stored 0.8 as 1 on
  // the next line, not as 1.00.
  EXPECT_EQ(U(C().XOffsetEdit), "12.5");
  EXPECT_EQ(U(C().YOffsetEdit), "1");
  // PortNum 4 selects the entry "COM1："; the default PortNum 1 selects "LPT1：".
  EXPECT_EQ(ComboEntry(C().PortList), "COM1：");
  EXPECT_EQ(U(C().DarknessEdit), "18");
}

TEST_F(DesignSaveTest, TheCornerSizeIsStoredOnlyWithTheRoundedRectangle) {
  const double dpi = Open().logicalDpiX();
  C().RoundedRectangleRadio->click();
  C().CornerSizeEdit->SetText("40");
  PressOk();
  EXPECT_EQ(Setting("Labelparameter", "shape"), "3");
  // The corner size is typed in screen pixels and stored in hundredths of a millimetre. At 96 dpi,
  // 40 px × 2540 / 96 = 1058.33, rounded to 1058.
  const int expected = static_cast<int>(std::lround(40 * 2540.0 / dpi));
  EXPECT_EQ(Setting("Labelparameter", "shapesize"), std::to_string(expected));
  if (dpi == 96) {
    EXPECT_EQ(Setting("Labelparameter", "shapesize"), "1058");
  }

  Open();
  EXPECT_TRUE(C().RoundedRectangleRadio->isChecked());
  // Converting back (1058 × 96 / 2540 = 39.99) rounds to the typed 40.
  EXPECT_EQ(U(C().CornerSizeEdit), "40");
  C().EllipseRadio->click();
  PressOk();
  EXPECT_EQ(Setting("Labelparameter", "shape"), "1");
  // Leaving the rounded rectangle removes shapesize from the file, not just from the window.
  EXPECT_EQ(Setting("Labelparameter", "shapesize"), "<missing>");

  // A later rounded rectangle starts again from 8 mm.
  Open();
  C().RoundedRectangleRadio->click();
  // The default 800 hundredths (8 mm) converted to pixels: 30 at 96 dpi.
  EXPECT_EQ(U(C().CornerSizeEdit), std::to_string(std::lround(800 * dpi / 2540.0)));
}

TEST_F(DesignSaveTest, TheItemListIsSavedInRowOrder) {
  WriteSettings({"[Addlisttext]", "Listnumber=1", "List1=产地", "[ListPrinterSettings]",
                 "Listtext=Dalitxt1,Dalitxt2,Dalitxt3,Dalitxt10", "Dalitxt1=品名,1,1,1,1,A,1,0,0,0,400",
                 "Dalitxt2=条码,2,2,2,2,B,2,0,0,0,400", "Dalitxt3=品类,3,3,3,3,C,3,0,0,0,400",
                 "Dalitxt10=产地,4,4,4,4,D,4,0,0,0,400"});
  Open();
  platform::ListView& items = *C().PrintItemList;
  ASSERT_EQ(items.RowCount(), 4);
  // Row 3 is 产地; moving it up puts it in row 2, ahead of 品类.
  items.SetCurrentRow(3);
  C().ItemUpButton->click();  // 产地 before 品类
  items.SetCurrentRow(2);     // 产地
  C().Xcoordinate->SetText("9.5");
  // Apply copies the edited X coordinate into the current row's record.
  C().ApplyItemButton->click();
  items.SetCurrentRow(1);
  // Pressing Delete on the list removes its current row, 条码 (Dalitxt2).
  QTest::keyClick(&items, Qt::Key_Delete);  // 条码 goes
  PressOk();
  // Listtext follows the rows as they now stand, and the deleted row's record is removed rather
  // than left behind.
  EXPECT_EQ(Setting("ListPrinterSettings", "Listtext"), "Dalitxt1,Dalitxt10,Dalitxt3");
  EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt10"), "产地,9.5,4,4,4,D,4,0,0,0,400");
  EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt2"), "<missing>");
  EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt1"), "品名,1,1,1,1,A,1,0,0,0,400");
  // The print job reads the items in that order.
  platform::ListView printList;
  printList.AddColumn(Gbk("品名"), 80);
  const std::vector<label::PrintItem> printed = label::LoadPrintItems(printList);
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(U(printed[1].DisplayName), "产地");
  EXPECT_FLOAT_EQ(printed[1].X, 9.5f);
}

TEST_F(DesignSaveTest, AnItemListThatOpenedEmptyStoresNothing) {
  // A print order whose record is missing: the window shows no row.
  WriteSettings({"[ListPrinterSettings]", "Listtext=Dalitxt1"});
  Open();
  ASSERT_EQ(C().PrintItemList->RowCount(), 0);
  PressOk();
  EXPECT_TRUE(TakeMessages().empty());
  // An item list that opened empty leaves the stored print order as it was instead of clearing it.
  EXPECT_EQ(Setting("ListPrinterSettings", "Listtext"), "Dalitxt1");
  EXPECT_EQ(Setting("Labelparameter", "lawidth"), "90.00");  // the rest is written
}

TEST_F(DesignSaveTest, AFailedWriteIsReportedAndTheWindowStays) {
  LabelDesignWindow& w = Open();
  // A marker value: if a failed OK still copied the page setup into memory, this would change.
  label::ProgramLabelSettings().pageSetup.PaperWidth = "before";
  BlockSettingsWrites();
  C().LabelWidthEdit->SetText("70.00");
  PressOk();
  // A file that cannot be written is reported by its own name, and OK is refused.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"设置文件Settings.ini无法写入，设置未能保存！"});
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(label::ProgramLabelSettings().pageSetup.PaperWidth, "before");
  // Nothing reached the file, so lawidth is still absent.
  EXPECT_EQ(Setting("Labelparameter", "lawidth"), "<missing>");
  // Once the file can be written, OK goes through.
  UnblockSettingsWrites();
  // The same unchanged edit is saved by a second OK once writes are allowed again.
  PressOk();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Setting("Labelparameter", "lawidth"), "70.00");
}

// The whole design goes in one rewrite of Settings.ini, so that a program
// stopped at any moment leaves all of it or none (design_ok_kill_test
// kills it); an OK without an edit rewrites nothing.
TEST_F(DesignSaveTest, OkStoresTheWholeDesignInOneRewriteAndNothingWithoutAnEdit) {
  WriteSettings({"[Labelparameter]", "lawidth=90.00", "[ListPrinterSettings]", "Listtext=Dalitxt1",
                 "Dalitxt1=品名,4,4,30,8,DejaVu Sans,9,0,0,0,400"});
  Open();
  // The file lacks most owned keys, so this OK rewrites it. The watcher below starts only
  // afterwards, so this rewrite is not counted.
  PressOk();  // every key the window owns, once
  testsupport::FileEvents events(dir_.Path(), IN_MOVED_TO | IN_CREATE | IN_CLOSE_WRITE);
  ASSERT_TRUE(events.ok());
  // Each rewrite ends in a rename onto Settings.ini, seen as IN_MOVED_TO. Counting those since the
  // last Take gives the number of rewrites.
  const auto rewrites = [&events] {
    int count = 0;
    for (const auto& event : events.Take()) count += event.name == "Settings.ini" && (event.mask & IN_MOVED_TO);
    return count;
  };
  const std::string stored = testsupport::ReadFileBytes(dir_.SettingsPath());
  Open();
  // An OK with no edit must not rename anything, and must leave the bytes identical.
  PressOk();
  EXPECT_EQ(rewrites(), 0);
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.SettingsPath()), stored);

  // Edits to both sections, the shape, auto-compute, an existing item row and a new one are all
  // made before a single OK.
  Open();
  C().LabelWidthEdit->SetText("60.00");
  C().DiamondRadio->click();
  Choose(C().SymbologyList, 24);
  C().CheckDigitCheckBox->click();
  C().RoundedRectangleRadio->click();
  C().AutoComputeCheckBox->click();
  C().RowsEdit->SetText("3");
  C().XOffsetEdit->SetText("12.5");
  C().PrintItemList->SetCurrentRow(0);
  C().Xcoordinate->SetText("7.00");
  C().ApplyItemButton->click();
  C().ItemNameList->setCurrentRow(1);
  // Double-clicking item name 1 adds its row, which is saved as Dalitxt2.
  emit C().ItemNameList->itemDoubleClicked(C().ItemNameList->item(1));
  PressOk();
  EXPECT_TRUE(TakeMessages().empty());
  // All of these edits land in exactly one rename.
  EXPECT_EQ(rewrites(), 1);
  EXPECT_EQ(Setting("Labelparameter", "lawidth"), "60.00");
  EXPECT_EQ(Setting("Labelparameter", "codetype"), "24");
  EXPECT_EQ(Setting("Labelparameter", "CheckDigit"), "0");
  EXPECT_EQ(Setting("Labelparameter", "shape"), "3");
  EXPECT_NE(Setting("Labelparameter", "shapesize"), "<missing>");
  // Turning auto-compute off stores the typed row count as Rowsnum.
  EXPECT_EQ(Setting("Labelparameter", "Rowsnum"), "3");
  EXPECT_EQ(Setting("StelvaneSettings", "xoffset"), "10");
  EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt1"), "品名,7.00,4,30,8,DejaVu Sans,9,0,0,0,400");
  EXPECT_EQ(Setting("ListPrinterSettings", "Listtext"), "Dalitxt1,Dalitxt2");
  // Keys go back out in the same rewrite.
  Open();
  // The rectangle drops shapesize and auto-compute on drops Rowsnum, both removed in one rewrite.
  C().RectangleRadio->click();
  C().AutoComputeCheckBox->click();
  PressOk();
  EXPECT_EQ(rewrites(), 1);
  EXPECT_EQ(Setting("Labelparameter", "shapesize"), "<missing>");
  EXPECT_EQ(Setting("Labelparameter", "Rowsnum"), "<missing>");
}

// With auto-compute off and no rows stored, the job prints the rows that
// fit. An OK keeps it so while the window shows those rows, and stores the
// rows shown once they are no longer what fits.
TEST_F(DesignSaveTest, UnstoredRowsAreStoredOnlyWhenTheyNoLongerFit) {
  // Here the rows that fit are (297 − 0.50) / 37 = 8.01, so 8 rows.
  WriteSettings({"[Labelparameter]", "lahight=37.00", "paperhi=297.00", "TopSpac=0.50", "VerticSpac=0.00",
                 "PaperDirec=0", "Autosuan=0"});
  Open();
  ASSERT_EQ(C().RowsEdit->Text(), "8");
  PressOk();
  // The 8 shown equal the rows that fit, so Rowsnum stays unstored.
  EXPECT_EQ(Setting("Labelparameter", "Rowsnum"), "<missing>");
  Open();
  // With 50 mm labels only (297 − 0.50) / 50 = 5.93, so 5 rows fit. The 8 shown then differ from
  // that and must be stored.
  C().LabelHeightEdit->SetText("50.00");
  PressOk();
  EXPECT_EQ(Setting("Labelparameter", "Rowsnum"), "8");
}

// A program folder that takes no new file while Settings.ini itself is
// writable: the message names the folder, not the file.
TEST_F(DesignSaveTest, ARefusedOkNamesTheFolderThatRefusedIt) {
  WriteSettings({"[Labelparameter]", "lawidth=90.00"});
  LabelDesignWindow& w = Open();
  C().LabelWidthEdit->SetText("70.00");
  const std::string before = testsupport::ReadFileBytes(dir_.SettingsPath());
  {
    // The folder refuses new files only inside this scope; leaving the block lifts the restriction
    // before the checks below.
    testsupport::ReadOnlyFolder readOnly(dir_.Path(), dir_.SettingsPath());
    ASSERT_TRUE(readOnly.ok());
    PressOk();
  }
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"设置文件Settings.ini所在的文件夹无法写入，设置未能保存：\r\n" + dir_.Path()});
  EXPECT_TRUE(w.isVisible());
  // A refused folder leaves Settings.ini byte for byte as it was.
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.SettingsPath()), before);
  // A file that cannot be written is named as before.
  BlockSettingsWrites();
  PressOk();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"设置文件Settings.ini无法写入，设置未能保存！"});
  UnblockSettingsWrites();
  PressOk();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Setting("Labelparameter", "lawidth"), "70.00");
}

// Settings.ini on a full disk (here through a link to a small one): OK, and
// a user item added, say the disk is full and name its folder, as the
// parameter window does; the file stays as it was and the window stays open.
TEST_F(DesignSaveTest, AnOkOnAFullDiskSaysTheDiskIsFullAndNamesTheFolder) {
  // The test is skipped where no small tmpfs can be mounted.
  testsupport::SmallDisk disk(dir_.File("small"), 64);
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a small tmpfs here";
  WriteSettings({"[Labelparameter]", "lawidth=90.00"});
  const std::string before = testsupport::ReadFileBytes(dir_.SettingsPath());
  testsupport::WriteFileBytes(disk.File("Settings.ini"), before);
  std::filesystem::remove(dir_.SettingsPath());
  // Settings.ini in the program folder becomes a link to the copy on the small disk, so writes go
  // to that disk.
  std::filesystem::create_symlink(disk.File("Settings.ini"), dir_.SettingsPath());
  // The lock file is made before the disk fills up.
  ASSERT_TRUE(platform::WriteSetting(dir_.SettingsPath(), "Language", "Cufile", ""));
  // This snapshot is taken after the write that creates the lock file, so it is the content every
  // failed save below must leave.
  const std::string stored = testsupport::ReadFileBytes(disk.File("Settings.ini"));
  ASSERT_TRUE(disk.Fill());
  LabelDesignWindow& w = Open();
  C().LabelWidthEdit->SetText("70.00");
  PressOk();
  // The message names the small disk's folder, the link's target, not the program folder.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"设置未能保存，设置文件Settings.ini所在的磁盘已满：\r\n" + disk.Path()});
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(testsupport::ReadFileBytes(disk.File("Settings.ini")), stored);
  // A user item is written to Settings.ini at once: the same message.
  dialogs_.textAnswers.push_back({true, Gbk("产地")});
  C().AddUserItemButton->click();
  // Adding a user item writes at once, so the disk-full message comes first, then the item's own
  // failure.
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"设置未能保存，设置文件Settings.ini所在的磁盘已满：\r\n" + disk.Path(),
                                                      "项目增加[产地]失败！"}));
  EXPECT_EQ(testsupport::ReadFileBytes(disk.File("Settings.ini")), stored);
}

TEST_F(DesignSaveTest, ALabelPrinterPrintsOneLabelPerPageOfTheLabelsSize) {
  WriteSettings({"[Language]", "Cufile=", "[Labelparameter]", "lawidth=60.00", "lahight=40.00", "PrinBorder=1",
                 "[ListPrinterSettings]", "Listtext=Dalitxt2", "Dalitxt2=条码,5,5,50,30,DejaVu Sans,8,0,0,0,400"});
  Open();
  C().LabelMachineRadio->click();
  PressOk();
  EXPECT_EQ(Setting("Labelparameter", "printype"), "1");
  // On a label printer the paper becomes the label's own 60 x 40 mm, with zero spacing and margins
  // on the next lines.
  EXPECT_EQ(Setting("Labelparameter", "paperwi"), "60.00");
  EXPECT_EQ(Setting("Labelparameter", "paperhi"), "40.00");
  for (const char* key : {"PitchLevel", "VerticSpac", "TopSpac", "LeftSpac"})
    EXPECT_EQ(Setting("Labelparameter", key), "0.00") << key;
  EXPECT_EQ(Setting("Labelparameter", "PaperDirec"), "0");

  const std::string pdf = dir_.File("labels.pdf");
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
  ASSERT_TRUE(result.opened);
  ASSERT_EQ(result.outcome, label::PrintOutcome::Printed);
  const std::vector<testsupport::PageSize> pages = testsupport::PdfPageSizes(pdf);
  // One page per label printed, each of the label's size within half a millimetre.
  ASSERT_EQ(static_cast<int64_t>(pages.size()), result.labels);
  for (const testsupport::PageSize& page : pages) {
    EXPECT_NEAR(page.widthMm, 60.0, 0.5);
    EXPECT_NEAR(page.heightMm, 40.0, 0.5);
  }
}

}  // namespace
}  // namespace labeltest
