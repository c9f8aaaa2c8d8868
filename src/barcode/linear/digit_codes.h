// The digit codes drawn as ModuleStrings: MSI Plessey, Code 11 and PZN.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace barcode {

// The characters Code 11 and PZN encode.
inline constexpr std::string_view kCode11Characters = "0123456789-";
inline constexpr std::string_view kPznCharacters = "0123456789-";

// The value of a byte in the digit check sums: "0" to "9" their digit, any
// other byte 0.
inline int32_t DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// MSI Plessey: the mod-10 check digit ("0" to "9"); a non-digit counts 0
// but keeps its position.
std::string MsiCheckDigit(const std::string& data);
// The twelve modules of a digit; "" for any other text.
std::string MsiDigitModules(const std::string& c);

// Code 11: C, and K when the data without spaces has 10 bytes or more.
std::string Code11CheckDigits(const std::string& data);
// The weighted modulus-11 character over the text: kind 0 with the C
// weights (1 to 10), kind 1 with the K weights (1 to 9); 10 is "-".
std::string Code11Mod11(const std::string& text, int kind);
// The modules of a digit or "-"; "" for any other text.
std::string Code11CharModules(const std::string& c);

// PZN: the check digit of the six-byte base number ("0" to "9" or "-").
std::string PznCheckDigit(const std::string& base);
// The twelve modules of a digit or "-" (the Code 39 pattern with wide
// elements two modules wide); "" for any other text.
std::string PznCharModules(const std::string& c);

}  // namespace barcode
