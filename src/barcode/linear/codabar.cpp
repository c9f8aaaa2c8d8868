// Codabar: character table, start/stop characters, modulo-16 check, drawing.
#include "barcode/linear/codabar.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "barcode/character_set.h"
#include "barcode/encoders.h"
#include "barcode/linear/linear_frame.h"
#include "platform/random_source.h"

namespace barcode {
namespace {

// Keys in value order; "T", "N", "*" and "E" are second keys of "A" to "D".
constexpr std::string_view kCharacters = "0123456789-$:/.+ABCD";
constexpr std::string_view kSecondKeys = "TN*E";
constexpr std::array<const char*, 20> kElements = {"NnNnNwW", "NnNnWwN", "NnNwNnW", "WwNnNnN", "NnWnNwN",
                                                   "WnNnNwN", "NwNnNnW", "NwNnWnN", "NwWnNnN", "WnNwNnN",
                                                   "NnNwWnN", "NnWwNnN", "WnNnWnW", "WnWnNnW", "WnWnWnN",
                                                   "NnWnWnW", "NnWwNwN", "NwNwNnW", "NnNwNwW", "NnNwWwN"};

constexpr std::string_view kStartStopSet = kCodabarStartStopCharacters;
constexpr std::string_view kDataSet = kCodabarDataCharacters;
constexpr std::string_view kAllKeys = "0123456789-$:/.+ABCDENT*";

// The k-th character of the start/stop set, k drawn from 1 to 8.
std::string DrawStartStop() {
  const int32_t k = std::clamp(platform::Random().Next(1, 8), 1, 8);
  return std::string(1, kStartStopSet[static_cast<size_t>(k - 1)]);
}

}  // namespace

int32_t IsCodabarStartStop(const std::string& c) {
  return c.size() == 1 && kStartStopSet.find(c[0]) != std::string_view::npos ? 1 : 0;
}

int32_t CodabarCharValue(const std::string& c) {
  if (c.size() != 1) return -1;
  size_t at = kCharacters.find(c[0]);
  if (at != std::string_view::npos) return static_cast<int32_t>(at);
  at = kSecondKeys.find(c[0]);
  if (at != std::string_view::npos) return static_cast<int32_t>(kCharacters.find('A') + at);
  return -1;
}

std::string CodabarValueChar(int32_t value) {
  if (value < 0 || value >= static_cast<int32_t>(kCharacters.size())) return {};
  return std::string(1, kCharacters[static_cast<size_t>(value)]);
}

std::string CodabarCharElements(const std::string& c) {
  const int32_t value = CodabarCharValue(c);
  return value < 0 ? std::string() : std::string(kElements[static_cast<size_t>(value)]);
}

std::string CodabarCheckCharacter(const std::string& body) {
  int64_t sum = 0;
  for (char c : body) sum += CodabarCharValue(std::string(1, c));
  const int64_t r = sum % 16;
  return CodabarValueChar(r == 0 ? 0 : static_cast<int32_t>(16 - r));
}

void DrawCodabar(DrawingSurface& surface, const std::string& data, int32_t addCheckDigit,
                 const std::string& wideRatio, int32_t rotation, int32_t showText, int32_t textSide,
                 int32_t groupText, const std::string& groupSeparator, const std::string& groupSizes,
                 int32_t textAlign, const BarcodeRect& box, float scale) {
  (void)scale;
  // Both characters are drawn on every call, also when the data brings its
  // own, so that the draws do not depend on the data.
  platform::Random().ReseedFromClock();
  // Characters outside the table are left out before the ends are taken; a
  // start/stop character inside the body would end the symbol for a reader,
  // so it is left out too. What is drawn is what is checked and shown, and
  // the check of a body of data characters is never a start/stop character.
  std::string body = KeepInSet(data, kAllKeys);
  std::string start = DrawStartStop();
  if (!body.empty() && IsCodabarStartStop(body.substr(0, 1))) {
    start = body.substr(0, 1);
    body.erase(0, 1);
  }
  std::string stop = DrawStartStop();
  if (!body.empty() && IsCodabarStartStop(body.substr(body.size() - 1))) {
    stop = body.substr(body.size() - 1);
    body.pop_back();
  }
  body = KeepInSet(body, kDataSet);

  const std::string symbolText =
      start + body + (addCheckDigit != 0 ? CodabarCheckCharacter(body) : std::string()) + stop;
  std::string pattern;
  for (char c : symbolText) {
    const std::string elements = CodabarCharElements(std::string(1, c));
    pattern += pattern.empty() ? elements : "n" + elements;
  }

  const float m = DrawElementString(surface, pattern, wideRatio, 10, rotation, showText, textSide, data, box);
  WriteSymbolText(surface, symbolText, groupText, groupSeparator, groupSizes, 0, rotation, showText, textSide,
                  textAlign, m, box, TextMarginsRow::Code39);
}

}  // namespace barcode
