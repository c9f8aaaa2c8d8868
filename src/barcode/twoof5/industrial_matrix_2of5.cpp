// Industrial 2 of 5 (five bars a digit, narrow spaces) and Matrix 2 of 5
// (three bars and two spaces a digit). A wide element is always 2 modules.
#include "barcode/character_set.h"
#include "barcode/eanupc/check_digits.h"
#include "barcode/encoders.h"
#include "barcode/twoof5/two_of_five.h"

namespace barcode {
namespace {

// The digits of the data with their check digit; anything else is left out
// of the bars, the check and the text alike.
std::string WithGs1Check(const std::string& data, int32_t addCheckDigit) {
  const std::string digits = KeepInSet(data, kDecimalDigits);
  return addCheckDigit != 0 ? digits + Gs1CheckDigit(digits) : digits;
}

}  // namespace

BARCODE_LIST_C(DrawIndustrial2Of5) {
  (void)wideRatio;
  (void)starredText;
  (void)scale;
  const std::string text = WithGs1Check(data, addCheckDigit);
  const std::string pattern = "11011010" + Industrial2Of5Modules(text) + "11010110";
  DrawTwoOfFiveSymbol(surface, pattern, data, text, rotation, showText, textSide, groupText, groupSeparator,
                      groupSizes, textAlign, box, TextMarginsRow::Industrial2Of5);
}

BARCODE_LIST_C(DrawMatrix2Of5) {
  (void)wideRatio;
  (void)starredText;
  (void)scale;
  const std::string text = WithGs1Check(data, addCheckDigit);
  std::string pattern = "11101010";
  for (char byte : text) pattern += Matrix2Of5DigitModules(std::string(1, byte)) + "0";
  pattern += "1110101";
  DrawTwoOfFiveSymbol(surface, pattern, data, text, rotation, showText, textSide, groupText, groupSeparator,
                      groupSizes, textAlign, box, TextMarginsRow::Matrix2Of5);
}

}  // namespace barcode
