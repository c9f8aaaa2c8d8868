// UPC-E0, UPC-E1 and the 2- and 5-digit add-ons: EAN/UPC codes drawn edge to
// edge with the common bar and text drawing.
#include "barcode/barcode_text.h"
#include "barcode/character_set.h"
#include "barcode/eanupc/ean_codes.h"
#include "barcode/encoders.h"
#include "barcode/module_string.h"

namespace barcode {
namespace {

void DrawEdgeToEdge(DrawingSurface& surface, const std::string& pattern, const std::string& data,
                    const std::string& shown, int32_t rotation, int32_t showText, int32_t textSide, int32_t groupText,
                    const std::string& groupSeparator, const std::string& groupSizes, int32_t textAlign,
                    const BarcodeRect& box, TextMarginsRow row) {
  if (!IsDrawnRotation(rotation)) return;
  // The text band is measured on the data as given, not on the shown text.
  const float m = DrawModuleString(surface, pattern, data, rotation, showText, textSide, box);
  if (showText == 1)
    DrawBarcodeText(surface, FormatGroupedText(shown, groupText, groupSeparator, groupSizes), rotation, textSide,
                    textAlign, m, box, row);
}

}  // namespace

BARCODE_LIST_D(DrawUpcE0E1) {
  // Only digits are drawn and shown.
  const UpcENumber number = ReadUpcE0E1Number(KeepInSet(data, kDecimalDigits), symbology == 32 ? "0" : "1");
  // The parity always encodes the check digit, so it is shown after the six
  // digits whatever the check flag; the entry's number system is not shown.
  (void)addCheckDigit;
  const std::string shown = number.digits + number.check;
  DrawEdgeToEdge(surface, "101" + number.DigitModules() + "010101", data, shown, rotation, showText, textSide,
                 groupText, groupSeparator, groupSizes, textAlign, box, TextMarginsRow::UpcE0E1);
}

BARCODE_LIST_D(DrawUpcSupplement) {
  // The parity is worked out over exactly the digits that are encoded; only
  // the digits the add-on carries (two or five) are drawn and shown.
  const std::string digits = KeepInSet(data, kDecimalDigits).substr(0, symbology == 34 ? 2 : 5);
  const std::string characters = symbology == 34
                                     ? Supp2Pattern(Supp2ParityIndex(EanUpcBytes(digits, 0, 2)), digits)
                                     : Supp5Pattern(Supp5ParityIndex(EanUpcBytes(digits, 0, 5)), digits);
  DrawEdgeToEdge(surface, "1011" + characters, data, digits, rotation, showText, textSide, groupText, groupSeparator,
                 groupSizes, textAlign, box, TextMarginsRow::UpcSupplement);
}

}  // namespace barcode
