// The label design window while the user edits the print settings: printer
// kind, paper, size commits, rows and columns, spinners, border and cut marks,
// barcode options, page buttons and the return button.
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "label_design_fixture.h"

namespace labeltest {
namespace {

// The warning the window raises when a size, margin, gap or count leaves no room for a label;
// tests compare the collected messages against this exact text.
const std::string kWarning = "警告：纸张尺寸小于标签尺寸！";

// The handler tests write any settings they need first and then open the window through OpenFresh,
// so those settings are what the window starts from.
class DesignHandlersTest : public LabelDesignTest {
 protected:
  // A fresh Settings.ini: A4 portrait, 90 x 55 mm labels, auto-compute on.
  LabelDesignWindow& OpenFresh() {
    LabelDesignWindow& w = Open();
    // Drops the messages that opening raised, so each later TakeMessages sees only what the steps
    // under test produce.
    TakeMessages();
    return w;
  }
};

TEST_F(DesignHandlersTest, ChoosingAPaperFillsItsSize) {
  LabelDesignWindow& w = OpenFresh();
  // A baseline, so the check below counts only the redraws that the paper choice causes.
  const int layoutDraws = w.LayoutPreviewDraws();
  // Entry 0 is a preset of 215.90 x 279.40 mm; choosing a preset fills both size edits and both
  // captions and locks the edits.
  Choose(C().PaperList, 0);
  EXPECT_EQ(U(C().PaperWidthEdit), "215.90");
  EXPECT_EQ(U(C().PaperHeightEdit), "279.40");
  EXPECT_EQ(U(C().PaperSizeCaption), "纸张大小：215.90 x 279.40");
  EXPECT_EQ(U(C().SettingsPaperSizeCaption), "纸张大小：215.90 x 279.40");
  EXPECT_EQ(U(C().RowsEdit), "4");  // 279.40 mm high: 4 + 4 x 55 + 3 x 2 = 230
  EXPECT_EQ(w.LayoutPreviewDraws(), layoutDraws + 1);
  EXPECT_FALSE(C().PaperWidthEdit->isEnabled());

  // The last entry only lets the user type the size.
  Choose(C().PaperList, 16);
  // Entry 16 unlocks the edits but keeps the previous size, and the unchanged redraw count shows
  // that nothing is recounted.
  EXPECT_TRUE(C().PaperWidthEdit->isEnabled());
  EXPECT_TRUE(C().PaperHeightEdit->isEnabled());
  EXPECT_EQ(U(C().PaperWidthEdit), "215.90");
  EXPECT_EQ(w.LayoutPreviewDraws(), layoutDraws + 1);

  // Entry 15 is 100 x 148 mm. Rows are 2, since 4 + 2 x 55 + 1 x 2 = 116 fits 148 while three need
  // 173. Columns are 1, since 5 + 90 = 95 fits 100 while two need 187.
  Choose(C().PaperList, 15);
  EXPECT_EQ(U(C().PaperWidthEdit), "100.00");
  EXPECT_EQ(U(C().PaperHeightEdit), "148.00");
  EXPECT_FALSE(C().PaperWidthEdit->isEnabled());
  EXPECT_EQ(U(C().RowsEdit), "2");
  EXPECT_EQ(U(C().ColumnsEdit), "1");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DesignHandlersTest, ChoosingTheOrdinaryPrinterResetsGapsMarginsAndPaper) {
  // Starts from a label printer setup (printype=1) with paper the size of a 60 x 40 label, so the
  // radio click is a real switch.
  WriteSettings({"[Labelparameter]", "printype=1", "lawidth=60.00", "lahight=40.00", "paperwi=60.00",
                 "paperhi=40.00", "patype=0"});
  OpenFresh();
  // Puts values that are not the defaults into all four gaps and margins, an offset and the border
  // tick, so the switch shows which ones it resets and which it keeps.
  for (DesignEdit* edit : {C().HorizontalGapEdit, C().VerticalGapEdit, C().TopMarginEdit, C().LeftMarginEdit})
    edit->SetText("9.00");
  C().XOffsetEdit->SetText("3");
  C().BorderCheckBox->setChecked(true);
  C().OrdinaryPrinterRadio->click();
  EXPECT_TRUE(C().OrdinaryPrinterRadio->isChecked());
  EXPECT_FALSE(C().LabelMachineRadio->isChecked());
  // The ordinary printer defaults are gaps of 2.00, a top margin of 4.00, a left margin of 5.00
  // and A4 paper of 210 x 297 mm.
  EXPECT_EQ(U(C().HorizontalGapEdit), "2.00");
  EXPECT_EQ(U(C().VerticalGapEdit), "2.00");
  EXPECT_EQ(U(C().TopMarginEdit), "4.00");
  EXPECT_EQ(U(C().LeftMarginEdit), "5.00");
  EXPECT_EQ(ComboEntry(C().PaperList), "A4");
  EXPECT_EQ(U(C().PaperWidthEdit), "210.00");
  EXPECT_EQ(U(C().PaperHeightEdit), "297.00");
  EXPECT_EQ(U(C().XOffsetEdit), "3");  // offsets stay
  EXPECT_TRUE(C().BorderCheckBox->isChecked());
  // The border stays ticked, so the cut lines stay disabled after the switch.
  EXPECT_FALSE(C().CutLinesCheckBox->isEnabled());
}

TEST_F(DesignHandlersTest, LabelPrinterMakesThePaperOneLabel) {
  WriteSettings({"[Labelparameter]", "lawidth=60.00", "lahight=40.00", "PaperDirec=1", "PrinBorder=2"});
  LabelDesignWindow& w = OpenFresh();
  // On a label printer the paper becomes one label: the paper group is locked and the paper list
  // turns editable to show its own entry.
  C().LabelMachineRadio->click();
  EXPECT_TRUE(C().LabelMachineRadio->isChecked());
  EXPECT_FALSE(C().OrdinaryPrinterRadio->isChecked());
  EXPECT_FALSE(C().PaperGroup->isEnabled());
  EXPECT_TRUE(C().PaperList->isEditable());
  EXPECT_EQ(C().PaperList->currentText().toStdString(), "标签纸");
  EXPECT_EQ(U(C().PaperWidthEdit), "60.00");
  EXPECT_EQ(U(C().PaperHeightEdit), "40.00");
  EXPECT_EQ(U(C().SettingsPaperSizeCaption), "纸张大小：60.00 x 40.00");
  // All gaps and margins drop to zero because a single label fills the paper.
  for (DesignEdit* edit : {C().HorizontalGapEdit, C().VerticalGapEdit, C().TopMarginEdit, C().LeftMarginEdit})
    EXPECT_EQ(U(edit), "0.00");
  EXPECT_TRUE(C().PortraitRadio->isChecked());
  EXPECT_FALSE(C().LandscapeRadio->isChecked());
  // One label on paper of its own size fits exactly once in each direction.
  EXPECT_EQ(U(C().RowsEdit), "1");
  EXPECT_EQ(U(C().ColumnsEdit), "1");
  EXPECT_FALSE(C().CutLinesCheckBox->isEnabled());
  EXPECT_TRUE(C().CutLinesCheckBox->isChecked());  // the tick stays

  // A committed label size goes to the paper at once.
  const int labelDraws = w.LabelPreviewDraws();
  // Type commits with Enter. On a label printer the new width goes straight to the paper width and
  // its caption, columns stay 1, and the label preview redraws once.
  Type(C().LabelWidthEdit, "80.00");
  EXPECT_EQ(U(C().PaperWidthEdit), "80.00");
  EXPECT_EQ(U(C().SettingsPaperSizeCaption), "纸张大小：80.00 x 40.00");
  EXPECT_EQ(U(C().LabelSizeCaption), "标签大小：80.00 x 40.00");
  EXPECT_EQ(U(C().ColumnsEdit), "1");
  EXPECT_EQ(w.LabelPreviewDraws(), labelDraws + 1);
  Type(C().LabelHeightEdit, "30.00");
  EXPECT_EQ(U(C().PaperHeightEdit), "30.00");

  // Back to the ordinary printer: A4 again, the label stays.
  C().OrdinaryPrinterRadio->click();
  EXPECT_FALSE(C().PaperList->isEditable());
  EXPECT_EQ(U(C().PaperWidthEdit), "210.00");
  EXPECT_EQ(U(C().LabelWidthEdit), "80.00");
  EXPECT_TRUE(C().CutLinesCheckBox->isEnabled());
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DesignHandlersTest, ALabelWithoutHeightOnALabelPrinterDoesNotHang) {
  // Only the label height is zero. On the label printer the paper becomes 0 mm high as well, with
  // zero margins and gaps, so this guards the row count against searching without end.
  WriteSettings({"[Labelparameter]", "lahight=0"});
  OpenFresh();
  C().LabelMachineRadio->click();
  // No count fits a label of no size with no gaps; rows end at 1 after the warning.
  EXPECT_EQ(U(C().RowsEdit), "1");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{kWarning});
}

TEST_F(DesignHandlersTest, AutoComputeFollowsTheOrientation) {
  // The defaults give 5 rows, since 4 + 5 x 55 + 4 x 2 = 287 fits 297 while six need 344. They
  // give 2 columns, since 5 + 2 x 90 + 2 = 187 fits 210 while three need 279.
  OpenFresh();
  EXPECT_EQ(U(C().RowsEdit), "5");
  EXPECT_EQ(U(C().ColumnsEdit), "2");
  // Landscape turns the sheet to 297 x 210. Rows are 3, since 4 + 3 x 55 + 2 x 2 = 173 fits 210
  // while four need 230. Columns are 3, since 5 + 3 x 90 + 2 x 2 = 279 fits 297.
  C().LandscapeRadio->click();
  EXPECT_EQ(U(C().RowsEdit), "3");
  EXPECT_EQ(U(C().ColumnsEdit), "3");
  C().PortraitRadio->click();
  EXPECT_EQ(U(C().RowsEdit), "5");
  // Switched off, the edits open for typing and keep their values.
  C().AutoComputeCheckBox->click();
  EXPECT_TRUE(C().RowsEdit->isEnabled());
  EXPECT_TRUE(C().ColumnsEdit->isEnabled());
  // With auto-compute off, a new label height does not recount the rows, which stay 5.
  Type(C().LabelHeightEdit, "20.00");
  EXPECT_EQ(U(C().RowsEdit), "5");
  // Turning auto-compute back on recounts at once with the 20 mm height and locks the edits again.
  C().AutoComputeCheckBox->click();
  EXPECT_FALSE(C().RowsEdit->isEnabled());
  EXPECT_EQ(U(C().RowsEdit), "13");  // 4 + 13 x 20 + 12 x 2 = 288
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DesignHandlersTest, ALabelWiderThanThePaperIsReportedAndColumnsBecomeOne) {
  OpenFresh();
  // 300 mm is wider than the 210 mm A4 paper, so one warning comes and columns fall to 1; rows
  // depend on the unchanged height and stay 5.
  Type(C().LabelWidthEdit, "300");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{kWarning});
  EXPECT_EQ(U(C().ColumnsEdit), "1");
  EXPECT_EQ(U(C().RowsEdit), "5");
}

