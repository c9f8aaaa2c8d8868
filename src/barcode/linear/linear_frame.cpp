// The frame of the linear encoders: walking an ElementString, the text step.
#include "barcode/linear/linear_frame.h"

#include "barcode/module_string.h"
#include "platform/text.h"

namespace barcode {

float DrawElementString(DrawingSurface& surface, const std::string& pattern, const std::string& wideRatio,
                        int32_t quietModules, int32_t rotation, int32_t showText, int32_t textSide,
                        const std::string& measuredText, const BarcodeRect& box) {
  const double ratio = platform::ParseLeadingNumber(wideRatio);
  const bool horizontal = rotation == 0 || rotation == 180;
  const float length = horizontal ? Span(box.left, box.right) : Span(box.top, box.bottom);
  // Held in double: the quiet zones added to a fractional pattern width can
  // need more bits than a float has.
  const double units = static_cast<double>(ElementStringWidth(pattern, F32(ratio))) + 2.0 * quietModules;
  const int64_t th = surface.TextHeight(measuredText);
  if (!IsDrawnRotation(rotation)) return 0.0f;

  // A pattern of no width (only with a wide ratio of 0 or below) has no
  // module width to divide into.
  const float m = units == 0.0 ? 0.0f : F32(static_cast<double>(length) / units);
  const double start = horizontal ? box.left : box.top;
  BarWalk walk(surface, horizontal, F32(start + static_cast<double>(quietModules) * m));

  // Cross extent of the bars: the box less the text band, which turns with
  // the symbol (above is at the top at 0, right at 90, bottom at 180, left
  // at 270).
  int64_t lo = horizontal ? box.top : box.left;
  int64_t hi = horizontal ? box.bottom : box.right;
  if (showText == 1) {
    const bool above = textSide == TextAbove;
    const bool bandAtLo = (rotation == 0 || rotation == 270) ? above : !above;
    const int64_t band = th + kTextBandExtra;
    if (bandAtLo)
      lo += band;
    else
      hi -= band;
  }

  const double narrow = m;
  const double wide = static_cast<double>(m) * ratio;
  const bool reversed = rotation == 180 || rotation == 270;
  const size_t count = pattern.size();
  for (size_t k = 0; k < count; ++k) {
    const char element = reversed ? pattern[count - 1 - k] : pattern[k];
    double width = 0;
    switch (element) {
      case 'N':
      case 'n': width = narrow; break;
      case 'W':
      case 'w': width = wide; break;
      default: continue;
    }
    walk.Step(width, element == 'N' || element == 'W', static_cast<double>(lo), static_cast<double>(hi));
  }
  return m;
}

void WriteSymbolText(DrawingSurface& surface, const std::string& displayedText, int32_t groupText,
                     const std::string& groupSeparator, const std::string& groupSizes, int32_t starredText,
                     int32_t rotation, int32_t showText, int32_t textSide, int32_t textAlign,
                     float moduleWidth, const BarcodeRect& box, TextMarginsRow row, int32_t addCheckDigit) {
  if (showText != 1) return;
  std::string text = FormatGroupedText(displayedText, groupText, groupSeparator, groupSizes);
  if (starredText != 0) text = "*" + text + "*";
  DrawBarcodeText(surface, text, rotation, textSide, textAlign, moduleWidth, box, row, addCheckDigit);
}

}  // namespace barcode
