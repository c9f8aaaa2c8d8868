// Codabar: character table, start/stop characters, modulo-16 check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace barcode {

// The characters of the body, and those that start or end the symbol.
inline constexpr std::string_view kCodabarDataCharacters = "0123456789-$:/.+";
inline constexpr std::string_view kCodabarStartStopCharacters = "ABCDENT*";

// 1 when c is one of "A", "B", "C", "D", "E", "N", "T", "*"; else 0.
int32_t IsCodabarStartStop(const std::string& c);

// Value 0 to 19 ("T", "N", "*", "E" share the values of "A" to "D"); -1 for
// any other text.
int32_t CodabarCharValue(const std::string& c);

// The character of a value 0 to 19 ("A" to "D" for 16 to 19); "" otherwise.
std::string CodabarValueChar(int32_t value);

// The seven elements of a character; "" for any other text.
std::string CodabarCharElements(const std::string& c);

// The check character of the body (the data without its start and stop
// characters): a byte outside the set counts -1; a negative sum can give
// "B", "C", "D" or "".
std::string CodabarCheckCharacter(const std::string& body);

}  // namespace barcode
