// OK of the label design window: every setting the window shows goes back to
// Settings.ini, the item list is saved and the page setup in memory follows.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <vector>

#include "core/translation.h"
#include "label/design_tables.h"
#include "label/label_design_window.h"
#include "label/label_settings.h"
#include "label/layout_preview.h"
#include "label/print_messages.h"
#include "label/print_items.h"
#include "label/printed_barcodes.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "platform/units.h"

namespace label {
namespace {

// An offset typed in tenths of a millimetre, stored in printer dots with at
// most six significant digits, no trailing zeros and no exponent (8, 0.8,
// 12.5).
std::string OffsetDots(const std::string& typed) {
  return PlainDecimalText(TenthsMmToDots(platform::F32(platform::ParseLeadingNumber(typed))), 6);
}

const char* Flag(bool on) { return on ? "1" : "0"; }

// Whether the file holds the key at all (a value never holds a line break).
bool Stored(const SettingKey& key) { return ReadLabelSetting(key, "\n") != "\n"; }

}  // namespace

// A count the window cut for a label larger than the paper prints cut
// alike: while the box shows that cut, the typed count stays as stored, so
// an OK without an edit rewrites nothing.
std::string LabelDesignWindow::CountToStore(const SettingKey& key, const DesignEdit* edit, const CountCut& cut) {
  if (!cut.shown.empty() && edit->Text() == cut.shown && Stored(key) && ReadLabelSetting(key) == cut.typed)
    return cut.typed;
  return edit->Text();
}

std::string LabelDesignWindow::OffsetToStore(const SettingKey& key, const DesignEdit* edit) {
  if (Stored(key) && edit->Text() == ShownOffset(key)) return ReadLabelSetting(key);
  return OffsetDots(edit->Text());
}

void LabelDesignWindow::ReportFailedSettingsWrite() {
  // The user learns what to mend: the file, or the folder that takes no new file.
  // A full disk (or quota) is named as such, with the folder of the file.
  const platform::WriteRefusal refusal = platform::LastWriteRefusal();
  const std::string text =
      refusal.diskFull
          ? core::Translated("ProjectWinInfo61", "设置未能保存，设置文件Settings.ini所在的磁盘已满：") + "\r\n" +
                platform::Utf8ToGbk(refusal.path)
      : refusal.by == platform::WriteRefusal::By::Folder
          ? core::Translated("ProjectWinInfo46", "设置文件Settings.ini所在的文件夹无法写入，设置未能保存：") + "\r\n" +
                platform::Utf8ToGbk(refusal.path)
          : core::Translated("ProjectWinInfo25", "设置文件Settings.ini无法写入，设置未能保存！");
  platform::ShowMessage(text, core::Translated("ProjectWinInfoa", "提示"), platform::MessageButtons::Ok,
                        platform::MessageIcon::Error);
}

void LabelDesignWindow::SaveDesignSettings() {
  // The job would print nothing from a start position beyond a page: the
  // window stays open with the start position set back.
  if (RefuseStartBeyondPage()) return;
  // Every change goes into one rewrite of Settings.ini, so that a program
  // stopped at any moment leaves the whole design from before the OK or
  // the whole design after it.
  std::vector<platform::SettingEdit> edits;
  const auto write = [&edits](const SettingKey& key, const std::string& value) {
    edits.push_back(LabelSettingEdit(key, value));
  };
  const auto remove = [&edits](const SettingKey& key) { edits.push_back(LabelSettingRemoval(key)); };
  // A list without a selection keeps what the file holds.
  const auto writePosition = [&write](const SettingKey& key, const QComboBox* list) {
    if (list->currentIndex() >= 0) write(key, std::to_string(list->currentIndex()));
  };

  // A list the user emptied prints no item once stored: asked first. One
  // that opened empty stays as the file has it.
  const bool emptied = c_.PrintItemList->RowCount() == 0 && itemRowsDeleted_;
  if (emptied && platform::ShowMessage(core::Translated("ProjectWinInfo31", "打印项目列表已清空，标签将不打印任何项目。确定要保存吗？"),
                                       core::Translated("ProjectWinInfoa", "提示"), platform::MessageButtons::YesNo,
                                       platform::MessageIcon::Question) != platform::AnswerYes)
    return;
  // The print refuses labels whose items would be cut: the user hears of
  // them now, and the design is stored as it is.
  if (const std::vector<ItemOverrun> overruns = ItemsOffLabel(); !overruns.empty())
    platform::ShowMessage(core::Translated("ProjectWinInfo50", "标签上有项目超出了标签的边缘，打印时会被切掉，这样的标签将不会打印，请调整这些项目的位置和大小：") +
                              OverrunLines(overruns),
                          core::Translated("ProjectWinInfoa", "提示"), platform::MessageButtons::Ok,
                          platform::MessageIcon::Warning);
  // Nor does it print a code other than the data's, which the preview's
  // sample tells of the same way.
  if (const PreviewBarcode sample = PreviewBarcodeSample(); !sample.check.Encodable())
    platform::ShowMessage(core::Translated("ProjectWinInfo51", "标签预览中的示例条码不能用所选的码制准确编码，这样的条码将不会打印：") +
                              "\r\n" + sample.data + BarcodeFaultText(sample.check),
                          core::Translated("ProjectWinInfoa", "提示"), platform::MessageButtons::Ok,
                          platform::MessageIcon::Warning);
  // Nor does the print lay out a label that no slot of the paper holds.
  if (const SheetPlan plan = PlanControlsSheet(LayoutPreviewControls()); !plan.HasSlots())
    platform::ShowMessage(core::Translated("ProjectWinInfo56", "按这样的设置，打印时纸张上没有可打印的标签，不会打印任何标签：") +
                              "\r\n" + NoSlotText(plan.cause),
                          core::Translated("ProjectWinInfoa", "提示"), platform::MessageButtons::Ok,
                          platform::MessageIcon::Warning);
  const int nameCount = ItemNameCount();
  if (c_.PrintItemList->RowCount() > 0 || emptied)
    edits = ItemListEdits(*c_.PrintItemList, nameCount, std::to_string(nameCount));
  write(kLineSpacingKey, c_.Textlinespa->Text());
  write(kLabelWidthKey, c_.LabelWidthEdit->Text());
  write(kLabelHeightKey, c_.LabelHeightEdit->Text());

  // The corner size is stored only with the rounded rectangle. Values the
  // window converts keep their stored text while they show unchanged, so an
  // OK without an edit rewrites nothing.
  const QRadioButton* shapes[] = {c_.RectangleRadio, c_.EllipseRadio, c_.DiamondRadio, c_.RoundedRectangleRadio};
  for (int shape = 0; shape < 4; ++shape)
    if (shapes[shape]->isChecked()) write(kShapeKey, std::to_string(shape));
  if (!c_.RoundedRectangleRadio->isChecked()) {
    remove(kCornerSizeKey);
  } else if (!Stored(kCornerSizeKey) || c_.CornerSizeEdit->Text() != ShownCornerSize()) {
    const int pixels = platform::Trunc(platform::ParseLeadingNumber(c_.CornerSizeEdit->Text()));
    write(kCornerSizeKey, std::to_string(ConvertScreenLength(pixels, false)));
  }

  if (c_.OrdinaryPrinterRadio->isChecked()) write(kPrinterTypeKey, "0");
  if (c_.LabelMachineRadio->isChecked()) write(kPrinterTypeKey, "1");
  writePosition(kBarcodeRotationKey, c_.RotationList);
  writePosition(kPaperTypeKey, c_.PaperList);
  writePosition(kSymbologyKey, c_.SymbologyList);
  writePosition(kShowTextKey, c_.ShowTextList);
  writePosition(kTextSideKey, c_.TextSideList);
  write(kPaperWidthKey, c_.PaperWidthEdit->Text());
  write(kPaperHeightKey, c_.PaperHeightEdit->Text());
  write(kAutoComputeKey, Flag(c_.AutoComputeCheckBox->isChecked()));
  // Typed rows must survive a restart; computed ones are computed again.
  // Rows left unstored while they show what fits stay unstored, and so keep
  // following the paper.
  if (c_.AutoComputeCheckBox->isChecked())
    remove(kRowsKey);
  else if (Stored(kRowsKey) || c_.RowsEdit->Text() != std::to_string(ShownFittingRows()))
    write(kRowsKey, CountToStore(kRowsKey, c_.RowsEdit, rowsCut_));
  write(kDirectionKey, c_.FlipCheckBox->isChecked() ? "B" : "T");
  write(kCheckDigitKey, Flag(c_.CheckDigitCheckBox->isChecked()));
  for (const auto& [key, edit] : {std::pair{&kXOffsetKey, c_.XOffsetEdit}, std::pair{&kYOffsetKey, c_.YOffsetEdit}})
    if (!Stored(*key) || edit->Text() != ShownOffset(*key)) write(*key, OffsetToStore(*key, edit));

  write(kDarknessKey, c_.DarknessEdit->Text());
  write(kSpeedKey, c_.SpeedEdit->Text());
  if (c_.PortList->currentIndex() >= 0)
    write(kPortNumberKey, std::to_string(ComboValue(c_.PortList, c_.PortList->currentIndex())));
  if (c_.PrinterLanguageList->currentIndex() >= 0)
    write(kPrinterLanguageKey, ComboText(c_.PrinterLanguageList, c_.PrinterLanguageList->currentIndex()));

  write(kOrientationKey, c_.PortraitRadio->isChecked() ? "0" : "1");
  write(kColumnsKey, CountToStore(kColumnsKey, c_.ColumnsEdit, columnsCut_));
  write(kHorizontalGapKey, c_.HorizontalGapEdit->Text());
  write(kVerticalGapKey, c_.VerticalGapEdit->Text());
  write(kTopMarginKey, c_.TopMarginEdit->Text());
  write(kLeftMarginKey, c_.LeftMarginEdit->Text());
  write(kStartPositionKey, c_.StartPositionEdit->Text());
  write(kSlotOrderKey, c_.RowOrderRadio->isChecked() ? "0" : "1");
  write(kMirrorKey, Flag(c_.MirrorCheckBox->isChecked()));
  write(kBorderKey, c_.BorderCheckBox->isChecked()     ? "1"
                    : c_.CutLinesCheckBox->isChecked() ? "2"
                    : c_.CutPointsCheckBox->isChecked() ? "3"
                                                        : "0");
  write(kPrinterDialogKey, c_.DefaultPrinterCheckBox->isChecked() ? "0" : "1");

  // What did not reach the file must not look saved: the window stays open
  // with the user's settings, and memory keeps matching the file.
  if (!EditLabelSettings(edits)) {
    ReportFailedSettingsWrite();
    return;
  }
  PageSetup& page = ProgramLabelSettings().pageSetup;
  page.PaperWidth = c_.PaperWidthEdit->Text();
  page.PaperHeight = c_.PaperHeightEdit->Text();
  page.ShowPrinterDialog = !c_.DefaultPrinterCheckBox->isChecked();
  page.AutoCompute = c_.AutoComputeCheckBox->isChecked();
  page.Rows = platform::Trunc(platform::ParseLeadingNumber(c_.RowsEdit->Text()));
  accept();
}

}  // namespace label