TEST_F(DesignHandlersTest, TypedRowsAreCheckedNotOverwritten) {
  // Autosuan=0 opens with auto-compute off, so the rows and columns edits accept typing.
  WriteSettings({"[Labelparameter]", "Autosuan=0"});
  OpenFresh();
  // Focus marks this as the edit the user is in; only then is a text change checked at once.
  Focus(C().RowsEdit);
  C().RowsEdit->SetText("7");
  EXPECT_EQ(U(C().RowsEdit), "7");
  // Zero and non-numbers are refused with one warning per change and replaced by 1.
  C().RowsEdit->SetText("0");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{kWarning});  // once per change
  EXPECT_EQ(U(C().RowsEdit), "1");
  Focus(C().ColumnsEdit);
  C().ColumnsEdit->SetText("x");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{kWarning});
  EXPECT_EQ(U(C().ColumnsEdit), "1");
  // Text the window writes while the user is elsewhere is not checked.
  Blur(C().ColumnsEdit);
  C().ColumnsEdit->SetText("0");
  EXPECT_TRUE(TakeMessages().empty());
  // Enter commits the text that was written while the edit was unfocused, and the commit runs the
  // same check.
  Enter(C().ColumnsEdit);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{kWarning});
  EXPECT_EQ(U(C().ColumnsEdit), "1");
}

