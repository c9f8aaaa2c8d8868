// Mod-10 check digits of the EAN/UPC and 2-of-5 codes. A byte that is not a
// digit counts 0; positions are counted from the left.
#pragma once

#include <string>

namespace barcode {

// Odd positions weigh 1, even positions 3 (EAN-13 over 12 digits).
std::string Ean13CheckDigit(const std::string& text);
// Odd positions weigh 3, even positions 1 (EAN-8, UPC-A, UPC-E, 2 of 5).
std::string Gs1CheckDigit(const std::string& text);
// The digits of a GS1 number of `length` digits, check digit included
// (SSCC-18, GTIN-14), from the data. Full-width digits are digits; a leading
// "(" identifier ")" is the identifier the symbology adds, not part of the
// number; any other character is left out. No digit given is ever dropped:
// with the check digit, length - 1 digits get it, length digits get it worked
// out again, more get it appended; without it, the digits stand as given.
// Fewer digits get leading "0"s, so the digits keep their weights.
std::string Gs1NumberDigits(const std::string& data, size_t length, bool withCheckDigit,
                            const std::string& identifier);
// Odd positions doubled with the product's digits added, even added as they are.
std::string OpcCheckDigit(const std::string& text);

}  // namespace barcode
