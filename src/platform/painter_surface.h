// One painter-backed DrawingSurface for the printer page and the preview
// canvas. It holds the device resolution and converts 0.01 mm units to device
// pixels itself, so bar edges are exact: corners normalised, a side that maps
// to no pixel widened to one, right and bottom edges excluded. Fonts are sized
// in device pixels from points; escapement is a painter rotation about the
// text's reference corner. Antialiasing is off for bars and shapes.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QRawFont>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/drawing_surface.h"

namespace platform {

// A font as the program describes it: face, size in points and styles.
struct FontSpec {
  std::string faceName = "SimSun";  // GBK face name; mapped to an installed font
  double points = 9;
  int32_t weight = 400;  // bold above 400
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool operator==(const FontSpec&) const = default;
};

// A colour as the settings store it: red in the low byte, then green, then
// blue (16777215 is white).
using Colour = uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
QColor ToQColor(Colour colour);

enum class PenStyle { Solid, Dotted };

// Brush kinds of the shape operations; any other value counts as hollow.
enum BrushKind : int32_t {
  BrushHollow = 0,
  BrushSolid = 1,
  BrushBackwardDiagonal = 2,
  BrushCross = 3,
  BrushDiagonalCross = 4,
  BrushForwardDiagonal = 5,
  BrushHorizontal = 6,
  BrushVertical = 7,
};

// The unit of every coordinate and length passed to a surface: 0.01 mm, or
// the device's own pixels.
enum class DrawingUnit { Hundredths, Pixels };

enum class Axis { Horizontal, Vertical };

// The resolution text is measured at wherever lines are broken to a width:
// that of a printed page. The label preview measures there too, so the
// screen and the paper break a text at the same characters whatever the
// screen's or the printer's own resolution.
inline constexpr double kTextMeasureDpi = 1200;

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// Where running text continues after text of width was written at point
// with the escapement: along the baseline, whatever its angle.
Point AdvanceAlongBaseline(Point point, int32_t width, int32_t escapement);

// A DrawingSurface with shapes, pens, brushes, fonts and running text: what
// the print job and the previews draw with. Shapes are outlined with the pen
// and filled with the brush; every coordinate is in the current unit.
class ShapeSurface : public DrawingSurface {
 public:
  virtual void SetDrawingUnit(DrawingUnit unit) = 0;
  virtual DrawingUnit Unit() const = 0;
  // A horizontal or vertical length from 0.01 mm to device pixels
  // (toPixels) or back, rounded to the nearest whole number.
  virtual int32_t ConvertUnits(int32_t length, Axis axis, bool toPixels) const = 0;

  // Width in the current unit; 0 or 1 draws the thinnest line the device has.
  virtual void SetPen(PenStyle style, int32_t width, Colour colour) = 0;
  virtual void SetBrush(int32_t kind, Colour colour) = 0;
  // Face, size and styles; the escapement is set apart (SetFontEscapement).
  virtual void SetFont(const FontSpec& font) = 0;
  virtual void SetTextColour(Colour colour) = 0;

  virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  // The right and bottom edges lie just outside, as the corners name them.
  virtual void DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  // Corners rounded with an ellipse cornerWidth wide and cornerHeight high.
  virtual void DrawRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                                  int32_t cornerHeight) = 0;
  virtual void DrawPolygon(const std::vector<Point>& points) = 0;

  // Running text: WriteText writes at the write position, which then moves
  // on along the baseline by the text's width.
  virtual void SetWritePosition(int32_t x, int32_t y) = 0;
  virtual void WriteText(const std::string& text) = 0;

  // Where text is measured for breaking into lines: a surface at
  // kTextMeasureDpi (this one when it is at that resolution). Its font and
  // unit are its own.
  virtual ShapeSurface& TextMeasure() = 0;
};

class PainterSurface : public virtual ShapeSurface {
 public:
  PainterSurface() = default;
  ~PainterSurface() override = default;

  // DrawingSurface
  int32_t TextHeight(const std::string& text) override;
  void FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  int32_t TextWidth(const std::string& text) override;
  void SetFontEscapement(int32_t tenths) override;
  void WriteTextAt(int32_t x, int32_t y, const std::string& text) override;
  void SetFontSize(int32_t points) override;

