#include <gtest/gtest.h>

#include "label/label_settings.h"
#include "label_test_fixture.h"
#include "platform/ini.h"

namespace {

using labeltest::ProgramDirTest;
using namespace label;

class LabelSettingsTest : public ProgramDirTest {};

// Every key of both sections with the default its readers use.
const std::vector<std::pair<SettingKey, std::string>> kAllKeys = {
    {kLabelWidthKey, "90.00"},      {kLabelHeightKey, "55.00"},     {kShapeKey, "0"},
    {kCornerSizeKey, "800"},        {kColourKey, "16777215"},       {kColourModeKey, "1"},
    {kSecondColourKey, "12632256"}, {kLineSpacingKey, "0.00"},      {kPrinterTypeKey, "0"},
    {kPaperTypeKey, "5"},           {kPaperWidthKey, "210.00"},     {kPaperHeightKey, "297.00"},
    {kOrientationKey, "0"},         {kAutoComputeKey, "1"},         {kColumnsKey, "1"},
    {kHorizontalGapKey, "2.00"},    {kVerticalGapKey, "2.00"},      {kTopMarginKey, "4.00"},
    {kLeftMarginKey, "5.00"},       {kStartPositionKey, "1"},       {kSlotOrderKey, "0"},
    {kMirrorKey, "0"},              {kBorderKey, "0"},              {kPrinterDialogKey, "1"},
    {kBarcodeRotationKey, "0"},     {kSymbologyKey, "12"},          {kShowTextKey, "0"},
    {kTextSideKey, "0"},            {kCheckDigitKey, "1"},          {kFallbackQuantityKey, "10"},
    {kDirectionKey, "T"},           {kXOffsetKey, "0.00"},          {kYOffsetKey, "0.00"},
    {kPortNumberKey, "1"},          {kPrinterLanguageKey, "PPLB"},  {kDarknessKey, "8"},
    {kSpeedKey, "2"},
};

TEST_F(LabelSettingsTest, MissingFileGivesEveryDefault) {
  for (const auto& [key, expected] : kAllKeys) EXPECT_EQ(ReadLabelSetting(key), expected) << key.key;
}

TEST_F(LabelSettingsTest, FreshSettingsLoadTheDefaultLabel) {
  LabelSettings settings;
  LoadLabelSettings(settings);
  EXPECT_EQ(settings.pageSetup.PaperWidth, "210.00");
  EXPECT_EQ(settings.pageSetup.PaperHeight, "297.00");
  EXPECT_TRUE(settings.pageSetup.AutoCompute);
  EXPECT_TRUE(settings.pageSetup.ShowPrinterDialog);
  EXPECT_EQ(settings.pageSetup.Rows, 5);  // 297.00 / 55.00 truncated
  EXPECT_EQ(settings.labelSetup.LabelWidth, "90.00");
  EXPECT_EQ(settings.labelSetup.LabelHeight, "55.00");
  EXPECT_EQ(settings.labelSetup.Shape, 0);
  EXPECT_EQ(settings.labelSetup.CornerSize, 800);
  EXPECT_EQ(settings.labelSetup.Colour, 16777215);
  EXPECT_EQ(settings.labelSetup.ColourMode, 1);
  EXPECT_EQ(settings.labelSetup.SecondColour, 12632256);
  EXPECT_EQ(settings.labelSetup.FillSwitch, 1);
}

TEST_F(LabelSettingsTest, StoredValuesLoadFromAGbkFile) {
  WriteSettings({"[labelparameter]", "LAWIDTH = 70.00 ", "lahight=37.5", "shape=3", "shapesize=450.7",
                 "color=255", "bldiwen=4", "dwcolor=abc", "paperwi=100", "paperhi=纸张", "Autosuan=0",
                 "SelectPrinter=0"});
  LabelSettings settings;
  LoadLabelSettings(settings);
  EXPECT_EQ(settings.labelSetup.LabelWidth, "70.00");
  EXPECT_EQ(settings.labelSetup.LabelHeight, "37.5");
  EXPECT_EQ(settings.labelSetup.Shape, 3);
  EXPECT_EQ(settings.labelSetup.CornerSize, 450);
  EXPECT_EQ(settings.labelSetup.Colour, 255);
  EXPECT_EQ(settings.labelSetup.ColourMode, 4);
  EXPECT_EQ(settings.labelSetup.SecondColour, 0);  // not a number
  EXPECT_EQ(settings.pageSetup.PaperWidth, "100");
  EXPECT_EQ(settings.pageSetup.PaperHeight, platform::Gbk("纸张"));
  EXPECT_EQ(settings.pageSetup.Rows, 1);  // a paper height that is no number: one row, never none
  EXPECT_FALSE(settings.pageSetup.AutoCompute);
  EXPECT_FALSE(settings.pageSetup.ShowPrinterDialog);
}

TEST_F(LabelSettingsTest, OnlyTheExactTextZeroTurnsFlagsOff) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"0", false}, {"00", true}, {"0.0", true}, {"", true}, {"abc", true}, {"1", true}, {" 0", false}};
  for (const auto& [text, on] : cases) {
    WriteLabelSetting(kAutoComputeKey, text);
    WriteLabelSetting(kPrinterDialogKey, text);
    LabelSettings settings;
    LoadLabelSettings(settings);
    EXPECT_EQ(settings.pageSetup.AutoCompute, on) << '"' << text << '"';
    EXPECT_EQ(settings.pageSetup.ShowPrinterDialog, on) << '"' << text << '"';
  }
}

