// Drawing ModuleStrings and measuring ElementStrings.
#include "barcode/module_string.h"

namespace barcode {

float DrawModuleString(DrawingSurface& surface, const std::string& pattern, const std::string& data,
                       int32_t rotation, int32_t showText, int32_t textSide, const BarcodeRect& box) {
  const float n = F32(static_cast<double>(pattern.size()));
  const float W = Span(box.left, box.right);
  const float H = Span(box.top, box.bottom);
  const int64_t th = surface.TextHeight(data);
  if (!IsDrawnRotation(rotation) || pattern.empty()) return 0.0f;

  const bool horizontal = rotation == 0 || rotation == 180;
  const float m = F32(static_cast<double>(horizontal ? W : H) / static_cast<double>(n));

  // Cross extent of the bars: the box less the text band on the text side.
  int64_t crossNear = horizontal ? box.top : box.left;
  int64_t crossFar = horizontal ? box.bottom : box.right;
  if (showText == 1) {
    const bool above = textSide == TextAbove;
    const int64_t band = th + kTextBandExtra;
    // Side of the band: 0 above/top, 90 above/right, 180 above/bottom, 270 above/left.
    bool bandAtNear = false;
    switch (rotation) {
      case 0: bandAtNear = above; break;
      case 90: bandAtNear = !above; break;
      case 180: bandAtNear = !above; break;
      case 270: bandAtNear = above; break;
    }
    if (bandAtNear)
      crossNear += band;
    else
      crossFar -= band;
  }
  const double c0 = static_cast<double>(crossNear);
  const double c1 = static_cast<double>(crossFar);

  const bool reversed = rotation == 180 || rotation == 270;
  BarWalk walk(surface, horizontal, F32(horizontal ? box.left : box.top));
  const size_t count = pattern.size();
  for (size_t k = 0; k < count; ++k) {
    const char module = reversed ? pattern[count - 1 - k] : pattern[k];
    walk.Step(m, module == '1', c0, c1);
  }
  return m;
}

float ElementStringWidth(const std::string& elements, float wideRatio) {
  float sum = 0.0f;
  for (char c : elements) {
    if (c == 'W' || c == 'w')
      sum = F32(static_cast<double>(sum) + wideRatio);
    else if (c == 'N' || c == 'n')
      sum = F32(static_cast<double>(sum) + 1.0);
  }
  return sum;
}

}  // namespace barcode
