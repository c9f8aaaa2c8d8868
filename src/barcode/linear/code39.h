// Code 39 and its full-ASCII form: character table, modulo-43 check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace barcode {

// The 43 data characters in value order.
inline constexpr std::string_view kCode39Characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Value 0 to 42 of one of the 43 data characters; -1 for any other text,
// "*" included.
int32_t Code39CharValue(const std::string& c);

// The character of a value 0 to 42; "" for any other value.
std::string Code39ValueChar(int32_t value);

// The nine elements of one of the 43 data characters or "*"; "" otherwise.
std::string Code39CharElements(const std::string& c);

// The modulo-43 check character of the text; a byte outside the set counts
// -1, and a negative remainder gives "".
std::string Code39CheckCharacter(const std::string& text);

// The Code 39 characters that stand for the text in full ASCII ("a" is
// "+A"); bytes 128 to 255 give nothing.
std::string Code39FullAsciiText(const std::string& text);

// The elements of the byte c by the full-ASCII table: 9 elements, or 19 for
// a pair (the two characters with one narrow space between); "" for bytes
// 128 to 255.
std::string Code39FullAsciiElements(const std::string& c);

}  // namespace barcode