// One spinner press and the text it leaves.
struct SpinCase {
  // Suffix of the test name; gtest accepts only letters, digits and underscores here, and each
  // name must be unique.
  const char* name;
  // Pointer to the DesignControls member that holds the edit, so one table can address any edit;
  // the test applies it to C().
  DesignEdit* label::DesignControls::*edit;
  const char* before;
  // +1 presses up and -1 presses down.
  int step;
  const char* after;
  // How many messages the press must raise.
  int warnings;
};

// Lets gtest print a failing case by its name instead of by its raw bytes.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class SpinnerTest : public DesignHandlersTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinnerTest, PressLeavesText) {
  // Auto-compute is off, so the rows and columns edits can be stepped by hand.
  WriteSettings({"[Labelparameter]", "Autosuan=0"});
  OpenFresh();
  const SpinCase& c = GetParam();
  DesignEdit* edit = C().*c.edit;
  edit->SetText(c.before);
  edit->PressSpinner(c.step);
  EXPECT_EQ(U(edit), c.after);
  // Only the count of messages is checked, since just one case expects any.
  EXPECT_EQ(TakeMessages().size(), static_cast<size_t>(c.warnings));
}

// The mm edits step by 0.01 and the counts step by 1. Some edits hold at a limit and keep their
// text: vertical gap at 0.01, rows and start position at 1, corner size at 1 and 350, speed at 7.
// Offsets may go below zero, and among these cases only rows held at 1 warns.
const SpinCase kSpinCases[] = {
    {"GapUp", &label::DesignControls::HorizontalGapEdit, "2.00", +1, "2.01", 0},
    {"GapDownAtItsLowest", &label::DesignControls::VerticalGapEdit, "0.01", -1, "0.01", 0},
    {"MarginFromText", &label::DesignControls::TopMarginEdit, "3", +1, "3.01", 0},
    {"OffsetBelowZero", &label::DesignControls::XOffsetEdit, "0.00", -1, "-0.01", 0},
    {"OffsetUp", &label::DesignControls::YOffsetEdit, "10", +1, "10.01", 0},
    {"ItemFieldDownAtZero", &label::DesignControls::Xcoordinate, "0.00", -1, "0.01", 0},
    {"ItemFieldUpAtZero", &label::DesignControls::Wcoordinate, "0.00", +1, "0.01", 0},
    {"LineSpacingUp", &label::DesignControls::Textlinespa, "0.50", +1, "0.51", 0},
    {"RowsUp", &label::DesignControls::RowsEdit, "1", +1, "2", 0},
    {"RowsDownAtOneWarns", &label::DesignControls::RowsEdit, "1", -1, "1", 1},
    {"ColumnsDown", &label::DesignControls::ColumnsEdit, "3", -1, "2", 0},
    {"StartPositionDownAtOne", &label::DesignControls::StartPositionEdit, "1", -1, "1", 0},
    {"StartPositionUp", &label::DesignControls::StartPositionEdit, "4", +1, "5", 0},
    {"CornerStepsItself", &label::DesignControls::CornerSizeEdit, "30", +1, "31", 0},
    {"CornerStopsAtItsLimit", &label::DesignControls::CornerSizeEdit, "350", +1, "350", 0},
    {"CornerLowest", &label::DesignControls::CornerSizeEdit, "1", -1, "1", 0},
    {"SpeedLimit", &label::DesignControls::SpeedEdit, "7", +1, "7", 0},
};

