// The painter-backed DrawingSurface of the printer page and the preview canvas.
#include "platform/painter_surface.h"

#include <QPolygon>
#include <QTransform>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt_text.h"
#include "platform/units.h"

namespace platform {

// Red is in the low byte, so 0x0000FF is pure red and 0xFF0000 is pure blue.
QColor ToQColor(Colour colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

namespace {

// BrushHollow and every unknown kind map to NoBrush, which makes FillRectangle draw nothing.
Qt::BrushStyle BrushStyleOf(int32_t kind) {
  switch (kind) {
    case BrushSolid: return Qt::SolidPattern;
    case BrushBackwardDiagonal: return Qt::BDiagPattern;
    case BrushCross: return Qt::CrossPattern;
    case BrushDiagonalCross: return Qt::DiagCrossPattern;
    case BrushForwardDiagonal: return Qt::FDiagPattern;
    case BrushHorizontal: return Qt::HorPattern;
    case BrushVertical: return Qt::VerPattern;
    default: return Qt::NoBrush;
  }
}

}  // namespace

// Waiting drawing goes to the old painter first. The font caches are dropped because they were
// resolved for the previous device.
void PainterSurface::Bind(QPainter* painter, double dpiX, double dpiY) {
  Flush();
  painter_ = painter;
  dpiX_ = dpiX;
  dpiY_ = dpiY;
  fonts_.clear();
  currentFont_ = nullptr;
  if (painter_) painter_->setRenderHint(QPainter::Antialiasing, false);
}

void PainterSurface::ResetDrawingState() {
  // Coalescing and anything waiting to be drawn are left as they are.
  unit_ = DrawingUnit::Hundredths;
  penStyle_ = PenStyle::Solid;
  penWidth_ = 1;
  penColor_ = Qt::black;
  brushKind_ = BrushSolid;
  brushColor_ = Qt::white;
  textColor_ = Qt::black;
  SetFont(FontSpec());
  escapement_ = 0;
  writeX_ = writeY_ = 0;
}

int PainterSurface::DeviceX(int64_t value) const {
  // Pixel values are only clamped to int. In 0.01 mm, the pixel count is value × dpi / 2540: 2540
  // units at 300 dpi give 300 pixels, while 1 unit gives 0.118, which rounds to 0.
  if (unit_ == DrawingUnit::Pixels) return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  return static_cast<int>(std::lround(static_cast<double>(value) * dpiX_ / 2540.0));
}

int PainterSurface::DeviceY(int64_t value) const {
  if (unit_ == DrawingUnit::Pixels) return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  return static_cast<int>(std::lround(static_cast<double>(value) * dpiY_ / 2540.0));
}

int32_t PainterSurface::FromDeviceLength(double pixels, Axis axis) const {
  // In pixel unit the length is only rounded; otherwise it goes back to 0.01 mm along the given
  // axis.
  if (unit_ == DrawingUnit::Pixels) return RoundToInt32(pixels);
  return RoundToInt32(axis == Axis::Horizontal ? FromDeviceX(pixels) : FromDeviceY(pixels));
}

// This ignores the current unit. For example, 100 units at 600 dpi give 23.62 pixels, which rounds
// to 24.
int32_t PainterSurface::ConvertUnits(int32_t length, Axis axis, bool toPixels) const {
  const bool horizontal = axis == Axis::Horizontal;
  if (toPixels) return RoundToInt32(horizontal ? ToDeviceX(length) : ToDeviceY(length));
  return RoundToInt32(horizontal ? FromDeviceX(length) : FromDeviceY(length));
}

QRect PainterSurface::DeviceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  // Corners are normalised in 64 bits, so either order of left/right or top/bottom gives the same
  // rectangle.
  int64_t l = std::min(left, right), r = std::max(left, right);
  int64_t t = std::min(top, bottom), b = std::max(top, bottom);
  int xl = DeviceX(l), xr = DeviceX(r), yt = DeviceY(t), yb = DeviceY(b);
  // A side that rounds to no pixel is widened to one. For example, left 0 and right 1 at 300 dpi
  // both map to pixel 0, and the width becomes 1.
  if (xr == xl) ++xr;
  if (yb == yt) ++yb;
  return QRect(xl, yt, xr - xl, yb - yt);
}

PainterSurface::FontCache& PainterSurface::CurrentFont() {
  // The cached pointer stays valid until SetFont changes the font or Bind drops the caches.
  if (currentFont_) return *currentFont_;
  // Labels switch among a few fonts item by item: compared, not keyed.
  for (auto& [described, cache] : fonts_)
    if (described == font_) return *(currentFont_ = cache.get());
  // At 64 fonts the whole cache is dropped. Waiting drawing is sent first because pendingFont_
  // points into these caches.
  if (fonts_.size() >= 64) {
    Flush();
    fonts_.clear();
  }
  QFont f(ToQString(font_.faceName));
  // Windows face names that Linux lacks fall back to the installed CJK font.
  f.setStyleHint(QFont::SansSerif);
  f.setFamilies({ToQString(font_.faceName), QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("DejaVu Sans")});
  // Points to pixels at the device's vertical resolution: 9 pt at 1200 dpi gives 150 pixels. A
  // negative size counts as positive, and the size is never below 1 pixel.
  double pixels = std::fabs(font_.points) * dpiY_ / 72.0;
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  // Only two weights exist here: above 400 is bold, and anything else is normal.
  f.setWeight(font_.weight > 400 ? QFont::Bold : QFont::Normal);
  f.setItalic(font_.italic);
  f.setUnderline(font_.underline);
  f.setStrikeOut(font_.strikeOut);
  // The font is resolved against the painter's device, so painter_ must be set; every caller
  // checks for it first.
  const QFont resolved(f, painter_->device());
  QFontMetricsF metrics(resolved, painter_->device());
  fonts_.emplace_back(font_, std::make_unique<FontCache>(FontCache{resolved, metrics, {}, {}}));
  currentFont_ = fonts_.back().second.get();
  return *currentFont_;
}

PainterSurface::ShapedText& PainterSurface::Shape(const std::string& text, bool toDraw) {
  FontCache& font = CurrentFont();
  auto found = font.shapes.find(text);
  // A cached entry serves a measurement at any time. For drawing, it serves only when its runs
  // were already made; an entry that was only measured is laid out again.
  if (found != font.shapes.end() && (found->second.laidOut || !toDraw)) return found->second;
  // Kept small: only short texts come back often.
  if (found == font.shapes.end() && font.shapes.size() >= 4096) font.shapes.clear();
  QTextLayout layout(ToQString(text), font.font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  ShapedText shaped;
  // The line sits at the origin, so the advance and the glyph positions are relative to the line's
  // top-left corner.
  if (line.isValid()) line.setPosition(QPointF(0, 0));
  layout.endLayout();
  if (line.isValid()) {
    shaped.advance = line.horizontalAdvance();
    // A fallback font may make the line taller than the font itself.
    shaped.shift = font.metrics.ascent() - line.ascent();
    // Most texts are only measured (a line that fits its box); their glyphs
    // are made when they are drawn.
    if (toDraw) {
      shaped.runs = layout.glyphRuns();
      // Each run gets the index of its face in the font's list, new faces being appended.
      // QueueText uses these indices to gather glyphs of one face from several texts into one run.
      for (const QGlyphRun& run : shaped.runs) {
        const std::pair<QRawFont, QGlyphRun::GlyphRunFlags> face(run.rawFont(), run.flags());
        auto known = std::find(font.faces.begin(), font.faces.end(), face);
        if (known == font.faces.end()) known = font.faces.insert(font.faces.end(), face);
        shaped.faces.push_back(static_cast<int>(known - font.faces.begin()));
      }
    }
  }
  shaped.laidOut = toDraw;
  // An entry that was only measured is replaced in place by the laid-out one.
  if (found != font.shapes.end()) return found->second = std::move(shaped);
  return font.shapes.emplace(text, std::move(shaped)).first->second;
}

void PainterSurface::SetFont(const FontSpec& font) {
  // Setting the same font again keeps the cached font pointer.
  if (font == font_) return;
  font_ = font;
  currentFont_ = nullptr;
}

int32_t PainterSurface::TextHeight(const std::string& text) {
  if (text.empty() || !painter_) return 0;
  // The height is the font's line height and does not depend on the text; only an empty text gives
  // 0.
  return FromDeviceLength(CurrentFont().metrics.height(), Axis::Vertical);
}

int32_t PainterSurface::TextWidth(const std::string& text) {
  if (text.empty() || !painter_) return 0;
  return FromDeviceLength(Shape(text, false).advance, Axis::Horizontal);
}

void PainterSurface::FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!painter_) return;
  const Qt::BrushStyle style = BrushStyleOf(brushKind_);
  if (style == Qt::NoBrush) return;
  BeforeDrawing();
  const QRect rect = DeviceRect(left, top, right, bottom);
  // Only solid fills wait; hatched fills are drawn at once.
  if (coalescing_ && style == Qt::SolidPattern) {
    FlushText();
    // A change of colour sends the waiting rectangles, since all of them share one brush.
    if (!pendingRects_.empty() && pendingRectColor_ != brushColor_) FlushRectangles();
    pendingRectColor_ = brushColor_;
    // A module next to the last one of the same height widens it.
    if (!pendingRects_.empty()) {
      QRect& last = pendingRects_.back();
      // Rectangles with the same top and bottom that touch or overlap are merged. For example, a
      // waiting rectangle covering x 10..19 and a new one at 20..29 become 10..29.
      if (last.top() == rect.top() && last.bottom() == rect.bottom() && rect.left() <= last.right() + 1 &&
          rect.right() >= last.left() - 1) {
        last = last.united(rect);
        return;
      }
    }
    pendingRects_.push_back(rect);
    return;
  }
  // Anything waiting is drawn first so the order of drawing is kept.
  Flush();
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->fillRect(rect, QBrush(brushColor_, style));
}

