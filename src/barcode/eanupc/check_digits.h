// Check digits of the EAN/UPC and 2-of-5 codes and of the GS1 numbers. A byte
// that is not a digit counts 0 and keeps its position.
#pragma once

#include <string>

namespace barcode {

// The GS1 mod-10 check digit of a text of any length: the rightmost byte
// weighs 3, the next 1, then 3, 1 ... leftwards. Every GS1 number takes it
// (EAN-13, EAN-8, UPC-A, UPC-E, GTIN-14, SSCC-18), and the 2-of-5 codes.
std::string Gs1CheckDigit(const std::string& text);
// EAN-13's name for the same rule, over its 12 digits.
std::string Ean13CheckDigit(const std::string& text);
// The digits of a GS1 number of `length` digits, check digit included
// (SSCC-18, GTIN-14, ITF-14), from the data. Full-width digits and brackets
// are digits and brackets; a leading "(" identifier ")" is the identifier, not
// part of the number; any other character is left out. No digit given is ever
// dropped: with the check digit, length - 1 digits get it, length digits keep
// theirs (the data check verified it, and refuses more digits); without it,
// the digits stand as given. Fewer digits get leading "0"s, so the digits
// keep their weights.
// The data of such a number as it is read: half-width, without a leading
// "(" identifier ")".
std::string Gs1NumberText(const std::string& data, const std::string& identifier);
std::string Gs1NumberDigits(const std::string& data, size_t length, bool withCheckDigit,
                            const std::string& identifier);
// Positions from the left: odd ones doubled with the product's digits added,
// even ones added as they are.
std::string OpcCheckDigit(const std::string& text);

}  // namespace barcode