TEST_F(LabelSettingsTest, WithoutTypedRowsTheRowsAreThoseThatFitThePaper) {
  struct Case {
    const char* paperHeight;
    const char* labelHeight;
    const char* orientation;
    const char* topMargin;
    const char* verticalGap;
    int32_t rows;
  };
  const Case cases[] = {
      {"297.00", "55.00", "0", "4.00", "2.00", 5},  // 4 + 5 x 55 + 4 x 2 = 287
      {"297", "37.125", "0", "4", "2", 7},          // not 297 / 37.125 = 8
      {"297", "37.125", "0", "0", "0", 8},
      {"297.00", "55.00", "1", "4.00", "2.00", 3},  // landscape: the width, 210, is the height
      {"297", "0", "0", "4", "2", 1},               // a label without height: one row, never none
      {"297", "", "0", "4", "2", 1},
      {"50", "55", "0", "4", "2", 1},               // none fits: one, as auto-compute lays out
      {"297", "297", "0", "0", "2", 1},
      {"１２０", "40", "0", "4", "2", 2},
  };
  for (const Case& c : cases) {
    WriteLabelSetting(kPaperHeightKey, platform::Gbk(c.paperHeight));
    WriteLabelSetting(kLabelHeightKey, c.labelHeight);
    WriteLabelSetting(kOrientationKey, c.orientation);
    WriteLabelSetting(kTopMarginKey, c.topMargin);
    WriteLabelSetting(kVerticalGapKey, c.verticalGap);
    LabelSettings settings;
    LoadLabelSettings(settings);
    EXPECT_EQ(settings.pageSetup.Rows, c.rows) << c.paperHeight << " / " << c.labelHeight << " " << c.orientation;
  }
}

TEST_F(LabelSettingsTest, TypedRowsAreReadBack) {
  WriteSettings({"[Labelparameter]", "Autosuan=0", "PaperDirec=1", "Rowsnum=2"});
  LabelSettings settings;
  LoadLabelSettings(settings);
  EXPECT_EQ(settings.pageSetup.Rows, 2);
  WriteLabelSetting(kRowsKey, "7.9");
  LoadLabelSettings(settings);
  EXPECT_EQ(settings.pageSetup.Rows, 7);
  // An empty value is no typed rows: the rows that fit landscape A4.
  WriteLabelSetting(kRowsKey, "");
  LoadLabelSettings(settings);
  EXPECT_EQ(settings.pageSetup.Rows, 3);
}

TEST_F(LabelSettingsTest, EveryKeyRoundTripsThroughTheFile) {
  // Values as typed, Chinese included, come back byte for byte.
  int n = 0;
  for (const auto& [key, defaultValue] : kAllKeys)
    ASSERT_TRUE(WriteLabelSetting(key, platform::Gbk("值") + std::to_string(++n) + " x"));
  n = 0;
  for (const auto& [key, defaultValue] : kAllKeys)
    EXPECT_EQ(ReadLabelSetting(key), platform::Gbk("值") + std::to_string(++n) + " x") << key.key;
  const std::string bytes = SettingsBytes();
  EXPECT_NE(bytes.find("[Labelparameter]\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("[StelvaneSettings]\r\n"), std::string::npos);
  EXPECT_NE(bytes.find(platform::Gbk("值") + "1 x\r\n"), std::string::npos);  // GBK on disk
  EXPECT_EQ(bytes.find("值"), std::string::npos);                             // no UTF-8
}

TEST_F(LabelSettingsTest, AnEmptyValueReadsEmptyAndADeletedKeyReadsTheDefault) {
  WriteLabelSetting(kCornerSizeKey, "");
  EXPECT_EQ(ReadLabelSetting(kCornerSizeKey), "");
  DeleteLabelSetting(kCornerSizeKey);
  EXPECT_EQ(ReadLabelSetting(kCornerSizeKey), "800");
  EXPECT_EQ(ReadLabelSetting(kPaperWidthKey, kPrintJobPaperWidthDefault), "210");
  EXPECT_EQ(ReadLabelSetting(kXOffsetKey, kPrintJobOffsetDefault), "0");
}

TEST_F(LabelSettingsTest, DarknessDefaultFollowsThePrinterLanguage) {
  EXPECT_EQ(DarknessDefault("PPLA"), "10");
  EXPECT_EQ(DarknessDefault("PPLB"), "8");
  EXPECT_EQ(DarknessDefault(""), "8");
}

TEST(LabelSettingsUnits, OffsetsConvertBetweenDotsAndTenthsOfAMillimetre) {
  EXPECT_FLOAT_EQ(TenthsMmToDots(10), 8.0f);  // typed 10 is stored as 8 dots: 1 mm
  EXPECT_FLOAT_EQ(TenthsMmToDots(1), 0.8f);
  EXPECT_FLOAT_EQ(DotsToTenthsMm(8), 10.0f);
  EXPECT_FLOAT_EQ(DotsToTenthsMm(-4), -5.0f);
  EXPECT_FLOAT_EQ(DotsToTenthsMm(TenthsMmToDots(37)), 37.0f);
}

TEST(LabelSettingsUnits, SettingNumbersAreLeadingNumbersTruncated) {
  EXPECT_EQ(SettingInteger("12.9abc"), 12);
  EXPECT_EQ(SettingInteger("-3.7"), -3);
  EXPECT_EQ(SettingInteger("x12"), 0);
  EXPECT_EQ(SettingInteger(platform::Gbk("１２")), 12);
  EXPECT_TRUE(SettingIs("1.00000001", 1));
  EXPECT_FALSE(SettingIs("1.001", 1));
}

TEST(LabelSettingsProgram, OneRecordForTheWholeProgram) {
  EXPECT_EQ(&ProgramLabelSettings(), &ProgramLabelSettings());
}

}  // namespace