QRectF PainterSurface::TextInk(const std::string& text) {
  if (text.empty() || !painter_) return QRectF();
  // Labels write their texts character by character: each ink is made once.
  ShapedText& shaped = Shape(text, true);
  // The ink is computed once per laid-out text; a text laid out again starts without it.
  if (shaped.ink) return *shaped.ink;
  QRectF ink;
  for (const QGlyphRun& run : shaped.runs) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
      const QRectF glyph = font.boundingRect(glyphs[i]);
      // Each glyph's box is placed at its position, shifted like the drawn glyphs, and every box
      // is joined into one.
      if (!glyph.isEmpty()) ink |= glyph.translated(positions[i] + QPointF(0, shaped.shift));
    }
  }
  // An underline or strike-out spans the advance, so the whole line box from y 0 counts as ink.
  if (font_.underline || font_.strikeOut) ink |= QRectF(0, 0, shaped.advance, CurrentFont().metrics.height());
  shaped.ink = ink;
  return ink;
}

void PainterSurface::SetFontEscapement(int32_t tenths) {
  // Tenths of a degree are normalised to 0..3599: -900 becomes 2700, and 3600 becomes 0.
  int32_t e = tenths % 3600;
  if (e < 0) e += 3600;
  escapement_ = e;
}

void PainterSurface::WriteTextAt(int32_t x, int32_t y, const std::string& text) {
  if (!painter_ || text.empty()) return;
  BeforeDrawing();
  const ShapedText& shaped = Shape(text, true);
  // Coordinates in pixel unit are used as they are.
  const double dx = unit_ == DrawingUnit::Pixels ? x : ToDeviceX(x);
  const double dy = unit_ == DrawingUnit::Pixels ? y : ToDeviceY(y);
  // When QueueText refuses the text, it is drawn now, after anything waiting.
  if (coalescing_ && QueueText(shaped, dx, dy)) return;
  Flush();
  DrawShaped(shaped, dx, dy);
}

