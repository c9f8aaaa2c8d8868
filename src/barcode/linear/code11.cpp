// Code 11: character modules, its one or two modulo-11 check digits, drawing.
#include <array>
#include <string_view>

#include "barcode/character_set.h"
#include "barcode/encoders.h"
#include "barcode/linear/digit_codes.h"
#include "barcode/linear/linear_frame.h"
#include "barcode/module_string.h"
#include "platform/text.h"

namespace barcode {
namespace {

constexpr std::string_view kCharacters = kCode11Characters;
constexpr std::array<const char*, 11> kModules = {"101011",  "1101011", "1001011", "1100101",
                                                  "1011011", "1101101", "1001101", "1010011",
                                                  "1101001", "110101",  "101101"};

int32_t Code11Value(char c) { return c == '-' ? 10 : DigitValue(c); }

// The text without its half-width and full-width spaces; characters are
// taken whole, so a full-width space is never found across two characters.
std::string WithoutSpaces(const std::string& text) {
  std::string kept;
  for (size_t i = 0; i < text.size();) {
    const size_t length = platform::CharacterLength(text, i);
    if (!platform::IsBlank(std::string_view(text).substr(i, length))) kept.append(text, i, length);
    i += length;
  }
  return kept;
}

}  // namespace

std::string Code11Mod11(const std::string& text, int kind) {
  const size_t cycle = kind == 0 ? 10 : 9;
  int64_t sum = 0;
  size_t k = 0;  // position from the right, from 0
  for (auto it = text.rbegin(); it != text.rend(); ++it, ++k)
    sum += static_cast<int64_t>(k % cycle + 1) * Code11Value(*it);
  const int64_t check = sum % 11;
  return check == 10 ? std::string("-") : std::string(1, static_cast<char>('0' + check));
}

std::string Code11CheckDigits(const std::string& data) {
  const std::string counted = WithoutSpaces(data);
  const std::string c = Code11Mod11(counted, 0);
  if (counted.size() < 10) return c;
  return c + Code11Mod11(counted + c, 1);
}

std::string Code11CharModules(const std::string& c) {
  if (c.size() != 1) return {};
  const size_t at = kCharacters.find(c[0]);
  return at == std::string_view::npos ? std::string() : std::string(kModules[at]);
}

BARCODE_LIST_C(DrawCode11) {
  (void)wideRatio, (void)starredText, (void)scale;
  // Characters outside the set, spaces too, are left out of the bars, the
  // checks and the text alike: no space is drawn for them.
  const std::string kept = KeepInSet(data, kCharacters);
  const std::string checks = Code11CheckDigits(kept);
  const std::string encoded = addCheckDigit != 0 ? kept + checks : kept;
  std::string pattern = "10110010";
  for (char c : encoded) pattern += Code11CharModules(std::string(1, c)) + "0";
  pattern += "1011001";
  const float m = DrawModuleString(surface, pattern, data, rotation, showText, textSide, box);
  WriteSymbolText(surface, encoded, groupText, groupSeparator, groupSizes, 0, rotation, showText, textSide,
                  textAlign, m, box, TextMarginsRow::Code11);
}

}  // namespace barcode
