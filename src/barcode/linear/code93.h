// Code 93 and its full-ASCII form: character table, modulo-47 checks C and K.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace barcode {

// The 43 data characters in value order (those of Code 39).
inline constexpr std::string_view kCode93Characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Value 0 to 46 of a Code 93 key: the 43 data characters by themselves, the
// shift characters as "($)", "(%)", "(/)" and "(+)". -1 for any other text,
// "*" included.
int32_t Code93CharValue(const std::string& key);

// The key of a value 0 to 46; "" for any other value.
std::string Code93ValueChar(int32_t value);

// The nine modules of one of the 47 keys or "*"; "" for any other text.
std::string Code93CharModules(const std::string& key);

// The keys of the check characters C and K over the data taken byte by
// byte; a byte outside the set counts -1 times its weight, and a negative
// remainder gives "".
std::pair<std::string, std::string> Code93CheckCharacters(const std::string& data);

// Full ASCII. Symbol characters: the 43 data characters by themselves, the
// shifts ($), (%), (/), (+) as "!", "@", "#", "&", the start/stop as "*".

// The symbol characters of the byte c: two, one, or none (bytes 128 to 255).
std::string Code93FullAsciiToShiftPair(const std::string& c);

// The modules of those symbol characters: 18, 9 or 0.
std::string Code93FullAsciiModules(const std::string& c);

// Value 0 to 46 of a symbol character; -1 for any other text, "*" included.
int32_t Code93ShiftCharValue(const std::string& s);

// The symbol character of a value 0 to 46; "" for any other value.
std::string Code93ShiftValueChar(int32_t value);

// The nine modules of a symbol character or "*"; "" for any other text.
std::string Code93ShiftCharModules(const std::string& s);

// The 18 modules of C and K, computed over the symbol characters of the data.
std::string Code93ExtendedCheckModules(const std::string& data);

}  // namespace barcode
