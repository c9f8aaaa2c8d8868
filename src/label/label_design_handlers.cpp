// The label design window while the user edits: printer kind, paper, size
// edits and their editing marks, spinners, rows and columns, border and cut
// marks, barcode options and the page buttons. Nothing here writes
// Settings.ini; the controls are the only state until OK.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

#include "core/translation.h"
#include "label/design_tables.h"
#include "label/label_design_window.h"
#include "label/label_settings.h"
#include "label/layout_preview.h"
#include "label/page_plan.h"
#include "platform/captions.h"
#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "platform/text.h"
#include "platform/units.h"

namespace label {
namespace {

// Every handler below reads the edits through this one parse of the edit's text, so counts, sizes,
// margins and offsets all come from the same reading.
double Number(const DesignEdit* edit) { return platform::ParseLeadingNumber(edit->Text()); }

// Narrowed to float for the fitting counts in RecomputeRowsColumns, which work on float sizes.
float FloatNumber(const DesignEdit* edit) { return platform::F32(Number(edit)); }

}  // namespace

// Connects the window's buttons, edits, spinners, radios, check boxes and lists to the handlers
// below; each handler works only from the controls' current values.
void LabelDesignWindow::ConnectHandlers() {
  connect(c_.NextPageButton, &QPushButton::clicked, this, [this] { ShowNextPage(); });
  connect(c_.PreviousPageButton, &QPushButton::clicked, this, [this] { ShowPreviousPage(); });
  connect(c_.OkButton, &QPushButton::clicked, this, [this] { SaveDesignSettings(); });
  connect(c_.ReturnButton, &QPushButton::clicked, this, &QDialog::reject);

  // Size edits commit only on Enter or focus loss, not per keystroke. CommitSize clears the
  // editing mark on its first run, so when Enter is followed by focus loss only the first commit
  // does any work.
  ConnectSizeEdit(c_.LabelWidthEdit, &LabelDesignWindow::CommitLabelWidth);
  ConnectSizeEdit(c_.LabelHeightEdit, &LabelDesignWindow::CommitLabelHeight);
  ConnectSizeEdit(c_.PaperWidthEdit, &LabelDesignWindow::CommitPaperWidth);
  ConnectSizeEdit(c_.PaperHeightEdit, &LabelDesignWindow::CommitPaperHeight);

  // The corner size changes the label's shape, so both previews are redrawn along with the counts.
  // The same lambda serves typing and Enter.
  const auto cornerChanged = [this] {
    RecomputeRowsColumns(true, true);
    DrawLabelPreview();
    DrawLayoutPreview();
  };
  ConnectMarkedEdit(c_.CornerSizeEdit, cornerChanged, cornerChanged);
  // Its arrows take no focus: unless the user is in the edit, no mark
  // carries their change.
  connect(c_.CornerSizeEdit, &DesignEdit::Stepped, this, [this, cornerChanged] {
    if (!c_.CornerSizeEdit->HasEditingMark()) cornerChanged();
  });
  // Passing false for both counts keeps a count the user is typing from being replaced by a
  // computed one; counts at or below zero still become 1, and cut counts are still shown.
  const auto gridChanged = [this] {
    RecomputeRowsColumns(false, false);
    RefuseStartBeyondPage();
    DrawLayoutPreview();
  };
  for (DesignEdit* edit : {c_.RowsEdit, c_.ColumnsEdit}) {
    ConnectMarkedEdit(edit, gridChanged, gridChanged);
    ConnectMarkedSpinner(edit, SpinRule::Count);
  }
  // Gaps and margins are checked on every keystroke while marked. Enter also formats the value to
  // two decimals and runs the full layout recompute with warnings.
  for (DesignEdit* edit : {c_.HorizontalGapEdit, c_.VerticalGapEdit, c_.TopMarginEdit, c_.LeftMarginEdit}) {
    ConnectMarkedEdit(edit,
                      [this, edit] {
                        RefuseNegativeMargin(edit);
                        RefuseMarginOffPaper(edit);
                        // No warning while typing: its box would take the
                        // Enter that sets the two decimals and warns.
                        RecomputeRowsColumns(true, true, false);
                        RefuseStartBeyondPage();
                        DrawLayoutPreview();
                      },
                      [this, edit] {
                        RefuseNegativeMargin(edit);
                        RefuseMarginOffPaper(edit);
                        // For example "3.5" becomes "3.50", and a refused margin has already been
                        // set to "0.00".
                        edit->SetText(platform::FormatNumber(Number(edit), 2));
                        RecomputeLayout();
                      });
    ConnectMarkedSpinner(edit, SpinRule::Decimal);
  }
  // The start position is checked against the labels per page both while typing and on Enter.
  const auto startChanged = [this] {
    RefuseStartBeyondPage();
    RecomputeLayout();
  };
  ConnectMarkedEdit(c_.StartPositionEdit, startChanged, startChanged);
  ConnectMarkedSpinner(c_.StartPositionEdit, SpinRule::Count);
  // The offsets move the slots the layout preview shows, and may move some
  // off the paper.
  const auto offsetChanged = [this] {
    RefuseStartBeyondPage();
    DrawLayoutPreview();
  };
  for (DesignEdit* edit : {c_.XOffsetEdit, c_.YOffsetEdit}) {
    ConnectMarkedEdit(edit, offsetChanged, offsetChanged);
    // The offset spinners set no editing mark and call offsetChanged themselves. SpinRule::Offset
    // lets an offset reach zero or go below it.
    connect(edit, &DesignEdit::Spin, this, [this, edit, offsetChanged](int step) {
      ApplySpinRule(edit, step, SpinRule::Offset);
      offsetChanged();
    });
  }
  // These edits only step by 0.01 per spin; no handler follows, and a step to zero or below
  // becomes 0.01.
  for (DesignEdit* edit : {c_.Xcoordinate, c_.Ycoordinate, c_.Wcoordinate, c_.Hcoordinate, c_.Textlinespa})
    connect(edit, &DesignEdit::Spin, this, [this, edit](int step) { ApplySpinRule(edit, step, SpinRule::Decimal); });

  // ConnectRadio calls these only when the radio becomes selected, not when the user clicks the
  // radio that is already selected.
  ConnectRadio(c_.OrdinaryPrinterRadio, [this] { SelectOrdinaryPrinter(); });
  ConnectRadio(c_.LabelMachineRadio, [this] { SelectLabelMachine(); });
  for (QRadioButton* radio : {c_.PortraitRadio, c_.LandscapeRadio, c_.RowOrderRadio, c_.ColumnOrderRadio})
    ConnectRadio(radio, [this] { RecomputeLayout(); });
  // Only the rounded rectangle shows the corner size field; the other three shapes hide it.
  for (QRadioButton* radio : {c_.RectangleRadio, c_.EllipseRadio, c_.DiamondRadio})
    ConnectRadio(radio, [this] { ShowCornerSizeField(false); });
  ConnectRadio(c_.RoundedRectangleRadio, [this] { ShowCornerSizeField(true); });

  // While automatic, RecomputeRowsColumns overwrites both counts, so their edits are disabled.
  connect(c_.AutoComputeCheckBox, &QCheckBox::clicked, this, [this] {
    const bool automatic = c_.AutoComputeCheckBox->isChecked();
    c_.RowsEdit->setEnabled(!automatic);
    c_.ColumnsEdit->setEnabled(!automatic);
    RecomputeLayout();
  });
  connect(c_.MirrorCheckBox, &QCheckBox::clicked, this, [this] { RecomputeLayout(); });
  // The border clears both cut marks, and EnableCutMarks keeps them disabled while the border is
  // checked.
  connect(c_.BorderCheckBox, &QCheckBox::clicked, this, [this] {
    c_.CutLinesCheckBox->setChecked(false);
    c_.CutPointsCheckBox->setChecked(false);
    EnableCutMarks();
    RecomputeLayout();
  });
  // Cut lines and cut points exclude each other: checking one clears the other.
  connect(c_.CutLinesCheckBox, &QCheckBox::clicked, this, [this] {
    c_.CutPointsCheckBox->setChecked(false);
    RecomputeLayout();
  });
  connect(c_.CutPointsCheckBox, &QCheckBox::clicked, this, [this] {
    c_.CutLinesCheckBox->setChecked(false);
    RecomputeLayout();
  });
  connect(c_.CheckDigitCheckBox, &QCheckBox::clicked, this, [this] { RedrawBothPreviews(); });

  // QComboBox::activated is emitted only for the user's choice, so setting an entry in code does
  // not run these handlers.
  connect(c_.PaperList, &QComboBox::activated, this, [this] { OnPaperSizeSelected(); });
  connect(c_.SymbologyList, &QComboBox::activated, this, [this] { ShowSymbologyDescription(); });
  for (QComboBox* list : {c_.RotationList, c_.ShowTextList, c_.TextSideList})
    connect(list, &QComboBox::activated, this, [this] { RedrawBothPreviews(); });
  // Entry 0 of the printer language allows darkness up to 20; any other entry allows up to 15.
  connect(c_.PrinterLanguageList, &QComboBox::activated, this,
          [this](int entry) { c_.DarknessEdit->SetSpinnerRange(0, entry == 0 ? 20 : 15); });
}

// pressed comes before the click toggles the radio, so it records the state before the click. The
// shared flag lets the pressed and clicked lambdas read and write the same value for as long as
// the connections exist.
void LabelDesignWindow::ConnectRadio(QRadioButton* radio, const std::function<void()>& onSelected) {
  // A click on the radio that is already selected changes nothing.
  auto wasSelected = std::make_shared<bool>(false);
  connect(radio, &QAbstractButton::pressed, this, [radio, wasSelected] { *wasSelected = radio->isChecked(); });
  connect(radio, &QAbstractButton::clicked, this, [radio, wasSelected, onSelected] {
    if (!*wasSelected && radio->isChecked()) onSelected();
  });
}

// Only the top and left margins are checked; the gaps pass through. The -1e-7 bound lets "-0.00"
// and rounding noise pass, while "-0.5" is warned about and becomes "0.00".
void LabelDesignWindow::RefuseNegativeMargin(DesignEdit* edit) {
  if (edit != c_.TopMarginEdit && edit != c_.LeftMarginEdit) return;
  if (!(Number(edit) < -1e-7)) return;
  // Cleared first: the message takes the focus, which clears it anyway.
  edit->SetEditingMark(false);
  platform::ShowMessage(core::Translated("ProjectWinInfo32", "边距不能小于0，请重新输入！"), core::Translated("ProjectWinInfoa", "提示"),
                        platform::MessageButtons::Ok, platform::MessageIcon::Warning);
  edit->SetText("0.00");
}

void LabelDesignWindow::RefuseMarginOffPaper(DesignEdit* edit) {
  const bool left = edit == c_.LeftMarginEdit;
  if (!left && edit != c_.TopMarginEdit) return;
  // Only when the labels would lie on the paper without this margin.
  const NoSlotCause cause = PlanControlsSheet(LayoutPreviewControls()).cause;
  // The Margins cause applies to either edit, while a side-specific cause applies only to the edit
  // on that side.
  if (cause != NoSlotCause::Margins && cause != (left ? NoSlotCause::LeftMargin : NoSlotCause::TopMargin)) return;
  // Cleared first: the message takes the focus, which clears it anyway.
  edit->SetEditingMark(false);
  platform::ShowMessage(left ? core::Translated("ProjectWinInfo42", "左边边距把标签的内容移出了纸张，请重新输入！")
                             : core::Translated("ProjectWinInfo43", "顶边边距把标签的内容移出了纸张，请重新输入！"),
                        core::Translated("ProjectWinInfoa", "提示"), platform::MessageButtons::Ok,
                        platform::MessageIcon::Warning);
  edit->SetText("0.00");
}

// Returns true only when it reset the start position. The product is taken in 64 bits so large
// counts cannot overflow; with 3 rows and 4 columns there are 12 per page, and a start of 13 is
// reset to "1".
bool LabelDesignWindow::RefuseStartBeyondPage() {
  const SheetPlan plan = PlanControlsSheet(LayoutPreviewControls());
  const int64_t perPage = static_cast<int64_t>(plan.layout.rows) * plan.layout.columns;
  // Without any label on the page the print tells why; the start position cannot help.
  if (perPage < 1 || SettingInteger(c_.StartPositionEdit->Text()) <= perPage) return false;
  c_.StartPositionEdit->SetEditingMark(false);
  platform::ShowMessage(core::Translated("ProjectWinInfo41", "起始位置不能大于一页的标签数，请重新输入！每页标签数：") + " " +
                            std::to_string(perPage),
                        core::Translated("ProjectWinInfoa", "提示"), platform::MessageButtons::Ok,
                        platform::MessageIcon::Warning);
  c_.StartPositionEdit->SetText("1");
  return true;
}

// Focus sets the editing mark that CommitSize requires; Enter and focus loss both commit through
// the given member.
void LabelDesignWindow::ConnectSizeEdit(DesignEdit* edit, void (LabelDesignWindow::*commit)()) {
  connect(edit, &DesignEdit::FocusGained, this, [edit] { edit->SetEditingMark(true); });
  connect(edit, &DesignEdit::EnterPressed, this, [this, commit] { (this->*commit)(); });
  connect(edit, &DesignEdit::FocusLost, this, [this, commit] { (this->*commit)(); });
}

// onChange runs on every text change only while the user holds the mark, so texts the window sets
// stay silent; onEnter runs on every Enter.
void LabelDesignWindow::ConnectMarkedEdit(DesignEdit* edit, const std::function<void()>& onChange,
                                          const std::function<void()>& onEnter) {
  connect(edit, &DesignEdit::FocusGained, this, [edit] { edit->SetEditingMark(true); });
  connect(edit, &DesignEdit::FocusLost, this, [edit] { edit->SetEditingMark(false); });
  // Texts the window writes change nothing unless the user is editing the edit.
  connect(edit, &QLineEdit::textChanged, this, [edit, onChange] {
    if (edit->HasEditingMark()) onChange();
  });
  connect(edit, &DesignEdit::EnterPressed, this, onEnter);
}

void LabelDesignWindow::ConnectMarkedSpinner(DesignEdit* edit, SpinRule rule) {
  connect(edit, &DesignEdit::Spin, this, [this, edit, rule](int step) {
    // The mark is set before the text changes, so the marked textChanged handler treats the spin
    // like typing and runs the edit's onChange.
    edit->SetEditingMark(true);
    ApplySpinRule(edit, step, rule);
  });
}

// Count steps by whole units and the other rules by 0.01 per step. For example, Count "1" stepped
// -1 gives 0 and becomes "1", and Decimal "0.01" stepped -1 gives 0.00 and becomes "0.01"; Offset
// keeps zero and negatives.
void LabelDesignWindow::ApplySpinRule(DesignEdit* edit, int step, SpinRule rule) {
  const double value = Number(edit) + (rule == SpinRule::Count ? step : step * 0.01);
  edit->SetText(rule == SpinRule::Count ? ShortestText(value) : platform::FormatNumber(value, 2));
  if (rule == SpinRule::Offset || value > 1e-7) return;
  edit->SetText(rule == SpinRule::Count ? "1" : "0.01");
}

void LabelDesignWindow::RecomputeLayout() {
  RecomputeRowsColumns(true, true);
  RefuseStartBeyondPage();
  DrawLayoutPreview();
}

void LabelDesignWindow::RedrawBothPreviews() {
  DrawLabelPreview();
  DrawLayoutPreview();
}

// Cut marks are available only for an ordinary printer with no border.
void LabelDesignWindow::EnableCutMarks() {
  const bool enable = c_.OrdinaryPrinterRadio->isChecked() && !c_.BorderCheckBox->isChecked();
  c_.CutLinesCheckBox->setEnabled(enable);
  c_.CutPointsCheckBox->setEnabled(enable);
}

// Landscape swaps the paper sides: a paper 210 wide and 297 high gives 297 across and 210 down.
// With no orientation chosen, both stay 0.
void LabelDesignWindow::RecomputeRowsColumns(bool computeRows, bool computeColumns, bool warn) {
  // Until the layout controls are filled, no orientation is chosen.
  const bool paperShown = c_.PortraitRadio->isChecked() || c_.LandscapeRadio->isChecked();
  float across = 0, down = 0;
  if (c_.PortraitRadio->isChecked()) {
    across = FloatNumber(c_.PaperWidthEdit);
    down = FloatNumber(c_.PaperHeightEdit);
  } else if (c_.LandscapeRadio->isChecked()) {
    across = FloatNumber(c_.PaperHeightEdit);
    down = FloatNumber(c_.PaperWidthEdit);
  }
  const int32_t fittingRows = CountFittingLabels(down, FloatNumber(c_.LabelHeightEdit),
                                                 FloatNumber(c_.TopMarginEdit), FloatNumber(c_.VerticalGapEdit));
  const int32_t fittingColumns = CountFittingLabels(across, FloatNumber(c_.LabelWidthEdit),
                                                    FloatNumber(c_.LeftMarginEdit), FloatNumber(c_.HorizontalGapEdit));
  const auto tell = [warn] {
    if (!warn) return;
    platform::ShowMessage(core::Translated("ProjectWinInfo10", "警告：纸张尺寸小于标签尺寸！"),
                          core::Translated("ProjectWinInfoa", "提示"), platform::MessageButtons::Ok,
                          platform::MessageIcon::Warning);
  };
  // Automatic mode fills the requested counts; otherwise a warning is shown only when a count that
  // was asked for does not fit, and the typed counts are kept.
  if (c_.AutoComputeCheckBox->isChecked()) {
    if (computeRows) c_.RowsEdit->SetText(std::to_string(fittingRows));
    if (computeColumns) c_.ColumnsEdit->SetText(std::to_string(fittingColumns));
  } else if (paperShown && ((computeRows && fittingRows < 1) || (computeColumns && fittingColumns < 1))) {
    // Typed counts stay; the print warns of the label alike.
    tell();
  }
  // Both are set right, so no count below 1 is ever stored.
  if (!(Number(c_.RowsEdit) > 1e-7)) {
    tell();
    c_.RowsEdit->SetText("1");
  }
  if (!(Number(c_.ColumnsEdit) > 1e-7)) {
    tell();
    c_.ColumnsEdit->SetText("1");
  }
  // Typed counts of a label larger than the paper: the boxes show the rows
  // (columns) the previews and the print lay out.
  if (!c_.AutoComputeCheckBox->isChecked() && paperShown && (fittingRows < 1 || fittingColumns < 1)) {
    const SheetPlan plan = PlanControlsSheet(LayoutPreviewControls());
    if (plan.HasSlots()) {
      if (plan.tallerThanPage && plan.layout.rows < Number(c_.RowsEdit)) {
        // The typed text is kept next to the shown one, so the user's value is not lost when the
        // box shows the cut count.
        rowsCut_ = {c_.RowsEdit->Text(), std::to_string(plan.layout.rows)};
        c_.RowsEdit->SetText(rowsCut_.shown);
      }
      if (plan.widerThanPage && plan.layout.columns < Number(c_.ColumnsEdit)) {
        columnsCut_ = {c_.ColumnsEdit->Text(), std::to_string(plan.layout.columns)};
        c_.ColumnsEdit->SetText(columnsCut_.shown);
      }
    }
  }
}

// The last list entry is the custom size: it enables the paper edits and returns without
// recomputing. Any other entry disables them and copies its size.
void LabelDesignWindow::OnPaperSizeSelected() {
  c_.PaperWidthEdit->setEnabled(false);
  c_.PaperHeightEdit->setEnabled(false);
  const int entry = c_.PaperList->currentIndex();
  if (entry == c_.PaperList->count() - 1) {
    c_.PaperWidthEdit->setEnabled(true);
    c_.PaperHeightEdit->setEnabled(true);
    return;
  }
  // An index outside the table gives an empty size, so the edits keep their texts, but the
  // captions and layout are still recomputed.
  const std::string size = entry >= 0 && entry < static_cast<int>(kPaperSizes.size()) ? kPaperSizes[entry].size : "";
  const size_t star = size.find('*');
  if (star != std::string::npos) {
    c_.PaperWidthEdit->SetText(size.substr(0, star));
    // A size such as "210*297" gives "210" and "297". With no second '*', find returns npos and
    // substr stops at the end of the string.
    c_.PaperHeightEdit->SetText(size.substr(star + 1, size.find('*', star + 1) - star - 1));
  }
  UpdateSizeCaptions();
  RecomputeLayout();
}

// An ordinary printer starts with gaps of 2.00, a top margin of 4.00 and a left margin of 5.00 on
// the kA4Paper entry; OnPaperSizeSelected then copies that entry's size into the paper edits.
void LabelDesignWindow::SelectOrdinaryPrinter() {
  c_.PaperGroup->setEnabled(true);
  c_.HorizontalGapEdit->SetText("2.00");
  c_.VerticalGapEdit->SetText("2.00");
  c_.TopMarginEdit->SetText("4.00");
  c_.LeftMarginEdit->SetText("5.00");
  SetPaperListEditable(false);
  c_.PaperList->setCurrentIndex(kA4Paper);
  OnPaperSizeSelected();
  c_.CutLinesCheckBox->setEnabled(!c_.BorderCheckBox->isChecked());
  c_.CutPointsCheckBox->setEnabled(!c_.BorderCheckBox->isChecked());
  RecomputeLayout();
}

// A label machine has no gaps or margins and its paper is always portrait.
void LabelDesignWindow::SelectLabelMachine() {
  c_.PaperGroup->setEnabled(false);
  for (DesignEdit* edit : {c_.HorizontalGapEdit, c_.VerticalGapEdit, c_.TopMarginEdit, c_.LeftMarginEdit})
    edit->SetText("0.00");
  SetPaperListEditable(true);
  // The paper is exactly one label.
  c_.PaperWidthEdit->SetText(c_.LabelWidthEdit->Text());
  c_.PaperHeightEdit->SetText(c_.LabelHeightEdit->Text());
  UpdateSizeCaptions();
  SetRadio(c_.LandscapeRadio, false);
  c_.CutLinesCheckBox->setEnabled(false);
  c_.CutPointsCheckBox->setEnabled(false);
  SetRadio(c_.PortraitRadio, true);
  RecomputeLayout();
}

void LabelDesignWindow::CommitSize(DesignEdit* edit, DesignEdit* paperCopy) {
  // Cleared first: a warning shown below takes the focus, which commits again.
  const bool marked = edit->HasEditingMark();
  edit->SetEditingMark(false);
  if (!marked) return;
  // Only label edits pass a paper copy. In label machine mode the paper follows the label, and
  // only a label size change redraws the label preview.
  if (paperCopy && c_.LabelMachineRadio->isChecked()) paperCopy->SetText(edit->Text());
  UpdateSizeCaptions();
  RecomputeRowsColumns(true, true);
  RefuseStartBeyondPage();
  if (paperCopy) DrawLabelPreview();
  DrawLayoutPreview();
}

void LabelDesignWindow::CommitLabelWidth() { CommitSize(c_.LabelWidthEdit, c_.PaperWidthEdit); }
void LabelDesignWindow::CommitLabelHeight() { CommitSize(c_.LabelHeightEdit, c_.PaperHeightEdit); }
void LabelDesignWindow::CommitPaperWidth() { CommitSize(c_.PaperWidthEdit, nullptr); }
void LabelDesignWindow::CommitPaperHeight() { CommitSize(c_.PaperHeightEdit, nullptr); }

void LabelDesignWindow::UpdateSizeCaptions() {
  // Shown as width, then " x ", then height, for example "50 x 30", on both pages' captions.
  const std::string labelSize = c_.LabelWidthEdit->Text() + " x " + c_.LabelHeightEdit->Text();
  const std::string paperSize = c_.PaperWidthEdit->Text() + " x " + c_.PaperHeightEdit->Text();
  const auto show = [](QLabel* caption, const std::string& text) {
    platform::SetCaptionToControl(caption, platform::ToQString(text));
  };
  show(c_.LabelSizeCaption, core::Translated("ProjectWinInfo5", "标签大小：") + labelSize);
  show(c_.PaperSizeCaption, core::Translated("ProjectWinInfo6", "纸张大小：") + paperSize);
  show(c_.SettingsLabelSizeCaption, core::Translated("ProjectWinInfo7", "标签大小：") + labelSize);
  show(c_.SettingsPaperSizeCaption, core::Translated("ProjectWinInfo8", "纸张大小：") + paperSize);
}

// Two pages: each button shows one page and hides itself, so only the button leading to the other
// page is visible.
void LabelDesignWindow::ShowNextPage() {
  c_.TabControl->setCurrentIndex(1);
  c_.PreviousPageButton->show();
  c_.NextPageButton->hide();
}

void LabelDesignWindow::ShowPreviousPage() {
  c_.TabControl->setCurrentIndex(0);
  c_.PreviousPageButton->hide();
  c_.NextPageButton->show();
}

void LabelDesignWindow::UpdateSymbologyDescription() {
  // The descriptions exist only in language files; -1 when nothing is selected.
  const int value = ComboValue(c_.SymbologyList, c_.SymbologyList->currentIndex());
  // The key is "ProjectWinGroBar" followed by the value, for example "ProjectWinGroBar3"; it falls
  // back to an empty text.
  platform::SetCaptionToControl(
      c_.SymbologyDescription,
      platform::ToQString(core::TranslateText("ProjectWinGroBar" + std::to_string(value), "")));
}

void LabelDesignWindow::ShowSymbologyDescription() {
  UpdateSymbologyDescription();
  RedrawBothPreviews();
}

}  // namespace label
