// Code 128: the table, its lookups and the drawing the Code 128 family shares.
#include "barcode/code128.h"

#include <array>
#include <cstdint>

#include "barcode/character_set.h"
#include "barcode/encoders.h"
#include "barcode/module_string.h"

namespace barcode {
namespace {

constexpr int32_t kValueCount = 107;

// Bar and space widths of every value, bar first (ISO/IEC 15417); the stop
// carries its termination bar.
constexpr std::array<const char*, kValueCount> kWidths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// Character keys of the values without a printable Set B character.
constexpr std::array<const char*, 12> kNamedKeys = {
    "del",  "Fnc 3",  "Fnc2",   "Shift",   "Code C",  "Fnc 4",
    "Code A", "Fnc 1", "Start A", "Start B", "Start C", "Stop",
};
constexpr int32_t kFirstNamedValue = 95;

std::string WidthsToModules(const char* widths) {
  std::string modules;
  char module = '1';
  for (const char* w = widths; *w != '\0'; ++w) {
    modules.append(static_cast<size_t>(*w - '0'), module);
    module = module == '1' ? '0' : '1';
  }
  return modules;
}

const std::array<std::string, kValueCount>& Patterns() {
  static const std::array<std::string, kValueCount> patterns = [] {
    std::array<std::string, kValueCount> p;
    for (int32_t v = 0; v < kValueCount; ++v) p[v] = WidthsToModules(kWidths[v]);
    return p;
  }();
  return patterns;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<int32_t> FindCode128Key(const std::string& key) {
  if (key.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(key[0]);
    if (c >= 0x20 && c <= 0x7E) return static_cast<int32_t>(c - 0x20);
    return std::nullopt;
  }
  if (key.size() == 2 && IsDigit(key[0]) && IsDigit(key[1])) return (key[0] - '0') * 10 + (key[1] - '0');
  if (key.size() == 3 && key[0] == '1' && key[1] == '0' && key[2] >= '0' && key[2] <= '6')
    return 100 + (key[2] - '0');
  for (size_t i = 0; i < kNamedKeys.size(); ++i)
    if (key == kNamedKeys[i]) return kFirstNamedValue + static_cast<int32_t>(i);
  return std::nullopt;
}

int32_t Code128KeyValue(const std::string& key) { return FindCode128Key(key).value_or(0); }

std::string Code128ValueModules(int32_t value) {
  if (value < 0 || value >= kValueCount) return {};
  return Patterns()[value];
}

std::string Code128KeyModules(const std::string& key) {
  const std::optional<int32_t> value = FindCode128Key(key);
  return value ? Code128ValueModules(*value) : std::string();
}

int32_t Code128StartValue(int32_t set) {
  if (set == kCode128SetB) return 104;
  if (set == kCode128SetC) return 105;
  return 103;
}

std::string Code128StartModules(int32_t set) { return Code128ValueModules(Code128StartValue(set)); }

std::vector<int32_t> Code128DigitValues(const std::string& digits) {
  std::vector<int32_t> values;
  values.reserve(digits.size() / 2 + 2);
  size_t i = 0;
  for (; i + 1 < digits.size(); i += 2) values.push_back((digits[i] - '0') * 10 + (digits[i + 1] - '0'));
  if (i < digits.size()) {
    values.push_back(kCode128CodeB);
    values.push_back(digits[i] - ' ');
  }
  return values;
}

std::vector<int32_t> Code128DataValues(std::string& text, int32_t set) {
  if (set == kCode128SetC) {
    text = KeepInSet(text, kDecimalDigits);
    if (text.size() % 2 != 0) text.insert(0, "0");
    return Code128DigitValues(text);
  }
  // The printable ASCII characters, and in set A its control characters NUL
  // to US as the values 64 to 95; "`" to "~" follow a Shift in set A.
  const bool setA = set != kCode128SetB;
  text = KeepIf(text, setA ? InCode128SetA : InCode128SetB);
  std::vector<int32_t> values;
  values.reserve(text.size());
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      values.push_back(byte + 64);
      continue;
    }
    const int32_t value = byte - 0x20;
    if (setA && value >= 64) values.push_back(kCode128Shift);
    values.push_back(value);
  }
  return values;
}

int32_t Code128CheckValue(int32_t set, const std::vector<int32_t>& characters) {
  int64_t sum = Code128StartValue(set);
  int64_t weight = 1;
  for (int32_t value : characters) {
    sum = (sum + static_cast<int64_t>(value) * (weight % 103)) % 103;
    ++weight;
  }
  return static_cast<int32_t>(sum % 103);
}

std::string Code128CheckModules(std::string& text, int32_t set) {
  return Code128ValueModules(Code128CheckValue(set, Code128DataValues(text, set)));
}

std::string Code128SymbolModules(int32_t set, bool fnc1, const std::vector<int32_t>& values) {
  std::vector<int32_t> characters;
  characters.reserve(values.size() + 1);
  if (fnc1) characters.push_back(kCode128Fnc1);
  characters.insert(characters.end(), values.begin(), values.end());

  std::string pattern = Code128StartModules(set);
  pattern.reserve(11 * (characters.size() + 2) + 13);
  for (int32_t value : characters) pattern += Code128ValueModules(value);
  pattern += Code128ValueModules(Code128CheckValue(set, characters));
  pattern += kCode128StopModules;
  return pattern;
}

void DrawCode128Symbol(DrawingSurface& surface, const Code128Drawing& symbol, const std::string& data,
                       int32_t rotation, int32_t showText, int32_t textSide, int32_t groupText,
                       const std::string& groupSeparator, const std::string& groupSizes, int32_t textAlign,
                       const BarcodeRect& box) {
  const std::string pattern = Code128SymbolModules(symbol.set, symbol.fnc1, symbol.values);
  const float moduleWidth = DrawModuleString(surface, pattern, data, rotation, showText, textSide, box);
  if (showText != 1) return;
  const std::string text = FormatGroupedText(symbol.displayText, groupText, groupSeparator, groupSizes);
  DrawBarcodeText(surface, text, rotation, textSide, textAlign, moduleWidth, box, symbol.row);
}

// Entries 7, 8 and 9: sets A, B and C. The check character is always drawn.
BARCODE_LIST_D(DrawCode128) {
  Code128Drawing symbol;
  symbol.set = symbology == 7 ? kCode128SetA : symbology == 8 ? kCode128SetB : kCode128SetC;
  symbol.displayText = data;
  symbol.values = Code128DataValues(symbol.displayText, symbol.set);
  symbol.row = TextMarginsRow::Code128;
  DrawCode128Symbol(surface, symbol, data, rotation, showText, textSide, groupText, groupSeparator, groupSizes,
                    textAlign, box);
}

}  // namespace barcode
