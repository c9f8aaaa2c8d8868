// What a symbology entry can encode: a symbol carries exactly its data (with
// the check characters and the leading zeros its encoder adds; a check digit
// the data holds is verified, never replaced), or it is not drawn, and the
// caller learns why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace barcode {

enum class DataFault : int32_t {
  None = 0,
  Empty,         // nothing but blanks to encode
  Character,     // a character the entry cannot encode (or not where it stands)
  Length,        // a count of characters the entry cannot take
  NumberSystem,  // UPC-E: a number system other than 0 or 1
  CheckDigit,    // the number's last digit is not its check digit
  NoCheckDigit,  // PZN: a number whose check value is 10, which no PZN has
  NotText,       // bytes that were no UTF-8 text where the data came from
  TooDense,      // the narrowest bar or space falls under what readers read at the output's dots
};

// No upper bound on the count.
inline constexpr size_t kAnyCount = SIZE_MAX;

struct DataCheck {
  DataFault fault = DataFault::None;
  std::string character;  // Character: the first one refused, whole (GBK); NumberSystem, CheckDigit: the digit given
  size_t count = 0;       // Length: the characters counted
  size_t fewest = 0;      // Length: the counts the entry takes
  size_t most = 0;        // (kAnyCount: no upper bound)
  std::string expected;   // CheckDigit: the digit the number needs (character: the one given)

  bool Encodable() const { return fault == DataFault::None; }
};

// Whether the entry encodes data exactly with this check flag. Reads the
// data only, draws nothing. An index outside 0 to 39 draws nothing, so
// there is nothing to refuse.
DataCheck CheckBarcodeData(int32_t symbology, const std::string& data, int32_t addCheckDigit);

}  // namespace barcode
