// PostNet and Planet: a frame bar, five full or short bars per digit of the
// data and of the correction digit, and a frame bar. Planet is PostNet with
// full and short bars exchanged.
#include "barcode/barcode_text.h"
#include "barcode/character_set.h"
#include "barcode/encoders.h"
#include "barcode/postal/postal.h"

namespace barcode {
namespace {

constexpr const char* kPostNetDigits[10] = {"11000", "00011", "00101", "00110", "01001",
                                            "01010", "01100", "10001", "10010", "10100"};
constexpr const char* kPlanetDigits[10] = {"00111", "11100", "11010", "11001", "10110",
                                           "10101", "10011", "01110", "01101", "01011"};

std::string DigitBars(const std::string& character, const char* const (&table)[10]) {
  if (character.size() != 1 || character[0] < '0' || character[0] > '9') return {};
  return table[character[0] - '0'];
}

using DigitBarsFn = std::string (*)(const std::string&);

void DrawTwoHeightSymbol(DigitBarsFn digitBars, DrawingSurface& surface, const std::string& data, int32_t rotation,
                         int32_t showText, int32_t textSide, int32_t groupText, const std::string& groupSeparator,
                         const std::string& groupSizes, int32_t textAlign, const BarcodeRect& box) {
  // The correction digit is always part of the symbol and of its text; only
  // digits are drawn, checked and shown.
  const std::string digits = KeepInSet(data, kDecimalDigits);
  const std::string encoded = digits + PostNetCheckDigit(digits);
  std::string pattern = "1";
  for (char c : encoded) pattern += digitBars(std::string(1, c));
  pattern += "1";

  const float barWidth = DrawTwoHeightBars(surface, pattern, data, rotation, showText, textSide, box);
  if (showText != 1) return;
  DrawBarcodeText(surface, FormatGroupedText(encoded, groupText, groupSeparator, groupSizes), rotation, textSide,
                  textAlign, barWidth, box, TextMarginsRow::PostNet);
}

}  // namespace

std::string PostNetCheckDigit(const std::string& data) {
  int32_t sum = 0;
  for (char c : data)
    if (c >= '0' && c <= '9') sum = (sum + (c - '0')) % 10;
  return std::string(1, static_cast<char>('0' + (10 - sum) % 10));
}

std::string PostNetDigitBars(const std::string& character) { return DigitBars(character, kPostNetDigits); }

std::string PlanetDigitBars(const std::string& character) { return DigitBars(character, kPlanetDigits); }

BARCODE_LIST_C(DrawPostNet) {
  (void)addCheckDigit, (void)wideRatio, (void)starredText, (void)scale;
  DrawTwoHeightSymbol(PostNetDigitBars, surface, data, rotation, showText, textSide, groupText, groupSeparator,
                      groupSizes, textAlign, box);
}

BARCODE_LIST_C(DrawPlanet) {
  (void)addCheckDigit, (void)wideRatio, (void)starredText, (void)scale;
  DrawTwoHeightSymbol(PlanetDigitBars, surface, data, rotation, showText, textSide, groupText, groupSeparator,
                      groupSizes, textAlign, box);
}

}  // namespace barcode
