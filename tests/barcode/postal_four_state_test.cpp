// The four-state walk shared by KIX, Royal Mail and Australia Post.
#include <gtest/gtest.h>

#include <algorithm>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "barcode/postal/postal.h"
#include "platform/recording_surface.h"

using barcode::BarcodeRect;
using barcode::DrawFourStateBars;
using platform::RecordingSurface;
using Rects = std::vector<std::vector<int32_t>>;

namespace postaltest {

// A request of the postal tests: no text, the rest as the callers pass it.
barcode::BarcodeRequest PostalRequest(int32_t symbology, const std::string& data, platform::DrawingSurface& surface,
                                      const BarcodeRect& box) {
  barcode::BarcodeRequest r;
  r.surface = &surface;
  r.symbology = symbology;
  r.data = data;
  r.showText = 0;
  r.box = box;
  return r;
}

// What a request with its text draws, for the values that an encoder may
// have to ignore.
std::string DrawnWith(int32_t symbology, const std::string& data, int32_t addCheckDigit, int32_t rotation,
                      int32_t starredText, const std::string& wideRatio, float scale) {
  RecordingSurface surface;
  barcode::BarcodeRequest r = PostalRequest(symbology, data, surface, {0, 0, 7300, 2100});
  r.showText = 1;
  r.addCheckDigit = addCheckDigit;
  r.rotation = rotation;
  r.starredText = starredText;
  r.wideRatio = wideRatio;
  r.scale = scale;
  barcode::EncodeBarcode(r);
  return surface.Transcript();
}

// Reads the bar states back from the rectangles of a symbol drawn at 0
// degrees whose bar band runs from lo to hi: a bar touching both edges is
// full ("0"), the top one an ascender ("1"), the bottom one a descender
// ("2"), neither a tracker ("3").
std::string FourStateBarsDrawn(const RecordingSurface& surface, int32_t lo, int32_t hi) {
  Rects rects = surface.Rectangles();
  std::sort(rects.begin(), rects.end());
  std::string bars;
  for (const auto& r : rects) {
    const bool top = r[1] == lo, bottom = r[3] == hi;
    bars += top && bottom ? '0' : top ? '1' : bottom ? '2' : '3';
  }
  return bars;
}

}  // namespace postaltest

