// Code 93 and its full-ASCII form: character table, checks C and K, drawing.
#include "barcode/linear/code93.h"

#include <array>
#include <string_view>
#include <vector>

#include "barcode/character_set.h"
#include "barcode/encoders.h"
#include "barcode/linear/full_ascii.h"
#include "barcode/linear/linear_frame.h"
#include "barcode/module_string.h"

namespace barcode {
namespace {

constexpr std::string_view kDataCharacters = kCode93Characters;
constexpr std::array<std::string_view, 4> kShiftKeys = {"($)", "(%)", "(/)", "(+)"};
// The shifts as the full-ASCII rewrite writes them, and as symbol characters.
constexpr std::string_view kShiftsAsWritten = "$%/+";
constexpr std::string_view kShiftSymbols = "!@#&";

// Values 0 to 46, then "*".
constexpr std::array<const char*, 48> kModules = {
    "100010100", "101001000", "101000100", "101000010", "100101000", "100100100", "100100010", "101010000",
    "100010010", "100001010", "110101000", "110100100", "110100010", "110010100", "110010010", "110001010",
    "101101000", "101100100", "101100010", "100110100", "100011010", "101011000", "101001100", "101000110",
    "100101100", "100010110", "110110100", "110110010", "110101100", "110100110", "110010110", "110011010",
    "101101100", "101100110", "100110110", "100111010", "100101110", "111010100", "111010010", "111001010",
    "101101110", "101110110", "110101110", "100100110", "111011010", "111010110", "100110010", "101011110"};

constexpr int32_t kValueCount = 47;
constexpr int32_t kStarIndex = 47;
const std::string kStartStop = kModules[kStarIndex];

std::string ModulesOfValue(int32_t value) {
  return value < 0 || value >= kValueCount ? std::string()
                                           : std::string(kModules[static_cast<size_t>(value)]);
}

// Sum of value x weight, the weight counting 1, 2, ... maxWeight from the
// right and starting again at 1; the remainder mod 47 keeps the sum's sign.
int32_t WeightedRemainder(const std::vector<int32_t>& values, int32_t maxWeight) {
  int64_t sum = 0;
  const size_t n = values.size();
  for (size_t i = 0; i < n; ++i)
    sum += static_cast<int64_t>(values[i]) * static_cast<int64_t>((n - 1 - i) % maxWeight + 1);
  return static_cast<int32_t>(sum % 47);
}

// The remainders of C and K; K is taken over the values followed by C's,
// unless C came out negative (no C character).
std::pair<int32_t, int32_t> CheckValues(std::vector<int32_t> values) {
  const int32_t c = WeightedRemainder(values, 20);
  if (c >= 0) values.push_back(c);
  return {c, WeightedRemainder(values, 15)};
}

// "*", the data modules, C, K, "*" and the termination bar.
std::string FramedPattern(const std::string& body) { return kStartStop + body + kStartStop + "1"; }

}  // namespace

int32_t Code93CharValue(const std::string& key) {
  if (key.size() == 1) {
    const size_t at = kDataCharacters.find(key[0]);
    return at == std::string_view::npos ? -1 : static_cast<int32_t>(at);
  }
  for (size_t i = 0; i < kShiftKeys.size(); ++i)
    if (key == kShiftKeys[i]) return static_cast<int32_t>(kDataCharacters.size() + i);
  return -1;
}

std::string Code93ValueChar(int32_t value) {
  if (value < 0 || value >= kValueCount) return {};
  const auto v = static_cast<size_t>(value);
  if (v < kDataCharacters.size()) return std::string(1, kDataCharacters[v]);
  return std::string(kShiftKeys[v - kDataCharacters.size()]);
}

std::string Code93CharModules(const std::string& key) {
  if (key == "*") return kStartStop;
  return ModulesOfValue(Code93CharValue(key));
}

std::pair<std::string, std::string> Code93CheckCharacters(const std::string& data) {
  std::vector<int32_t> values;
  for (char c : data) values.push_back(Code93CharValue(std::string(1, c)));
  const auto [c, k] = CheckValues(values);
  return {Code93ValueChar(c), Code93ValueChar(k)};
}

std::string Code93FullAsciiToShiftPair(const std::string& c) {
  if (c.size() != 1) return {};
  std::string symbols = FullAsciiShiftPair(static_cast<unsigned char>(c[0]), false);
  // In a pair the first character is the shift.
  if (symbols.size() == 2) {
    const size_t shift = kShiftsAsWritten.find(symbols[0]);
    if (shift != std::string_view::npos) symbols[0] = kShiftSymbols[shift];
  }
  return symbols;
}

std::string Code93FullAsciiModules(const std::string& c) {
  std::string modules;
  for (char s : Code93FullAsciiToShiftPair(c)) modules += Code93ShiftCharModules(std::string(1, s));
  return modules;
}

int32_t Code93ShiftCharValue(const std::string& s) {
  if (s.size() != 1) return -1;
  const size_t shift = kShiftSymbols.find(s[0]);
  if (shift != std::string_view::npos) return static_cast<int32_t>(kDataCharacters.size() + shift);
  return Code93CharValue(s);
}

std::string Code93ShiftValueChar(int32_t value) {
  if (value < 0 || value >= kValueCount) return {};
  const auto v = static_cast<size_t>(value);
  if (v < kDataCharacters.size()) return std::string(1, kDataCharacters[v]);
  return std::string(1, kShiftSymbols[v - kDataCharacters.size()]);
}

std::string Code93ShiftCharModules(const std::string& s) {
  if (s == "*") return kStartStop;
  return ModulesOfValue(Code93ShiftCharValue(s));
}

std::string Code93ExtendedCheckModules(const std::string& data) {
  std::vector<int32_t> values;
  for (char c : data)
    for (char s : Code93FullAsciiToShiftPair(std::string(1, c)))
      values.push_back(Code93ShiftCharValue(std::string(1, s)));
  const auto [c, k] = CheckValues(values);
  return ModulesOfValue(c) + ModulesOfValue(k);
}

// Characters outside the set ("*" among them) are left out of the bars, the
// checks and the text alike.
BARCODE_LIST_C(DrawCode93) {
  (void)addCheckDigit, (void)wideRatio, (void)scale;
  const std::string encoded = KeepInSet(data, kDataCharacters);
  const auto [c, k] = Code93CheckCharacters(encoded);
  std::string body;
  for (char byte : encoded) body += Code93CharModules(std::string(1, byte));
  body += Code93CharModules(c) + Code93CharModules(k);
  const float m = DrawModuleString(surface, FramedPattern(body), data, rotation, showText, textSide, box);
  WriteSymbolText(surface, encoded, groupText, groupSeparator, groupSizes, starredText, rotation, showText,
                  textSide, textAlign, m, box, TextMarginsRow::Code93);
}

BARCODE_LIST_C(DrawCode93Extended) {
  (void)addCheckDigit, (void)wideRatio, (void)scale;
  const std::string encoded = KeepIf(data, IsAsciiByte);
  std::string body;
  for (char byte : encoded) body += Code93FullAsciiModules(std::string(1, byte));
  body += Code93ExtendedCheckModules(encoded);
  const float m = DrawModuleString(surface, FramedPattern(body), data, rotation, showText, textSide, box);
  WriteSymbolText(surface, encoded, groupText, groupSeparator, groupSizes, starredText, rotation, showText,
                  textSide, textAlign, m, box, TextMarginsRow::Code93);
}

}  // namespace barcode
