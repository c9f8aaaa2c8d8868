// UPC-E: the zero-suppressed six-digit UPC with the EAN/UPC geometry.
#include "barcode/barcode_text.h"
#include "barcode/character_set.h"
#include "barcode/eanupc/ean_codes.h"
#include "barcode/eanupc/ean_upc_geometry.h"
#include "barcode/eanupc/ean_upc_text.h"
#include "barcode/encoders.h"

namespace barcode {

void DrawUpcE(DrawingSurface& surface, const std::string& data, int32_t addCheckDigit, const std::string& wideRatio,
              int32_t rotation, int32_t textFontSize, float textBandFactor, int32_t showText, int32_t textSide,
              int32_t groupText, const std::string& groupSeparator, const std::string& groupSizes,
              int32_t starredText, int32_t textAlign, const BarcodeRect& box, float scale) {
  // Only digits are drawn and shown.
  const UpcENumber number = ReadUpcENumber(KeepInSet(data, kDecimalDigits));
  const std::vector<EanSegment> segments = {
      {"101", true},
      {number.DigitModules(), false},
      {"010101", true},
  };
  const float m = DrawEanUpcBars(surface, segments, 7, 7, rotation, showText, textSide, textBandFactor, box, scale);
  if (showText != 1) return;
  // The parity always encodes the number system and the check digit, so the
  // text shows both as encoded, whatever the check flag.
  (void)addCheckDigit;
  DrawUpcEText(surface, number.EncodedNumberSystem(),
               FormatGroupedText(number.digits, groupText, groupSeparator, groupSizes), number.check, rotation,
               textBandFactor, textFontSize, showText, textSide, m, box, scale);
}

void DrawUpcEText(DrawingSurface& surface, const std::string& numberSystem, const std::string& digits,
                  const std::string& check, int32_t rotation, float textBandFactor, int32_t textFontSize,
                  int32_t showText, int32_t textSide, float m, const BarcodeRect& box, float scale) {
  if (!IsDrawnRotation(rotation)) return;
  const EanTextLine line(surface, rotation, textSide, textBandFactor, m, box, scale);
  const UpcFontSizes size = UpcFontSizesFor(textFontSize, scale);
  line.WriteSmallAtStartEdge(numberSystem, size);
  // From 7 quiet-zone modules and the start guard on; 23 modules are both
  // quiet zones and the two guards.
  const float a = line.WriteDigits(10, 23, digits);
  // Where the end guard ends.
  line.WriteSmall(line.AdvanceModules(a, 6), check, size);
}

}  // namespace barcode
