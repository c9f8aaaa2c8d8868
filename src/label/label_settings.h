// The label, paper and page-layout settings of Settings.ini ([Labelparameter]
// and [StelvaneSettings]) with their defaults, and the program-wide record
// LabelSettings that keeps the part several windows share. Every value is a
// text; a number is the text's leading number, an integer that number
// truncated toward zero. Nothing is cached: each read opens the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ini.h"

namespace label {

inline constexpr const char* kLabelSection = "Labelparameter";
inline constexpr const char* kStelvaneSection = "StelvaneSettings";

// One key of Settings.ini with the default its readers use.
struct SettingKey {
  const char* section;
  const char* key;
  const char* defaultValue;
};

// [Labelparameter]
inline constexpr SettingKey kLabelWidthKey{kLabelSection, "lawidth", "90.00"};        // mm
inline constexpr SettingKey kLabelHeightKey{kLabelSection, "lahight", "55.00"};       // mm
inline constexpr SettingKey kShapeKey{kLabelSection, "shape", "0"};                   // 0 rect, 1 ellipse, 2 diamond, 3 rounded
inline constexpr SettingKey kCornerSizeKey{kLabelSection, "shapesize", "800"};        // 0.01 mm, only while shape is 3
inline constexpr SettingKey kColourKey{kLabelSection, "color", "16777215"};
inline constexpr SettingKey kColourModeKey{kLabelSection, "bldiwen", "1"};
inline constexpr SettingKey kSecondColourKey{kLabelSection, "dwcolor", "12632256"};
inline constexpr SettingKey kLineSpacingKey{kLabelSection, "Textlinespa", "0.00"};    // mm between text lines
inline constexpr SettingKey kPrinterTypeKey{kLabelSection, "printype", "0"};          // 0 ordinary, 1 label printer
inline constexpr SettingKey kPaperTypeKey{kLabelSection, "patype", "5"};              // paper list position, 5 is A4
inline constexpr SettingKey kPaperWidthKey{kLabelSection, "paperwi", "210.00"};       // mm
inline constexpr SettingKey kPaperHeightKey{kLabelSection, "paperhi", "297.00"};      // mm
inline constexpr SettingKey kOrientationKey{kLabelSection, "PaperDirec", "0"};        // 0 portrait, 1 landscape
inline constexpr SettingKey kAutoComputeKey{kLabelSection, "Autosuan", "1"};          // on unless exactly "0"
inline constexpr SettingKey kColumnsKey{kLabelSection, "Pouto", "1"};
// Rows typed with auto-compute off. Files without it get the rows that fit
// the paper (FittingRows).
inline constexpr SettingKey kRowsKey{kLabelSection, "Rowsnum", ""};
inline constexpr SettingKey kHorizontalGapKey{kLabelSection, "PitchLevel", "2.00"};   // mm
inline constexpr SettingKey kVerticalGapKey{kLabelSection, "VerticSpac", "2.00"};     // mm
inline constexpr SettingKey kTopMarginKey{kLabelSection, "TopSpac", "4.00"};          // mm
inline constexpr SettingKey kLeftMarginKey{kLabelSection, "LeftSpac", "5.00"};        // mm
inline constexpr SettingKey kStartPositionKey{kLabelSection, "StartPosit", "1"};
inline constexpr SettingKey kSlotOrderKey{kLabelSection, "OrderSun", "0"};            // 0 row by row, 1 column by column
inline constexpr SettingKey kMirrorKey{kLabelSection, "MirrorLoc", "0"};              // 1 columns from the right edge
inline constexpr SettingKey kBorderKey{kLabelSection, "PrinBorder", "0"};             // 1 outline, 2 cut lines, 3 cut points
inline constexpr SettingKey kPrinterDialogKey{kLabelSection, "SelectPrinter", "1"};   // on unless exactly "0"
inline constexpr SettingKey kBarcodeRotationKey{kLabelSection, "barcmode", "0"};      // 1 is 180 degrees
inline constexpr SettingKey kSymbologyKey{kLabelSection, "codetype", "12"};
inline constexpr SettingKey kShowTextKey{kLabelSection, "showchar", "0"};             // 0 shows the barcode text
inline constexpr SettingKey kTextSideKey{kLabelSection, "charmode", "0"};             // 0 below, other above
inline constexpr SettingKey kCheckDigitKey{kLabelSection, "CheckDigit", "1"};         // not 0 adds the check digit
inline constexpr SettingKey kFallbackQuantityKey{kLabelSection, "PrinVolu", "10"};    // when the rows give no quantity

// The print job reads the paper size with these defaults: the same numbers.
inline constexpr const char* kPrintJobPaperWidthDefault = "210";
inline constexpr const char* kPrintJobPaperHeightDefault = "297";

// [StelvaneSettings]
inline constexpr SettingKey kDirectionKey{kStelvaneSection, "Direction", "T"};        // "T" upright, else turned
inline constexpr SettingKey kXOffsetKey{kStelvaneSection, "xoffset", "0.00"};         // printer dots of 0.125 mm
inline constexpr SettingKey kYOffsetKey{kStelvaneSection, "yoffset", "0.00"};
inline constexpr SettingKey kPortNumberKey{kStelvaneSection, "PortNum", "1"};
inline constexpr SettingKey kPrinterLanguageKey{kStelvaneSection, "PrinterDllVer", "PPLB"};
// The darkness default follows the printer language: DarknessDefault.
inline constexpr SettingKey kDarknessKey{kStelvaneSection, "Darkness", "8"};
inline constexpr SettingKey kSpeedKey{kStelvaneSection, "Speed", "2"};

// The print job reads the offsets with this default.
inline constexpr const char* kPrintJobOffsetDefault = "0";

// "10" for the printer language "PPLA", else "8".
std::string DarknessDefault(const std::string& printerLanguage);

// Reads a key of Settings.ini next to the program with its default, or with
// the given default instead.
std::string ReadLabelSetting(const SettingKey& key);
std::string ReadLabelSetting(const SettingKey& key, const std::string& defaultValue);
bool WriteLabelSetting(const SettingKey& key, const std::string& value);
bool DeleteLabelSetting(const SettingKey& key);
// Changes of keys for EditLabelSettings: one set to a value, one removed.
platform::SettingEdit LabelSettingEdit(const SettingKey& key, const std::string& value);
platform::SettingEdit LabelSettingRemoval(const SettingKey& key);
// Makes every change in one rewrite of Settings.ini: all of them or, when
// the file cannot be written (platform::LastWriteRefusal says why), none.
bool EditLabelSettings(const std::vector<platform::SettingEdit>& edits);

// A setting text as a number (its leading number, 0 without one), as an
// integer (that number truncated toward zero), and compared with a whole
// number within 1e-7.
double SettingNumber(const std::string& text);
int32_t SettingInteger(const std::string& text);
bool SettingIs(const std::string& text, double value);

struct PageSetup {
  std::string PaperWidth;   // mm, as stored
  std::string PaperHeight;  // mm, as stored
  bool AutoCompute = false;
  int32_t Rows = 0;  // rows of labels per page; stored only while typed (kRowsKey)
  bool ShowPrinterDialog = false;
};

struct LabelSetup {
  std::string LabelWidth;   // mm, as stored
  std::string LabelHeight;  // mm, as stored
  int32_t Shape = 0;
  int32_t CornerSize = 0;  // 0.01 mm
  int32_t Colour = 0;
  int32_t ColourMode = 0;  // the label preview's brush kind; 1 fills with Colour
  int32_t SecondColour = 0;
  int32_t FillSwitch = 0;
};

struct LabelSettings {
  PageSetup pageSetup;
  LabelSetup labelSetup;
};

// The program's one LabelSettings, zero-filled until LoadLabelSettings.
LabelSettings& ProgramLabelSettings();

// Fills the settings from [Labelparameter]. Rows are the typed rows when the
// file holds them, else the rows that fit the paper.
void LoadLabelSettings(LabelSettings& settings);

// Rows of labels that fit the paper in the orientation (0 portrait, 1
// landscape) below the top margin with the vertical gap between them; one
// when none fits or the label has no height, as auto-compute lays out one
// row of a label taller than the page. All lengths in mm.
int32_t FittingRows(int32_t orientation, float paperWidth, float paperHeight, float labelHeight, float topMargin,
                    float verticalGap);

// The print offsets are stored in printer dots of 0.125 mm and shown in
// tenths of a millimetre.
float DotsToTenthsMm(float dots);
float TenthsMmToDots(float tenths);

}  // namespace label
