// Opening the label design window: its captions and lists translated, and
// its controls filled from Settings.ini and the program's label settings.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

#include "barcode/barcode.h"
#include "core/translation.h"
#include "goods/user_columns.h"
#include "label/design_tables.h"
#include "label/label_design_window.h"
#include "label/label_settings.h"
#include "label/print_items.h"
#include "platform/captions.h"
#include "platform/list_view.h"
#include "platform/preview_canvas.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/units.h"

namespace label {

using platform::Gbk;
using platform::ToQString;

namespace {

// Selects the entry at position, or none when the position is outside the list.
void SelectPosition(QComboBox* combo, int position) {
  // Index -1 is Qt's "no current entry"; for example, a stored value of 20 in a 17-entry list
  // shows nothing selected.
  combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
}

// Each entry's key is the prefix plus its position, such as "ProjectWinComboc0". The entry's
// current text is passed as the fallback, and pending events run between entries.
void TranslateComboItems(QComboBox* combo, const std::string& prefix) {
  for (int i = 0; i < combo->count(); ++i) {
    platform::ProcessPendingMessages();
    combo->setItemText(i, ToQString(core::TranslateText(prefix + std::to_string(i), ComboText(combo, i))));
  }
}

// Works like TranslateComboItems, keyed by each row's position in the list box.
void TranslateListBoxItems(QListWidget* list, const std::string& prefix) {
  for (int i = 0; i < list->count(); ++i) {
    platform::ProcessPendingMessages();
    QListWidgetItem* item = list->item(i);
    item->setText(ToQString(core::TranslateText(prefix + std::to_string(i), platform::FromQString(item->text()))));
  }
}

}  // namespace

// The order matters. Captions are translated before they are fitted and cut, so the sizes follow
// the translated texts. The user item names are added only after translation, so they stay
// untranslated. They are also added before LoadItemList, so ItemNameCount includes them.
void LabelDesignWindow::OnDesignWindowCreated() {
  TranslateDesignWindow();
  FitCaptionsToTexts();
  // What the room beside it could not give is cut, with the whole text in
  // the tooltip.
  platform::CutCaptionsToControls(this);
  goods::LoadUserItemNames(*c_.ItemNameList);
  LoadItemList(*c_.PrintItemList, ItemNameCount());
  FillLabelSettingsControls();
}

// For the window title and each registered caption, the current text serves as the fallback when
// the language gives none.
void LabelDesignWindow::TranslateDesignWindow() {
  setWindowTitle(ToQString(core::TranslateText("ProjectWinTitle", platform::FromQString(windowTitle()))));
  for (const Caption& caption : captions_)
    SetCaptionText(caption.widget, core::TranslateText(caption.key, CaptionText(caption.widget)));
  TranslateComboItems(c_.ShowTextList, "ProjectWinComboc");
  TranslateComboItems(c_.TextSideList, "ProjectWinCombob");
  core::TranslateListColumns(*c_.PrintItemList, "a", "ProjectWinVlist");
  TranslateListBoxItems(c_.ItemNameList, "ProjectWinLista");
  TranslateComboItems(c_.FWeight, "ProjectWinComboa");
}

// Each entry carries its index in kSymbologyNames as its value, so ComboValue of entry i is i.
void LabelDesignWindow::FillSymbologyList(QComboBox* combo, int selected) {
  for (int i = 0; i < barcode::kSymbologyCount; ++i) AddComboEntry(combo, barcode::kSymbologyNames[i], i);
  SelectPosition(combo, selected);
}

void LabelDesignWindow::FillLabelSettingsControls() {
  c_.TabControl->setCurrentIndex(0);
  // SelectPosition at the stored symbology later in this function replaces this selection; an
  // out-of-range stored value clears it.
  FillSymbologyList(c_.SymbologyList, 12);
  c_.Textlinespa->SetText(ReadLabelSetting(kLineSpacingKey));
  c_.LabelWidthEdit->SetText(ReadLabelSetting(kLabelWidthKey));
  c_.LabelHeightEdit->SetText(ReadLabelSetting(kLabelHeightKey));

  const std::string shape = ReadLabelSetting(kShapeKey);
  // Stored shapes 0 to 3 check one of the four radios. Any other value leaves all four clear and
  // hides the corner size field, which is shown only for shape 3.
  SetRadio(c_.RectangleRadio, SettingIs(shape, 0));
  SetRadio(c_.EllipseRadio, SettingIs(shape, 1));
  SetRadio(c_.DiamondRadio, SettingIs(shape, 2));
  SetRadio(c_.RoundedRectangleRadio, SettingIs(shape, 3));
  ShowCornerSizeField(SettingIs(shape, 3));
  c_.CornerSizeEdit->SetText(ShownCornerSize());

  SelectPosition(c_.RotationList, SettingInteger(ReadLabelSetting(kBarcodeRotationKey)));
  SelectPosition(c_.PaperList, SettingInteger(ReadLabelSetting(kPaperTypeKey)));
  SelectPosition(c_.SymbologyList, SettingInteger(ReadLabelSetting(kSymbologyKey)));
  SelectPosition(c_.ShowTextList, SettingInteger(ReadLabelSetting(kShowTextKey)));
  SelectPosition(c_.TextSideList, SettingInteger(ReadLabelSetting(kTextSideKey)));
  c_.PaperWidthEdit->SetText(ReadLabelSetting(kPaperWidthKey));
  c_.PaperHeightEdit->SetText(ReadLabelSetting(kPaperHeightKey));
  c_.FlipCheckBox->setChecked(ReadLabelSetting(kDirectionKey) != "T");
  c_.CheckDigitCheckBox->setChecked(!SettingIs(ReadLabelSetting(kCheckDigitKey), 0));
  c_.XOffsetEdit->SetText(ShownOffset(kXOffsetKey));
  c_.YOffsetEdit->SetText(ShownOffset(kYOffsetKey));

  // The stored port is 1-based and the list is 0-based: stored 1 selects entry 0, and stored 0
  // selects none.
  SelectPosition(c_.PortList, SettingInteger(ReadLabelSetting(kPortNumberKey)) - 1);
  const std::string language = ReadLabelSetting(kPrinterLanguageKey);
  int languageEntry = -1;
  // Selects the first entry whose text begins with the stored language, ignoring ASCII case; when
  // none does, nothing is selected.
  for (int i = 0; i < c_.PrinterLanguageList->count() && languageEntry < 0; ++i) {
    const std::string entry = ComboText(c_.PrinterLanguageList, i);
    if (entry.size() >= language.size() && platform::EqualsIgnoreAsciiCase(entry.substr(0, language.size()), language))
      languageEntry = i;
  }
  c_.PrinterLanguageList->setCurrentIndex(languageEntry);
  // Only entry 0 gets the darkness default 10 and the spinner range 0 to 20. Every other entry,
  // including no selection, gets 8 and 0 to 15.
  const bool ppla = languageEntry == 0;
  c_.DarknessEdit->SetText(ReadLabelSetting(kDarknessKey, ppla ? "10" : "8"));
  c_.SpeedEdit->SetText(ReadLabelSetting(kSpeedKey));
  c_.DarknessEdit->SetSpinnerRange(0, ppla ? 20 : 15);

  UpdateSizeCaptions();

  // A stored type that is neither kind leaves both radios clear and the paper as it is.
  const std::string printerType = ReadLabelSetting(kPrinterTypeKey);
  const bool ordinary = SettingIs(printerType, 0), labelMachine = SettingIs(printerType, 1);
  SetRadio(c_.OrdinaryPrinterRadio, ordinary);
  SetRadio(c_.LabelMachineRadio, labelMachine);
  // An ordinary printer enables the paper group. A label machine disables it and makes the paper
  // list editable, showing the translated label-paper text.
  if (ordinary || labelMachine) {
    c_.PaperGroup->setEnabled(ordinary);
    SetPaperListEditable(labelMachine);
  }
  // The width and height edits are enabled only for an ordinary printer with the paper list's last
  // entry selected. This function never disables them.
  if (c_.OrdinaryPrinterRadio->isChecked() && c_.PaperList->currentIndex() == c_.PaperList->count() - 1) {
    c_.PaperWidthEdit->setEnabled(true);
    c_.PaperHeightEdit->setEnabled(true);
  }
  UpdateSymbologyDescription();

  DrawShapePictures();
  FillLayoutControls();
}

void LabelDesignWindow::ShowCornerSizeField(bool show) {
  c_.CornerSizeCaption->setVisible(show);
  c_.CornerSizeEdit->setVisible(show);
  RecomputeRowsColumns(true, true);
  DrawLabelPreview();
  DrawLayoutPreview();
}

// One shared canvas draws all four pictures. For each radio it is cleared, sized to the radio's
// width by 20 pixels, the shape is drawn in an 18-by-17 area at the left and the name is written
// at x 20. The picture becomes the radio's icon and the radio's text is cleared, so the radio
// shows only the picture.
void LabelDesignWindow::DrawShapePictures() {
  platform::PreviewCanvas& canvas = *c_.ShapePictureCanvas;
  canvas.SetBackgroundColour(palette().color(QPalette::Window));
  const struct {
    QRadioButton* radio;
    const char* key;
    const char* name;
  } shapes[] = {
      {c_.RectangleRadio, "ProjectWinInfo1", "矩形"},
      {c_.EllipseRadio, "ProjectWinInfo2", "圆形"},
      {c_.DiamondRadio, "ProjectWinInfo3", "菱形"},
      {c_.RoundedRectangleRadio, "ProjectWinInfo4", "圆角矩形"},
  };
  const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                        style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  for (const auto& shape : shapes) {
    canvas.ClearCanvas();
    canvas.ResizeCanvas(shape.radio->width(), 20);
    canvas.SetDrawingUnit(platform::DrawingUnit::Pixels);
    canvas.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
    canvas.SetBrush(platform::BrushHollow, platform::kBlack);
    if (shape.radio == c_.RectangleRadio) {
      canvas.DrawRectangle(0, 3, 18, 17);
    } else if (shape.radio == c_.EllipseRadio) {
      canvas.DrawEllipse(0, 3, 18, 17);
    } else if (shape.radio == c_.DiamondRadio) {
      canvas.DrawPolygon({{0, 10}, {9, 17}, {18, 10}, {9, 3}});
    } else {
      canvas.DrawRoundRectangle(0, 3, 18, 17, 6, 6);
    }
    canvas.SetTextColour(platform::kBlack);
    // A name wider than the room its radio has is cut there with "…", and
    // shown whole in the radio's tooltip.
    const std::string name = core::TranslateText(shape.key, Gbk(shape.name));
    // room is the radio's width less its indicator, the spacing after it and 22 pixels.
    const int room = shape.radio->width() - indicator - 22;
    std::string shown = name;
    if (canvas.TextWidth(name) > room) {
      const QString whole = ToQString(name);
      const auto cutTo = [&whole](qsizetype length) {
        // Backs off one unit so that the cut never splits a surrogate pair.
        if (length > 0 && whole.at(length - 1).isHighSurrogate()) --length;
        return platform::FromQString(whole.left(length) + QChar(0x2026));
      };
      // Binary search for the longest prefix that still fits with "…" appended. middle rounds up,
      // so the loop ends. For a name of 8 characters: 4 fits, 6 does not, 5 fits, which gives 5
      // characters plus "…". low can end at 0, leaving only "…".
      qsizetype low = 0, high = whole.size();
      while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (canvas.TextWidth(cutTo(middle)) <= room)
          low = middle;
        else
          high = middle - 1;
      }
      shown = cutTo(low);
    }
    // The tooltip is cleared when the name fits, so a later uncut drawing removes an old tooltip.
    shape.radio->setToolTip(shown == name ? QString() : ToQString(name));
    canvas.WriteTextAt(20, 4, shown);
    const QPixmap picture = QPixmap::fromImage(canvas.Picture());
    shape.radio->setText(QString());
    shape.radio->setIcon(picture);
    shape.radio->setIconSize(picture.size());
  }
  // Pixels were used only for these pictures; the shared canvas is returned to hundredths.
  canvas.SetDrawingUnit(platform::DrawingUnit::Hundredths);
}

