// The human-readable text of a symbol: grouping, and placement in the text
// band beside the bars at the four rotations.
#pragma once

#include <string>

#include "barcode/barcode_types.h"

namespace barcode {

// The text unchanged when groupText is 0 or groupSizes is empty; otherwise
// the half-width text cut into groups of the given sizes (comma-separated,
// counted in characters, a character of two or four bytes counting one) joined by the
// separator (one space when it is empty), the rest after one more separator.
std::string FormatGroupedText(const std::string& text, int32_t groupText, const std::string& groupSeparator,
                              const std::string& groupSizes);

// Rows of the margin table; each encoder names its own.
enum class TextMarginsRow {
  AustraliaPost4State,
  Code39,
  Code39Extended,
  Code93,
  Code128,
  MsiPlessey,
  PostNet,
  EanUcc128,
  Industrial2Of5,
  Interleaved2Of5,
  Code11,
  Kix4State,
  Matrix2Of5,
  Emc,
  Pzn,
  Sscc18,
  RoyalMail4State,
  UpcE0E1,
  UpcSupplement,
};

// One row's values at one rotation: margins in modules, the gap in surface
// units (never scaled).
struct TextMargins {
  int32_t leftMargin = 0;
  int32_t rightMargin = 0;
  int32_t spreadMargin = 0;
  int32_t textGap = 100;
};

// The row's values at a rotation. MsiPlessey takes its spread margin from
// addCheckDigit (15 when it is not 0, else 7).
TextMargins TextMarginsFor(TextMarginsRow row, int32_t rotation, int32_t addCheckDigit = 0);

// Writes the text in the band on textSide (1 above, anything else below),
// aligned along the bars; moduleWidth is used as given, 0 and negative too.
// Control characters and DEL show as blanks. Leaves the font escapement at
// -(rotation x 10).
void DrawBarcodeText(DrawingSurface& surface, const std::string& text, int32_t rotation, int32_t textSide,
                     int32_t textAlign, float moduleWidth, const BarcodeRect& box, TextMarginsRow row,
                     int32_t addCheckDigit = 0);

}  // namespace barcode
