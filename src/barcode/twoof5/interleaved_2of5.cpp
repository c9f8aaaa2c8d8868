// Interleaved 2 of 5, ITF-14 (the same symbol holding exactly the 14 digits
// of a GTIN-14) and OPC, which is the same symbol with the Luhn-style check
// digit and its own text grouping.
#include "barcode/character_set.h"
#include "barcode/eanupc/check_digits.h"
#include "barcode/encoders.h"
#include "barcode/twoof5/two_of_five.h"

namespace barcode {
namespace {

using CheckDigitFunction = std::string (*)(const std::string&);

// The encoded text, made of the data's digits (anything else is left out of
// the bars, the check and the text alike): with the check digit, an even
// count first gets a "0" so the check is always worked out over an odd number
// of digits; without it, an odd count gets the "0" that makes the pairs come
// out even.
std::string InterleavedText(const std::string& data, int32_t addCheckDigit, CheckDigitFunction checkDigit) {
  std::string text = KeepInSet(data, kDecimalDigits);
  if (addCheckDigit != 0) {
    if (text.size() % 2 == 0) text = "0" + text;
    text += checkDigit(text);
  }
  if (text.size() % 2 == 1) text = "0" + text;
  return text;
}

std::string InterleavedPattern(const std::string& text) { return "1010" + InterleaveDigitPairs(text) + "1101"; }

}  // namespace

BARCODE_LIST_C(DrawInterleaved2Of5) {
  (void)wideRatio;
  (void)starredText;
  (void)scale;
  const std::string text = InterleavedText(data, addCheckDigit, Gs1CheckDigit);
  DrawTwoOfFiveSymbol(surface, InterleavedPattern(text), data, text, rotation, showText, textSide, groupText,
                      groupSeparator, groupSizes, textAlign, box, TextMarginsRow::Interleaved2Of5);
}

// A GTIN-14, read as EAN/UCC-14 reads it: a typed "(01)" is its identifier,
// which ITF-14 does not carry. A complete 14-digit number with the check flag
// keeps its check digit (verified by the data check), never padded to 16
// digits; no digit is ever cut, and an odd count gets a leading "0".
BARCODE_LIST_C(DrawItf14) {
  (void)wideRatio;
  (void)starredText;
  (void)scale;
  std::string text = Gs1NumberDigits(data, 14, addCheckDigit != 0, "01");
  if (text.size() % 2 != 0) text.insert(0, "0");
  DrawTwoOfFiveSymbol(surface, InterleavedPattern(text), data, text, rotation, showText, textSide, groupText,
                      groupSeparator, groupSizes, textAlign, box, TextMarginsRow::Interleaved2Of5);
}

BARCODE_LIST_C(DrawOpc) {
  (void)wideRatio;
  (void)starredText;
  (void)scale;
  const std::string text = InterleavedText(data, addCheckDigit, OpcCheckDigit);
  // OPC always shows its digits as 5-4-1; the request's grouping goes on top.
  const std::string shown = showText == 1 ? FormatGroupedText(text, 1, "-", "5,4,1") : std::string();
  DrawTwoOfFiveSymbol(surface, InterleavedPattern(text), data, shown, rotation, showText, textSide, groupText,
                      groupSeparator, groupSizes, textAlign, box, TextMarginsRow::Interleaved2Of5);
}

}  // namespace barcode
