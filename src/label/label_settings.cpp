// The label, paper and page-layout settings of Settings.ini with their defaults.
#include "label/label_settings.h"

#include <algorithm>
#include <cmath>

#include "core/translation.h"
#include "label/page_plan.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "platform/units.h"

namespace label {

std::string DarknessDefault(const std::string& printerLanguage) {
  return printerLanguage == "PPLA" ? "10" : "8";
}

// The one-argument form forwards to the two-argument one with the key's own default, so both read
// the same section and key.
std::string ReadLabelSetting(const SettingKey& key) { return ReadLabelSetting(key, key.defaultValue); }

std::string ReadLabelSetting(const SettingKey& key, const std::string& defaultValue) {
  return platform::ReadSetting(core::SettingsPath(), key.section, key.key, defaultValue);
}

bool WriteLabelSetting(const SettingKey& key, const std::string& value) {
  return platform::WriteSetting(core::SettingsPath(), key.section, key.key, value);
}

bool DeleteLabelSetting(const SettingKey& key) {
  return platform::DeleteSetting(core::SettingsPath(), key.section, key.key);
}

platform::SettingEdit LabelSettingEdit(const SettingKey& key, const std::string& value) {
  return {key.section, key.key, value};
}

// A value of std::nullopt marks this edit as a removal of the key rather than a write of empty
// text.
platform::SettingEdit LabelSettingRemoval(const SettingKey& key) { return {key.section, key.key, std::nullopt}; }

bool EditLabelSettings(const std::vector<platform::SettingEdit>& edits) {
  return platform::EditSettings(core::SettingsPath(), edits);
}

double SettingNumber(const std::string& text) { return platform::ParseLeadingNumber(text); }

// For example, "3.9mm" reads as 3.9 and becomes 3, and "-2.7" becomes -2.
int32_t SettingInteger(const std::string& text) { return platform::Trunc(SettingNumber(text)); }

// A text with no leading number counts as 0, so SettingIs("abc", 0) is true.
bool SettingIs(const std::string& text, double value) { return std::fabs(SettingNumber(text) - value) < 1e-7; }

LabelSettings& ProgramLabelSettings() {
  // The function-local static is built on first call with the structs' member defaults, and every
  // caller shares this one instance.
  static LabelSettings settings;
  return settings;
}

void LoadLabelSettings(LabelSettings& settings) {
  PageSetup& page = settings.pageSetup;
  LabelSetup& label = settings.labelSetup;
  page.PaperWidth = ReadLabelSetting(kPaperWidthKey);
  page.PaperHeight = ReadLabelSetting(kPaperHeightKey);
  label.LabelWidth = ReadLabelSetting(kLabelWidthKey);
  label.LabelHeight = ReadLabelSetting(kLabelHeightKey);
  label.Shape = SettingInteger(ReadLabelSetting(kShapeKey));
  label.CornerSize = SettingInteger(ReadLabelSetting(kCornerSizeKey));
  label.Colour = SettingInteger(ReadLabelSetting(kColourKey));
  label.ColourMode = SettingInteger(ReadLabelSetting(kColourModeKey));
  label.SecondColour = SettingInteger(ReadLabelSetting(kSecondColourKey));
  // FillSwitch is not read from the file; it is always 1 after loading.
  label.FillSwitch = 1;
  // Only the exact text "0" turns these off.
  page.AutoCompute = ReadLabelSetting(kAutoComputeKey) != "0";
  page.ShowPrinterDialog = ReadLabelSetting(kPrinterDialogKey) != "0";
  // kRowsKey defaults to "", so an absent key falls through to the fitted rows. Any present text
  // wins, and text without a number gives 0 rows.
  const std::string typedRows = ReadLabelSetting(kRowsKey);
  if (!typedRows.empty()) {
    page.Rows = SettingInteger(typedRows);
    return;
  }
  const auto mm = [](const std::string& text) { return platform::F32(SettingNumber(text)); };
  // Orientation, top margin and vertical gap are read only for this fit and are not kept in the
  // settings.
  page.Rows = FittingRows(SettingInteger(ReadLabelSetting(kOrientationKey)), mm(page.PaperWidth),
                          mm(page.PaperHeight), mm(label.LabelHeight), mm(ReadLabelSetting(kTopMarginKey)),
                          mm(ReadLabelSetting(kVerticalGapKey)));
}

int32_t FittingRows(int32_t orientation, float paperWidth, float paperHeight, float labelHeight, float topMargin,
                    float verticalGap) {
  // The negated test also sends a NaN height to one row.
  if (!(labelHeight > 0)) return 1;
  // Landscape measures rows along the paper width. Any orientation other than 0 or 1 gives a
  // height of 0, and the max still returns at least one row.
  const float pageHeight = orientation == 0 ? paperHeight : orientation == 1 ? paperWidth : 0;
  return std::max(CountFittingLabels(pageHeight, labelHeight, topMargin, verticalGap), 1);
}

// One dot is 0.125 mm and one tenth is 0.1 mm, so 8 dots is 1 mm, which is 10 tenths.
float DotsToTenthsMm(float dots) { return platform::F32(static_cast<double>(dots) * 0.125 / 0.1); }

// This is the inverse of DotsToTenthsMm: 10 tenths gives 8 dots.
float TenthsMmToDots(float tenths) { return platform::F32(static_cast<double>(tenths) * 0.1 / 0.125); }

}  // namespace label
