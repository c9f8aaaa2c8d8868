// The EAN/UPC digit codes, parity tables and the UPC-E and add-on helpers.
#include "barcode/eanupc/ean_codes.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "barcode/eanupc/check_digits.h"
#include "platform/text.h"

namespace barcode {
namespace {

using Table = std::array<const char*, 10>;

constexpr Table kCodesL = {"0001101", "0011001", "0010011", "0111101", "0100011",
                           "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr Table kCodesG = {"0100111", "0110011", "0011011", "0100001", "0011101",
                           "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr Table kCodesR = {"1110010", "1100110", "1101100", "1000010", "1011100",
                           "1001110", "1010000", "1000100", "1001000", "1110100"};
constexpr Table kEan13Parity = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
constexpr Table kUpcENs0Parity = {"GGGLLL", "GGLGLL", "GGLLGL", "GGLLLG", "GLGGLL",
                                  "GLLGGL", "GLLLGG", "GLGLGL", "GLGLLG", "GLLGLG"};
constexpr Table kUpcENs1Parity = {"LLLGGG", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                  "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
constexpr std::array<const char*, 4> kSupp2Parity = {"LL", "LG", "GL", "GG"};
constexpr Table kSupp5Parity = {"GGLLL", "GLGLL", "GLLGL", "GLLLG", "LGGLL",
                                "LLGGL", "LLLGG", "LGLGL", "LGLLG", "LLGLG"};

// The row of a one-byte digit text, or -1.
int DigitRow(const std::string& text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') return -1;
  return text[0] - '0';
}

template <size_t N>
std::string Lookup(const std::array<const char*, N>& table, const std::string& key) {
  const int row = DigitRow(key);
  return row >= 0 && row < static_cast<int>(N) ? std::string(table[row]) : std::string();
}

std::string CodeByLetter(char letter, const std::string& digit) {
  return letter == 'L' ? EanCodeL(digit) : EanCodeG(digit);
}

std::string CodesOfEveryByte(const Table& table, const std::string& digits) {
  std::string out;
  out.reserve(digits.size() * 7);
  for (char c : digits)
    if (c >= '0' && c <= '9') out += table[c - '0'];
  return out;
}

}  // namespace

std::string EanCodeL(const std::string& digit) { return Lookup(kCodesL, digit); }
std::string EanCodeG(const std::string& digit) { return Lookup(kCodesG, digit); }
std::string EanCodeR(const std::string& digit) { return Lookup(kCodesR, digit); }

std::string EanCodeLString(const std::string& digits) { return CodesOfEveryByte(kCodesL, digits); }
std::string EanCodeRString(const std::string& digits) { return CodesOfEveryByte(kCodesR, digits); }

std::string EanCodesByParity(const std::string& parity, const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < parity.size(); ++i) out += CodeByLetter(parity[i], EanUpcBytes(digits, i, 1));
  return out;
}

std::string Ean13FirstDigitParity(const std::string& firstDigit) { return Lookup(kEan13Parity, firstDigit); }

std::string EanHalfPatterns(const std::string& firstDigit, const std::string& leftDigits,
                            const std::string& rightDigits, int half) {
  if (half == 1) return EanCodesByParity(Ean13FirstDigitParity(firstDigit), leftDigits);
  return EanCodeRString(rightDigits);
}

std::string ExpandUpcE(std::string& digits) {
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  const std::string x = digits.substr(0, 6);
  switch (x[5]) {
    case '1':
    case '2':
      return "0" + x.substr(0, 2) + x[5] + "0000" + x.substr(2, 3);
    case '3':
      return "0" + x.substr(0, 3) + "00000" + x.substr(3, 2);
    case '4':
      return "0" + x.substr(0, 4) + "00000" + x.substr(4, 1);
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      return "0" + x.substr(0, 5) + "0000" + x[5];
    default:  // "0" and any byte that is not a digit
      return "0" + x.substr(0, 2) + "00000" + x.substr(2, 3);
  }
}

std::string UpcEParityLettersNs0(const std::string& check) { return Lookup(kUpcENs0Parity, check); }
std::string UpcEParityLettersNs1(const std::string& check) { return Lookup(kUpcENs1Parity, check); }

std::string UpcEParityNs0(const std::string& check, const std::string& digits) {
  return EanCodesByParity(UpcEParityLettersNs0(check), digits);
}

std::string UpcEParityNs1(const std::string& check, const std::string& digits) {
  return EanCodesByParity(UpcEParityLettersNs1(check), digits);
}

namespace {

// Pads the digits and works out the check digit over the UPC-A number they
// stand for under the number system.
UpcENumber CompletedUpcE(std::string numberSystem, std::string digits) {
  UpcENumber n{std::move(numberSystem), std::move(digits), {}};
  std::string upcA = ExpandUpcE(n.digits);
  upcA[0] = n.IsNumberSystem1() ? '1' : '0';
  n.check = Gs1CheckDigit(upcA);
  return n;
}

}  // namespace

UpcENumber ReadUpcENumber(const std::string& data) {
  if (data.size() <= 6) return CompletedUpcE("0", data);
  return CompletedUpcE(data.substr(0, 1), data.substr(1, 6));
}

UpcENumber ReadUpcE0E1Number(const std::string& data, const std::string& numberSystem) {
  return CompletedUpcE(numberSystem, EanUpcBytes(data, 0, 6));
}

std::string UpcENumber::DigitModules() const {
  return IsNumberSystem1() ? UpcEParityNs1(check, digits) : UpcEParityNs0(check, digits);
}

std::string Supp2ParityIndex(const std::string& text) {
  const double remainder = std::fmod(platform::ParseLeadingNumber(text), 4.0);
  if (std::isnan(remainder)) return "nan";
  if (remainder == std::trunc(remainder)) return std::to_string(static_cast<int>(remainder));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", remainder);
  return buffer;
}

std::string Supp2Pattern(const std::string& index, const std::string& digits) {
  return SupplementCharacters(Lookup(kSupp2Parity, index), digits);
}

std::string Supp5ParityIndex(const std::string& text) {
  long long sum = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const int value = c >= '0' && c <= '9' ? c - '0' : 0;
    sum = (sum + value * (i % 2 == 0 ? 3 : 9)) % 10;
  }
  return std::to_string(sum);
}

std::string Supp5Pattern(const std::string& index, const std::string& digits) {
  return SupplementCharacters(Lookup(kSupp5Parity, index), digits);
}

std::string SupplementCharacters(const std::string& parity, const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < parity.size(); ++i) {
    if (!out.empty()) out += "01";
    out += CodeByLetter(parity[i], EanUpcBytes(digits, i, 1));
  }
  return out;
}

std::string EanUpcBytes(const std::string& text, size_t from, size_t count) {
  return from < text.size() ? text.substr(from, count) : std::string();
}

std::string DigitsBeforeCheck(const std::string& data, size_t completeLength) {
  if (data.size() != completeLength || completeLength == 0) return data;
  for (char c : data)
    if (c < '0' || c > '9') return data;
  return data.substr(0, completeLength - 1);
}

}  // namespace barcode
