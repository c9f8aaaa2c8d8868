// The surface that keeps where ink would go.
#include "platform/extent_surface.h"

#include <algorithm>
#include <cmath>

#include "platform/units.h"

namespace platform {

ExtentSurface::ExtentSurface(double dpi) : dpi_(dpi), measure_(1, 1, dpi) {}

int32_t ExtentSurface::DeviceX(int64_t hundredths) const {
  return RoundToInt32(measure_.ToDeviceX(static_cast<double>(hundredths)));
}

int32_t ExtentSurface::DeviceY(int64_t hundredths) const { return DeviceX(hundredths); }

double ExtentSurface::Exact(int32_t value) const {
  return Unit() == DrawingUnit::Pixels ? value : measure_.ToDeviceX(value);
}

int32_t ExtentSurface::TextHeight(const std::string& text) { return measure_.TextHeight(text); }

int32_t ExtentSurface::TextWidth(const std::string& text) { return measure_.TextWidth(text); }

void ExtentSurface::Extent::Include(double x, double y) {
  if (empty) {
    *this = {x, y, x, y, false};
    return;
  }
  left = std::min(left, x);
  top = std::min(top, y);
  right = std::max(right, x);
  bottom = std::max(bottom, y);
}

void ExtentSurface::Extent::Unite(const Extent& other) {
  if (other.empty) return;
  Include(other.left, other.top);
  Include(other.right, other.bottom);
}

void ExtentSurface::IncludeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // As a painter surface fills it.
  const QRect rect = measure_.DeviceRect(left, top, right, bottom);
  drawn_.Include(rect.left(), rect.top());
  drawn_.Include(rect.left() + rect.width(), rect.top() + rect.height());
}

void ExtentSurface::FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Brushes outside the known kinds fill nothing.
  if (brushKind_ < BrushSolid || brushKind_ > BrushVertical) return;
  IncludeRect(left, top, right, bottom);
}

void ExtentSurface::WriteTextAt(int32_t x, int32_t y, const std::string& text) {
  if (text.empty()) return;
  if (writes_) {
    writes_->push_back({Exact(x), Exact(y), measure_.Font(), measure_.Escapement(), text});
    return;
  }
  IncludeInk(Exact(x), Exact(y), text);
}

void ExtentSurface::IncludeText(const TextWrite& write, const std::string& text) {
  if (text.empty()) return;
  measure_.SetFont(write.font);
  measure_.SetFontEscapement(write.escapement);
  IncludeInk(write.x, write.y, text);
}

void ExtentSurface::IncludeInk(double dx, double dy, const std::string& text) {
  const QRectF ink = measure_.TextInk(text);
  if (ink.isEmpty()) return;
  // The text turns counterclockwise about its line box's top-left corner; y points down.
  const double angle = measure_.Escapement() / 10.0 * M_PI / 180.0;
  const double c = std::cos(angle), s = std::sin(angle);
  for (const QPointF& p : {ink.topLeft(), ink.topRight(), ink.bottomLeft(), ink.bottomRight()})
    drawn_.Include(dx + p.x() * c + p.y() * s, dy - p.x() * s + p.y() * c);
}

void ExtentSurface::SetWritePosition(int32_t x, int32_t y) {
  writeX_ = x;
  writeY_ = y;
}

void ExtentSurface::WriteText(const std::string& text) {
  WriteTextAt(writeX_, writeY_, text);
  const Point next = AdvanceAlongBaseline({writeX_, writeY_}, TextWidth(text), measure_.Escapement());
  writeX_ = next.x;
  writeY_ = next.y;
}

void ExtentSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  drawn_.Include(measure_.DeviceX(x1), measure_.DeviceY(y1));
  drawn_.Include(measure_.DeviceX(x2), measure_.DeviceY(y2));
}

void ExtentSurface::DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  IncludeRect(left, top, right, bottom);
}

void ExtentSurface::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  IncludeRect(left, top, right, bottom);
}

void ExtentSurface::DrawRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t,
                                       int32_t) {
  IncludeRect(left, top, right, bottom);
}

void ExtentSurface::DrawPolygon(const std::vector<Point>& points) {
  for (const Point& p : points) drawn_.Include(measure_.DeviceX(p.x), measure_.DeviceY(p.y));
}

}  // namespace platform
