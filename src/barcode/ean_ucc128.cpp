// EAN/UCC 128 (GS1-128) and EMC: Code 128 with FNC1 after the start character.
#include "barcode/ean_ucc128.h"

#include "barcode/code128.h"
#include "barcode/encoders.h"

namespace barcode {

std::string EanUcc128CheckModules(std::string& text, int32_t set) {
  std::vector<int32_t> characters{kCode128Fnc1};
  const std::vector<int32_t> values = Code128DataValues(text, set);
  characters.insert(characters.end(), values.begin(), values.end());
  return Code128ValueModules(Code128CheckValue(set, characters));
}

// Entries 14, 15 and 16: start A, B or C, FNC1, the data unparsed.
BARCODE_LIST_D(DrawEanUcc128) {
  Code128Drawing symbol;
  symbol.set = symbology == 14 ? kCode128SetA : symbology == 15 ? kCode128SetB : kCode128SetC;
  symbol.fnc1 = true;
  symbol.displayText = data;
  symbol.values = Code128DataValues(symbol.displayText, symbol.set);
  symbol.row = TextMarginsRow::EanUcc128;
  DrawCode128Symbol(surface, symbol, data, rotation, showText, textSide, groupText, groupSeparator, groupSizes,
                    textAlign, box);
}

// Entry 24: digits in set C after FNC1; the text leaves out the first two
// digits of the padded data.
BARCODE_LIST_D(DrawEmc) {
  Code128Drawing symbol;
  symbol.fnc1 = true;
  std::string text = data;
  symbol.values = Code128DataValues(text, kCode128SetC);
  symbol.displayText = text.size() > 2 ? text.substr(2) : std::string();
  symbol.row = TextMarginsRow::Emc;
  DrawCode128Symbol(surface, symbol, data, rotation, showText, textSide, groupText, groupSeparator, groupSizes,
                    textAlign, box);
}

}  // namespace barcode