void PainterSurface::DrawShaped(const ShapedText& shaped, double dx, double dy) {
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  painter_->setPen(textColor_);
  // The glyphs lie below the line's top-left corner, at their baseline.
  if (escapement_ == 0) {
    for (const QGlyphRun& run : shaped.runs) painter_->drawGlyphRun(QPointF(dx, dy + shaped.shift), run);
    return;
  }
  painter_->save();
  // The rotation is about the text's point, the top-left corner of its line box.
  painter_->translate(dx, dy);
  // Escapement turns counterclockwise; the painter's y axis points down.
  painter_->rotate(-escapement_ / 10.0);
  for (const QGlyphRun& run : shaped.runs) painter_->drawGlyphRun(QPointF(0, shaped.shift), run);
  painter_->restore();
}

bool PainterSurface::QueueText(const ShapedText& shaped, double dx, double dy) {
  // Lines drawn along the run (underline, strike-out) would join; turns
  // other than right angles are left to the painter.
  if (font_.underline || font_.strikeOut || escapement_ % 900 != 0) return false;
  FlushRectangles();
  // Only texts on the baseline of the first one join it. The point along
  // that baseline, in the first one's turned frame, is exact for right angles.
  const auto along = [&](double& u) {
    const double ddx = dx - pendingOrigin_.x(), ddy = dy - pendingOrigin_.y();
    double v = 0;
    switch (escapement_) {
      case 0: u = ddx, v = ddy; break;
      case 900: u = -ddy, v = ddx; break;
      case 1800: u = -ddx, v = -ddy; break;
      default: u = ddy, v = -ddx; break;
    }
    return v == 0;
  };
  double u = 0;
  // Waiting text is sent when the font, colour or escapement differ, or when the new text lies off
  // the first one's baseline; each check is tried only when something waits.
  if (!pendingRuns_.empty() && (pendingFont_ != currentFont_ || pendingTextColor_ != textColor_ ||
                                pendingEscapement_ != escapement_ || !along(u)))
    FlushText();
  if (pendingRuns_.empty()) {
    pendingFont_ = currentFont_;
    pendingTextColor_ = textColor_;
    pendingEscapement_ = escapement_;
    pendingOrigin_ = QPointF(dx, dy);
    u = 0;
  }
  // Upright glyphs keep the device points they would have had alone.
  const QPointF base = escapement_ == 0 ? QPointF(dx, dy + shaped.shift) : QPointF(u, shaped.shift);
  for (size_t i = 0; i < shaped.faces.size(); ++i) {
    const QGlyphRun& run = shaped.runs[i];
    const size_t face = static_cast<size_t>(shaped.faces[i]);
    // pendingRunOfFace_ grows as faces appear, with -1 for a face that has no waiting run yet;
    // each face gets one run.
    if (face >= pendingRunOfFace_.size()) pendingRunOfFace_.resize(face + 1, -1);
    int& index = pendingRunOfFace_[face];
    if (index < 0) {
      PendingRun fresh;
      fresh.run.setRawFont(run.rawFont());
      fresh.run.setFlags(run.flags());
      index = static_cast<int>(pendingRuns_.size());
      pendingRuns_.push_back(std::move(fresh));
    }
    PendingRun& pending = pendingRuns_[static_cast<size_t>(index)];
    pending.indexes.append(run.glyphIndexes());
    for (const QPointF& position : run.positions()) pending.positions.append(base + position);
  }
  return true;
}

