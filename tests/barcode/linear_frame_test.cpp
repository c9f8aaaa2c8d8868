// The frame of the linear codes: the ElementString walk, the bar band beside
// the text band, the four rotations, truncation, and the text step.
#include "barcode/linear/linear_frame.h"

#include <gtest/gtest.h>

#include "linear_drawing.h"

using barcode::BarcodeRect;
using barcode::TextAbove;
using barcode::TextBelow;
using namespace lineartest;
using Rects = std::vector<std::vector<int32_t>>;

namespace {

constexpr int32_t kCodabar = 2, kCode39 = 3, kCode39Extended = 4, kCode93 = 5, kCode93Extended = 6,
                  kMsiPlessey = 10, kCode11 = 19, kPzn = 25;

struct Entry {
  int32_t symbology;
  const char* data;  // the label preview's sample data
};
constexpr Entry kEntries[] = {{kCodabar, "A12345678B"},
                              {kCode39, "CODE 39"},
                              {kCode39Extended, "EX CODE 39"},
                              {kCode93, "CODE 93"},
                              {kCode93Extended, "EX CODE 93"},
                              {kMsiPlessey, "1234567"},
                              {kCode11, "123-45"},
                              {kPzn, "123456"}};

}  // namespace

// m = 10000 / 136 is not whole: an element's far edge is the sum formed in
// double and truncated (1249, where the sum rounded to a float gives 1250).
TEST(LinearFrame, Code39BarsStartTenModulesIn) {
  const auto surface = Draw(Request(kCode39, "CODE 39", 0, 10000));
  const Rects rects = surface.Rectangles();
  ASSERT_EQ(rects.size(), 45u);
  const Rects first = {{735, 0, 808, 1000},
                       {955, 0, 1029, 1000},
                       {1102, 0, 1249, 1000},
                       {1323, 0, 1470, 1000},
                       {1544, 0, 1617, 1000}};
  EXPECT_EQ(Rects(rects.begin(), rects.begin() + 5), first);
  EXPECT_EQ(rects.back(), (std::vector<int32_t>{9191, 0, 9264, 1000}));
}

TEST(LinearFrame, Rotation180BeginsWithTheStopCharactersLastBar) {
  auto request = Request(kCode39, "CODE 39", 0, 10000);
  request.rotation = 180;
  const Rects rects = Draw(request).Rectangles();
  ASSERT_EQ(rects.size(), 45u);
  const Rects first = {{735, 0, 808, 1000}, {882, 0, 1029, 1000}, {1102, 0, 1249, 1000}};
  EXPECT_EQ(Rects(rects.begin(), rects.begin() + 3), first);
}

TEST(LinearFrame, Rotation90LeavesTheTextBandOnTheRight) {
  auto request = Request(kCode39, "CODE 39", 0, 0);
  request.box = {0, 0, 1000, 10000};
  request.rotation = 90;
  request.showText = 1;
  request.textSide = TextAbove;
  const Rects rects = Draw(request).Rectangles();
  ASSERT_EQ(rects.size(), 45u);
  EXPECT_EQ(rects[0], (std::vector<int32_t>{0, 735, 500, 808}));
  EXPECT_EQ(rects[1], (std::vector<int32_t>{0, 955, 500, 1029}));
}