  // ShapeSurface
  void SetDrawingUnit(DrawingUnit unit) override { unit_ = unit; }
  DrawingUnit Unit() const override { return unit_; }
  int32_t ConvertUnits(int32_t length, Axis axis, bool toPixels) const override;
  void SetPen(PenStyle style, int32_t width, Colour colour) override;
  void SetBrush(int32_t kind, Colour colour) override;
  void SetFont(const FontSpec& font) override;
  void SetTextColour(Colour colour) override { textColor_ = ToQColor(colour); }
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void DrawRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                          int32_t cornerHeight) override;
  void DrawPolygon(const std::vector<Point>& points) override;
  void SetWritePosition(int32_t x, int32_t y) override;
  void WriteText(const std::string& text) override;
  ShapeSurface& TextMeasure() override;

  // Where the ink of a text written in the current font goes, in device
  // pixels from the top-left corner of its line box in its own frame: its
  // glyphs as drawn, and the whole line box when underlined or struck out.
  // Empty for a text without ink.
  QRectF TextInk(const std::string& text);

  const FontSpec& Font() const { return font_; }
  int32_t Escapement() const { return escapement_; }
  void SetBrushColor(const QColor& color) { brushColor_ = color; }
  void SetTextColor(const QColor& color) { textColor_ = color; }

  // 0.01 mm units to device pixels along x and y, and back.
  double ToDeviceX(double units) const { return units * dpiX_ / 2540.0; }
  double ToDeviceY(double units) const { return units * dpiY_ / 2540.0; }
  double FromDeviceX(double pixels) const { return dpiX_ > 0 ? pixels * 2540.0 / dpiX_ : 0; }
  double FromDeviceY(double pixels) const { return dpiY_ > 0 ? pixels * 2540.0 / dpiY_ : 0; }
  double DpiX() const { return dpiX_; }
  double DpiY() const { return dpiY_; }
  // A coordinate or length in the current unit, in device pixels.
  int DeviceX(int64_t value) const;
  int DeviceY(int64_t value) const;
  // The device rectangle that a fill between two corners covers:
  // normalised, right and bottom edges excluded, at least one pixel each way.
  QRect DeviceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;

  // The painter in use, or nullptr when no device is open.
  QPainter* Painter() { return painter_; }

  // Coalescing: the characters written one after another in one font,
  // colour and escapement go to the device as one glyph run, each glyph
  // where its own call placed it, and rectangles filled one after another
  // with one solid brush as one call, touching ones joined into one. The
  // pixels stay the same; a device that records every call (a PDF file)
  // gets far fewer. Anything else drawn, and Flush, sends what waits first.
  void SetCoalescing(bool on);
  bool Coalescing() const { return coalescing_; }
  void Flush();

 protected:
  // Binds the surface to an active painter on a device of the given resolution.
  void Bind(QPainter* painter, double dpiX, double dpiY);
  // Sends what waits, then forgets the painter.
  void Unbind() {
    Flush();
    painter_ = nullptr;
  }
  // Called before every drawing operation (a printer opens its page here).
  virtual void BeforeDrawing() {}
  // Pen, brush, text colour and font as a new document starts them: a solid
  // black pen of width 1, a solid white brush, black text, the default font,
  // 0.01 mm units.
  void ResetDrawingState();

 private:
  // A text laid out once in a font: its glyphs, with the fonts that fall
  // back for characters the face lacks, and its advance in device pixels.
  // Labels repeat the same few fonts and characters thousands of times.
  struct ShapedText {
    QList<QGlyphRun> runs;
    std::vector<int> faces;  // each run's face in its FontCache
    double advance = 0;
    double shift = 0;  // moves the glyphs onto the baseline of the font's own ascent
    bool laidOut = false;  // runs made; a text only measured has its advance alone
    std::optional<QRectF> ink;  // TextInk, once asked for
  };
  // A font in device pixels, its metrics, the faces its texts are drawn in
  // (the font and its fallbacks, with the run flags) and the texts laid out
  // in it.
  struct FontCache {
    QFont font;  // resolved for the device once, so layouts find its faces at once
    QFontMetricsF metrics;
    std::vector<std::pair<QRawFont, QGlyphRun::GlyphRunFlags>> faces;
    std::unordered_map<std::string, ShapedText> shapes;
  };
  FontCache& CurrentFont();
  // The text in the current font; with its runs when they are to be drawn.
  ShapedText& Shape(const std::string& text, bool toDraw);
  // A device pixel length in the current unit.
  int32_t FromDeviceLength(double pixels, Axis axis) const;
  // Prepares the painter's pen and brush for an outlined shape.
  bool BeginShape();
  // Draws a text laid out in the current font at a device point, now.
  void DrawShaped(const ShapedText& shaped, double dx, double dy);
  // Adds a text to the glyphs waiting to be drawn; false when it cannot wait.
  bool QueueText(const ShapedText& shaped, double dx, double dy);
  void FlushText();
  void FlushRectangles();

  QPainter* painter_ = nullptr;
  double dpiX_ = 0;
  double dpiY_ = 0;
  DrawingUnit unit_ = DrawingUnit::Hundredths;
  FontSpec font_;
  std::vector<std::pair<FontSpec, std::unique_ptr<FontCache>>> fonts_;  // made for this device
  FontCache* currentFont_ = nullptr;
  std::unique_ptr<PainterSurface> measure_;  // at kTextMeasureDpi, when this device is not
  int32_t escapement_ = 0;
  PenStyle penStyle_ = PenStyle::Solid;
  int32_t penWidth_ = 1;
  QColor penColor_ = Qt::black;
  int32_t brushKind_ = BrushSolid;
  QColor brushColor_ = Qt::black;
  QColor textColor_ = Qt::black;
  int32_t writeX_ = 0;
  int32_t writeY_ = 0;

  // What waits to be drawn while coalescing: glyphs of one font, colour and
  // escapement, in the frame of the first text's point; or solid rectangles
  // of one colour, in device pixels.
  struct PendingRun {
    QGlyphRun run;  // the font and flags; its glyphs are the lists below
    QList<quint32> indexes;
    QList<QPointF> positions;
  };
  bool coalescing_ = false;
  const FontCache* pendingFont_ = nullptr;
  std::vector<int> pendingRunOfFace_;  // index into pendingRuns_ by face, -1 for none
  QColor pendingTextColor_;
  int32_t pendingEscapement_ = 0;
  QPointF pendingOrigin_;
  std::vector<PendingRun> pendingRuns_;
  QColor pendingRectColor_;
  std::vector<QRect> pendingRects_;
};

// A surface over an image of its own, white at the start.
class ImageSurface : public PainterSurface {
 public:
  ImageSurface(int widthPixels, int heightPixels, double dpi);
  ~ImageSurface() override;
  QImage& Image() { return image_; }
  void Clear(const QColor& color = Qt::white);

 private:
  QImage image_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace platform
