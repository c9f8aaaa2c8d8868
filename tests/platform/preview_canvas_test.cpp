// The preview canvas widget: units, clearing, resizing, copying, and what
// the widget shows.
#include <gtest/gtest.h>

#include <QPixmap>

#include "platform/preview_canvas.h"
#include "support/pixel_count.h"

namespace {

using platform::Axis;
using platform::PreviewCanvas;

// A colour unlike the default white, so that filled and untouched pixels can be told apart.
const QColor kBackground{0xD4, 0xD0, 0xC8};

// Counts the pixels of the given colour over the whole image.
int Count(const QImage& image, const QColor& colour) { return testsupport::CountPixels(image, image.rect(), colour); }

TEST(PreviewCanvas, ConvertsBetweenScreenPixelsAndHundredthsOfAMillimetre) {
  // At 96 dpi a pixel is 2540/96 ≈ 26.46 hundredths of a millimetre, rounded to the nearest whole:
  // 232 px is 6138.3, 191 px is 5053.5 and 30 px is 793.75. With true the conversion goes the
  // other way, and 800 becomes 30.2 px.
  PreviewCanvas canvas(nullptr, 232, 191, 96);
  EXPECT_EQ(canvas.ConvertUnits(232, Axis::Horizontal, false), 6138);
  EXPECT_EQ(canvas.ConvertUnits(191, Axis::Vertical, false), 5054);
  EXPECT_EQ(canvas.ConvertUnits(800, Axis::Horizontal, true), 30);  // the default corner size
  EXPECT_EQ(canvas.ConvertUnits(30, Axis::Horizontal, false), 794);
  EXPECT_EQ(canvas.WidthPixels(), 232);
  EXPECT_EQ(canvas.HeightPixels(), 191);
  EXPECT_EQ(canvas.Unit(), platform::DrawingUnit::Hundredths);
}

TEST(PreviewCanvas, WithoutAResolutionItTakesTheScreens) {
  PreviewCanvas canvas(nullptr, 10, 10);
  EXPECT_NEAR(canvas.DpiX(), canvas.logicalDpiX(), 1e-9);
  EXPECT_GT(canvas.DpiX(), 0);
}

TEST(PreviewCanvas, ClearingFillsWithTheBackgroundColour) {
  // At 254 dpi one pixel is 10 hundredths of a millimetre, and 20 × 10 pixels make 200.
  PreviewCanvas canvas(nullptr, 20, 10, 254);
  EXPECT_EQ(Count(canvas.Picture(), Qt::white), 200);
  canvas.SetBackgroundColour(kBackground);
  canvas.SetBrush(platform::BrushSolid, platform::kBlack);
  canvas.FillRectangle(0, 0, 50, 50);
  // ClearCanvas fills with the background colour set at that moment, over whatever was drawn.
  canvas.ClearCanvas();
  EXPECT_EQ(Count(canvas.Picture(), kBackground), 200);
}

TEST(PreviewCanvas, ResizingKeepsThePositionAndTheDrawingSettings) {
  PreviewCanvas canvas(nullptr, 20, 10, 254);
  canvas.SetBackgroundColour(kBackground);
  canvas.move(7, 9);
  canvas.SetDrawingUnit(platform::DrawingUnit::Pixels);
  canvas.SetBrush(platform::BrushSolid, 0x0000FF);
  // Resizing refills the new 30 × 40 = 1200 pixels with the background colour but keeps the unit
  // and brush set before.
  canvas.ResizeCanvas(30, 40);
  EXPECT_EQ(canvas.pos(), QPoint(7, 9));
  EXPECT_EQ(canvas.size(), QSize(30, 40));
  EXPECT_EQ(canvas.Picture().size(), QSize(30, 40));
  EXPECT_EQ(Count(canvas.Picture(), kBackground), 1200);
  // The arguments are corners, so this covers 5 × 5 = 25 pixels. 0x0000FF shows as red because the
  // low byte is red.
  canvas.FillRectangle(25, 35, 30, 40);  // in pixels still, with the red brush
  EXPECT_EQ(Count(canvas.Picture(), QColor(255, 0, 0)), 25);
}

TEST(PreviewCanvas, ACanvasWithoutAreaDrawsNothingAndCopiesNothing) {
  PreviewCanvas canvas(nullptr, 20, 10, 254);
  // A zero width leaves no picture, and the drawing calls after it do nothing.
  canvas.ResizeCanvas(0, 10);
  EXPECT_TRUE(canvas.Picture().isNull());
  EXPECT_EQ(canvas.WidthPixels(), 0);
  canvas.ClearCanvas();
  canvas.DrawRectangle(0, 0, 100, 100);
  canvas.WriteTextAt(0, 0, "A");
  EXPECT_EQ(canvas.TextWidth("A"), 0);
  EXPECT_EQ(canvas.ConvertUnits(100, Axis::Vertical, true), 10);  // the resolution stays

  PreviewCanvas target(nullptr, 20, 10, 254);
  // Copying a canvas without area leaves the target white.
  target.CopyCanvas(canvas, 0, 0);
  EXPECT_EQ(Count(target.Picture(), Qt::white), 200);
  // Negative sizes are taken as zero.
  canvas.ResizeCanvas(-5, -5);
  EXPECT_EQ(canvas.size(), QSize(0, 0));
}

TEST(PreviewCanvas, CopyPlacesTheWholeSourceAtAPointInTheCurrentUnit) {
  PreviewCanvas source(nullptr, 4, 3, 254);
  source.SetBackgroundColour(QColor(255, 0, 0));
  source.ClearCanvas();
  PreviewCanvas target(nullptr, 20, 10, 254);
  target.CopyCanvas(source, 100, 50);  // 10 and 5 pixels
  const QImage image = target.Picture();
  // The 4 × 3 source lands whole at pixels 10 to 13 across and 5 to 7 down, 12 pixels in all.
  EXPECT_EQ(Count(image, QColor(255, 0, 0)), 12);
  EXPECT_EQ(image.pixelColor(10, 5), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(13, 7), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(14, 7), QColor(Qt::white));
  target.SetDrawingUnit(platform::DrawingUnit::Pixels);
  // In the pixel unit the point is read as pixels, so (0, 0) is the corner.
  target.CopyCanvas(source, 0, 0);
  EXPECT_EQ(target.Picture().pixelColor(0, 0), QColor(255, 0, 0));
}

TEST(PreviewCanvas, TheWidgetShowsTheCanvasAndFollowsASizeSetFromOutside) {
  PreviewCanvas canvas(nullptr, 20, 10, 254);
  canvas.SetBrush(platform::BrushSolid, 0xFF0000);  // blue
  // 100 hundredths is 10 pixels at 254 dpi, so only the left half of the 20-pixel width is filled.
  canvas.FillRectangle(0, 0, 100, 100);
  EXPECT_EQ(canvas.sizeHint(), QSize(20, 10));
  const QImage shown = canvas.grab().toImage();
  EXPECT_EQ(shown.pixelColor(5, 5), QColor(0, 0, 255));
  EXPECT_EQ(shown.pixelColor(15, 5), QColor(Qt::white));

  canvas.show();
  // A size set on the widget from outside resizes the picture too.
  canvas.setGeometry(0, 0, 40, 30);
  EXPECT_EQ(canvas.Picture().size(), QSize(40, 30));
  EXPECT_EQ(canvas.WidthPixels(), 40);
}

}  // namespace