TEST(LinearFrame, TextBandTurnsWithTheSymbol) {
  struct Case {
    int32_t rotation;
    int32_t side;
    int32_t lo, hi;  // the bar band across the walk
  };
  // Boxes: (0, 1000, 10000, 2000) at 0 and 180, (1000, 0, 2000, 10000) at 90
  // and 270; TextHeight is 300, so the band is 500.
  const Case cases[] = {
      {0, TextBelow, 1000, 1500},   {0, TextAbove, 1500, 2000},   {180, TextBelow, 1500, 2000},
      {180, TextAbove, 1000, 1500}, {90, TextAbove, 1000, 1500},  {90, TextBelow, 1500, 2000},
      {270, TextAbove, 1500, 2000}, {270, TextBelow, 1000, 1500},
  };
  for (const Entry& entry : kEntries) {
    for (const Case& c : cases) {
      auto request = Request(entry.symbology, entry.data, 1, 0);
      request.rotation = c.rotation;
      request.showText = 1;
      request.textSide = c.side;
      const bool horizontal = c.rotation == 0 || c.rotation == 180;
      request.box = horizontal ? BarcodeRect{0, 1000, 10000, 2000} : BarcodeRect{1000, 0, 2000, 10000};
      const Rects rects = Draw(request).Rectangles();
      ASSERT_FALSE(rects.empty());
      for (const auto& r : rects) {
        const int32_t lo = horizontal ? r[1] : r[0], hi = horizontal ? r[3] : r[2];
        ASSERT_EQ(lo, c.lo) << entry.symbology << " at " << c.rotation << " side " << c.side;
        ASSERT_EQ(hi, c.hi) << entry.symbology << " at " << c.rotation << " side " << c.side;
      }
    }
  }
}

TEST(LinearFrame, BandIsMeasuredOnTheDataNotOnTheShownText) {
  // Empty data has no height, so the band is 200 although "0" is shown.
  auto request = Request(kCode39, "", 1, 5800);
  request.showText = 1;
  request.textAlign = barcode::AlignLeft;
  const auto surface = Draw(request);
  ASSERT_EQ(surface.Rectangles().size(), 15u);
  for (const auto& r : surface.Rectangles()) EXPECT_EQ(r[3], 800);
  EXPECT_EQ(lineartest::WrittenTexts(surface), std::vector<std::string>{"0"});
}

TEST(LinearFrame, ModuleWidthRoundingAccumulatesAlongTheWalk) {
  // 100 modules; 7001 / 100 held as a float, the last module one unit short.
  auto surface = Draw(Request(kCode93, "CODE 93", 0, 7001));
  ASSERT_EQ(surface.Rectangles().size(), 47u);
  EXPECT_EQ(surface.Rectangles().back(), (std::vector<int32_t>{6930, 0, 7000, 1000}));

  surface = Draw(Request(kCode93, "CODE 93", 0, 9999));
  for (const auto& r : surface.Rectangles()) EXPECT_TRUE(r[2] - r[0] == 99 || r[2] - r[0] == 100) << r[0];
}

// "*12*" at ratio 2.2 is 53.4000053 modules as a 32-bit float; with the
// quiet zones the unit count 73.4000053 needs more bits than a float holds
// and is kept whole in double, which puts these edges one unit further on.
TEST(LinearFrame, UnitCountIsNotRoundedToAFloat) {
  struct Case {
    int32_t length, rotation;
    size_t bar;
    std::vector<int32_t> rect;
  };
  const Case cases[] = {
      {7475, 0, 17, {5703, 0, 5927, 1000}},
      {7475, 90, 17, {0, 5703, 1000, 5927}},
      {9171, 0, 16, {6747, 0, 6872, 1000}},
      {9171, 180, 16, {6597, 0, 6872, 1000}},
  };
  for (const Case& c : cases) {
    auto request = Request(kCode39, "12", 0, c.length);
    request.wideRatio = "2.2";
    request.rotation = c.rotation;
    if (c.rotation == 90) request.box = {0, 0, 1000, c.length};
    const Rects rects = Draw(request).Rectangles();
    ASSERT_EQ(rects.size(), 20u);
    EXPECT_EQ(rects[c.bar], c.rect) << c.length << " at " << c.rotation;
  }
}

TEST(LinearFrame, NegativeCornersTruncateTowardZero) {
  platform::RecordingSurface surface;
  const float m = barcode::DrawElementString(surface, "NnN", "2.0", 0, 0, 0, TextBelow, "x", {-10, 0, 0, 10});
  EXPECT_FLOAT_EQ(m, 10.0f / 3.0f);
  // -6.67 is drawn at -6, -3.33 at -3.
  EXPECT_EQ(surface.Rectangles(), (Rects{{-10, 0, -6, 10}, {-3, 0, 0, 10}}));
}

