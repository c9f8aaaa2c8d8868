// The label outline and text routines the print job and the previews share,
// drawn on the painter surface into real images and on a recording target.
#include <gtest/gtest.h>

#include "label/label_drawing.h"
#include "platform/painter_surface.h"
#include "platform/text.h"
#include "support/recording_print_target.h"

namespace {

using platform::ImageSurface;

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// 254 dpi: ten units are one pixel.
constexpr double kDpi = 254;

TEST(ShapeSurface, EllipseRoundRectangleAndPolygonStayInTheirBox) {
  for (int shape = 0; shape <= 3; ++shape) {
    ImageSurface surface(120, 80, kDpi);
    surface.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
    surface.SetBrush(platform::BrushHollow, platform::kBlack);
    label::DrawLabelOutline(shape, surface, 100, 100, 1100, 700, 300);
    const QImage& image = surface.Image();
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (Dark(image, x, y)) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    EXPECT_EQ(minX, 10) << shape;
    EXPECT_EQ(minY, 10) << shape;
    EXPECT_LE(maxX, 110) << shape;
    EXPECT_GE(maxX, 109) << shape;
    EXPECT_LE(maxY, 70) << shape;
    EXPECT_GE(maxY, 69) << shape;
    // Only the rectangle has its corner pixel.
    EXPECT_EQ(Dark(image, 10, 10), shape == 0) << shape;
  }
}

TEST(LabelDrawing, WrapCountsTwoByteCharactersWhole) {
  testsupport::RecordingPrintTarget surface;  // 100 per byte
  std::vector<std::string> lines;
  label::WrapTextLine(surface, 500, platform::Gbk("中a文字b"), lines);
  // "0" + 中 + a = 400, + 文 = 600 >= 500 closes "中a文"; then 字 b.
  EXPECT_EQ(lines, (std::vector<std::string>{platform::Gbk("中a文"), platform::Gbk("字b")}));
  lines.clear();
  label::WrapTextLine(surface, 300, "", lines);
  EXPECT_TRUE(lines.empty());
  // A lone lead byte at the end is a character of its own.
  lines.clear();
  label::WrapTextLine(surface, 10000, std::string("ab\xB0"), lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"ab"}));  // the half-width form drops it
}

TEST(LabelDrawing, FourByteCharactersAreNeverCut) {
  testsupport::RecordingPrintTarget surface;  // 100 per byte
  const std::string emoji = "\x94\x39\xFC\x36";  // 😀
  std::vector<std::string> lines;
  // "0" + a + the first half of 😀 would reach the limit: the piece ends
  // after the whole character instead.
  label::WrapTextLine(surface, 400, "a" + emoji + "b", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a" + emoji, "b"}));
  EXPECT_EQ(label::CutTextToWidth(surface, "a" + emoji + "b", 500), (std::vector<std::string>{"a" + emoji, "b"}));
  label::DrawRotatedText(surface, "a" + emoji + "b", 0, 1000, 2000);
  label::DrawRotatedText(surface, "a" + emoji + "b", 180, 1000, 2000);
  EXPECT_EQ(surface.Only("text"), (std::vector<std::string>{
                                      "text 1000 2000 0 \"a\"", "text 1100 2000 0 \"" + emoji + "\"",
                                      "text 1500 2000 0 \"b\"", "text 1100 2300 -1800 \"b\"",
                                      "text 1500 2300 -1800 \"" + emoji + "\"", "text 1600 2300 -1800 \"a\""}));
}

TEST(LabelDrawing, UpsideDownTextFillsItsBoxFromTheRight) {
  testsupport::RecordingPrintTarget surface;
  label::DrawRotatedText(surface, platform::Gbk("a中"), 180, 1000, 2000);
  EXPECT_EQ(surface.Only("text"), (std::vector<std::string>{"text 1200 2300 -1800 \"" + platform::Gbk("中") + "\"",
                                                            "text 1300 2300 -1800 \"a\""}));
  EXPECT_EQ(surface.escapement(), -1800);
  surface.lines.clear();
  label::DrawRotatedText(surface, "ab", 90, 0, 0);  // no other angle is drawn
  EXPECT_TRUE(surface.Only("text").empty());
}

TEST(LabelDrawing, DiamondCornersAreTruncatedMidpoints) {
  testsupport::RecordingPrintTarget surface;
  label::DrawLabelOutline(label::ShapeDiamond, surface, 0.9f, 1, 100.7f, 52, 0);
  EXPECT_EQ(surface.Only("polygon"), std::vector<std::string>{"polygon 0 26 50 52 100 26 50 1"});
  label::DrawLabelOutline(7, surface, 0, 0, 10, 10, 0);
  EXPECT_EQ(surface.lines.size(), 1u);
}

}  // namespace
