// The geometry and text line that EAN-13, EAN-8, UPC-A and UPC-E share.
#include "barcode/eanupc/ean_upc_geometry.h"

#include <cmath>

#include "barcode/module_string.h"

namespace barcode {
namespace {

bool Horizontal(int32_t rotation) { return rotation == 0 || rotation == 180; }

}  // namespace

double EanTextBand(float textBandFactor, float scale) {
  return static_cast<double>(textBandFactor) * static_cast<double>(scale) * 275.0;
}

UpcFontSizes UpcFontSizesFor(int32_t textFontSize, float scale) {
  const double size = static_cast<double>(textFontSize) * static_cast<double>(scale);
  return {Trunc(size), Trunc(size - 2)};
}

float DrawEanUpcBars(DrawingSurface& surface, const std::vector<EanSegment>& segments, int32_t quietLeft,
                     int32_t quietRight, int32_t rotation, int32_t showText, int32_t textSide,
                     float textBandFactor, const BarcodeRect& box, float scale) {
  if (!IsDrawnRotation(rotation)) return 0.0f;
  double n = 0;
  for (const EanSegment& s : segments) n += static_cast<double>(s.modules.size());

  const bool horizontal = Horizontal(rotation);
  const float A = horizontal ? Span(box.left, box.right) : Span(box.top, box.bottom);
  const float m = F32(static_cast<double>(A) / (n + quietLeft + quietRight));
  const double dm = m;
  const double F = EanTextBand(textBandFactor, scale);
  const bool above = showText != 0 && textSide == TextAbove;
  const double L = box.left, T = box.top, R = box.right, B = box.bottom;

  // The head end is where the bars' upper ends lie at 0 degrees; the foot is
  // the other side, towards which the long bars reach 5 modules further. At
  // 270 degrees the head is the held value and the foot is formed per bar.
  float p = 0;
  double head = 0, foot = 0, longFoot = 0;
  switch (rotation) {
    case 0:
      p = F32(L + quietLeft * dm);
      head = above ? T + dm + F : T;
      foot = F32(above ? B - 5 * dm : B - dm - F);
      longFoot = foot + 5 * dm;
      break;
    case 90:
      p = F32(T + quietLeft * dm);
      head = above ? R - dm - F : R;
      foot = F32(above ? L + 5 * dm : L + dm + F);
      longFoot = foot - 5 * dm;
      break;
    case 180:
      p = F32(L + quietRight * dm);
      head = above ? B - dm - F : B;
      foot = F32(above ? T + 5 * dm : T + dm + F);
      longFoot = foot - 5 * dm;
      break;
    case 270:
      p = F32(T + quietRight * dm);
      head = F32(above ? L + dm + F : L);
      foot = above ? R - 5 * dm : R - dm - F;
      longFoot = foot + 5 * dm;
      break;
  }
  // Across the bars: (head, foot) at 0 and 270 degrees, (foot, head) else.
  const bool headFirst = rotation == 0 || rotation == 270;

  BarWalk walk(surface, horizontal, p);
  auto module = [&](char c, bool isLong) {
    const double f = isLong ? longFoot : foot;
    walk.Step(dm, c == '1', headFirst ? head : f, headFirst ? f : head);
  };

  if (rotation == 0 || rotation == 90) {
    for (const EanSegment& s : segments)
      for (char c : s.modules) module(c, s.isLong);
  } else {
    for (auto s = segments.rbegin(); s != segments.rend(); ++s)
      for (auto c = s->modules.rbegin(); c != s->modules.rend(); ++c) module(*c, s->isLong);
  }
  return m;
}

EanTextLine::EanTextLine(DrawingSurface& surface, int32_t rotation, int32_t textSide, float textBandFactor,
                         float m, const BarcodeRect& box, float scale)
    : surface_(surface), rotation_(rotation), m_(m) {
  const double L = box.left, T = box.top, R = box.right, B = box.bottom;
  const double dm = m;
  const double F = EanTextBand(textBandFactor, scale);
  const bool above = textSide == TextAbove;
  switch (rotation) {
    case 0:
      start_ = F32(L);
      cross_ = F32(above ? T + dm / 10 : B - dm - F);
      break;
    case 90:
      start_ = F32(T);
      cross_ = F32(above ? R - dm / 10 : L + dm + F);
      break;
    case 180:
      start_ = F32(R);
      cross_ = F32(above ? B - dm / 10 : T + dm + F);
      direction_ = -1;
      break;
    case 270:
      start_ = F32(B);
      cross_ = F32(above ? L + dm / 10 : R - dm - F);
      direction_ = -1;
      break;
  }
  signedLength_ = Horizontal(rotation) ? R - L : B - T;
}

float EanTextLine::Advance(float a, double d) const { return F32(static_cast<double>(a) + direction_ * d); }

double EanTextLine::Step(double fixedModules, size_t count) const {
  if (count == 0) return 0;
  return std::trunc(std::fabs(signedLength_ - fixedModules * static_cast<double>(m_)) / static_cast<double>(count));
}

void EanTextLine::Write(float a, const std::string& text) const {
  if (Horizontal(rotation_))
    surface_.WriteTextAt(Trunc(a), Trunc(cross_), text);
  else
    surface_.WriteTextAt(Trunc(cross_), Trunc(a), text);
}

float EanTextLine::WriteEachByte(float a, const std::string& text, double step) const {
  for (char c : text) {
    Write(a, std::string(1, c));
    a = Advance(a, step);
  }
  return a;
}

void EanTextLine::WriteAtStartEdge(const std::string& text) const {
  TurnFont();
  Write(start_, text);
  UnturnFont();
}

float EanTextLine::WriteDigits(double startModules, double fixedModules, const std::string& digits) const {
  const float a = AdvanceModules(start_, startModules);
  const double step = Step(fixedModules, digits.size());
  TurnFont();
  return WriteEachByte(a, digits, step);
}

float EanTextLine::WriteDigitGroups(double startModules, double fixedModules, const std::string& left,
                                    const std::string& right) const {
  float a = AdvanceModules(start_, startModules);
  const double step = Step(fixedModules, left.size() + right.size());
  TurnFont();
  a = WriteEachByte(a, left, step);
  a = AdvanceModules(a, 5);
  return WriteEachByte(a, right, step);
}

void EanTextLine::WriteSmallAtStartEdge(const std::string& text, const UpcFontSizes& size) const {
  surface_.SetFontSize(size.small);
  WriteAtStartEdge(text);
  surface_.SetFontSize(size.full);
}

void EanTextLine::WriteSmall(float a, const std::string& text, const UpcFontSizes& size) const {
  surface_.SetFontSize(size.small);
  Write(a, text);
  surface_.SetFontSize(size.full);
}

}  // namespace barcode
