// The shape and text operations of the painter surface, drawn into real
// images and looked at pixel by pixel.
#include <gtest/gtest.h>

#include "platform/painter_surface.h"
#include "platform/text.h"

namespace {

using platform::ImageSurface;

// A pixel counts as dark when its grey level is below the midpoint 128, so anti-aliased edges
// count only where they are mostly black.
bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

int DarkPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += Dark(image, x, y);
  return n;
}

// 254 dpi: ten units are one pixel.
constexpr double kDpi = 254;

TEST(ShapeSurface, ConvertUnitsRoundsAlongEitherAxis) {
  ImageSurface surface(10, 10, kDpi);
  // With the flag true, units become pixels by dividing by ten and rounding half away from zero:
  // 1004 gives 100.4 and so 100, 1005 gives 101, and -1005 gives -101.
  EXPECT_EQ(surface.ConvertUnits(1000, platform::Axis::Horizontal, true), 100);
  EXPECT_EQ(surface.ConvertUnits(1004, platform::Axis::Vertical, true), 100);
  EXPECT_EQ(surface.ConvertUnits(1005, platform::Axis::Vertical, true), 101);
  EXPECT_EQ(surface.ConvertUnits(-1005, platform::Axis::Horizontal, true), -101);
  // With the flag false the conversion runs the other way, 37 pixels giving 370 units.
  EXPECT_EQ(surface.ConvertUnits(37, platform::Axis::Horizontal, false), 370);
}

TEST(ShapeSurface, AHollowRectangleIsAnOutlineInsideItsCorners) {
  ImageSurface surface(40, 40, kDpi);
  surface.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
  surface.SetBrush(platform::BrushHollow, platform::kBlack);
  surface.DrawRectangle(100, 100, 300, 200);  // pixels 10..30 x 10..20
  const QImage& image = surface.Image();
  EXPECT_TRUE(Dark(image, 10, 10));
  EXPECT_TRUE(Dark(image, 29, 19));
  EXPECT_TRUE(Dark(image, 20, 10));
  EXPECT_TRUE(Dark(image, 10, 15));
  EXPECT_FALSE(Dark(image, 30, 15));  // the right edge lies outside
  EXPECT_FALSE(Dark(image, 20, 20));
  EXPECT_FALSE(Dark(image, 20, 15));  // hollow inside
  // The outline covers rows 10 and 19 across columns 10..29, 20 pixels each, and columns 10 and 29
  // over rows 11..18, 8 pixels each: 56 in all.
  EXPECT_EQ(DarkPixels(image), 2 * 20 + 2 * 8);
}

TEST(ShapeSurface, BrushKindsFillOrLeaveTheInside) {
  for (int32_t kind = 0; kind <= 7; ++kind) {
    ImageSurface surface(40, 40, kDpi);
    surface.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
    surface.SetBrush(kind, platform::kBlack);
    surface.DrawRectangle(0, 0, 400, 400);
    // The 400-unit square covers pixels 0..39, so its outline takes 2*40 + 2*38 = 156 pixels and
    // leaves an inside of 38*38 = 1444.
    const int inside = DarkPixels(surface.Image()) - (2 * 40 + 2 * 38);
    if (kind == platform::BrushHollow) {
      EXPECT_EQ(inside, 0);
    } else if (kind == platform::BrushSolid) {
      EXPECT_EQ(inside, 38 * 38);
    } else {  // hatches fill part of it
      // More than one row's worth of dark pixels shows that the hatch drew something.
      EXPECT_GT(inside, 38) << kind;
    }
    if (kind > 1) {
      // Kinds above 1 must leave at least a quarter of the 1444 inside pixels light, that is fewer
      // than 1083 dark.
      EXPECT_LT(inside, 38 * 38 * 3 / 4) << kind;
    }
  }
}

TEST(ShapeSurface, BrushColourFillsAndWhiteStaysWhite) {
  ImageSurface surface(20, 20, kDpi);
  surface.SetBrush(platform::BrushSolid, 0x0000FF);  // red in the low byte
  surface.FillRectangle(0, 0, 100, 100);
  EXPECT_EQ(surface.Image().pixelColor(5, 5), QColor(255, 0, 0));
  surface.SetBrush(platform::BrushHollow, platform::kBlack);
  // A hollow brush fills nothing, so this pixel, outside the red square, keeps the image's white.
  surface.FillRectangle(100, 100, 200, 200);
  EXPECT_EQ(surface.Image().pixelColor(15, 15), QColor(Qt::white));
}

