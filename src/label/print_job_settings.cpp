// The print job's settings, read from Settings.ini at every print.
#include "label/print_job_settings.h"

#include "core/translation.h"
#include "platform/units.h"

namespace label {

using platform::F32;

namespace {

// Reads the print job's settings from Settings.ini. ReadPrintJobSettings refreshes the label and
// page parts of the caller's LabelSettings in place and returns a PrintJobSettings built from the
// remaining keys. The two helpers here turn stored texts into float millimetres: MmSetting takes
// the value as millimetres, and OffsetSetting takes it as printer dots through OffsetMillimetres.
// PrinterDialogTexts gathers the printer dialog's words from translation keys.
float MmSetting(const SettingKey& key) { return F32(SettingNumber(ReadLabelSetting(key))); }

// Offsets are stored in dots, not millimetres, and fall back to kPrintJobOffsetDefault when
// Settings.ini gives none.
float OffsetSetting(const SettingKey& key) { return OffsetMillimetres(ReadLabelSetting(key, kPrintJobOffsetDefault)); }

}  // namespace

// The caller's settings are rewritten as well as read. PlanSheet later takes paper and label sizes
// from settings, so it sees only what this call refreshed.
PrintJobSettings ReadPrintJobSettings(LabelSettings& settings) {
  PageSetup& page = settings.pageSetup;
  LabelSetup& label = settings.labelSetup;
  label.LabelWidth = ReadLabelSetting(kLabelWidthKey);
  label.LabelHeight = ReadLabelSetting(kLabelHeightKey);
  label.Shape = SettingInteger(ReadLabelSetting(kShapeKey));
  label.CornerSize = SettingInteger(ReadLabelSetting(kCornerSizeKey));
  page.PaperWidth = ReadLabelSetting(kPaperWidthKey, kPrintJobPaperWidthDefault);
  page.PaperHeight = ReadLabelSetting(kPaperHeightKey, kPrintJobPaperHeightDefault);
  // Any stored text other than exactly "0" turns these on, an empty one included.
  page.AutoCompute = ReadLabelSetting(kAutoComputeKey) != "0";
  page.ShowPrinterDialog = ReadLabelSetting(kPrinterDialogKey) != "0";

  PrintJobSettings job;
  const std::string direction = ReadLabelSetting(kDirectionKey);
  // Upright only when the text begins with 'T'. An empty or missing direction leaves it false.
  job.upright = !direction.empty() && direction[0] == 'T';
  job.xOffset = OffsetSetting(kXOffsetKey);
  job.yOffset = OffsetSetting(kYOffsetKey);
  job.barcodeTurned = SettingIs(ReadLabelSetting(kBarcodeRotationKey), 1);
  job.symbology = SettingInteger(ReadLabelSetting(kSymbologyKey));
  // These keys are tested against different values: the shown text against 0, its side and the
  // check digit as negations of a 0 test.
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
  // Row order and mirror likewise compare against 0 and 1 respectively, so their stored meanings
  // differ.
  job.rowOrder = SettingIs(ReadLabelSetting(kSlotOrderKey), 0);
  job.mirror = SettingIs(ReadLabelSetting(kMirrorKey), 1);
  job.border = SettingInteger(ReadLabelSetting(kBorderKey));
  job.lineSpacing = MmSetting(kLineSpacingKey);
  // Shape and corner come from the label fields read above, so these copies must stay after those
  // reads.
  job.shape = label.Shape;
  job.cornerSize = label.CornerSize;
  return job;
}

// Each dialog text is looked up by its translation key, with the Chinese text as the fallback when
// no language file supplies one.
platform::PrinterDialogTexts PrinterDialogTexts() {
  platform::PrinterDialogTexts texts;
  texts.title = core::Translated("MainWinPrintDlg1", "打印");
  texts.queue = core::Translated("MainWinPrintDlg2", "打印机");
  texts.state = core::Translated("MainWinPrintDlg3", "状态");
  texts.location = core::Translated("MainWinPrintDlg4", "位置");
  texts.description = core::Translated("MainWinPrintDlg5", "说明");
  texts.idle = core::Translated("MainWinPrintDlg6", "空闲");
  texts.printing = core::Translated("MainWinPrintDlg7", "正在打印");
  texts.stopped = core::Translated("MainWinPrintDlg8", "已停止");
  texts.notAccepting = core::Translated("MainWinPrintDlg9", "不接受作业");
  texts.asking = core::Translated("MainWinPrintDlg10", "正在询问打印服务…");
  texts.silent = core::Translated("MainWinPrintDlg11", "打印服务没有应答。");
  texts.noQueue = core::Translated("MainWinPrintDlg12", "打印服务没有可用的打印机。");
  texts.toFile = core::Translated("MainWinPrintDlg13", "打印到文件(PDF)");
  texts.browse = core::Translated("MainWinPrintDlg14", "浏览…");
  texts.chooseFile = core::Translated("MainWinPrintDlg15", "选择PDF文件");
  texts.pdfFiles = core::Translated("MainWinPrintDlg16", "PDF文件 (*.pdf)");
  texts.copies = core::Translated("MainWinPrintDlg17", "份数：");
  texts.collate = core::Translated("MainWinPrintDlg18", "逐份打印");
  texts.resolution = core::Translated("MainWinPrintDlg19", "分辨率：");
  texts.ownResolution = core::Translated("MainWinPrintDlg20", "打印机默认");
  texts.savedResolution = core::Translated("MainWinPrintDlg21", "已保存的设置");
  texts.sides = core::Translated("MainWinPrintDlg22", "双面：");
  texts.oneSided = core::Translated("MainWinPrintDlg23", "单面");
  texts.twoSidedLong = core::Translated("MainWinPrintDlg24", "双面，长边翻转");
  texts.twoSidedShort = core::Translated("MainWinPrintDlg25", "双面，短边翻转");
  texts.hold = core::Translated("MainWinPrintDlg26", "打印时间：");
  texts.printNow = core::Translated("MainWinPrintDlg27", "立即打印");
  texts.holdJob = core::Translated("MainWinPrintDlg28", "保留，待放行");
  texts.print = core::Translated("MainWinPrintDlg29", "打印");
  texts.cancel = core::Translated("MainWinPrintDlg30", "取消");
  texts.driverOptions = core::Translated("MainWinPrintDlg31", "打印机选项");
  return texts;
}

// Goes from dots to tenths of a millimetre, scales by 0.1 to millimetres, and passes the result
// through F32 to return a float. Non-numeric text is handled by SettingInteger.
float OffsetMillimetres(const std::string& storedDots) {
  const float dots = static_cast<float>(SettingInteger(storedDots));
  return F32(static_cast<double>(DotsToTenthsMm(dots)) * 0.1);
}

}  // namespace label
