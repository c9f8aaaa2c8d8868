// Geometry arithmetic shared by every layer: sums and quotients are formed in
// double precision and held as 32-bit floats; coordinates handed to a surface
// are truncated toward zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// A value held as a 32-bit float; NaN gives 0 and values past the float
// range its largest or lowest value.
inline float F32(double v) {
  if (std::isnan(v)) return 0.0f;
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
  if (v < std::numeric_limits<float>::lowest()) return std::numeric_limits<float>::lowest();
  return static_cast<float>(v);
}

// Truncation toward zero, clamped to the 32-bit range so that no input
// overflows.
inline int32_t Trunc(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// A computed coordinate: held as a 32-bit float, then truncated toward zero.
inline int32_t TruncF(double v) { return Trunc(F32(v)); }

// Rounded to the nearest whole number, clamped to the 32-bit range.
inline int32_t RoundToInt32(double v) { return Trunc(std::round(v)); }

}  // namespace platform
