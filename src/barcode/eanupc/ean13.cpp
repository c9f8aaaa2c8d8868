// EAN-13 / JAN-13, the default symbology of the label.
#include "barcode/character_set.h"
#include "barcode/eanupc/check_digits.h"
#include "barcode/eanupc/ean_codes.h"
#include "barcode/eanupc/ean_upc_geometry.h"
#include "barcode/eanupc/ean_upc_text.h"
#include "barcode/encoders.h"

namespace barcode {

void DrawEan13(DrawingSurface& surface, const std::string& data, int32_t addCheckDigit, int32_t rotation,
               int32_t showText, float textBandFactor, int32_t textSide, int32_t quietZoneMarkers,
               const BarcodeRect& box, float scale) {
  // Only digits are drawn, checked and shown.
  std::string t = KeepInSet(data, kDecimalDigits);
  if (addCheckDigit != 0) {
    // A stored 13-digit code keeps its (verified) check digit, not a 14th one.
    t = DigitsBeforeCheck(t, 13);
    t += Ean13CheckDigit(t);
  }
  const std::string firstDigit = EanUpcBytes(t, 0, 1);
  const std::string leftGroup = EanUpcBytes(t, 1, 6);
  const std::string rightGroup = EanUpcBytes(t, 7);

  const std::vector<EanSegment> segments = {
      {"101", true},
      {EanHalfPatterns(firstDigit, leftGroup, rightGroup, 1), false},
      {"01010", true},
      {EanHalfPatterns(firstDigit, leftGroup, rightGroup, 0), false},
      {"101", true},
  };
  const float m =
      DrawEanUpcBars(surface, segments, 11, 7, rotation, showText, textSide, textBandFactor, box, scale);
  if (showText == 1)
    DrawEan13Text(surface, rotation, showText, textBandFactor, textSide, quietZoneMarkers, firstDigit, leftGroup,
                  rightGroup, m, box, scale);
}

void DrawEan13Text(DrawingSurface& surface, int32_t rotation, int32_t showText, float textBandFactor,
                   int32_t textSide, int32_t quietZoneMarkers, const std::string& firstDigit,
                   const std::string& leftGroup, const std::string& rightGroup, float m, const BarcodeRect& box,
                   float scale) {
  if (!IsDrawnRotation(rotation)) return;
  const EanTextLine line(surface, rotation, textSide, textBandFactor, m, box, scale);
  line.WriteAtStartEdge(firstDigit);

  // From 11 quiet-zone modules and the start guard on; 29 modules are both
  // quiet zones and the three guards.
  const float a = line.WriteDigitGroups(14, 29, leftGroup, rightGroup);
  if (quietZoneMarkers == 1) line.Write(line.AdvanceModules(a, 3), ">");
}

}  // namespace barcode
