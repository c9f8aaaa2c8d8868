// Opening the label design window: its controls filled from Settings.ini and
// LabelSettings, its translation, and both pages on screen.
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <cmath>

#include "app/main_window.h"
#include "label_design_fixture.h"
#include "platform/preview_canvas.h"
#include "support/pixel_count.h"
#include "support/readback.h"

namespace labeltest {
namespace {

// Converts hundredths of a millimetre to screen pixels at the window's DPI: 800 at 96 dpi gives
// 800 × 96 / 2540 = 30.24, rounded to 30.
int Pixels(LabelDesignWindow& w, int hundredths) {
  return static_cast<int>(std::lround(hundredths * w.logicalDpiX() / 2540.0));
}

TEST_F(LabelDesignTest, WithoutSettingsTheWindowOpensOnItsDefaults) {
  // With no file, every control shows the window's built-in defaults.
  std::filesystem::remove(dir_.SettingsPath());
  LabelDesignWindow& w = Open();
  EXPECT_EQ(w.windowTitle().toStdString(), "打印项目设置");
  EXPECT_EQ(w.size(), QSize(798, 500));
  EXPECT_TRUE(w.isModal());
  EXPECT_EQ(C().TabControl->currentIndex(), 0);
  EXPECT_TRUE(C().NextPageButton->isVisible());
  EXPECT_FALSE(C().PreviousPageButton->isVisible());

  EXPECT_EQ(U(C().LabelWidthEdit), "90.00");
  EXPECT_EQ(U(C().LabelHeightEdit), "55.00");
  EXPECT_EQ(U(C().Textlinespa), "0.00");
  EXPECT_TRUE(C().RectangleRadio->isChecked());
  EXPECT_FALSE(C().EllipseRadio->isChecked() || C().DiamondRadio->isChecked() ||
               C().RoundedRectangleRadio->isChecked());
  EXPECT_FALSE(C().CornerSizeEdit->isVisible());
  EXPECT_FALSE(C().CornerSizeCaption->isVisible());
  // 8 mm in screen pixels: 30 at 96 dots per inch.
  EXPECT_EQ(U(C().CornerSizeEdit), std::to_string(Pixels(w, 800)));
  if (w.logicalDpiX() == 96) {
    EXPECT_EQ(U(C().CornerSizeEdit), "30");
  }

  EXPECT_EQ(ComboEntry(C().RotationList), "0.0");
  EXPECT_EQ(ComboEntry(C().PaperList), "A4");
  EXPECT_EQ(U(C().PaperWidthEdit), "210.00");
  EXPECT_EQ(U(C().PaperHeightEdit), "297.00");
  EXPECT_FALSE(C().PaperWidthEdit->isEnabled());
  EXPECT_FALSE(C().PaperHeightEdit->isEnabled());
  EXPECT_EQ(C().SymbologyList->count(), 40);
  EXPECT_EQ(ComboEntry(C().SymbologyList), "EAN-13|JAN-13");
  EXPECT_EQ(ComboEntry(C().ShowTextList), "0.真");
  EXPECT_EQ(ComboEntry(C().TextSideList), "0.下方");
  EXPECT_FALSE(C().FlipCheckBox->isChecked());
  EXPECT_TRUE(C().CheckDigitCheckBox->isChecked());
  EXPECT_EQ(U(C().XOffsetEdit), "0");
  EXPECT_EQ(U(C().YOffsetEdit), "0");

  EXPECT_EQ(ComboEntry(C().PortList), "LPT1：");
  EXPECT_EQ(ComboEntry(C().PrinterLanguageList), "PPLB");
  EXPECT_EQ(U(C().DarknessEdit), "8");
  EXPECT_EQ(C().DarknessEdit->SpinnerMaximum(), 15);
  EXPECT_EQ(U(C().SpeedEdit), "2");
  // These printer-only controls stay hidden within the window with the defaults, whether or not
  // the window itself is shown.
  for (QWidget* hidden : std::initializer_list<QWidget*>{C().PortList, C().PrinterLanguageList, C().SpeedEdit,
                                                         C().DarknessEdit})
    EXPECT_FALSE(hidden->isVisibleTo(&w));

  EXPECT_TRUE(C().OrdinaryPrinterRadio->isChecked());
  EXPECT_FALSE(C().LabelMachineRadio->isChecked());
  EXPECT_TRUE(C().PaperGroup->isEnabled());
  EXPECT_FALSE(C().PaperList->isEditable());
  EXPECT_TRUE(C().PortraitRadio->isChecked());
  EXPECT_FALSE(C().LandscapeRadio->isChecked());
  // Auto-compute is on: A4 takes 5 rows and 2 columns of 90 x 55 mm.
  EXPECT_TRUE(C().AutoComputeCheckBox->isChecked());
  EXPECT_FALSE(C().RowsEdit->isEnabled());
  EXPECT_EQ(U(C().RowsEdit), "5");
  EXPECT_EQ(U(C().ColumnsEdit), "2");
  EXPECT_EQ(U(C().HorizontalGapEdit), "2.00");
  EXPECT_EQ(U(C().VerticalGapEdit), "2.00");
  EXPECT_EQ(U(C().TopMarginEdit), "4.00");
  EXPECT_EQ(U(C().LeftMarginEdit), "5.00");
  EXPECT_EQ(U(C().StartPositionEdit), "1");
  EXPECT_TRUE(C().RowOrderRadio->isChecked());
  EXPECT_FALSE(C().ColumnOrderRadio->isChecked());
  EXPECT_FALSE(C().MirrorCheckBox->isChecked());
  EXPECT_FALSE(C().BorderCheckBox->isChecked() || C().CutLinesCheckBox->isChecked() ||
               C().CutPointsCheckBox->isChecked());
  EXPECT_FALSE(C().DefaultPrinterCheckBox->isChecked());
  EXPECT_TRUE(C().CutLinesCheckBox->isEnabled());
  EXPECT_TRUE(C().CutPointsCheckBox->isEnabled());

  EXPECT_EQ(U(C().LabelSizeCaption), "标签大小：90.00 x 55.00");
  EXPECT_EQ(U(C().PaperSizeCaption), "纸张大小：210.00 x 297.00");
  EXPECT_EQ(U(C().SettingsLabelSizeCaption), "标签大小：90.00 x 55.00");
  EXPECT_EQ(U(C().SettingsPaperSizeCaption), "纸张大小：210.00 x 297.00");
  EXPECT_EQ(U(C().SymbologyDescription), "");

  // Items: the nine built-in names, no stored records, so no rows.
  ASSERT_EQ(C().ItemNameList->count(), 9);
  EXPECT_EQ(C().ItemNameList->item(0)->text().toStdString(), "品名");
  EXPECT_EQ(C().ItemNameList->item(8)->text().toStdString(), "配料");
  EXPECT_EQ(C().PrintItemList->RowCount(), 0);
  ASSERT_EQ(C().PrintItemList->ColumnCount(), 12);
  EXPECT_EQ(U(C().PrintItemList->ColumnTitle(1)), "项目");
  EXPECT_EQ(U(C().PrintItemList->ColumnTitle(11)), "粗细");
  EXPECT_EQ(C().PrintItemList->ColumnAlignment(2), platform::ListView::AlignCentre);
  EXPECT_EQ(U(C().Listname), "*");
  EXPECT_EQ(U(C().FType), "Arial");
  EXPECT_EQ(U(C().FSize), "9");
  // Ten weight entries, each carrying its numeric weight as item data; entry 9 holds 900.
  ASSERT_EQ(C().FWeight->count(), 10);
  EXPECT_EQ(C().FWeight->itemText(9).toStdString(), "900 黑体");
  EXPECT_EQ(C().FWeight->itemData(9).toInt(), 900);

  EXPECT_TRUE(TakeMessages().empty());
  // Both previews must have been drawn at least once while the window opened.
  EXPECT_GT(w.LabelPreviewDraws(), 0);
  EXPECT_GT(w.LayoutPreviewDraws(), 0);
}

// One setting of Settings.ini and what the window shows for it.
struct SettingCase {
  const char* name;
  std::vector<std::string> lines;
  std::function<void(const label::DesignControls&)> check;
};

// GoogleTest calls this to print a parameter. The case name replaces a dump of the struct in
// failure output.
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class SettingsShownTest : public LabelDesignTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SettingsShownTest, ControlShowsTheSetting) {
  WriteSettings(GetParam().lines);
  Open();
  GetParam().check(C());
}

std::string Entry(const QComboBox* combo) {
  return combo->currentIndex() < 0 ? "<none>" : combo->currentText().toStdString();
}

const SettingCase kSettingCases[] = {
    {"PrinterLanguageInLowerCase",
     {"[StelvaneSettings]", "PrinterDllVer=ppla"},
     [](const auto& c) {
       EXPECT_EQ(Entry(c.PrinterLanguageList), "PPLA");
       // The lowercase "ppla" is matched without regard to case. The darkness default and spinner
       // limit then become 10 and 20, against 8 and 15 for PPLB.
       EXPECT_EQ(U(c.DarknessEdit), "10");
       EXPECT_EQ(c.DarknessEdit->SpinnerMaximum(), 20);
     }},
    {"UnknownPrinterLanguageSelectsNone",
     {"[StelvaneSettings]", "PrinterDllVer=ZPL", "Darkness=3"},
     [](const auto& c) {
       // An unknown language selects no entry but keeps the stored darkness, and the spinner limit
       // stays at 15.
       EXPECT_EQ(Entry(c.PrinterLanguageList), "<none>");
       EXPECT_EQ(U(c.DarknessEdit), "3");
       EXPECT_EQ(c.DarknessEdit->SpinnerMaximum(), 15);
     }},
    {"DirectionB", {"[StelvaneSettings]", "Direction=B"}, [](const auto& c) { EXPECT_TRUE(c.FlipCheckBox->isChecked()); }},
    {"DirectionLowerT", {"[StelvaneSettings]", "Direction=t"}, [](const auto& c) { EXPECT_TRUE(c.FlipCheckBox->isChecked()); }},
    {"DirectionT", {"[StelvaneSettings]", "Direction=T"}, [](const auto& c) { EXPECT_FALSE(c.FlipCheckBox->isChecked()); }},
    {"LabelPrinter",
     {"[Labelparameter]", "printype=1"},
     [](const auto& c) {
       EXPECT_TRUE(c.LabelMachineRadio->isChecked());
       EXPECT_FALSE(c.OrdinaryPrinterRadio->isChecked());
       // A label printer disables the paper group and both cut marks. It also makes the paper list
       // editable, showing 标签纸.
       EXPECT_FALSE(c.PaperGroup->isEnabled());
       EXPECT_FALSE(c.CutLinesCheckBox->isEnabled());
       EXPECT_FALSE(c.CutPointsCheckBox->isEnabled());
       EXPECT_TRUE(c.PaperList->isEditable());
       EXPECT_EQ(c.PaperList->currentText().toStdString(), "标签纸");
     }},
    {"OtherPrinterType",
     {"[Labelparameter]", "printype=2"},
     [](const auto& c) {
       // A printer type that is neither radio checks neither, yet keeps the paper group enabled.
       EXPECT_FALSE(c.LabelMachineRadio->isChecked());
       EXPECT_FALSE(c.OrdinaryPrinterRadio->isChecked());
       EXPECT_TRUE(c.PaperGroup->isEnabled());
       EXPECT_FALSE(c.CutLinesCheckBox->isEnabled());
     }},
    {"CustomPaperEnablesTheSize",
     {"[Labelparameter]", "patype=16", "paperwi=100", "paperhi=80"},
     [](const auto& c) {
       // Only the Customize paper entry enables the width and height edits, which show the stored
       // text as is.
       EXPECT_EQ(Entry(c.PaperList), "Customize");
       EXPECT_TRUE(c.PaperWidthEdit->isEnabled());
       EXPECT_TRUE(c.PaperHeightEdit->isEnabled());
       EXPECT_EQ(U(c.PaperWidthEdit), "100");
     }},
    {"PositionsOutsideTheListsSelectNothing",
     {"[Labelparameter]", "patype=17", "codetype=40", "barcmode=2", "showchar=2", "[StelvaneSettings]", "PortNum=7"},
     [](const auto& c) {
       // Each stored position past the end of its list selects no entry. A paper type of 17 also
       // leaves the size edits disabled.
       EXPECT_EQ(Entry(c.PaperList), "<none>");
       EXPECT_EQ(Entry(c.SymbologyList), "<none>");
       EXPECT_EQ(Entry(c.RotationList), "<none>");
       EXPECT_EQ(Entry(c.ShowTextList), "<none>");
       EXPECT_EQ(Entry(c.PortList), "<none>");
       EXPECT_FALSE(c.PaperWidthEdit->isEnabled());
     }},
    {"TextThatIsNoNumberCountsAsZero",
     {"[Labelparameter]", "shape=x", "barcmode=x"},
     [](const auto& c) {
       // A non-numeric shape and rotation read as 0: the rectangle and the first rotation entry.
       EXPECT_TRUE(c.RectangleRadio->isChecked());
       EXPECT_EQ(Entry(c.RotationList), "0.0");
     }},
    {"CutPoints",
     {"[Labelparameter]", "PrinBorder=3"},
     [](const auto& c) {
       // PrinBorder 3 ticks only the cut points box and leaves it enabled.
       EXPECT_FALSE(c.BorderCheckBox->isChecked());
       EXPECT_FALSE(c.CutLinesCheckBox->isChecked());
       EXPECT_TRUE(c.CutPointsCheckBox->isChecked());
       EXPECT_TRUE(c.CutPointsCheckBox->isEnabled());
     }},
    {"BorderDisablesTheCutMarks",
     {"[Labelparameter]", "PrinBorder=1"},
     [](const auto& c) {
       EXPECT_TRUE(c.BorderCheckBox->isChecked());
       // Ticking the border disables the cut-mark boxes.
       EXPECT_FALSE(c.CutLinesCheckBox->isEnabled());
     }},
    {"RoundedRectangle",
     {"[Labelparameter]", "shape=3", "shapesize=1000"},
     [](const auto& c) {
       EXPECT_TRUE(c.RoundedRectangleRadio->isChecked());
       EXPECT_FALSE(c.RectangleRadio->isChecked());
       EXPECT_TRUE(c.CornerSizeEdit->isVisible());
       EXPECT_TRUE(c.CornerSizeCaption->isVisible());
       // 1000 hundredths in pixels: at 96 dpi, 1000 × 96 / 2540 = 37.8, which rounds to 38.
       const int expected = static_cast<int>(std::lround(1000 * c.CornerSizeEdit->logicalDpiX() / 2540.0));
       EXPECT_EQ(U(c.CornerSizeEdit), std::to_string(expected));
     }},
    {"ShapeOutsideTheRadiosClearsThemAll",
     {"[Labelparameter]", "shape=7"},
     [](const auto& c) {
       // A shape value outside the four radios leaves none checked and keeps the corner size
       // hidden.
       for (QRadioButton* radio : {c.RectangleRadio, c.EllipseRadio, c.DiamondRadio, c.RoundedRectangleRadio})
         EXPECT_FALSE(radio->isChecked());
       EXPECT_FALSE(c.CornerSizeEdit->isVisible());
     }},
    {"OffsetsInTenthsOfAMillimetre",
     {"[StelvaneSettings]", "xoffset=8", "yoffset=0.8"},
     [](const auto& c) {
       // Displayed offsets are the stored value divided by 0.8: 8 shows as 10, and 0.8 shows as 1.
       EXPECT_EQ(U(c.XOffsetEdit), "10");
       EXPECT_EQ(U(c.YOffsetEdit), "1");
     }},
    {"LayoutKeys",
     {"[Labelparameter]", "Autosuan=0", "PaperDirec=1", "Pouto=4", "PitchLevel=1.5", "VerticSpac=x", "TopSpac=0",
      "LeftSpac=3.00", "StartPosit=7", "OrderSun=1", "MirrorLoc=1", "SelectPrinter=0"},
     [](const auto& c) {
       EXPECT_TRUE(c.LandscapeRadio->isChecked());
       EXPECT_FALSE(c.PortraitRadio->isChecked());
       EXPECT_FALSE(c.AutoComputeCheckBox->isChecked());
       EXPECT_TRUE(c.RowsEdit->isEnabled());
       EXPECT_EQ(U(c.ColumnsEdit), "4");
       EXPECT_EQ(U(c.HorizontalGapEdit), "1.5");
       EXPECT_EQ(U(c.VerticalGapEdit), "x");  // shown as stored
       // Stored text is shown without reformatting, so 0 is not padded to 0.00.
       EXPECT_EQ(U(c.TopMarginEdit), "0");
       EXPECT_EQ(U(c.StartPositionEdit), "7");
       EXPECT_TRUE(c.ColumnOrderRadio->isChecked());
       EXPECT_TRUE(c.MirrorCheckBox->isChecked());
       EXPECT_TRUE(c.DefaultPrinterCheckBox->isChecked());
     }},
    {"CheckDigitOff", {"[Labelparameter]", "CheckDigit=0"}, [](const auto& c) {
       EXPECT_FALSE(c.CheckDigitCheckBox->isChecked());
     }},
};

// Each instantiated test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsShownTest, ::testing::ValuesIn(kSettingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelDesignTest, RowsComeFromLabelSettingsOrFromThePage) {
  WriteSettings({"[Labelparameter]", "Autosuan=0"});
  // With auto-compute off, a nonzero row count in memory wins over anything computed from the
  // page.
  Open([](label::LabelSettings& s) { s.pageSetup.Rows = 7; });
  EXPECT_EQ(U(C().RowsEdit), "7");
  // Without a count in memory: page height over label height.
  Open([](label::LabelSettings& s) { s.pageSetup.Rows = 0; });
  // With no count in memory, the rows come from paper height over label height: 297 / 55 = 5.4,
  // truncated to 5.
  EXPECT_EQ(U(C().RowsEdit), "5");  // 297 / 55
  WriteSettings({"[Labelparameter]", "Autosuan=0", "PaperDirec=1"});
  Open([](label::LabelSettings& s) { s.pageSetup.Rows = 0; });
  // Landscape uses the 210 mm side: 210 / 55 = 3.8, giving 3.
  EXPECT_EQ(U(C().RowsEdit), "3");  // 210 / 55
  WriteSettings({"[Labelparameter]", "Autosuan=0", "lahight=400"});
  Open([](label::LabelSettings& s) { s.pageSetup.Rows = 0; });
  // 297 / 400 gives 0, which is raised to 1 row.
  EXPECT_EQ(U(C().RowsEdit), "1");
  // One row of a label taller than the page, with the print's warning.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"警告：纸张尺寸小于标签尺寸！"});
  // A label without height still opens; the rows are checked right away.
  WriteSettings({"[Labelparameter]", "Autosuan=0", "lahight=0"});
  Open([](label::LabelSettings& s) { s.pageSetup.Rows = 0; });
  // A zero label height gives one row and no warning, where the division would otherwise have no
  // answer.
  EXPECT_EQ(U(C().RowsEdit), "1");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(LabelDesignTest, ALabelLargerThanThePaperIsReportedWhileOpening) {
  WriteSettings({"[Labelparameter]", "lawidth=300.00"});
  Open();
  // A 300 mm label is wider than A4's 210 mm. The warning comes up, and auto-compute falls back to
  // one column while rows are still computed.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"警告：纸张尺寸小于标签尺寸！"});
  EXPECT_EQ(U(C().ColumnsEdit), "1");
  EXPECT_EQ(U(C().RowsEdit), "5");
}

TEST_F(LabelDesignTest, StoredItemsAndUserItemsAreListed) {
  WriteSettings({"[Addlisttext]", "Listnumber=2", "List1=产地", "List2=等级",
                 "[ListPrinterSettings]", "Listtext=Dalitxt10,Dalitxt2",
                 "Dalitxt2=whatever,28.00,9.50,40.00,26.00,DejaVu Sans,8,0,0,0,700",
                 "Dalitxt10=产地,1,2,30,8,宋体,12,1,0,1,450", "Dalitxt12=stale,0,0,1,1,Arial,9,0,0,0,400"});
  Open();
  // User items from [Addlisttext] follow the nine built-ins, at positions 9 and 10.
  ASSERT_EQ(C().ItemNameList->count(), 11);
  EXPECT_EQ(C().ItemNameList->item(9)->text().toStdString(), "产地");
  EXPECT_EQ(C().ItemNameList->item(10)->text().toStdString(), "等级");
  const platform::ListView& list = *C().PrintItemList;
  ASSERT_EQ(list.RowCount(), 2);  // the print order; Dalitxt12 names no item
  // The row value is the record number from the Dalitxt key, and rows follow Listtext order, so 10
  // comes before 2.
  EXPECT_EQ(list.RowValue(0), 10);
  EXPECT_EQ(U(list.CellText(0, 6)), "宋体");
  EXPECT_EQ(list.RowValue(1), 2);
  EXPECT_EQ(U(list.CellText(1, 1)), "条码");  // built-in items show their own name
  // Row 0 is current with the marker, and its fields are loaded.
  EXPECT_EQ(list.CurrentRow(), 0);
  // Image 0 is the marker on the current row.
  EXPECT_EQ(list.RowImage(0), 0);
  EXPECT_EQ(U(C().Listname), "产地");
  EXPECT_EQ(U(C().Xcoordinate), "1");
  EXPECT_EQ(U(C().FType), "宋体");
  // Weight 450 matches no entry and falls back to index 0; weight 700 selects index 7 below.
  EXPECT_EQ(C().FWeight->currentIndex(), 0);  // 450 is no entry
  EXPECT_EQ(U(C().ApplyItemButton), "设置当前项目[产地]");
  C().PrintItemList->SetCurrentRow(1);
  EXPECT_EQ(U(C().Xcoordinate), "28.00");
  EXPECT_EQ(C().FWeight->currentIndex(), 7);
}

TEST_F(LabelDesignTest, TheWindowIsTranslated) {
  // Only the keys given here are translated; everything else keeps its built-in Chinese text.
  dir_.UseLanguage("test.lng", "Test",
                   {{"ProjectWinTitle", "Label items"},
                    {"ProjectWinButon3", "&OK"},
                    {"ProjectWinGroup1", "Label size"},
                    {"ProjectWinRadio3", "Ordinary"},
                    {"ProjectWinCheck3", "Border"},
                    {"ProjectWinLabel40", "Rows:"},
                    {"ProjectWinVlista1", "Item"},
                    {"ProjectWinInfo13", "Item"},
                    {"ProjectWinLista1", "Barcode"},
                    {"ProjectWinComboa4", "400 Normal"},
                    {"ProjectWinComboc1", "1.No"},
                    {"ProjectWinCombob1", "1.Above"},
                    {"ProjectWinInfo1", "Rect"},
                    {"ProjectWinInfo5", "Label:"},
                    {"ProjectWinGroBar12", "EAN-13 for retail goods"}});
  LabelDesignWindow& w = Open();
  EXPECT_EQ(w.windowTitle().toStdString(), "Label items");
  EXPECT_EQ(U(C().OkButton), "&OK");
  EXPECT_EQ(U(C().OrdinaryPrinterRadio), "Ordinary");
  EXPECT_EQ(U(C().BorderCheckBox), "Border");
  EXPECT_EQ(U(C().PrintItemList->ColumnTitle(1)), "Item");
  // The X column has no translation key here, so its title stays 坐标.
  EXPECT_EQ(U(C().PrintItemList->ColumnTitle(2)), "X坐标");
  EXPECT_EQ(C().ItemNameList->item(1)->text().toStdString(), "Barcode");
  EXPECT_EQ(C().FWeight->itemText(4).toStdString(), "400 Normal");
  EXPECT_EQ(C().ShowTextList->itemText(1).toStdString(), "1.No");
  EXPECT_EQ(C().TextSideList->itemText(1).toStdString(), "1.Above");
  EXPECT_EQ(C().PaperList->itemText(0).toStdString(), "Letter");  // not translated
  EXPECT_EQ(U(C().LabelSizeCaption), "Label:90.00 x 55.00");
  EXPECT_EQ(U(C().SymbologyDescription), "EAN-13 for retail goods");
  // The translated barcode name is found as an item row name.
  Choose(C().SymbologyList, 12);
  C().ItemNameList->setCurrentRow(1);
  w.AddItemFromNames();
  EXPECT_TRUE(w.ItemRowExists("Barcode", 2));
  EXPECT_EQ(U(C().PrintItemList->CellText(0, 1)), "Barcode");
}

TEST_F(LabelDesignTest, PreviewsFollowTheControls) {
  using testsupport::CountDarkPixels;
  LabelDesignWindow& w = Open();
  const auto labelDark = [&] {
    const QImage picture = C().LabelPreviewCanvas->Picture();
    return CountDarkPixels(picture, picture.rect());
  };
  // The slots' outlines and numbers: navy and black, not the grey desk or
  // the sheet's edge.
  const auto layoutDark = [&] {
    const QImage picture = C().LayoutPreviewCanvas->Picture();
    return testsupport::CountPixels(picture, picture.rect(), QColor(0, 0, 128)) +
           testsupport::CountPixels(picture, picture.rect(), QColor(Qt::black));
  };
  // Fixed canvas sizes in pixels for the two previews.
  EXPECT_EQ(C().LabelPreviewCanvas->WidthPixels(), 232);
  EXPECT_EQ(C().LabelPreviewCanvas->HeightPixels(), 191);
  EXPECT_EQ(C().LayoutPreviewCanvas->WidthPixels(), 350);
  EXPECT_EQ(C().LayoutPreviewCanvas->HeightPixels(), 299);
  EXPECT_FALSE(C().LabelScratchCanvas->isVisibleTo(&w));

  // The bare label, then with the sample barcode on it.
  const int bare = labelDark();
  EXPECT_GT(bare, 0);
  C().ItemNameList->setCurrentRow(1);
  w.AddItemFromNames();
  // Adding the sample barcode must darken more than 500 further pixels of the label preview.
  EXPECT_GT(labelDark(), bare + 500);

  // Ten numbered slots on A4; from slot 3 on, eight; one on a label printer.
  const int tenSlots = layoutDark();
  Focus(C().StartPositionEdit);
  C().StartPositionEdit->SetText("3");
  // Starting at slot 3 leaves 8 of the 10 numbered slots: fewer dark pixels, but more than half.
  const int eightSlots = layoutDark();
  EXPECT_LT(eightSlots, tenSlots);
  EXPECT_GT(eightSlots, tenSlots / 2);
  // A label printer's page holds one label: the start position goes back
  // to 1 and that one slot shows, drawn larger on its smaller page.
  C().LabelMachineRadio->click();
  EXPECT_EQ(U(C().StartPositionEdit), "1");
  EXPECT_GT(layoutDark(), 0);
  EXPECT_LT(layoutDark(), eightSlots);

  // The shape radios carry their pictures.
  for (QRadioButton* radio : {C().RectangleRadio, C().EllipseRadio, C().DiamondRadio, C().RoundedRectangleRadio}) {
    EXPECT_FALSE(radio->icon().isNull());
    // Each shape radio shows only its picture, 20 pixels high and as wide as the radio, with no
    // text.
    EXPECT_EQ(radio->iconSize(), QSize(radio->width(), 20));
    EXPECT_TRUE(radio->text().isEmpty());
  }
}

TEST_F(LabelDesignTest, BothPagesOnScreen) {
  WriteSettings({"[Addlisttext]", "Listnumber=1", "List1=产地", "[ListPrinterSettings]",
                 "Dalitxt1=品名,3.00,2.50,64.00,6.00,WenQuanYi Zen Hei,12,0,0,0,700",
                 "Dalitxt2=条码,28.00,9.50,40.00,26.00,DejaVu Sans,8,0,0,0,400",
                 "Dalitxt10=产地,3,18,24,5,WenQuanYi Zen Hei,9,0,0,0,400"});
  LabelDesignWindow& w = Open();
  const QImage labelPage = w.grab().toImage();
  // The grab is in device pixels, so the expected 798 x 500 is scaled by the device pixel ratio.
  EXPECT_EQ(labelPage.size(), QSize(798, 500) * w.devicePixelRatio());
  // The two page images are saved for a person to look at; nothing asserts on their pixels.
  testsupport::SaveForInspection(labelPage, "label_design_label_page");
  C().NextPageButton->click();
  EXPECT_EQ(C().TabControl->currentIndex(), 1);
  testsupport::SaveForInspection(w.grab().toImage(), "label_design_print_settings_page");
}

TEST_F(LabelDesignTest, TheMainWindowOpensItModally) {
  namespace fs = std::filesystem;
  // The main window runs in its own empty working folder, and the previous folder is restored
  // after the block.
  const fs::path previous = fs::current_path();
  fs::create_directories(dir_.File("cwd"));
  fs::current_path(dir_.File("cwd"));
  {
    app::MainWindow main;
    main.SetExitFunction([](int) {});
    ASSERT_TRUE(main.OnMainWindowCreated());
    // Closes the window once it is up; creating it lets pending events through.
    bool seen = false;
    QTimer closer;
    // The timer polls every 10 ms for the design window as the active modal widget. It closes the
    // window with the Return button, so the modal run started by trigger() can end.
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* window = qobject_cast<LabelDesignWindow*>(QApplication::activeModalWidget());
      if (!window || !window->isVisible()) return;
      seen = true;
      closer.stop();
      window->Controls().ReturnButton->click();
    });
    closer.start(10);
    QAction* entry = nullptr;
    for (QMenu* menu : main.Menus())
      for (QAction* action : menu->actions())
        if (action->text().toStdString() == "&A.打印项目") entry = action;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    // Seen only if the timer fired while the window was visible, so the entry did open it modally.
    EXPECT_TRUE(seen);
  }
  fs::current_path(previous);
  // Points the shared goods connection back at the fixture's connection once the main window is
  // gone.
  core::SharedGoodsConnection = &connection_;
}

}  // namespace
}  // namespace labeltest
