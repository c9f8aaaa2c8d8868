// Drawing of ModuleStrings ("1" dark module, anything else light) and the
// width of ElementStrings ("N"/"n" narrow, "W"/"w" wide).
#pragma once

#include <string>

#include "barcode/barcode_types.h"

namespace barcode {

// Draws one FillRectangle per dark module, edge to edge along the box (no
// quiet zone), leaving the text band (TextHeight(data) + 200) free when
// showText is 1. Returns the module width; 0 for an unknown rotation or an
// empty pattern.
float DrawModuleString(DrawingSurface& surface, const std::string& pattern, const std::string& data,
                       int32_t rotation, int32_t showText, int32_t textSide, const BarcodeRect& box);

// The start of the next element of a walk: p + width, held as a 32-bit
// float. Each walk stores it and uses it twice, as the far edge of the
// element just drawn and as the near edge of the next one, so the modules of
// one bar always touch whatever the rounding.
inline float NextPosition(float p, double width) { return F32(static_cast<double>(p) + width); }

// One bar element from `from` to `to` along the symbol (x at 0 and 180
// degrees, y at 90 and 270) and from c0 to c1 across it; every corner
// truncated toward zero.
inline void FillAlong(DrawingSurface& surface, bool horizontal, float from, float to, double c0, double c1) {
  if (horizontal)
    surface.FillRectangle(Trunc(from), Trunc(c0), Trunc(to), Trunc(c1));
  else
    surface.FillRectangle(Trunc(c0), Trunc(from), Trunc(c1), Trunc(to));
}

// Width in modules: "N"/"n" count 1, "W"/"w" count wideRatio, others 0.
float ElementStringWidth(const std::string& elements, float wideRatio);

// The text band's width: TextHeight(data) + 200 surface units.
inline constexpr int32_t kTextBandExtra = 200;

}  // namespace barcode
