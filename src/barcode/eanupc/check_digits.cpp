// Mod-10 check digits of the EAN/UPC and 2-of-5 codes.
#include "barcode/eanupc/check_digits.h"

#include "barcode/character_set.h"
#include "platform/text.h"

namespace barcode {
namespace {

int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

std::string Mod10(int sum) { return std::string(1, static_cast<char>('0' + (10 - sum % 10) % 10)); }

}  // namespace

// Weighed from the right, so leading zeros that pad a number to its field
// never change its check digit.
std::string Gs1CheckDigit(const std::string& text) {
  int sum = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    sum += DigitValue(text[text.size() - 1 - k]) * (k % 2 == 0 ? 3 : 1);
    sum %= 1000000;  // keeps any length in range; the remainder mod 10 is unchanged
  }
  return Mod10(sum);
}

std::string Ean13CheckDigit(const std::string& text) { return Gs1CheckDigit(text); }

std::string Gs1NumberText(const std::string& data, const std::string& identifier) {
  std::string text = platform::ToHalfWidth(data);
  const std::string prefix = "(" + identifier + ")";
  if (!identifier.empty() && text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
  return text;
}

std::string Gs1NumberDigits(const std::string& data, size_t length, bool withCheckDigit,
                            const std::string& identifier) {
  std::string digits = KeepInSet(Gs1NumberText(data, identifier), kDecimalDigits);
  if (length == 0) return digits;
  if (withCheckDigit && digits.size() == length) digits.pop_back();
  const size_t given = withCheckDigit ? length - 1 : length;
  if (digits.size() < given) digits.insert(0, given - digits.size(), '0');
  if (withCheckDigit) digits += Gs1CheckDigit(digits);
  return digits;
}

std::string OpcCheckDigit(const std::string& text) {
  int sum = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int d = DigitValue(text[i]);
    if (i % 2 == 0) {
      int doubled = d * 2;
      sum += doubled / 10 + doubled % 10;
    } else {
      sum += d;
    }
    sum %= 1000000;
  }
  return Mod10(sum);
}

}  // namespace barcode
