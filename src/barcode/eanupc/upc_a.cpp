// UPC-A.
#include "barcode/barcode_text.h"
#include "barcode/character_set.h"
#include "barcode/eanupc/check_digits.h"
#include "barcode/eanupc/ean_codes.h"
#include "barcode/eanupc/ean_upc_geometry.h"
#include "barcode/eanupc/ean_upc_text.h"
#include "barcode/encoders.h"

namespace barcode {

void DrawUpcA(DrawingSurface& surface, const std::string& data, int32_t addCheckDigit, const std::string& wideRatio,
              int32_t rotation, float textBandFactor, int32_t textFontSize, int32_t showText, int32_t textSide,
              int32_t groupText, const std::string& groupSeparator, const std::string& groupSizes,
              int32_t starredText, int32_t textAlign, const BarcodeRect& box, float scale) {
  // Only digits are drawn, checked and shown. A stored 12-digit code keeps
  // its (verified) check digit, not a 13th one.
  const std::string given = KeepInSet(data, kDecimalDigits);
  const std::string digits = addCheckDigit != 0 ? DigitsBeforeCheck(given, 12) : given;
  const std::string check = addCheckDigit != 0 ? Gs1CheckDigit(digits) : std::string();
  const std::string numberSystem = EanUpcBytes(digits, 0, 1);
  const std::string leftGroup = EanUpcBytes(digits, 1, 5);
  const std::string rightGroup = EanUpcBytes(digits, 6);

  const std::vector<EanSegment> segments = {
      {"101", true},
      {EanCodeLString(numberSystem), true},
      {EanCodeLString(leftGroup), false},
      {"01010", true},
      {EanCodeRString(rightGroup), false},
      {EanCodeRString(check), true},
      {"101", true},
  };
  const float m = DrawEanUpcBars(surface, segments, 11, 7, rotation, showText, textSide, textBandFactor, box, scale);
  if (showText == 1)
    DrawUpcAText(surface, numberSystem, FormatGroupedText(leftGroup, groupText, groupSeparator, groupSizes),
                 FormatGroupedText(rightGroup, groupText, groupSeparator, groupSizes), check, rotation, showText,
                 textSide, textBandFactor, textFontSize, m, box, scale);
}

void DrawUpcAText(DrawingSurface& surface, const std::string& numberSystem, const std::string& leftGroup,
                  const std::string& rightGroup, const std::string& check, int32_t rotation, int32_t showText,
                  int32_t textSide, float textBandFactor, int32_t textFontSize, float m, const BarcodeRect& box,
                  float scale) {
  if (!IsDrawnRotation(rotation)) return;
  const EanTextLine line(surface, rotation, textSide, textBandFactor, m, box, scale);
  const UpcFontSizes size = UpcFontSizesFor(textFontSize, scale);
  line.WriteSmallAtStartEdge(numberSystem, size);
  // From 11 quiet-zone modules, the start guard and the number-system code
  // on; 43 modules are both quiet zones, the three guards and the two outer
  // codes.
  const float a = line.WriteDigitGroups(21, 43, leftGroup, rightGroup);
  // Past the check digit's code and the end guard.
  line.WriteSmall(line.AdvanceModules(a, 10), check, size);
}

}  // namespace barcode