void PainterSurface::FlushText() {
  if (pendingRuns_.empty()) return;
  // The waiting runs are moved out and the face map reset first, so the queue is empty even when
  // there is no painter to draw on.
  std::vector<PendingRun> runs = std::move(pendingRuns_);
  pendingRuns_.clear();
  std::fill(pendingRunOfFace_.begin(), pendingRunOfFace_.end(), -1);
  // Without a painter, waiting glyphs are dropped.
  if (!painter_) return;
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  painter_->setPen(pendingTextColor_);
  const bool turned = pendingEscapement_ != 0;
  // The glyph positions already hold the full coordinates, so each run is drawn at the origin.
  QPointF at;
  if (turned) {
    painter_->save();
    painter_->translate(pendingOrigin_);
    painter_->rotate(-pendingEscapement_ / 10.0);
  }
  for (PendingRun& pending : runs) {
    pending.run.setGlyphIndexes(pending.indexes);
    pending.run.setPositions(pending.positions);
    painter_->drawGlyphRun(at, pending.run);
  }
  if (turned) painter_->restore();
}

void PainterSurface::FlushRectangles() {
  if (pendingRects_.empty()) return;
  std::vector<QRect> rects = std::move(pendingRects_);
  pendingRects_.clear();
  if (!painter_) return;
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setPen(Qt::NoPen);
  // With no pen, drawRect fills exactly the device rectangle and adds no outline.
  painter_->setBrush(QBrush(pendingRectColor_, Qt::SolidPattern));
  // Each bar a rectangle of its own: renderers snap the edges of a lone
  // filled rectangle to whole pixels, but not those of a path of several.
  for (const QRect& rect : rects) painter_->drawRect(rect);
}

void PainterSurface::Flush() {
  FlushText();
  FlushRectangles();
}

void PainterSurface::SetCoalescing(bool on) {
  // Turning coalescing off sends what waits, so nothing is left pending.
  if (!on) Flush();
  coalescing_ = on;
}

void PainterSurface::SetFontSize(int32_t points) {
  FontSpec f = font_;
  // A negative size counts as positive.
  f.points = std::abs(static_cast<double>(points));
  SetFont(f);
}

void PainterSurface::SetPen(PenStyle style, int32_t width, Colour colour) {
  penStyle_ = style;
  penWidth_ = width;
  penColor_ = ToQColor(colour);
}