namespace {

struct Walked {
  Rects rects;
  float width = 0;
};

Walked Walk(const std::string& pattern, int32_t rotation, const BarcodeRect& box, int32_t showText = 0,
            int32_t textSide = barcode::TextBelow, const std::string& measured = "x") {
  RecordingSurface surface;
  Walked w;
  w.width = DrawFourStateBars(surface, pattern, measured, rotation, showText, textSide, box);
  w.rects = surface.Rectangles();
  return w;
}

const BarcodeRect kBox{1000, 2000, 7000, 3000};

TEST(FourStateWalk, WorkedExampleAtEveryRotation) {
  struct Case {
    int32_t rotation;
    float width;
    Rects rects;
  };
  const Case cases[] = {
      {0, 1200, {{1000, 2000, 2200, 3000}, {3400, 2000, 4600, 2619}, {5800, 2380, 7000, 2619}}},
      {180, 1200, {{1000, 2380, 2200, 2619}, {3400, 2380, 4600, 3000}, {5800, 2000, 7000, 3000}}},
      {90, 200, {{1000, 2000, 7000, 2200}, {3285, 2400, 7000, 2600}, {3285, 2800, 4714, 3000}}},
      {270, 200, {{3285, 2000, 4714, 2200}, {1000, 2400, 4714, 2600}, {1000, 2800, 7000, 3000}}},
  };
  for (const Case& c : cases) {
    const Walked w = Walk("013", c.rotation, kBox);
    EXPECT_EQ(w.width, c.width) << c.rotation;
    EXPECT_EQ(w.rects, c.rects) << c.rotation;
  }
}

TEST(FourStateWalk, DescenderReachesAwayFromTheAscenderSide) {
  // Band 0..2100: the splits fall on 800 and 1300.
  const BarcodeRect box{0, 0, 500, 2100};
  EXPECT_EQ(Walk("2", 0, box).rects, (Rects{{0, 800, 500, 2100}}));
  EXPECT_EQ(Walk("2", 180, box).rects, (Rects{{0, 0, 500, 1300}}));
  const BarcodeRect tall{0, 0, 2100, 500};
  EXPECT_EQ(Walk("2", 90, tall).rects, (Rects{{0, 0, 1300, 500}}));
  EXPECT_EQ(Walk("2", 270, tall).rects, (Rects{{800, 0, 2100, 500}}));
}

TEST(FourStateWalk, EmptyPatternDrawsNothingAndGivesANegativeWidth) {
  const Walked w = Walk("", 0, kBox);
  EXPECT_TRUE(w.rects.empty());
  EXPECT_EQ(w.width, -6000.0f);
}

TEST(FourStateWalk, OneBarFillsTheWholeLength) {
  const Walked w = Walk("0", 0, kBox);
  EXPECT_EQ(w.width, 6000.0f);
  EXPECT_EQ(w.rects, (Rects{{1000, 2000, 7000, 3000}}));
}

TEST(FourStateWalk, UnknownByteLeavesAnEmptySlot) {
  EXPECT_EQ(Walk("0x0", 0, kBox).rects, (Rects{{1000, 2000, 2200, 3000}, {5800, 2000, 7000, 3000}}));
  EXPECT_EQ(Walk("0\xB0" "0", 0, kBox).rects, Walk("0x0", 0, kBox).rects);
}

TEST(FourStateWalk, TextBandComesOffTheTextSide) {
  struct Case {
    int32_t rotation;
    int32_t side;
    std::vector<int32_t> fullBar;
  };
  // th 300 + 200: the band loses 500 units on the side of the text.
  const Case cases[] = {
      {0, barcode::TextBelow, {1000, 2000, 7000, 2500}},
      {0, barcode::TextAbove, {1000, 2500, 7000, 3000}},
      {180, barcode::TextBelow, {1000, 2500, 7000, 3000}},
      {180, barcode::TextAbove, {1000, 2000, 7000, 2500}},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk("0", c.rotation, kBox, 1, c.side).rects[0], c.fullBar) << c.rotation;

  const BarcodeRect tall{0, 0, 1000, 6000};
  EXPECT_EQ(Walk("0", 90, tall, 1, barcode::TextAbove).rects[0], (std::vector<int32_t>{0, 0, 500, 6000}));
  EXPECT_EQ(Walk("0", 90, tall, 1, barcode::TextBelow).rects[0], (std::vector<int32_t>{500, 0, 1000, 6000}));
  EXPECT_EQ(Walk("0", 270, tall, 1, barcode::TextAbove).rects[0], (std::vector<int32_t>{500, 0, 1000, 6000}));
  EXPECT_EQ(Walk("0", 270, tall, 1, barcode::TextBelow).rects[0], (std::vector<int32_t>{0, 0, 500, 6000}));

  // The text band is measured on the text it is given; empty text is 0 high.
  EXPECT_EQ(Walk("0", 0, kBox, 1, barcode::TextBelow, "").rects[0], (std::vector<int32_t>{1000, 2000, 7000, 2800}));
  // Without text the whole box is the band.
  EXPECT_EQ(Walk("0", 0, kBox, 0, barcode::TextAbove).rects[0], (std::vector<int32_t>{1000, 2000, 7000, 3000}));
}

TEST(FourStateWalk, RoundingLeavesTheLastBarOneUnitShort) {
  const Walked w = Walk("0000", 0, kBox);
  EXPECT_FLOAT_EQ(w.width, 6000.0f / 7.0f);
  ASSERT_EQ(w.rects.size(), 4u);
  EXPECT_EQ(w.rects[3][2], 6999);
  // Truncation makes equal bars differ by a unit: bar width 100.4.
  const Rects rects = Walk("000", 0, {0, 0, 502, 100}).rects;
  EXPECT_EQ(rects[0], (std::vector<int32_t>{0, 0, 100, 100}));
  EXPECT_EQ(rects[1], (std::vector<int32_t>{200, 0, 301, 100}));
}

TEST(FourStateWalk, FirstByteLandsAtTheStartOfTheTurnedSymbol) {
  const BarcodeRect box{0, 0, 2100, 2100};
  // "03": the full bar is first at 0 and 90, last (right, bottom) at 180 and 270.
  EXPECT_EQ(Walk("03", 0, box).rects[0][1], 0);
  EXPECT_EQ(Walk("03", 90, box).rects[0][0], 0);
  EXPECT_EQ(Walk("03", 180, box).rects[1], (std::vector<int32_t>{1400, 0, 2100, 2100}));
  EXPECT_EQ(Walk("03", 270, box).rects[1], (std::vector<int32_t>{0, 1400, 2100, 2100}));
}

TEST(FourStateWalk, OtherRotationsDrawNothing) {
  for (int32_t rotation : {45, -90, 360, 1}) {
    const Walked w = Walk("0123", rotation, kBox, 1);
    EXPECT_TRUE(w.rects.empty()) << rotation;
    EXPECT_EQ(w.width, 0.0f) << rotation;
  }
}

TEST(FourStateWalk, DegenerateBoxesStayFinite) {
  // Zero length: every bar collapses onto the start edge.
  EXPECT_EQ(Walk("01", 0, {500, 0, 500, 2100}).rects, (Rects{{500, 0, 500, 2100}, {500, 0, 500, 1300}}));
  // An inverted box keeps its edges as given; the surface orders them.
  EXPECT_EQ(Walk("0", 0, {-2, 100, -9, 0}).rects, (Rects{{-2, 100, 5, 0}}));
  // Negative coordinates truncate toward zero: -6.67 is drawn at -6.
  EXPECT_EQ(Walk("00", 0, {-10, 0, 0, 100}).rects, (Rects{{-10, 0, -6, 100}, {-3, 0, 0, 100}}));
  // A text band larger than the box simply inverts the band.
  EXPECT_EQ(Walk("0", 0, {0, 0, 100, 100}, 1, barcode::TextAbove).rects, (Rects{{0, 500, 100, 100}}));
}

}  // namespace

namespace {

TEST(PostalEntries, AnyInputDrawsWithoutFault) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  const std::string inputs[] = {"", "1", std::string(1000, '7'), everyByte, "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4",
                                "\xFF\x80()()()"};
  const BarcodeRect boxes[] = {{0, 0, 0, 0}, {100, 100, -100, -100}, {0, 0, 7300, 2100},
                               {-2147483647, -2147483647, 2147483647, 2147483647}};
  for (int32_t symbology : {0, 1, 11, 20, 22, 23, 27, 38, 39})
    for (const std::string& data : inputs)
      for (const BarcodeRect& box : boxes)
        for (int32_t rotation : {0, 90, 180, 270, 45})
          for (int32_t showText : {0, 1}) {
            RecordingSurface surface;
            barcode::BarcodeRequest r = postaltest::PostalRequest(symbology, data, surface, box);
            r.rotation = rotation;
            r.showText = showText;
            r.scale = 0.0f;
            barcode::EncodeBarcode(r);
            if (rotation == 45) {
              EXPECT_EQ(surface.Transcript(), "");
            }
          }
}

}  // namespace