TEST(LinearFrame, QuietZoneAndWideRatio) {
  platform::RecordingSurface surface;
  // "NwW" at ratio 3 is 7 modules, with 2 quiet modules at each end 11.
  float m = barcode::DrawElementString(surface, "NwW", "3.0", 2, 0, 0, TextBelow, "x", {0, 0, 1100, 10});
  EXPECT_FLOAT_EQ(m, 100.0f);
  EXPECT_EQ(surface.Rectangles(), (Rects{{200, 0, 300, 10}, {600, 0, 900, 10}}));

  // A ratio that is no number makes the wide elements 0 modules wide.
  surface.Clear();
  m = barcode::DrawElementString(surface, "WnW", "x", 0, 0, 0, TextBelow, "x", {0, 0, 100, 10});
  EXPECT_FLOAT_EQ(m, 100.0f);
  EXPECT_EQ(surface.Rectangles(), (Rects{{0, 0, 0, 10}, {100, 0, 100, 10}}));

  // A pattern of no width at all has no module width.
  surface.Clear();
  m = barcode::DrawElementString(surface, "WwW", "0", 0, 0, 0, TextBelow, "x", {0, 0, 100, 10});
  EXPECT_EQ(m, 0.0f);
  EXPECT_EQ(surface.Rectangles().size(), 2u);
}

TEST(LinearFrame, RotationsOtherThanTheFourDrawNothing) {
  for (const Entry& entry : kEntries) {
    for (int32_t rotation : {45, 360, -90}) {
      auto request = Request(entry.symbology, entry.data, 1, 10000);
      request.rotation = rotation;
      request.showText = 1;
      const auto surface = Draw(request);
      EXPECT_TRUE(surface.Only(Op::FillRectangle).empty()) << entry.symbology << " at " << rotation;
      EXPECT_TRUE(surface.Only(Op::WriteTextAt).empty()) << entry.symbology << " at " << rotation;
      EXPECT_TRUE(surface.Only(Op::SetFontEscapement).empty()) << entry.symbology << " at " << rotation;
    }
    platform::RecordingSurface surface;
    EXPECT_EQ(barcode::DrawElementString(surface, "NnW", "2.0", 10, 45, 1, TextBelow, "x", {0, 0, 100, 100}),
              0.0f);
  }
}

TEST(LinearFrame, EveryEntryDrawsBarsAndText) {
  for (const Entry& entry : kEntries) {
    for (int32_t rotation : {0, 90, 180, 270}) {
      auto request = Request(entry.symbology, entry.data, 1, 10000);
      request.box = {0, 0, 10000, 10000};
      request.rotation = rotation;
      request.showText = 1;
      const auto surface = Draw(request);
      EXPECT_FALSE(surface.Rectangles().empty()) << entry.symbology << " at " << rotation;
      EXPECT_FALSE(surface.Only(Op::WriteTextAt).empty()) << entry.symbology << " at " << rotation;
      EXPECT_EQ(surface.escapement(), -rotation * 10);
    }
  }
}

TEST(LinearFrame, SymbolTextIsGroupedThenStarred) {
  platform::RecordingSurface surface;
  const BarcodeRect box{0, 0, 2000, 1000};
  barcode::WriteSymbolText(surface, "ABCDEF", 1, "", "3", 1, 0, 1, TextBelow, barcode::AlignLeft, 10.0f, box,
                           barcode::TextMarginsRow::Code39);
  // Code 39 row: 10 modules in, 100 above the lower edge.
  EXPECT_EQ(surface.Transcript(), "escapement 0\ntext 100 600 0 \"*ABC DEF*\"\n");

  // Only showText 1 writes.
  for (int32_t showText : {0, 2}) {
    surface.Clear();
    barcode::WriteSymbolText(surface, "ABC", 0, "", "", 0, 0, showText, TextBelow, barcode::AlignLeft, 10.0f,
                             box, barcode::TextMarginsRow::Code39);
    EXPECT_TRUE(surface.Calls().empty());
  }
}
