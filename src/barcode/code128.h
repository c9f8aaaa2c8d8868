// The Code 128 table, its lookups and the symbol drawing that the whole
// Code 128 family shares (Code 128 A/B/C, EAN/UCC 128, EMC, SSCC-18,
// EAN/UCC-14, Swiss PostParcel).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "barcode/barcode_text.h"
#include "barcode/barcode_types.h"

namespace barcode {

// Code sets as the encoders number them.
inline constexpr int32_t kCode128SetA = 0;
inline constexpr int32_t kCode128SetB = 1;
inline constexpr int32_t kCode128SetC = 2;

inline constexpr int32_t kCode128Fnc1 = 102;
inline constexpr int32_t kCode128Shift = 98;
inline constexpr int32_t kCode128CodeB = 100;  // in set C
inline constexpr const char* kCode128StopModules = "1100011101011";

// The bytes sets A and B encode: set A NUL to "~" (its control characters
// directly, "`" to "~" through a Shift), set B the space to "~".
inline bool InCode128SetA(unsigned char c) { return c <= 0x7E; }
inline bool InCode128SetB(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// Pattern of the value whose key is `key` (a Set B character, a number
// "00" to "106" or a name such as "Fnc 1"); "" when no key matches.
std::string Code128KeyModules(const std::string& key);
// Value of the key; 0 when no key matches.
int32_t Code128KeyValue(const std::string& key);
// Value of the key, or nothing when no key matches (keys match exactly).
std::optional<int32_t> FindCode128Key(const std::string& key);
// Pattern of a value 0 to 106; "" otherwise.
std::string Code128ValueModules(int32_t value);
// Start A for set 0 and any unknown set, Start B for 1, Start C for 2.
std::string Code128StartModules(int32_t set);
int32_t Code128StartValue(int32_t set);

// The values of the symbol characters that encode `text` in the set, and in
// the caller's text what they carry, which is what the symbol shows. Sets A
// and B keep the printable ASCII characters, one value each, set A reaching
// "`" to "~" through a Shift and keeping the control characters NUL to US
// as well; set C keeps the digits, with a "0" in front of an odd count, one
// value a pair. Anything else is left out: neither drawn, nor weighted in the
// check, nor shown.
std::vector<int32_t> Code128DataValues(std::string& text, int32_t set);

// Set C values of a text of digits, one a pair from the first; an odd last
// digit follows a switch to set B, so no digit is added.
std::vector<int32_t> Code128DigitValues(const std::string& digits);

// Modulo-103 check value of a symbol: start value plus every symbol
// character after the start weighted by its position from 1.
int32_t Code128CheckValue(int32_t set, const std::vector<int32_t>& characters);

// Check character of a plain Code 128 symbol holding `text` (padded for set C
// as Code128DataValues does).
std::string Code128CheckModules(std::string& text, int32_t set);

// One Code 128 symbol: start, FNC1 when asked, the data values, the check
// character (always: without it the symbol does not scan) and the stop.
std::string Code128SymbolModules(int32_t set, bool fnc1, const std::vector<int32_t>& values);

// What the family's encoders share after building their values: the bars
// across the whole box, then, when showText is 1, displayText (a control
// character as a blank) grouped with the request's grouping and written with
// the row's margins.
struct Code128Drawing {
  int32_t set = kCode128SetC;
  bool fnc1 = false;
  std::vector<int32_t> values;
  std::string displayText;
  TextMarginsRow row = TextMarginsRow::Code128;
};
void DrawCode128Symbol(DrawingSurface& surface, const Code128Drawing& symbol, const std::string& data,
                       int32_t rotation, int32_t showText, int32_t textSide, int32_t groupText,
                       const std::string& groupSeparator, const std::string& groupSizes, int32_t textAlign,
                       const BarcodeRect& box);

}  // namespace barcode
