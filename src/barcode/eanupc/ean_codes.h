// The EAN/UPC digit codes (number sets A, B and C), the parity tables that
// pick between them, and the UPC-E and add-on helpers. Every code is a
// ModuleString ("1" dark, "0" light). A table matches a whole one-byte text;
// anything else finds nothing and gives the empty text.
#pragma once

#include <string>

namespace barcode {

// The 7-module code of one digit in set A (L, odd parity), set B (G, even
// parity) or set C (R, right half).
std::string EanCodeL(const std::string& digit);
std::string EanCodeG(const std::string& digit);
std::string EanCodeR(const std::string& digit);

// The L (R) codes of every byte, concatenated; a non-digit adds nothing.
std::string EanCodeLString(const std::string& digits);
std::string EanCodeRString(const std::string& digits);

// One code per parity letter: the L code of the digit at the same position
// for "L", the G code for any other letter. The letters set the count.
std::string EanCodesByParity(const std::string& parity, const std::string& digits);

// The L/G parity of the EAN-13 left half chosen by the first digit.
std::string Ean13FirstDigitParity(const std::string& firstDigit);

// half 1: the EAN-13 left half (leftDigits in the first digit's parity);
// any other value: the R codes of every byte of rightDigits.
std::string EanHalfPatterns(const std::string& firstDigit, const std::string& leftDigits,
                            const std::string& rightDigits, int half);

// Pads digits in place with leading "0"s to six bytes, then returns the
// 11-digit UPC-A form (number system 0) that the six UPC-E digits stand for.
std::string ExpandUpcE(std::string& digits);

// The UPC-E parity letters of a check digit for number system 0 and 1.
std::string UpcEParityLettersNs0(const std::string& check);
std::string UpcEParityLettersNs1(const std::string& check);

// The six UPC-E digit codes in the parity that the check digit selects.
std::string UpcEParityNs0(const std::string& check, const std::string& digits);
std::string UpcEParityNs1(const std::string& check, const std::string& digits);

// A UPC-E number: number system, six digits and check digit. The check
// digit is always the computed one: a UPC-E symbol carries it only in its
// parity.
struct UpcENumber {
  std::string numberSystem;  // as the data gives it (or the entry's own)
  std::string digits;        // the six encoded digits
  std::string check;         // the computed check digit

  // Number system 1 when the number system is "1", else 0.
  bool IsNumberSystem1() const { return numberSystem == "1"; }
  // The number system the parity encodes, as the text shows it: only 0 and
  // 1 exist, any other byte is drawn as 0.
  std::string EncodedNumberSystem() const { return IsNumberSystem1() ? "1" : "0"; }
  // The 42 modules of the six digits in the parity of number system and check.
  std::string DigitModules() const;
};
// UPC-E data: number system + six digits + check digit (8 bytes or more;
// the bytes between the seventh and the last are ignored), number system +
// six digits (7 bytes), or six digits (6 bytes or fewer, padded with leading
// "0"s) under number system 0.
UpcENumber ReadUpcENumber(const std::string& data);
// UPC-E0 and UPC-E1 data: six digits (padded with leading "0"s when fewer),
// then the check digit and, in 8 bytes, one more byte before it; only the
// six digits are read. The number system is always the entry's own.
UpcENumber ReadUpcE0E1Number(const std::string& data, const std::string& numberSystem);

// 2-digit add-on: the text's number modulo 4 ("0" to "3" for a whole
// non-negative number; anything else selects no parity).
std::string Supp2ParityIndex(const std::string& text);
std::string Supp2Pattern(const std::string& index, const std::string& digits);

// 5-digit add-on: 3 x (odd positions) + 9 x (even positions), modulo 10.
std::string Supp5ParityIndex(const std::string& text);
std::string Supp5Pattern(const std::string& index, const std::string& digits);

// Add-on characters without the start pattern: one L or G code per parity
// letter, "01" between two characters once something was produced.
std::string SupplementCharacters(const std::string& parity, const std::string& digits);

// The `count` bytes of text from byte `from` (0-based), fewer or none when
// the text is shorter.
std::string EanUpcBytes(const std::string& text, size_t from, size_t count = std::string::npos);

// The digits over which a check digit is computed: a complete code of
// completeLength digits without its last digit (its check digit, which the
// data check has verified, so the one worked out is the same); any other
// data as it is.
std::string DigitsBeforeCheck(const std::string& data, size_t completeLength);

}  // namespace barcode
