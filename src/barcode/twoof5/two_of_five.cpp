// Digit tables of the 2-of-5 family and the drawing step its encoders share.
#include "barcode/twoof5/two_of_five.h"

#include <array>

#include "barcode/module_string.h"

namespace barcode {
namespace {

// The digit's table index when the text is exactly one digit, else -1.
int SingleDigit(const std::string& text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') return -1;
  return text[0] - '0';
}

}  // namespace

std::string TwoOfFiveWidths(const std::string& text) {
  static constexpr std::array<const char*, 10> kWidths = {
      "NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW", "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN",
  };
  const int digit = SingleDigit(text);
  return digit < 0 ? std::string() : std::string(kWidths[digit]);
}

std::string Industrial2Of5Modules(const std::string& text) {
  std::string modules;
  for (char byte : text)
    for (char letter : TwoOfFiveWidths(std::string(1, byte))) modules += letter == 'W' ? "110" : "10";
  return modules;
}

std::string InterleaveDigitPairs(const std::string& text) {
  const std::string even = text.size() % 2 == 1 ? "0" + text : text;
  std::string modules;
  for (size_t k = 0; k + 1 < even.size(); k += 2) {
    const std::string bars = TwoOfFiveWidths(even.substr(k, 1));
    const std::string spaces = TwoOfFiveWidths(even.substr(k + 1, 1));
    for (size_t j = 0; j < bars.size(); ++j) {
      modules += bars[j] == 'W' ? "11" : "1";
      if (j < spaces.size()) modules += spaces[j] == 'W' ? "00" : "0";
    }
  }
  return modules;
}

std::string Matrix2Of5DigitModules(const std::string& text) {
  static constexpr std::array<const char*, 10> kModules = {
      "1011001", "1101011", "1001011", "1100101", "1011011",
      "1101101", "1001101", "1010011", "1101001", "1001001",
  };
  const int digit = SingleDigit(text);
  return digit < 0 ? std::string() : std::string(kModules[digit]);
}

void DrawTwoOfFiveSymbol(DrawingSurface& surface, const std::string& pattern, const std::string& data,
                         const std::string& displayText, int32_t rotation, int32_t showText, int32_t textSide,
                         int32_t groupText, const std::string& groupSeparator, const std::string& groupSizes,
                         int32_t textAlign, const BarcodeRect& box, TextMarginsRow row) {
  const float moduleWidth = DrawModuleString(surface, pattern, data, rotation, showText, textSide, box);
  if (showText != 1) return;
  DrawBarcodeText(surface, FormatGroupedText(displayText, groupText, groupSeparator, groupSizes), rotation,
                  textSide, textAlign, moduleWidth, box, row);
}

}  // namespace barcode
