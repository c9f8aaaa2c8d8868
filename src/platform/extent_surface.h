// A ShapeSurface that draws nothing and keeps where the ink of what is drawn
// on it would go: filled rectangles as a painter surface fills them, the
// glyphs of texts turned with their escapement, and shape outlines. Text is
// measured and units are converted by a painter surface of the same
// resolution, so a drawing routine run on it lands exactly where it lands
// on a page of that resolution.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/painter_surface.h"

namespace platform {

class ExtentSurface : public ShapeSurface {
 public:
  // A page of dpi; by default that of a printed page.
  explicit ExtentSurface(double dpi = kTextMeasureDpi);

  // The box the ink drawn since the last Clear lies in, in device pixels
  // (right and bottom are the edges just past the ink); empty when nothing
  // was drawn.
  struct Extent {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool empty = true;
    // Grows to take in the point, or the other extent.
    void Include(double x, double y);
    void Unite(const Extent& other);
  };
  const Extent& Drawn() const { return drawn_; }
  void Clear() { drawn_ = Extent(); }

  // A text written: its line box's top-left corner in device pixels, its
  // font and escapement.
  struct TextWrite {
    double x = 0;
    double y = 0;
    FontSpec font;
    int32_t escapement = 0;
    std::string text;
  };
  // While writes is given, texts written are kept there instead of taking
  // in their ink; nullptr takes it in again.
  void KeepWrites(std::vector<TextWrite>* writes) { writes_ = writes; }
  // Takes in the ink of text written where, in the font and escapement, write was.
  void IncludeText(const TextWrite& write, const std::string& text);

  // A coordinate in 0.01 mm as the device pixel a painter surface puts it on.
  int32_t DeviceX(int64_t hundredths) const;
  int32_t DeviceY(int64_t hundredths) const;
  double Dpi() const { return dpi_; }

  // DrawingSurface
  int32_t TextHeight(const std::string& text) override;
  void FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  int32_t TextWidth(const std::string& text) override;
  void SetFontEscapement(int32_t tenths) override { measure_.SetFontEscapement(tenths); }
  void WriteTextAt(int32_t x, int32_t y, const std::string& text) override;
  void SetFontSize(int32_t points) override { measure_.SetFontSize(points); }

  // ShapeSurface
  void SetDrawingUnit(DrawingUnit unit) override { measure_.SetDrawingUnit(unit); }
  DrawingUnit Unit() const override { return measure_.Unit(); }
  int32_t ConvertUnits(int32_t length, Axis axis, bool toPixels) const override {
    return measure_.ConvertUnits(length, axis, toPixels);
  }
  void SetPen(PenStyle, int32_t, Colour) override {}
  void SetBrush(int32_t kind, Colour) override { brushKind_ = kind; }
  void SetFont(const FontSpec& font) override { measure_.SetFont(font); }
  void SetTextColour(Colour) override {}
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void DrawRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t, int32_t) override;
  void DrawPolygon(const std::vector<Point>& points) override;
  void SetWritePosition(int32_t x, int32_t y) override;
  void WriteText(const std::string& text) override;
  ShapeSurface& TextMeasure() override { return measure_.TextMeasure(); }

 private:
  // A coordinate in the current unit, in device pixels, exact as text is
  // placed. Both axes have the one dpi.
  double Exact(int32_t value) const;
  void IncludeRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The ink of text in the current font and escapement, its line box at the device point.
  void IncludeInk(double dx, double dy, const std::string& text);

  double dpi_;
  // Measures text, and holds the unit and escapement: where it would put a
  // pixel is where a page of this dpi puts it.
  ImageSurface measure_;
  int32_t brushKind_ = BrushSolid;
  int32_t writeX_ = 0;
  int32_t writeY_ = 0;
  Extent drawn_;
  std::vector<TextWrite>* writes_ = nullptr;
};

}  // namespace platform