// Orientation 0 means portrait and 1 landscape. The sizes are read from the edits' current texts,
// so the result follows unsaved edits.
int32_t LabelDesignWindow::ShownFittingRows() const {
  const auto mm = [](const DesignEdit* edit) { return platform::F32(SettingNumber(edit->Text())); };
  return FittingRows(c_.PortraitRadio->isChecked() ? 0 : 1, mm(c_.PaperWidthEdit), mm(c_.PaperHeightEdit),
                     mm(c_.LabelHeightEdit), mm(c_.TopMarginEdit), mm(c_.VerticalGapEdit));
}

void LabelDesignWindow::FillLayoutControls() {
  SetRadio(c_.PortraitRadio, SettingIs(ReadLabelSetting(kOrientationKey), 0));
  // Landscape is set as the opposite of portrait, so exactly one radio is on even for an
  // unexpected stored value. The slot order radios follow the same rule.
  SetRadio(c_.LandscapeRadio, !c_.PortraitRadio->isChecked());

  c_.HorizontalGapEdit->SetText(ReadLabelSetting(kHorizontalGapKey));
  c_.VerticalGapEdit->SetText(ReadLabelSetting(kVerticalGapKey));
  c_.TopMarginEdit->SetText(ReadLabelSetting(kTopMarginKey));
  c_.LeftMarginEdit->SetText(ReadLabelSetting(kLeftMarginKey));
  const PageSetup& page = ProgramLabelSettings().pageSetup;
  // A stored row count of 0 shows the number of rows that fit the current paper and label instead.
  c_.RowsEdit->SetText(std::to_string(page.Rows == 0 ? ShownFittingRows() : page.Rows));
  c_.ColumnsEdit->SetText(ReadLabelSetting(kColumnsKey));
  c_.AutoComputeCheckBox->setChecked(page.AutoCompute);
  c_.RowsEdit->setEnabled(!page.AutoCompute);
  c_.ColumnsEdit->setEnabled(!page.AutoCompute);

  c_.StartPositionEdit->SetText(ReadLabelSetting(kStartPositionKey));
  SetRadio(c_.RowOrderRadio, SettingIs(ReadLabelSetting(kSlotOrderKey), 0));
  SetRadio(c_.ColumnOrderRadio, !c_.RowOrderRadio->isChecked());
  c_.MirrorCheckBox->setChecked(SettingIs(ReadLabelSetting(kMirrorKey), 1));
  // One stored border value checks at most one box: 1 the border, 2 the cut lines, 3 the cut
  // points.
  const std::string border = ReadLabelSetting(kBorderKey);
  c_.BorderCheckBox->setChecked(SettingIs(border, 1));
  c_.CutLinesCheckBox->setChecked(SettingIs(border, 2));
  c_.CutPointsCheckBox->setChecked(SettingIs(border, 3));
  c_.DefaultPrinterCheckBox->setChecked(ReadLabelSetting(kPrinterDialogKey) == "0");
  // Runs after the three boxes are set.
  EnableCutMarks();

  RecomputeRowsColumns(true, true);
  DrawLabelPreview();
  DrawLayoutPreview();
}

int LabelDesignWindow::ConvertScreenLength(int length, bool toPixels) const {
  return c_.LabelScratchCanvas->ConvertUnits(length, platform::Axis::Horizontal, toPixels);
}

std::string LabelDesignWindow::ShownCornerSize() const {
  return std::to_string(ConvertScreenLength(SettingInteger(ReadLabelSetting(kCornerSizeKey)), true));
}

// The stored offset is in dots and is shown in tenths of a millimetre, written as the shortest
// text.
std::string LabelDesignWindow::ShownOffset(const SettingKey& key) {
  return ShortestText(DotsToTenthsMm(platform::F32(SettingNumber(ReadLabelSetting(key)))));
}

void LabelDesignWindow::SetPaperListEditable(bool editable) {
  c_.PaperList->setEditable(editable);
  // When editing is turned off, the edit text is left as it is.
  if (editable) c_.PaperList->setEditText(ToQString(core::Translated("ProjectWinInfo9", "标签纸")));
}

}  // namespace label