void PainterSurface::SetBrush(int32_t kind, Colour colour) {
  brushKind_ = kind;
  brushColor_ = ToQColor(colour);
}

bool PainterSurface::BeginShape() {
  if (!painter_) return false;
  BeforeDrawing();
  Flush();
  // A width that maps to one pixel or less draws the device's thinnest line.
  const int pixels = std::abs(DeviceX(penWidth_));
  QPen pen(penColor_);
  pen.setWidth(pixels <= 1 ? 0 : pixels);
  pen.setStyle(penStyle_ == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setPen(pen);
  painter_->setBrush(QBrush(brushColor_, BrushStyleOf(brushKind_)));
  return true;
}

void PainterSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!BeginShape()) return;
  painter_->drawLine(DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2));
}

void PainterSurface::DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!BeginShape()) return;
  QRect r = DeviceRect(left, top, right, bottom);
  // A stroked rectangle grows by the pen: keep it inside the corners.
  painter_->drawRect(r.adjusted(0, 0, -1, -1));
}

void PainterSurface::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!BeginShape()) return;
  // The ellipse is inset like the rectangle, so the pen stays within the corners.
  painter_->drawEllipse(DeviceRect(left, top, right, bottom).adjusted(0, 0, -1, -1));
}

void PainterSurface::DrawRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                        int32_t cornerWidth, int32_t cornerHeight) {
  if (!BeginShape()) return;
  // The corner ellipse's radii are half its width and height.
  const double rx = std::abs(DeviceX(cornerWidth)) / 2.0;
  const double ry = std::abs(DeviceY(cornerHeight)) / 2.0;
  painter_->drawRoundedRect(DeviceRect(left, top, right, bottom).adjusted(0, 0, -1, -1), rx, ry, Qt::AbsoluteSize);
}

void PainterSurface::DrawPolygon(const std::vector<Point>& points) {
  // An empty list draws nothing and does not send what waits.
  if (points.empty() || !BeginShape()) return;
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const Point& p : points) polygon << QPoint(DeviceX(p.x), DeviceY(p.y));
  painter_->drawPolygon(polygon);
}

void PainterSurface::SetWritePosition(int32_t x, int32_t y) {
  writeX_ = x;
  writeY_ = y;
}

Point AdvanceAlongBaseline(Point point, int32_t width, int32_t escapement) {
  // Tenths of a degree become radians. y is subtracted because the y axis points down: width 100
  // at 900 leaves x as it is and moves y up by 100.
  const double angle = escapement / 10.0 * M_PI / 180.0;
  return {RoundToInt32(point.x + width * std::cos(angle)), RoundToInt32(point.y - width * std::sin(angle))};
}

void PainterSurface::WriteText(const std::string& text) {
  // The advance is measured on this surface in the current unit and follows the baseline at the
  // current escapement.
  WriteTextAt(writeX_, writeY_, text);
  const Point next = AdvanceAlongBaseline({writeX_, writeY_}, TextWidth(text), escapement_);
  writeX_ = next.x;
  writeY_ = next.y;
}

ShapeSurface& PainterSurface::TextMeasure() {
  // The surface measures for itself only at exactly 1200 dpi both ways. Otherwise a 1×1 image at
  // that resolution is made once and kept.
  if (dpiX_ == kTextMeasureDpi && dpiY_ == kTextMeasureDpi) return *this;
  if (!measure_) measure_ = std::make_unique<ImageSurface>(1, 1, kTextMeasureDpi);
  return *measure_;
}

ImageSurface::ImageSurface(int widthPixels, int heightPixels, double dpi)
    : image_(std::max(1, widthPixels), std::max(1, heightPixels), QImage::Format_RGB32) {
  image_.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
  image_.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
  image_.fill(Qt::white);
  painter_ = std::make_unique<QPainter>(&image_);
  // This painter_ belongs to ImageSurface and is not the base class's pointer. Bind hands it to
  // the base class.
  Bind(painter_.get(), dpi, dpi);
}

ImageSurface::~ImageSurface() {
  // Unbind sends what waits while the painter is still active; only then is the painter ended.
  Unbind();
  if (painter_) painter_->end();
}

void ImageSurface::Clear(const QColor& color) {
  Flush();
  // What waits is drawn first, so the fill covers it and nothing waiting lands on the cleared
  // image later.
  painter_->fillRect(image_.rect(), color);
}

}  // namespace platform
