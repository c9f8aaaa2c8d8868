// Texts inside the program are GB18030 byte strings (std::string), the
// superset of GBK: every GBK text reads unchanged and every Unicode character
// has its bytes. Lengths and positions count bytes; a byte of 128 or more
// starts a character of two bytes, or of four when the next byte is a digit.
// Conversion to UTF-8 happens only at the edges (Qt, ODBC, file names).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTF-8 to GB18030, without loss; only malformed UTF-8 becomes "?".
std::string Utf8ToGbk(std::string_view utf8);

// The replacement character U+FFFD in GB18030.
inline constexpr std::string_view kReplacementCharacter = "\x84\x31\xA4\x37";

// UTF-8 from outside (database fields) to GB18030: as Utf8ToGbk, but
// malformed UTF-8 becomes U+FFFD, so that bytes that were no text stay
// known as such (a barcode of them is refused, not printed as "?").
std::string OutsideUtf8ToGbk(std::string_view utf8);

// GB18030 to UTF-8. The single byte 80 is the euro sign, as GBK files have
// it; malformed bytes become "?".
std::string GbkToUtf8(std::string_view gbk);

// A literal written in UTF-8 in the source, as program text: Gbk("提示").
inline std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

// Full-width forms to their half-width ASCII: A1A1 to " ", A1AB to "~",
// A1EE and A1EF to "*", A3A1..A3FE to 0x21..0x7E; other characters stay; a
// character cut off at the end is dropped.
std::string ToHalfWidth(std::string_view gbk);

// True when nothing is left after removing every half-width space and every
// GBK full-width space (A1 A1).
bool IsBlank(std::string_view gbk);

// The text without any of the single-byte characters in ends (ASCII ones,
// which no GBK character holds) at its start and end.
std::string TrimAscii(std::string_view text, std::string_view ends);

// The leading decimal number of a text after half-width conversion: leading
// white space, optional sign, digits with optional fraction and exponent;
// reading stops at the first other character; no number gives 0.
double ParseLeadingNumber(std::string_view gbk);

// The number with a fixed count of decimals, rounded half away from zero
// after adding 1e-12 (in the direction of the sign), trailing zeros kept.
std::string FormatNumber(double value, int decimals);

// The lines of a text: cut at every line feed, a carriage return at a line's
// end dropped, no empty line after a final line feed.
std::vector<std::string_view> SplitLines(std::string_view text);

// The text to store for a field loaded from stored, shown as shown (every
// line break as LF) and edited into edited: stored outside the span the
// user changed, so every line break keeps its form (CR LF, LF or CR); a
// line break typed takes the form of the stored one before it (else after
// it; LF in a text without any). edited as it stands when shown is not
// stored with its line breaks as LF.
std::string KeepLineBreaks(const std::string& stored, const std::string& shown, const std::string& edited);

// True when the byte starts a character of more than one byte.
inline bool IsLeadByte(unsigned char c) { return c >= 0x80; }

// Byte length of the character that starts at pos: 1 below 128, else 4 when
// the next byte is a digit (0x30-0x39) and 2 otherwise; a character cut off
// at the text's end counts the bytes it has. Every walk over characters steps
// with it, so none cuts a character.
size_t CharacterLength(std::string_view text, size_t pos);

// The largest length up to maxBytes at which the text can be cut without
// cutting a character.
size_t CharacterBoundary(std::string_view text, size_t maxBytes);

// ASCII-only case-insensitive comparison; other bytes compare exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);
// The text with its ASCII letters in lower case; a character of more bytes
// stays as it is, trail bytes included.
std::string LowerAscii(std::string text);

// Not empty, and ASCII digits alone.
bool IsAsciiDigits(std::string_view text);
// Not empty, and ASCII letters and digits alone: what mkstemp and mkdtemp
// put in place of a name's XXXXXX.
bool IsAsciiLettersAndDigits(std::string_view text);

// A text from outside (a cell, a goods name, a file) as a message shows it:
// every control character (C0, DEL, C1), line and paragraph separator and
// bidirectional control written as U+0001 and so on, so none breaks or turns
// the message, and a text of more than kShownCharacters characters cut there
// with "…".
inline constexpr size_t kShownCharacters = 40;
std::string ShownCellText(std::string_view text);

}  // namespace platform
