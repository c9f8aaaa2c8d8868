// The postal codes: PostNet and Planet (full and short bars), the four-state
// codes KIX, Royal Mail/Singapore and Australia Post, and the Reed-Solomon
// parity of Australia Post. The encoders themselves are declared in
// barcode/encoders.h; these are their parts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "barcode/barcode_types.h"

namespace barcode {

// --- Bar walks ------------------------------------------------------------

// Draws a TwoHeightString ("1" full bar, anything else a short bar over the
// 2/5 of the band on the side where the text goes below). Bars and gaps are
// equally wide: the symbol length divided by 2n - 1. data is only measured
// for the text band. Returns the bar width, 0 for an unknown rotation.
float DrawTwoHeightBars(DrawingSurface& surface, const std::string& pattern, const std::string& data,
                        int32_t rotation, int32_t showText, int32_t textSide, const BarcodeRect& box);

// Draws a FourStateString ("0" full, "1" ascender, "2" descender, "3"
// tracker, any other byte an empty slot). Returns the bar width: the symbol
// length / (2n - 1), negative for an empty pattern, 0 for an unknown rotation.
float DrawFourStateBars(DrawingSurface& surface, const std::string& pattern, const std::string& measuredText,
                        int32_t rotation, int32_t showText, int32_t textSide, const BarcodeRect& box);

// --- PostNet and Planet ---------------------------------------------------

// (10 - digit sum mod 10) mod 10 as one digit; non-digits count 0.
std::string PostNetCheckDigit(const std::string& data);
// Five bars of a digit, "" for any other text.
std::string PostNetDigitBars(const std::string& character);
std::string PlanetDigitBars(const std::string& character);

// --- RM4SCC, KIX and Royal Mail -------------------------------------------

// The 36 characters in check-value order: index i has row value
// (i / 6 + 1) mod 6 and column value (i mod 6 + 1) mod 6.
inline constexpr std::string_view kRm4sccCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The four bars of a letter or digit ("(" and ")" give the start and stop
// bar); "" for any other text.
std::string Rm4sccCharBars(const std::string& character);

// Row and column values 0 to 5 of a one-byte text; 0 outside the set.
int32_t RoyalMailRow(const std::string& character);
int32_t RoyalMailColumn(const std::string& character);
// The character at [row][column] of the check matrix; "" outside 0..5.
std::string RoyalMailCheckTable(int32_t row, int32_t column);
std::string RoyalMailCheckCharacter(const std::string& text);

// --- Australia Post -------------------------------------------------------

inline constexpr int32_t kAustraliaPostMaxDataSymbols = 27;

// The parity work tables, program-wide: the GF(64) multiplication table and
// the generator's coefficients (x^0 first). Either may be absent: before
// start-up allocation, after release, or in a test that never allocated.
using GfMultiplyTable = std::array<std::array<int32_t, 64>, 64>;
using GfGenerator = std::array<int32_t, 5>;
const GfMultiplyTable* AustraliaPostGfMultiplyTable();
const GfGenerator* AustraliaPostGfGenerator();

// Replaces both tables by newly built ones.
void InitAustraliaPostGaloisTables();

// Four parity symbols of count data symbols (the first symbol is the
// highest power). Builds the tables first. count is held to 0..27 and to the
// size of data; symbols are taken modulo 64. Always returns 0.
int32_t AustraliaPostReedSolomonParity(int32_t count, std::span<const int32_t> data,
                                       std::array<int32_t, 4>& parity);

// Three bars read as base-4 digits ("013" is 7); 0 for anything else.
int32_t AustraliaPostBarsToSymbol(const std::string& bars);
// The three bars of a symbol 0..63; "" for anything else.
std::string AustraliaPostSymbolToBars(int32_t symbol);

std::string AustraliaPostNTableBars(const std::string& character);
std::string AustraliaPostCTableBars(const std::string& character);

// Builds the FourStateString of kind 0 ("11"), 1 ("59"), 2 ("62") or 3
// ("45"). On success sets formatControlCode and appends " N" per parity
// symbol to parityText; returns "" and leaves both alone when the sorting
// code is not 8 bytes, the customer information is too long for the kind, or
// the kind is unknown.
std::string EncodeAustraliaPost(int32_t kind, std::string& formatControlCode, const std::string& sortingCode,
                                const std::string& customerInformation, std::string& parityText);

}  // namespace barcode
