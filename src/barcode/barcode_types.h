// Types shared by the barcode engine and its callers.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/drawing_surface.h"
#include "platform/units.h"

namespace barcode {

using platform::DrawingSurface;
using platform::F32;
using platform::Trunc;

// The barcode area in surface units: label millimetres times 100 on paper,
// the same times the preview scale on the canvas.
struct BarcodeRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Human-readable text alignment along the bars.
enum TextAlignment : int32_t { AlignLeft = 0, AlignRight = 1, AlignCentre = 2, AlignSpread = 3 };

// Side of the human-readable text.
enum TextPosition : int32_t { TextBelow = 0, TextAbove = 1 };

inline constexpr int32_t kDefaultSymbology = 12;  // "EAN-13|JAN-13"
inline constexpr int32_t kSymbologyCount = 40;

// |a - b| of two box edges, as a 32-bit float.
inline float Span(int32_t a, int32_t b) {
  return F32(std::fabs(static_cast<double>(b) - static_cast<double>(a)));
}

inline bool IsDrawnRotation(int32_t rotation) {
  return rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270;
}

}  // namespace barcode