// Names each instance after SpinCase::name.
INSTANTIATE_TEST_SUITE_P(Spinners, SpinnerTest, ::testing::ValuesIn(kSpinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignHandlersTest, SpinnersOfTheLayoutEditsRedrawTheLayout) {
  LabelDesignWindow& w = OpenFresh();
  int draws = w.LayoutPreviewDraws();
  // A gap step recounts and redraws the layout; columns stay 2, since 5 + 2 x 90 + 2.01 = 187.01
  // still fits 210.
  C().HorizontalGapEdit->PressSpinner(+1);
  EXPECT_GT(w.LayoutPreviewDraws(), draws);
  EXPECT_EQ(U(C().ColumnsEdit), "2");
  // The offsets move the slots the layout preview shows; item fields redraw
  // nothing.
  draws = w.LayoutPreviewDraws();
  const int labelDraws = w.LabelPreviewDraws();
  // An offset step redraws the layout exactly once; a step in an item field such as Ycoordinate
  // redraws neither preview.
  C().XOffsetEdit->PressSpinner(+1);
  EXPECT_EQ(w.LayoutPreviewDraws(), draws + 1);
  C().Ycoordinate->PressSpinner(+1);
  EXPECT_EQ(w.LayoutPreviewDraws(), draws + 1);
  EXPECT_EQ(w.LabelPreviewDraws(), labelDraws);
}

TEST_F(DesignHandlersTest, EnterInAGapEditWritesTwoDecimals) {
  OpenFresh();
  // Enter writes the gap with two decimals, and the margin 12.345 is rounded to 12.35.
  Type(C().HorizontalGapEdit, "3");
  EXPECT_EQ(U(C().HorizontalGapEdit), "3.00");
  Type(C().LeftMarginEdit, "12.345");
  EXPECT_EQ(U(C().LeftMarginEdit), "12.35");
  EXPECT_EQ(U(C().ColumnsEdit), "2");  // 12.35 + 2 x 90 + 3 = 195.35
  // The start position is a count, so Enter leaves its text as typed.
  Type(C().StartPositionEdit, "3.0");
  EXPECT_EQ(U(C().StartPositionEdit), "3.0");  // not reformatted
}

TEST_F(DesignHandlersTest, EnterGivesEveryGapAndMarginTwoDecimalsAndOnlyThenWarns) {
  struct Case {
    const char* name;
    bool labelPrinter;
    DesignEdit* label::DesignControls::*edit;
    const char* typed;
    // Set for cases expected to end with exactly one warning after Enter.
    bool warns;  // the value typed leaves no label on the paper
    const char* shown;
  };
  // The label is 70 x 37. A gap of -70 makes each further column add 70 - 70 = 0 mm. On the label
  // printer the paper is the label, so a top margin of 3 (3 + 37 > 37) or a left margin of 0.5
  // (0.5 + 70 > 70) leaves no label, while a gap adds nothing to a single label.
  const Case cases[] = {
      {"gap that takes the label's width", false, &label::DesignControls::HorizontalGapEdit, "-70", true, "-70.00"},
      {"vertical gap", false, &label::DesignControls::VerticalGapEdit, "-1.5", false, "-1.50"},
      {"label printer, top margin", true, &label::DesignControls::TopMarginEdit, "3", true, "3.00"},
      {"label printer, left margin", true, &label::DesignControls::LeftMarginEdit, "0.5", true, "0.50"},
      {"label printer, gap", true, &label::DesignControls::HorizontalGapEdit, "2", false, "2.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = {"[Labelparameter]", "lawidth=70.00", "lahight=37.00"};
    if (c.labelPrinter) {
      // Paper equal to the label, with every gap and margin zero.
      for (const char* line : {"printype=1", "paperwi=70.00", "paperhi=37.00", "PitchLevel=0.00", "VerticSpac=0.00",
                               "TopSpac=0.00", "LeftSpac=0.00"})
        lines.push_back(line);
    }
    WriteSettings(lines);
    // Each case reopens the window with its own settings.
    OpenFresh();
    DesignEdit* edit = C().*c.edit;
    // Typed key by key, as the user does: the layout follows, but no
    // warning box takes the Enter away.
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, c.typed);
    // No warning comes before Enter, even for a value that will warn.
    EXPECT_TRUE(TakeMessages().empty());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(U(edit), c.shown);
    EXPECT_EQ(TakeMessages(), c.warns ? std::vector<std::string>{kWarning} : std::vector<std::string>{});
    // Whatever the value, the counts never end below 1.
    EXPECT_GE(std::stoi(U(C().RowsEdit)), 1);
    EXPECT_GE(std::stoi(U(C().ColumnsEdit)), 1);
  }
}

TEST_F(DesignHandlersTest, AStartPositionBeyondOnePageIsRefusedInItsEdit) {
  // The refusal message, ending with the number of labels on one page.
  const auto refusal = [](int perPage) {
    return std::vector<std::string>{"起始位置不能大于一页的标签数，请重新输入！每页标签数： " + std::to_string(perPage)};
  };
  OpenFresh();  // 5 rows of 2 labels
  DesignEdit* edit = C().StartPositionEdit;
  // Types key by key into the focused start position edit and commits with Enter, so each partial
  // text is checked as it arrives.
  const auto typeKeys = [edit](const char* typed) {
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
  };
  // 10 equals the 5 x 2 labels on a page, so it is accepted.
  typeKeys("10");
  EXPECT_EQ(U(edit), "10");
  EXPECT_TRUE(TakeMessages().empty());
  // A slip of the keyboard is stopped at the digit that goes beyond the page.
  typeKeys("100");
  // The third key makes 100, which is more than 10, so it is refused once and reset to 1.
  EXPECT_EQ(TakeMessages(), refusal(10));
  EXPECT_EQ(U(edit), "1");
  // The spinner may not step past the page either.
  typeKeys("10");
  // Stepping from 10 to 11 is refused in the same way.
  edit->PressSpinner(+1);
  EXPECT_EQ(TakeMessages(), refusal(10));
  EXPECT_EQ(U(edit), "1");

  // A label printer's page holds one label.
  C().LabelMachineRadio->click();
  // Clears what the printer switch raised; those messages are not under test here.
  TakeMessages();
  // 2 is beyond a page that holds one label.
  typeKeys("2");
  EXPECT_EQ(TakeMessages(), refusal(1));
  EXPECT_EQ(U(edit), "1");
}

TEST_F(DesignHandlersTest, SizeCommitsOnceAndOnlyWhileMarked) {
  LabelDesignWindow& w = OpenFresh();
  const int draws = w.LayoutPreviewDraws();
  // Enter commits the width: one layout redraw and a new caption.
  Type(C().LabelWidthEdit, "100.00");
  EXPECT_EQ(w.LayoutPreviewDraws(), draws + 1);
  EXPECT_EQ(U(C().LabelSizeCaption), "标签大小：100.00 x 55.00");
  Blur(C().LabelWidthEdit);  // Enter has committed already
  EXPECT_EQ(w.LayoutPreviewDraws(), draws + 1);

  // Text typed without the edit being entered waits for the next commit.
  C().LabelWidthEdit->SetText("70.00");
  // Enter on an edit the user is not in does not commit the size either, unlike the count edits.
  Enter(C().LabelWidthEdit);
  EXPECT_EQ(U(C().LabelSizeCaption), "标签大小：100.00 x 55.00");
  // Entering and then leaving the edit commits the pending 70.00. Columns are 2, since 5 + 2 x 70
  // + 2 = 147 fits 210 while three need 219.
  Focus(C().LabelWidthEdit);
  Blur(C().LabelWidthEdit);
  EXPECT_EQ(U(C().LabelSizeCaption), "标签大小：70.00 x 55.00");
  EXPECT_EQ(U(C().ColumnsEdit), "2");
  EXPECT_EQ(w.LayoutPreviewDraws(), draws + 2);

  // A paper size commit redraws only the layout.
  Choose(C().PaperList, 16);
  const int labelDraws = w.LabelPreviewDraws();
  // With 300 mm width, columns are 4, since 5 + 4 x 70 + 3 x 2 = 291 fits while five need 363; the
  // height keeps 297 from A4.
  Type(C().PaperWidthEdit, "300.00");
  EXPECT_EQ(U(C().SettingsPaperSizeCaption), "纸张大小：300.00 x 297.00");
  EXPECT_EQ(U(C().ColumnsEdit), "4");
  EXPECT_EQ(w.LabelPreviewDraws(), labelDraws);
}

TEST_F(DesignHandlersTest, BorderAndCutMarksExcludeEachOther) {
  OpenFresh();
  // Ticking cut points and then cut lines leaves only cut lines: the two exclude each other.
  C().CutPointsCheckBox->click();
  C().CutLinesCheckBox->click();
  EXPECT_TRUE(C().CutLinesCheckBox->isChecked());
  EXPECT_FALSE(C().CutPointsCheckBox->isChecked());
  // The border clears and disables both cut mark boxes.
  C().BorderCheckBox->click();
  EXPECT_TRUE(C().BorderCheckBox->isChecked());
  EXPECT_FALSE(C().CutLinesCheckBox->isChecked());
  EXPECT_FALSE(C().CutLinesCheckBox->isEnabled());
  EXPECT_FALSE(C().CutPointsCheckBox->isEnabled());
  // Unticking the border enables them again but does not restore the cut lines tick.
  C().BorderCheckBox->click();
  EXPECT_FALSE(C().CutLinesCheckBox->isChecked());
  EXPECT_TRUE(C().CutLinesCheckBox->isEnabled());
  EXPECT_TRUE(C().CutPointsCheckBox->isEnabled());
  // With a label printer they stay disabled either way.
  C().LabelMachineRadio->click();
  C().BorderCheckBox->click();
  EXPECT_FALSE(C().CutLinesCheckBox->isEnabled());
  C().BorderCheckBox->click();
  EXPECT_FALSE(C().CutLinesCheckBox->isEnabled());
  EXPECT_FALSE(C().CutPointsCheckBox->isEnabled());
}

TEST_F(DesignHandlersTest, ShapeRadiosShowTheCornerSizeForTheRoundedRectangle) {
  LabelDesignWindow& w = OpenFresh();
  const int labelDraws = w.LabelPreviewDraws();
  // The rounded rectangle shows the corner size and redraws the label preview.
  C().RoundedRectangleRadio->click();
  EXPECT_TRUE(C().CornerSizeEdit->isVisible());
  EXPECT_TRUE(C().CornerSizeCaption->isVisible());
  EXPECT_EQ(w.LabelPreviewDraws(), labelDraws + 1);
  // Only a change the user makes redraws.
  Focus(C().CornerSizeEdit);
  // A change while focused counts as the user's and redraws; a change while unfocused waits for
  // Enter.
  C().CornerSizeEdit->SetText("40");
  EXPECT_EQ(w.LabelPreviewDraws(), labelDraws + 2);
  Blur(C().CornerSizeEdit);
  C().CornerSizeEdit->SetText("41");
  EXPECT_EQ(w.LabelPreviewDraws(), labelDraws + 2);
  Enter(C().CornerSizeEdit);
  EXPECT_EQ(w.LabelPreviewDraws(), labelDraws + 3);
  // The ellipse hides the corner size again.
  C().EllipseRadio->click();
  EXPECT_FALSE(C().CornerSizeEdit->isVisible());
  EXPECT_TRUE(C().EllipseRadio->isChecked());
  EXPECT_FALSE(C().RoundedRectangleRadio->isChecked());
}

TEST_F(DesignHandlersTest, BarcodeOptionsRedrawBothPreviews) {
  // Registers a language whose key ProjectWinGroBar5 holds the description that symbology entry 5
  // shows.
  dir_.UseLanguage("test.lng", "Test", {{"ProjectWinGroBar5", "Code 93: letters and digits"}});
  LabelDesignWindow& w = OpenFresh();
  EXPECT_EQ(U(C().SymbologyDescription), "");
  int label = w.LabelPreviewDraws(), layout = w.LayoutPreviewDraws();
  Choose(C().SymbologyList, 5);
  EXPECT_EQ(U(C().SymbologyDescription), "Code 93: letters and digits");
  EXPECT_EQ(w.LabelPreviewDraws(), ++label);
  EXPECT_EQ(w.LayoutPreviewDraws(), ++layout);
  // Rotation, shown text, text side and check digit each redraw both previews once, so four more
  // each.
  Choose(C().RotationList, 1);
  Choose(C().ShowTextList, 1);
  Choose(C().TextSideList, 1);
  C().CheckDigitCheckBox->click();
  EXPECT_EQ(w.LabelPreviewDraws(), label + 4);
  EXPECT_EQ(w.LayoutPreviewDraws(), layout + 4);
  // These are read only by OK.
  C().FlipCheckBox->click();
  C().DefaultPrinterCheckBox->click();
  EXPECT_EQ(w.LabelPreviewDraws(), label + 4);
  EXPECT_EQ(w.LayoutPreviewDraws(), layout + 4);
}

TEST_F(DesignHandlersTest, PrinterLanguageSetsTheDarknessLimit) {
  OpenFresh();
  // Language entry 0 allows darkness up to 20, and entry 1 up to 15.
  Choose(C().PrinterLanguageList, 0);
  EXPECT_EQ(C().DarknessEdit->SpinnerMaximum(), 20);
  Choose(C().PrinterLanguageList, 1);
  EXPECT_EQ(C().DarknessEdit->SpinnerMaximum(), 15);
}

TEST_F(DesignHandlersTest, PageButtonsSwapInOnePlace) {
  OpenFresh();
  // Both page buttons sit at one geometry; only the one leading away from the current tab is
  // visible.
  EXPECT_EQ(C().NextPageButton->geometry(), C().PreviousPageButton->geometry());
  C().NextPageButton->click();
  EXPECT_EQ(C().TabControl->currentIndex(), 1);
  EXPECT_TRUE(C().PreviousPageButton->isVisible());
  EXPECT_FALSE(C().NextPageButton->isVisible());
  C().PreviousPageButton->click();
  EXPECT_EQ(C().TabControl->currentIndex(), 0);
  EXPECT_FALSE(C().PreviousPageButton->isVisible());
  EXPECT_TRUE(C().NextPageButton->isVisible());
}

TEST_F(DesignHandlersTest, ReturnWritesNothing) {
  // The stored settings are read as bytes, to compare after Return.
  WriteSettings({"[Labelparameter]", "lawidth=60.00", "[Addlisttext]", "Listnumber=0"});
  const std::string before = testsupport::ReadFileBytes(dir_.SettingsPath());
  LabelDesignWindow& w = OpenFresh();
  // A size change, a printer switch and a new item, all made only in the window.
  Type(C().LabelWidthEdit, "70.00");
  C().LabelMachineRadio->click();
  C().ItemNameList->setCurrentRow(0);
  w.AddItemFromNames();
  // Return rejects and hides the dialog, and the file bytes show that nothing was written.
  C().ReturnButton->click();
  EXPECT_EQ(w.result(), QDialog::Rejected);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.SettingsPath()), before);
}

}  // namespace
}  // namespace labeltest
