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

// A walk along the symbol (x at 0 and 180 degrees, y at 90 and 270). The
// running position is held as a 32-bit float; an element's far edge is the
// sum formed in double and truncated, before the position is rounded. A dark
// element that continues a bar starts where the one before it ended, so the
// float rounding of the position never opens a line inside a bar.
class BarWalk {
 public:
  BarWalk(DrawingSurface& surface, bool horizontal, float start)
      : surface_(surface), horizontal_(horizontal), p_(start) {}

  // Steps over an element of the width, filling it from c0 to c1 across the
  // symbol when it is dark; every corner truncated toward zero.
  void Step(double width, bool dark, double c0, double c1) {
    const double end = static_cast<double>(p_) + width;
    if (dark) {
      int32_t from = Trunc(p_);
      if (lastDark_ && lastFar_ < from) from = lastFar_;
      const int32_t to = Trunc(end);
      if (horizontal_)
        surface_.FillRectangle(from, Trunc(c0), to, Trunc(c1));
      else
        surface_.FillRectangle(Trunc(c0), from, Trunc(c1), to);
      lastFar_ = to;
    }
    lastDark_ = dark;
    p_ = F32(end);
  }

 private:
  DrawingSurface& surface_;
  bool horizontal_;
  float p_;
  bool lastDark_ = false;
  int32_t lastFar_ = 0;
};

// Width in modules: "N"/"n" count 1, "W"/"w" count wideRatio, others 0.
float ElementStringWidth(const std::string& elements, float wideRatio);

// The text band's width: TextHeight(data) + 200 surface units.
inline constexpr int32_t kTextBandExtra = 200;

}  // namespace barcode
