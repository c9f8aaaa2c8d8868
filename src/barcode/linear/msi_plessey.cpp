// MSI Plessey: digit modules, the modulo-10 check digit, drawing.
#include "barcode/character_set.h"
#include "barcode/encoders.h"
#include "barcode/linear/digit_codes.h"
#include "barcode/linear/linear_frame.h"
#include "barcode/module_string.h"

namespace barcode {

std::string MsiCheckDigit(const std::string& data) {
  int32_t total = 0;
  int32_t position = 1;  // counted from the right
  for (auto it = data.rbegin(); it != data.rend(); ++it, ++position) {
    const int32_t value = DigitValue(*it);
    if (position % 2 == 1) {
      const int32_t doubled = 2 * value;
      total += doubled / 10 + doubled % 10;
    } else {
      total += value;
    }
  }
  return std::string(1, static_cast<char>('0' + (10 - total % 10) % 10));
}

std::string MsiDigitModules(const std::string& c) {
  if (c.size() != 1 || c[0] < '0' || c[0] > '9') return {};
  const int32_t digit = c[0] - '0';
  std::string modules;
  for (int32_t bit = 8; bit > 0; bit /= 2) modules += (digit & bit) ? "110" : "100";
  return modules;
}

BARCODE_LIST_C(DrawMsiPlessey) {
  (void)wideRatio, (void)starredText, (void)scale;
  // Only digits are drawn, checked and shown.
  const std::string digits = KeepInSet(data, kDecimalDigits);
  const std::string encoded = addCheckDigit != 0 ? digits + MsiCheckDigit(digits) : digits;
  std::string pattern = "110";
  for (char c : encoded) pattern += MsiDigitModules(std::string(1, c));
  pattern += "1001";
  const float m = DrawModuleString(surface, pattern, data, rotation, showText, textSide, box);
  // The check digit is drawn but never shown; it only widens the spread.
  WriteSymbolText(surface, digits, groupText, groupSeparator, groupSizes, 0, rotation, showText, textSide,
                  textAlign, m, box, TextMarginsRow::MsiPlessey, addCheckDigit);
}

}  // namespace barcode
