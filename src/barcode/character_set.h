// The characters of a data text that a symbology can encode.
#pragma once

#include <string>
#include <string_view>

namespace barcode {

// The one-byte characters of the text that the set holds, in order. Any other
// character is left out, and one of two or four bytes whole, so that none of
// its bytes is read as a character of its own. An encoder draws, checks and
// shows what this leaves, so its text is what its bars scan as.
std::string KeepInSet(const std::string& text, std::string_view set);

// The same with a test for the byte.
std::string KeepIf(const std::string& text, bool (*inSet)(unsigned char));

inline bool IsAsciiByte(unsigned char c) { return c < 0x80; }

inline constexpr std::string_view kDecimalDigits = "0123456789";

}  // namespace barcode
