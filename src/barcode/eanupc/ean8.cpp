// EAN-8 / JAN-8.
#include "barcode/barcode_text.h"
#include "barcode/character_set.h"
#include "barcode/eanupc/check_digits.h"
#include "barcode/eanupc/ean_codes.h"
#include "barcode/eanupc/ean_upc_geometry.h"
#include "barcode/eanupc/ean_upc_text.h"
#include "barcode/encoders.h"

namespace barcode {

void DrawEan8(DrawingSurface& surface, const std::string& data, int32_t addCheckDigit, const std::string& wideRatio,
              int32_t rotation, float textBandFactor, int32_t showText, int32_t textSide, int32_t groupText,
              const std::string& groupSeparator, const std::string& groupSizes, int32_t starredText,
              int32_t textAlign, int32_t quietZoneMarkers, const BarcodeRect& box, float scale) {
  // Only digits are drawn, checked and shown.
  std::string digits = KeepInSet(data, kDecimalDigits);
  if (addCheckDigit != 0) {
    // A stored 8-digit code keeps its (verified) check digit, not a 9th one.
    digits = DigitsBeforeCheck(digits, 8);
    digits += Gs1CheckDigit(digits);
  }
  const std::string leftGroup = EanUpcBytes(digits, 0, 4);
  const std::string rightGroup = EanUpcBytes(digits, 4);

  const std::vector<EanSegment> segments = {
      {"101", true},
      {EanCodeLString(leftGroup), false},
      {"01010", true},
      {EanCodeRString(rightGroup), false},
      {"101", true},
  };
  const float m = DrawEanUpcBars(surface, segments, 7, 7, rotation, showText, textSide, textBandFactor, box, scale);
  if (showText == 1)
    DrawEan8Text(surface, FormatGroupedText(leftGroup, groupText, groupSeparator, groupSizes),
                 FormatGroupedText(rightGroup, groupText, groupSeparator, groupSizes), rotation, showText, textSide,
                 textBandFactor, quietZoneMarkers, m, box, scale);
}

void DrawEan8Text(DrawingSurface& surface, const std::string& leftGroup, const std::string& rightGroup,
                  int32_t rotation, int32_t showText, int32_t textSide, float textBandFactor,
                  int32_t quietZoneMarkers, float m, const BarcodeRect& box, float scale) {
  if (!IsDrawnRotation(rotation)) return;
  const EanTextLine line(surface, rotation, textSide, textBandFactor, m, box, scale);
  line.TurnFont();
  if (quietZoneMarkers == 1) line.Write(line.Start(), "<");
  line.UnturnFont();

  // From 7 quiet-zone modules and the start guard on; 25 modules are both
  // quiet zones and the three guards.
  const float a = line.WriteDigitGroups(10, 25, leftGroup, rightGroup);
  if (quietZoneMarkers == 1) line.Write(line.AdvanceModules(a, 3), ">");
}

}  // namespace barcode
