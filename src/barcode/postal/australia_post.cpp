// Australia Post 4-state customer barcode: start bars, format control code,
// eight-digit sorting code, customer information (long formats only),
// Reed-Solomon parity and stop bars.
#include <vector>

#include "barcode/barcode_text.h"
#include "barcode/character_set.h"
#include "barcode/encoders.h"
#include "barcode/postal/postal.h"

namespace barcode {
namespace {

constexpr const char* kNTable[10] = {"00", "01", "02", "10", "11", "12", "20", "21", "22", "30"};

// The C table of the customer information: one byte to three bars.
struct CTableRow {
  char key;
  const char* bars;
};
constexpr CTableRow kCTable[64] = {
    {'A', "000"}, {'B', "001"}, {'C', "002"}, {'D', "010"}, {'E', "011"}, {'F', "012"}, {'G', "020"},
    {'H', "021"}, {'I', "022"}, {'J', "100"}, {'K', "101"}, {'L', "102"}, {'M', "110"}, {'N', "111"},
    {'O', "112"}, {'P', "120"}, {'Q', "121"}, {'R', "122"}, {'S', "200"}, {'T', "201"}, {'U', "202"},
    {'V', "210"}, {'W', "211"}, {'X', "212"}, {'Y', "220"}, {'Z', "221"}, {'a', "023"}, {'b', "030"},
    {'c', "031"}, {'d', "032"}, {'e', "033"}, {'f', "103"}, {'g', "113"}, {'h', "123"}, {'i', "130"},
    {'j', "131"}, {'k', "132"}, {'l', "133"}, {'m', "203"}, {'n', "213"}, {'o', "223"}, {'p', "230"},
    {'q', "231"}, {'r', "232"}, {'s', "233"}, {'t', "303"}, {'u', "313"}, {'v', "323"}, {'w', "330"},
    {'x', "331"}, {'y', "332"}, {'z', "333"}, {'0', "222"}, {'1', "300"}, {'2', "301"}, {'3', "302"},
    {'4', "310"}, {'5', "311"}, {'6', "312"}, {'7', "320"}, {'8', "321"}, {'9', "322"}, {' ', "003"},
    {'#', "013"},
};

// The customer information that the program encodes in the long formats.
constexpr const char* kCustomerInformation = "Aus 4";

struct Format {
  const char* controlCode;
  size_t customerBars;  // 0: one tracker bar, no customer information
  size_t customerLimit;
};
constexpr Format kFormats[4] = {{"11", 0, 0}, {"59", 16, 5}, {"62", 31, 10}, {"45", 0, 0}};

int32_t KindOfSymbology(int32_t symbology) {
  switch (symbology) {
    case 0: return 0;
    case 1: return 1;
    case 22: return 2;
    case 23: return 3;
    default: return -1;
  }
}

template <class Lookup>
std::string BarsOfEach(const std::string& text, Lookup lookup) {
  std::string bars;
  for (char c : text) bars += lookup(std::string(1, c));
  return bars;
}

}  // namespace

std::string AustraliaPostNTableBars(const std::string& character) {
  if (character.size() != 1 || character[0] < '0' || character[0] > '9') return {};
  return kNTable[character[0] - '0'];
}

std::string AustraliaPostCTableBars(const std::string& character) {
  if (character.size() != 1) return {};
  for (const CTableRow& row : kCTable)
    if (row.key == character[0]) return row.bars;
  return {};
}

std::string EncodeAustraliaPost(int32_t kind, std::string& formatControlCode, const std::string& sortingCode,
                                const std::string& customerInformation, std::string& parityText) {
  if (sortingCode.size() != 8 || kind < 0 || kind > 3) return {};
  const Format& format = kFormats[kind];
  if (format.customerBars != 0 && customerInformation.size() > format.customerLimit) return {};
  formatControlCode = format.controlCode;

  std::string data = BarsOfEach(formatControlCode, AustraliaPostNTableBars);
  data += BarsOfEach(sortingCode, AustraliaPostNTableBars);
  if (format.customerBars == 0) {
    data += "3";
  } else {
    std::string field = BarsOfEach(customerInformation, AustraliaPostCTableBars) + std::string(31, '3');
    data += field.substr(0, format.customerBars);
  }
  if (data.size() % 3 != 0) data.append(3 - data.size() % 3, '3');

  std::vector<int32_t> symbols;
  for (size_t at = 0; at < data.size(); at += 3) symbols.push_back(AustraliaPostBarsToSymbol(data.substr(at, 3)));
  std::array<int32_t, 4> parity{};
  AustraliaPostReedSolomonParity(static_cast<int32_t>(symbols.size()), symbols, parity);

  std::string parityBars;
  for (int32_t symbol : parity) {
    parityText += " " + std::to_string(symbol);
    parityBars += AustraliaPostSymbolToBars(symbol);
  }
  return "13" + data + parityBars + "13";
}

void DrawAustraliaPost4State(DrawingSurface& surface, int32_t symbology, const std::string& data, int32_t rotation,
                             int32_t showText, int32_t textSide, int32_t groupText,
                             const std::string& groupSeparator, const std::string& groupSizes, int32_t textAlign,
                             const BarcodeRect& box, float scale) {
  (void)scale;
  // Only digits are drawn and shown: a sorting code of eight once the rest is
  // left out is a symbol, any other count is not.
  const std::string sortingCode = KeepInSet(data, kDecimalDigits);
  std::string formatControlCode, parityText;
  const std::string pattern = EncodeAustraliaPost(KindOfSymbology(symbology), formatControlCode, sortingCode,
                                                  kCustomerInformation, parityText);
  const std::string displayed = formatControlCode + " " + sortingCode + parityText;

  float barWidth = DrawFourStateBars(surface, pattern, data, rotation, showText, textSide, box);
  if (showText != 1) return;
  // Without bars the walk's width is negative and would push the text out of
  // the box; with no margins the text runs over the whole box instead.
  if (pattern.empty()) barWidth = 0.0f;
  DrawBarcodeText(surface, FormatGroupedText(displayed, groupText, groupSeparator, groupSizes), rotation, textSide,
                  textAlign, barWidth, box, TextMarginsRow::AustraliaPost4State);
}

}  // namespace barcode
