// Fixed-purpose numbers in Code 128 set C: SSCC-18 (AI 00), EAN/UCC-14
// (AI 01) and Swiss PostParcel.
#include "barcode/code128.h"
#include "barcode/eanupc/check_digits.h"
#include "barcode/encoders.h"

namespace barcode {
namespace {

// SSCC-18 and EAN/UCC-14: FNC1, the identifier and every digit of the
// number, an odd last digit in set B. The text shows the digits as encoded.
void DrawGs1Number(DrawingSurface& surface, const std::string& identifier, size_t length, const std::string& data,
                   int32_t addCheckDigit, int32_t rotation, int32_t showText, int32_t textSide, int32_t groupText,
                   const std::string& groupSeparator, const std::string& groupSizes, int32_t textAlign,
                   const BarcodeRect& box) {
  const std::string digits = Gs1NumberDigits(data, length, addCheckDigit == 1, identifier);

  Code128Drawing symbol;
  symbol.fnc1 = true;
  symbol.values = Code128DigitValues(identifier + digits);
  symbol.displayText = "(" + identifier + ")" + digits;
  symbol.row = TextMarginsRow::Sscc18;
  DrawCode128Symbol(surface, symbol, data, rotation, showText, textSide, groupText, groupSeparator, groupSizes,
                    textAlign, box);
}

}  // namespace

// Entry 26.
BARCODE_LIST_C(DrawSscc18) {
  DrawGs1Number(surface, "00", 18, data, addCheckDigit, rotation, showText, textSide, groupText, groupSeparator,
                groupSizes, textAlign, box);
}

// Entry 36.
BARCODE_LIST_C(DrawEanUcc14) {
  DrawGs1Number(surface, "01", 14, data, addCheckDigit, rotation, showText, textSide, groupText, groupSeparator,
                groupSizes, textAlign, box);
}

// Entry 37: plain set C, no FNC1; the text in groups 2, 2, 6 and 8 joined by ".".
BARCODE_LIST_C(DrawSwissPostParcel) {
  Code128Drawing symbol;
  std::string digits = data;
  symbol.values = Code128DataValues(digits, kCode128SetC);
  symbol.displayText = FormatGroupedText(digits, 1, ".", "2,2,6,8");
  symbol.row = TextMarginsRow::Code128;
  DrawCode128Symbol(surface, symbol, data, rotation, showText, textSide, groupText, groupSeparator, groupSizes,
                    textAlign, box);
}

}  // namespace barcode
