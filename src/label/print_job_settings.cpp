// The print job's settings, read from Settings.ini at every print.
#include "label/print_job_settings.h"

#include "platform/units.h"

namespace label {

using platform::F32;

namespace {

float MmSetting(const SettingKey& key) { return F32(SettingNumber(ReadLabelSetting(key))); }

float OffsetSetting(const SettingKey& key) { return OffsetMillimetres(ReadLabelSetting(key, kPrintJobOffsetDefault)); }

}  // namespace

PrintJobSettings ReadPrintJobSettings(LabelSettings& settings) {
  PageSetup& page = settings.pageSetup;
  LabelSetup& label = settings.labelSetup;
  label.LabelWidth = ReadLabelSetting(kLabelWidthKey);
  label.LabelHeight = ReadLabelSetting(kLabelHeightKey);
  label.Shape = SettingInteger(ReadLabelSetting(kShapeKey));
  label.CornerSize = SettingInteger(ReadLabelSetting(kCornerSizeKey));
  page.PaperWidth = ReadLabelSetting(kPaperWidthKey, kPrintJobPaperWidthDefault);
  page.PaperHeight = ReadLabelSetting(kPaperHeightKey, kPrintJobPaperHeightDefault);
  page.AutoCompute = ReadLabelSetting(kAutoComputeKey) != "0";
  page.ShowPrinterDialog = ReadLabelSetting(kPrinterDialogKey) != "0";

  PrintJobSettings job;
  const std::string direction = ReadLabelSetting(kDirectionKey);
  job.upright = !direction.empty() && direction[0] == 'T';
  job.xOffset = OffsetSetting(kXOffsetKey);
  job.yOffset = OffsetSetting(kYOffsetKey);
  job.barcodeTurned = SettingIs(ReadLabelSetting(kBarcodeRotationKey), 1);
  job.symbology = SettingInteger(ReadLabelSetting(kSymbologyKey));
  job.showBarcodeText = SettingIs(ReadLabelSetting(kShowTextKey), 0);
  job.barcodeTextAbove = !SettingIs(ReadLabelSetting(kTextSideKey), 0);
  job.addCheckDigit = !SettingIs(ReadLabelSetting(kCheckDigitKey), 0);
  job.orientation = SettingInteger(ReadLabelSetting(kOrientationKey));
  job.fallbackQuantity = SettingInteger(ReadLabelSetting(kFallbackQuantityKey));
  job.columns = SettingInteger(ReadLabelSetting(kColumnsKey));
  job.horizontalGap = MmSetting(kHorizontalGapKey);
  job.verticalGap = MmSetting(kVerticalGapKey);
  job.topMargin = MmSetting(kTopMarginKey);
  job.leftMargin = MmSetting(kLeftMarginKey);
  job.startPosition = SettingInteger(ReadLabelSetting(kStartPositionKey));
  job.rowOrder = SettingIs(ReadLabelSetting(kSlotOrderKey), 0);
  job.mirror = SettingIs(ReadLabelSetting(kMirrorKey), 1);
  job.border = SettingInteger(ReadLabelSetting(kBorderKey));
  job.lineSpacing = MmSetting(kLineSpacingKey);
  job.shape = label.Shape;
  job.cornerSize = label.CornerSize;
  return job;
}

float OffsetMillimetres(const std::string& storedDots) {
  const float dots = static_cast<float>(SettingInteger(storedDots));
  return F32(static_cast<double>(DotsToTenthsMm(dots)) * 0.1);
}

}  // namespace label
