// Shared fixtures of the EAN/UPC encoder tests: requests, recorded calls,
// and the module string read back from the recorded rectangles.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "platform/recording_surface.h"

namespace eanupctest {

using platform::RecordingSurface;
using Op = RecordingSurface::Op;

inline barcode::BarcodeRequest Request(int32_t symbology, const std::string& data, barcode::BarcodeRect box,
                                       int32_t rotation = 0) {
  barcode::BarcodeRequest r;
  r.symbology = symbology;
  r.data = data;
  r.box = box;
  r.rotation = rotation;
  return r;
}

// Draws the request on a fresh recording surface.
inline RecordingSurface Record(barcode::BarcodeRequest r) {
  RecordingSurface s;
  r.surface = &s;
  barcode::EncodeBarcode(r);
  return s;
}

struct Written {
  int32_t x, y, escapement;
  std::string text;
  bool operator==(const Written&) const = default;
};

inline std::vector<Written> Texts(const RecordingSurface& s) {
  std::vector<Written> out;
  for (const auto& c : s.Only(Op::WriteTextAt)) out.push_back({c.a, c.b, c.escapement, c.text});
  return out;
}

// Texts written at one cross coordinate, with their along positions.
inline std::vector<Written> Row(std::vector<std::pair<int32_t, std::string>> along, int32_t cross,
                                int32_t escapement, bool alongX = true) {
  std::vector<Written> out;
  for (auto& [a, t] : along)
    out.push_back(alongX ? Written{a, cross, escapement, t} : Written{cross, a, escapement, t});
  return out;
}

inline std::vector<Written> Concat(std::vector<std::vector<Written>> parts) {
  std::vector<Written> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The module string of `count` modules starting at `origin`, module width m,
// rebuilt from the rectangles (one per dark module) along x or y.
inline std::string Modules(const RecordingSurface& s, double origin, double m, size_t count, bool alongX) {
  std::string out(count, '0');
  for (const auto& r : s.Rectangles()) {
    const double start = alongX ? std::min(r[0], r[2]) : std::min(r[1], r[3]);
    const long index = std::lround((start - origin) / m);
    if (index >= 0 && index < static_cast<long>(count)) out[index] = '1';
  }
  return out;
}

// Checks the cross extent of every rectangle in drawing order: modules for
// which isLong holds span longSpan, the others normalSpan. reversed: the
// symbol is walked from its last module (180 and 270 degrees).
inline void ExpectBarSpans(const RecordingSurface& s, const std::string& modules,
                           const std::function<bool(size_t)>& isLong, bool reversed, bool alongX,
                           std::pair<int32_t, int32_t> longSpan, std::pair<int32_t, int32_t> normalSpan) {
  const auto rects = s.Rectangles();
  size_t k = 0;
  for (size_t j = 0; j < modules.size(); ++j) {
    const size_t i = reversed ? modules.size() - 1 - j : j;
    if (modules[i] != '1') continue;
    ASSERT_LT(k, rects.size());
    const auto& r = rects[k++];
    const std::pair<int32_t, int32_t> span = alongX ? std::pair{r[1], r[3]} : std::pair{r[0], r[2]};
    EXPECT_EQ(span, isLong(i) ? longSpan : normalSpan) << "module " << i;
  }
  EXPECT_EQ(k, rects.size());
}

inline std::string Reversed(std::string s) { return std::string(s.rbegin(), s.rend()); }

// The escapement and font size calls, in order, as "e N" and "f N".
inline std::vector<std::string> FontCalls(const RecordingSurface& s) {
  std::vector<std::string> out;
  for (const auto& c : s.Calls()) {
    if (c.op == Op::SetFontEscapement) out.push_back("e " + std::to_string(c.a));
    if (c.op == Op::SetFontSize) out.push_back("f " + std::to_string(c.a));
    if (c.op == Op::WriteTextAt) out.push_back("w " + c.text);
  }
  return out;
}

}  // namespace eanupctest
