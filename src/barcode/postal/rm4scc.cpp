// The RM4SCC character bars and the two codes built on them: KIX (the bare
// characters) and Royal Mail/Singapore 4-state (start bar, characters,
// optional check character, stop bar).
#include <string_view>

#include "barcode/barcode_text.h"
#include "barcode/character_set.h"
#include "barcode/encoders.h"
#include "barcode/postal/postal.h"

namespace barcode {
namespace {


constexpr const char* kRm4sccBars[36] = {
    "3300", "3210", "3201", "2310", "2301", "2211", "3120", "3030", "3021", "2130",  // 0-9
    "2121", "2031", "3102", "3012", "3003", "2112", "2103", "2013", "1320", "1230",  // A-J
    "1221", "0330", "0321", "0231", "1302", "1212", "1203", "0312", "0303", "0213",  // K-T
    "1122", "1032", "1023", "0132", "0123", "0033",                                  // U-Z
};

// Position of a one-byte text in the character set, or -1.
int32_t CharacterIndex(const std::string& character) {
  if (character.size() != 1) return -1;
  const size_t at = kRm4sccCharacters.find(character[0]);
  return at == std::string_view::npos ? -1 : static_cast<int32_t>(at);
}

std::string CharacterBars(const std::string& text) {
  std::string bars;
  for (char c : text) bars += Rm4sccCharBars(std::string(1, c));
  return bars;
}

}  // namespace

std::string Rm4sccCharBars(const std::string& character) {
  if (character == "(") return "1";
  if (character == ")") return "0";
  const int32_t index = CharacterIndex(character);
  return index < 0 ? std::string() : std::string(kRm4sccBars[index]);
}

int32_t RoyalMailRow(const std::string& character) {
  const int32_t index = CharacterIndex(character);
  return index < 0 ? 0 : (index / 6 + 1) % 6;
}

int32_t RoyalMailColumn(const std::string& character) {
  const int32_t index = CharacterIndex(character);
  return index < 0 ? 0 : (index % 6 + 1) % 6;
}

std::string RoyalMailCheckTable(int32_t row, int32_t column) {
  if (row < 0 || row > 5 || column < 0 || column > 5) return {};
  // Row value r covers indexes 6 (r - 1) .. 6 (r - 1) + 5, with 0 standing for 6.
  const int32_t index = ((row + 5) % 6) * 6 + (column + 5) % 6;
  return std::string(1, kRm4sccCharacters[static_cast<size_t>(index)]);
}

std::string RoyalMailCheckCharacter(const std::string& text) {
  int32_t rows = 0, columns = 0;
  for (char c : text) {
    const std::string one(1, c);
    rows = (rows + RoyalMailRow(one)) % 6;
    columns = (columns + RoyalMailColumn(one)) % 6;
  }
  return RoyalMailCheckTable(rows, columns);
}

// Characters outside the set are left out of the bars, the check and the
// text alike.
BARCODE_LIST_C(DrawKix4State) {
  (void)addCheckDigit, (void)wideRatio, (void)starredText, (void)scale;
  const std::string kept = KeepInSet(data, kRm4sccCharacters);
  const float barWidth = DrawFourStateBars(surface, CharacterBars(kept), data, rotation, showText, textSide, box);
  if (showText != 1) return;
  DrawBarcodeText(surface, FormatGroupedText(kept, groupText, groupSeparator, groupSizes), rotation, textSide,
                  textAlign, barWidth, box, TextMarginsRow::Kix4State);
}

BARCODE_LIST_C(DrawRoyalMail4State) {
  (void)wideRatio, (void)starredText, (void)scale;
  const std::string kept = KeepInSet(data, kRm4sccCharacters);
  const std::string encoded = addCheckDigit != 0 ? kept + RoyalMailCheckCharacter(kept) : kept;
  const std::string pattern = "1" + CharacterBars(encoded) + "0";
  const float barWidth = DrawFourStateBars(surface, pattern, data, rotation, showText, textSide, box);
  if (showText != 1) return;
  DrawBarcodeText(surface, FormatGroupedText(encoded, groupText, groupSeparator, groupSizes), rotation, textSide,
                  textAlign, barWidth, box, TextMarginsRow::RoyalMail4State);
}

}  // namespace barcode
