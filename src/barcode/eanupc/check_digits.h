// Mod-10 check digits of the EAN/UPC and 2-of-5 codes. A byte that is not a
// digit counts 0; positions are counted from the left.
#pragma once

#include <string>

namespace barcode {

// Odd positions weigh 1, even positions 3 (EAN-13 over 12 digits).
std::string Ean13CheckDigit(const std::string& text);
// Odd positions weigh 3, even positions 1 (EAN-8, UPC-A, UPC-E, 2 of 5).
std::string Gs1CheckDigit(const std::string& text);
// A fixed-length GS1 number (SSCC-18, GTIN-14) from the digits of the data
// (any other byte is dropped, so a text showing the number shows what is
// encoded): with the check digit, the first length - 1 digits and their
// check digit, worked out again even when the data brings one; without it,
// the first length digits. Fewer digits get leading "0"s first, so the
// digits keep their weights.
std::string Gs1FixedLengthNumber(const std::string& data, size_t length, bool withCheckDigit);
// Odd positions doubled with the product's digits added, even added as they are.
std::string OpcCheckDigit(const std::string& text);

}  // namespace barcode
