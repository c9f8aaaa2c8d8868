// Code 39 and its full-ASCII form: character table, modulo-43 check, drawing.
#include "barcode/linear/code39.h"

#include <array>
#include <string_view>

#include "barcode/character_set.h"
#include "barcode/encoders.h"
#include "barcode/linear/full_ascii.h"
#include "barcode/linear/linear_frame.h"

namespace barcode {
namespace {

// "*" follows the 43 data characters as the 44th key.
constexpr std::string_view kCharacters = kCode39Characters;

constexpr std::array<const char*, 44> kElements = {
    "NnNwWnWnN", "WnNwNnNnW", "NnWwNnNnW", "WnWwNnNnN", "NnNwWnNnW", "WnNwWnNnN", "NnWwWnNnN", "NnNwNnWnW",
    "WnNwNnWnN", "NnWwNnWnN", "WnNnNwNnW", "NnWnNwNnW", "WnWnNwNnN", "NnNnWwNnW", "WnNnWwNnN", "NnWnWwNnN",
    "NnNnNwWnW", "WnNnNwWnN", "NnWnNwWnN", "NnNnWwWnN", "WnNnNnNwW", "NnWnNnNwW", "WnWnNnNwN", "NnNnWnNwW",
    "WnNnWnNwN", "NnWnWnNwN", "NnNnNnWwW", "WnNnNnWwN", "NnWnNnWwN", "NnNnWnWwN", "WwNnNnNnW", "NwWnNnNnW",
    "WwWnNnNnN", "NwNnWnNnW", "WwNnWnNnN", "NwWnWnNnN", "NwNnNnWnW", "WwNnNnWnN", "NwWnNnWnN", "NwNwNwNnN",
    "NwNwNnNwN", "NwNnNwNwN", "NnNwNwNwN", "NwNnWnWnN"};

constexpr int32_t kStarIndex = 43;

int32_t KeyIndex(const std::string& c) {
  if (c.size() != 1) return -1;
  if (c[0] == '*') return kStarIndex;
  const size_t at = kCharacters.find(c[0]);
  return at == std::string_view::npos ? -1 : static_cast<int32_t>(at);
}

// "*", a narrow space, each byte's row followed by a narrow space, the check
// character (one Code 39 character) with its space, "*".
std::string StarFramedPattern(const std::string& data, std::string (*rowOf)(const std::string&),
                              const std::string& check) {
  std::string pattern = Code39CharElements("*") + "n";
  for (char c : data) pattern += rowOf(std::string(1, c)) + "n";
  if (!check.empty()) pattern += Code39CharElements(check) + "n";
  return pattern + Code39CharElements("*");
}

}  // namespace

int32_t Code39CharValue(const std::string& c) {
  const int32_t index = KeyIndex(c);
  return index == kStarIndex ? -1 : index;
}

std::string Code39ValueChar(int32_t value) {
  if (value < 0 || value >= static_cast<int32_t>(kCharacters.size())) return {};
  return std::string(1, kCharacters[static_cast<size_t>(value)]);
}

std::string Code39CharElements(const std::string& c) {
  const int32_t index = KeyIndex(c);
  return index < 0 ? std::string() : std::string(kElements[static_cast<size_t>(index)]);
}

std::string Code39CheckCharacter(const std::string& text) {
  int64_t sum = 0;
  for (char c : text) sum += Code39CharValue(std::string(1, c));
  return Code39ValueChar(static_cast<int32_t>(sum % 43));
}

std::string Code39FullAsciiText(const std::string& text) {
  std::string characters;
  for (char c : text) characters += FullAsciiShiftPair(static_cast<unsigned char>(c), true);
  return characters;
}

std::string Code39FullAsciiElements(const std::string& c) {
  if (c.size() != 1) return {};
  const std::string characters = FullAsciiShiftPair(static_cast<unsigned char>(c[0]), true);
  std::string elements;
  for (char k : characters) {
    if (!elements.empty()) elements += "n";
    elements += Code39CharElements(std::string(1, k));
  }
  return elements;
}

// Characters outside the set ("*" among them) are left out of the bars, the
// check and the text alike.
BARCODE_LIST_C(DrawCode39) {
  (void)scale;
  const std::string encoded = KeepInSet(data, kCharacters);
  const std::string check = addCheckDigit != 0 ? Code39CheckCharacter(encoded) : std::string();
  const float m = DrawElementString(surface, StarFramedPattern(encoded, Code39CharElements, check), wideRatio,
                                    10, rotation, showText, textSide, data, box);
  WriteSymbolText(surface, encoded + check, groupText, groupSeparator, groupSizes, starredText, rotation,
                  showText, textSide, textAlign, m, box, TextMarginsRow::Code39);
}

// The check character is taken over the Code 39 characters actually drawn
// (the full-ASCII pairs) and drawn as one Code 39 character, as the standard
// has it, so that readers which verify it accept the symbol.
BARCODE_LIST_C(DrawCode39Extended) {
  (void)scale;
  const std::string encoded = KeepIf(data, IsAsciiByte);
  const std::string check =
      addCheckDigit != 0 ? Code39CheckCharacter(Code39FullAsciiText(encoded)) : std::string();
  const float m = DrawElementString(surface, StarFramedPattern(encoded, Code39FullAsciiElements, check),
                                    wideRatio, 0, rotation, showText, textSide, data, box);
  WriteSymbolText(surface, encoded + check, groupText, groupSeparator, groupSizes, starredText, rotation,
                  showText, textSide, textAlign, m, box, TextMarginsRow::Code39Extended);
}

}  // namespace barcode
