// PZN (Pharmazentralnummer): Code 39 modules at ratio two, its check digit, drawing.
#include "barcode/character_set.h"
#include "barcode/encoders.h"
#include "barcode/linear/code39.h"
#include "barcode/linear/digit_codes.h"
#include "barcode/linear/linear_frame.h"
#include "barcode/module_string.h"

namespace barcode {
namespace {

// A Code 39 ElementString as modules, a wide element two modules.
std::string ModulesAtRatioTwo(const std::string& elements) {
  std::string modules;
  for (char e : elements) {
    switch (e) {
      case 'N': modules += "1"; break;
      case 'n': modules += "0"; break;
      case 'W': modules += "11"; break;
      case 'w': modules += "00"; break;
      default: break;
    }
  }
  return modules;
}

// Leading "0" bytes up to the length, then cut to it (bytes, not characters).
std::string FilledAndCut(const std::string& text, size_t length) {
  if (text.size() == length) return text;
  std::string filled = text.size() < length ? std::string(length - text.size(), '0') + text : text;
  return filled.substr(0, length);
}

}  // namespace

std::string PznCheckDigit(const std::string& base) {
  int32_t sum = 0;
  for (size_t i = 0; i < base.size(); ++i) sum += DigitValue(base[i]) * static_cast<int32_t>(i + 2);
  const int32_t check = sum % 11;
  return check == 10 ? std::string("-") : std::string(1, static_cast<char>('0' + check));
}

std::string PznCharModules(const std::string& c) {
  if (c.size() != 1 || !((c[0] >= '0' && c[0] <= '9') || c[0] == '-')) return {};
  return ModulesAtRatioTwo(Code39CharElements(c));
}

BARCODE_LIST_C(DrawPzn) {
  (void)wideRatio, (void)starredText, (void)scale;
  // Characters outside the set are left out of the bars, the check and the
  // text alike before the number is formed.
  const std::string kept = KeepInSet(data, kPznCharacters);
  const std::string base = FilledAndCut(kept, 6);
  // Seven characters without the check flag are a number with its check
  // digit, drawn as given (the data check verified it).
  const std::string number = addCheckDigit == 0 && kept.size() == 7
                                 ? kept
                                 : FilledAndCut(addCheckDigit != 0 ? base + PznCheckDigit(base) : base, 7);
  const std::string encoded = "-" + number;

  const std::string star = ModulesAtRatioTwo(Code39CharElements("*"));
  std::string pattern = star + "0";
  for (char c : encoded) pattern += PznCharModules(std::string(1, c)) + "0";
  pattern += star;
  const float m = DrawModuleString(surface, pattern, data, rotation, showText, textSide, box);
  WriteSymbolText(surface, "PZN" + encoded, groupText, groupSeparator, groupSizes, 0, rotation, showText,
                  textSide, textAlign, m, box, TextMarginsRow::Pzn);
}

}  // namespace barcode
