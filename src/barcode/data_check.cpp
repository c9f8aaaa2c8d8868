// What each symbology entry encodes, taken from the character sets its
// encoder draws with, so the check and the drawing cannot disagree.
#include "barcode/data_check.h"

#include <string_view>

#include "barcode/barcode_types.h"
#include "barcode/character_set.h"
#include "barcode/code128.h"
#include "barcode/eanupc/check_digits.h"
#include "barcode/eanupc/ean_codes.h"
#include "barcode/linear/codabar.h"
#include "barcode/linear/code39.h"
#include "barcode/linear/code93.h"
#include "barcode/linear/digit_codes.h"
#include "barcode/postal/postal.h"
#include "platform/text.h"

namespace barcode {
namespace {

bool In(std::string_view set, unsigned char c) { return set.find(static_cast<char>(c)) != std::string_view::npos; }

DataCheck RefusedCharacter(const std::string& text, size_t at) {
  DataCheck check;
  check.fault = DataFault::Character;
  check.character = text.substr(at, platform::CharacterLength(text, at));
  return check;
}

DataCheck Counted(size_t count, size_t fewest, size_t most) {
  DataCheck check;
  if (count >= fewest && count <= most) return check;
  check.fault = DataFault::Length;
  check.count = count;
  check.fewest = fewest;
  check.most = most;
  return check;
}

// Every character one the test takes (a character of two or four bytes
// never is), and their count within the bounds.
template <class Test>
DataCheck Characters(const std::string& text, Test inSet, size_t fewest = 1, size_t most = kAnyCount) {
  for (size_t i = 0; i < text.size(); i += platform::CharacterLength(text, i))
    if (platform::CharacterLength(text, i) != 1 || !inSet(static_cast<unsigned char>(text[i])))
      return RefusedCharacter(text, i);
  return Counted(text.size(), fewest, most);
}

DataCheck CharactersOf(const std::string& text, std::string_view set, size_t fewest = 1, size_t most = kAnyCount) {
  return Characters(text, [set](unsigned char c) { return In(set, c); }, fewest, most);
}

DataCheck Digits(const std::string& text, size_t fewest = 1, size_t most = kAnyCount) {
  return CharactersOf(text, kDecimalDigits, fewest, most);
}

// The last digit of the number is the check digit the digits before it
// need, worked out by checkDigit.
DataCheck Verified(const std::string& number, std::string (*checkDigit)(const std::string&)) {
  DataCheck check;
  const std::string needed = checkDigit(number.substr(0, number.size() - 1));
  if (needed == number.substr(number.size() - 1)) return check;
  check.fault = DataFault::CheckDigit;
  check.character = number.substr(number.size() - 1);
  check.expected = needed;
  return check;
}

// A number of `length` digits, check digit last (EAN-13, EAN-8, UPC-A): the
// whole number, its check digit verified; with the check flag also one digit
// fewer, which gets it added.
DataCheck FixedNumber(const std::string& data, size_t length, size_t withCheck) {
  DataCheck check = Digits(data, length - withCheck, length);
  if (check.Encodable() && data.size() == length) return Verified(data, Gs1CheckDigit);
  return check;
}

// SSCC-18, EAN/UCC-14 and ITF-14: digits after an optional "(identifier)",
// at most the number's; fewer get leading zeros. The number's last digit is
// its check digit, verified, unless the check flag adds it to fewer digits.
DataCheck Gs1Number(const std::string& data, const char* identifier, size_t length, size_t withCheck) {
  const std::string text = Gs1NumberText(data, identifier);
  DataCheck check = Digits(text, 1, length);
  if (!check.Encodable() || (withCheck != 0 && text.size() < length)) return check;
  return Verified(std::string(length - text.size(), '0') + text, Gs1CheckDigit);
}

// PZN: a base number of six digits and its check digit. With the check flag
// up to six digits get leading zeros and the check digit; else, and for
// seven digits, the data is the number with its check digit, filled to
// seven with leading zeros. A base whose check value is 10 has no PZN.
DataCheck Pzn(const std::string& data, size_t withCheck) {
  DataCheck check = Digits(data, 1, 7);
  if (!check.Encodable()) return check;
  const bool added = withCheck != 0 && data.size() <= 6;
  const std::string number = std::string((added ? 6 : 7) - data.size(), '0') + data;
  const std::string base = number.substr(0, 6);
  if (PznCheckDigit(base) == "-") {
    check.fault = DataFault::NoCheckDigit;
    return check;
  }
  return added ? check : Verified(number, PznCheckDigit);
}

// Data characters, with a start and a stop character only at the ends;
// at least one data character between them.
DataCheck Codabar(const std::string& data) {
  const auto startOrStop = [](unsigned char c) { return In(kCodabarStartStopCharacters, c); };
  const size_t last = data.size() - 1;
  for (size_t i = 0; i < data.size(); i += platform::CharacterLength(data, i)) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    const bool end = i == 0 || i == last;
    if (platform::CharacterLength(data, i) != 1 || !(In(kCodabarDataCharacters, c) || (end && startOrStop(c))))
      return RefusedCharacter(data, i);
  }
  size_t body = data.size();
  if (startOrStop(static_cast<unsigned char>(data.front()))) --body;
  if (data.size() > 1 && startOrStop(static_cast<unsigned char>(data.back()))) --body;
  return Counted(body, 1, kAnyCount);
}

// The UPC-E check digit, worked out over the UPC-A number that the six
// digits stand for; a given check digit must be it.
DataCheck UpcECheckDigit(const UpcENumber& number, const std::string& given) {
  DataCheck check;
  if (given == number.check) return check;
  check.fault = DataFault::CheckDigit;
  check.character = given;
  check.expected = number.check;
  return check;
}

// Six digits under number system 0 (fewer get leading zeros), or the number
// system and six digits, and then the check digit, which is verified.
DataCheck UpcE(const std::string& data) {
  DataCheck check = Digits(data, 1, 8);
  if (check.Encodable() && data.size() >= 7 && data[0] != '0' && data[0] != '1') {
    check.fault = DataFault::NumberSystem;
    check.character = data.substr(0, 1);
  }
  if (check.Encodable() && data.size() == 8) return UpcECheckDigit(ReadUpcENumber(data), data.substr(7));
  return check;
}

// UPC-E0 and UPC-E1: six digits (fewer get leading zeros) under the entry's
// number system, and then the check digit, which is verified.
DataCheck UpcE0E1(const std::string& data, const char* numberSystem) {
  DataCheck check = Digits(data, 1, 7);
  if (check.Encodable() && data.size() == 7)
    return UpcECheckDigit(ReadUpcE0E1Number(data, numberSystem), data.substr(6));
  return check;
}

}  // namespace