TEST(ShapeSurface, DottedLinesLeaveGaps) {
  ImageSurface solid(60, 10, kDpi), dotted(60, 10, kDpi);
  solid.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
  dotted.SetPen(platform::PenStyle::Dotted, 1, platform::kBlack);
  solid.DrawLine(0, 50, 500, 50);
  dotted.DrawLine(0, 50, 500, 50);
  EXPECT_GE(DarkPixels(solid.Image()), 50);
  EXPECT_GT(DarkPixels(dotted.Image()), 10);
  EXPECT_LT(DarkPixels(dotted.Image()), DarkPixels(solid.Image()));
}

TEST(ShapeSurface, AWidePenDrawsAWideLine) {
  ImageSurface surface(60, 30, kDpi);
  surface.SetPen(platform::PenStyle::Solid, 50, platform::kBlack);  // 0.5 mm: 5 pixels
  surface.DrawLine(100, 150, 500, 150);
  int column = 0;
  // Column 30 crosses the line, which spans pixels 10..49, so its dark pixels give the pen's width
  // in pixels.
  for (int y = 0; y < 30; ++y) column += Dark(surface.Image(), 30, y);
  EXPECT_EQ(column, 5);
}

TEST(ShapeSurface, PixelUnitsAndRunningText) {
  ImageSurface surface(400, 100, kDpi);
  platform::FontSpec font;
  font.faceName = "DejaVu Sans";
  font.points = 12;
  surface.SetFont(font);
  const int32_t width = surface.TextWidth("W");
  surface.SetDrawingUnit(platform::DrawingUnit::Pixels);
  const int32_t pixelWidth = surface.TextWidth("W");
  // At 254 dpi a width in pixels is a tenth of the width in units, within one pixel.
  EXPECT_NEAR(pixelWidth, width / 10.0, 1.0);
  EXPECT_NEAR(surface.TextHeight("W"), surface.ConvertUnits(surface.TextHeight("W") * 10, platform::Axis::Vertical, true),
              1.0);
  // Written one character at a time, the text advances by each width.
  surface.SetWritePosition(10, 20);
  surface.WriteText("W");
  surface.WriteText("W");
  const QImage& image = surface.Image();
  int firstDark = -1, lastDark = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (Dark(image, x, y)) {
        if (firstDark < 0) firstDark = x;
        lastDark = x;
      }
  // The first dark column lies at the write position or up to two pixels right of it.
  EXPECT_GE(firstDark, 10);
  EXPECT_LE(firstDark, 12);
  // Two writes that each advance by the pixel width end near 10 + 2 * pixelWidth, within three
  // pixels.
  EXPECT_NEAR(lastDark, 10 + 2 * pixelWidth, 3);
  surface.SetDrawingUnit(platform::DrawingUnit::Hundredths);
  // Going back to hundredths gives the first width again, so the unit switch leaves no lasting
  // change to the font.
  EXPECT_EQ(surface.TextWidth("W"), width);
}

}  // namespace

namespace {

// Dark pixels of a text written at the top-left of a fresh image.
QImage WrittenText(const platform::FontSpec& font, const std::string& text) {
  platform::ImageSurface surface(400, 200, 254);
  surface.SetFont(font);
  surface.WriteTextAt(0, 0, text);
  // copy() gives the result its own pixels before the surface is destroyed at the end of the
  // function.
  return surface.Image().copy();
}

TEST(ShapeSurface, UnderlineAndStrikeOutAddTheirLines) {
  platform::FontSpec plain;
  plain.faceName = "DejaVu Sans";
  plain.points = 20;
  platform::FontSpec underlined = plain, struck = plain;
  underlined.underline = true;
  struck.strikeOut = true;
  const int base = DarkPixels(WrittenText(plain, "ab ab"));
  EXPECT_GT(DarkPixels(WrittenText(underlined, "ab ab")), base + 30);
  EXPECT_GT(DarkPixels(WrittenText(struck, "ab ab")), base + 30);
}

TEST(ShapeSurface, ChineseFallsBackOnTheSameBaseline) {
  platform::FontSpec font;
  font.faceName = "DejaVu Sans";
  font.points = 20;
  const QImage latin = WrittenText(font, "__");
  const QImage mixed = WrittenText(font, platform::Gbk("__中"));
  // The underscores sit at the same height with or without the fallback glyph.
  const auto lowestDark = [](const QImage& image, int right) {
    // Scans rows from the bottom up, only in the columns left of right, so the lowest underscore
    // stroke is found without the wider glyph's pixels.
    for (int y = image.height() - 1; y >= 0; --y)
      for (int x = 0; x < right; ++x)
        if (Dark(image, x, y)) return y;
    return -1;
  };
  // More than 20 extra dark pixels show that the Chinese glyph was drawn and not left out.
  EXPECT_GT(DarkPixels(mixed), DarkPixels(latin) + 20);
  EXPECT_EQ(lowestDark(latin, 20), lowestDark(mixed, 20));
}

}  // namespace