DataCheck CheckBarcodeData(int32_t symbology, const std::string& data, int32_t addCheckDigit) {
  if (symbology < 0 || symbology >= kSymbologyCount) return {};
  if (platform::IsBlank(data)) {
    DataCheck check;
    check.fault = DataFault::Empty;
    return check;
  }
  // Bytes that were no text where the data came from.
  if (const size_t at = data.find(platform::kReplacementCharacter); at != std::string::npos) {
    DataCheck check;
    check.fault = DataFault::NotText;
    check.character = data.substr(at, platform::kReplacementCharacter.size());
    return check;
  }
  // A complete number is taken whole, its check digit verified, whatever the
  // check flag; with the flag one digit fewer gets the check digit added.
  const size_t withCheck = addCheckDigit != 0 ? 1 : 0;
  switch (symbology) {
    case 0:
    case 1:
    case 22:
    case 23:
      return Digits(data, 8, 8);  // the sorting code
    case 2:
      return Codabar(data);
    case 3:
      return CharactersOf(data, kCode39Characters);
    case 5:
      return CharactersOf(data, kCode93Characters);
    case 4:
    case 6:
      return Characters(data, IsAsciiByte);
    case 7:
    case 14:
      return Characters(data, InCode128SetA);
    case 8:
    case 15:
      return Characters(data, InCode128SetB);
    case 12:
      return FixedNumber(data, 13, withCheck);
    case 13:
      return FixedNumber(data, 8, withCheck);
    case 30:
      return FixedNumber(data, 12, withCheck);
    case 31:
      return UpcE(data);
    case 32:
      return UpcE0E1(data, "0");
    case 33:
      return UpcE0E1(data, "1");
    case 34:
      return Digits(data, 2, 2);
    case 35:
      return Digits(data, 5, 5);
    case 19:
      return CharactersOf(data, kCode11Characters);
    case 20:
    case 27:
    case 38:
      return CharactersOf(data, kRm4sccCharacters);
    case 25:
      return Pzn(data, withCheck);
    case 26:
      return Gs1Number(data, "00", 18, withCheck);
    case 29:
    case 36:
      return Gs1Number(data, "01", 14, withCheck);
    case 9:
    case 16:
    case 24:
    case 37:
      return Digits(data);  // an odd count gets a leading zero
    case 10:
    case 11:
    case 39:
    case 17:
    case 18:
    case 21:
    case 28:
      return Digits(data);  // ITF and OPC: an odd count gets a leading zero
    default:
      return {};
  }
}

}  // namespace barcode
