// EAN-13: exact geometry on a recording surface and read-back with zxing-cpp.
#include <gtest/gtest.h>

#include "barcode/eanupc/check_digits.h"
#include "barcode/eanupc/ean_codes.h"
#include "barcode/eanupc/ean_upc_text.h"
#include "barcode/encoders.h"
#include "eanupc_test_helpers.h"
#include "support/readback.h"

namespace eanupctest {
namespace {

using barcode::BarcodeRect;

constexpr int32_t kEan13 = 12;
const BarcodeRect kBox{0, 0, 2260, 2000};

// 6 926652 385187 from the published tables: first digit 6 gives LGGGLL.
const std::string kModules =
    "101"
    "0001011" "0011011" "0000101" "0000101" "0110001" "0010011"
    "01010"
    "1000010" "1001000" "1001110" "1100110" "1001000" "1000100"
    "101";

bool IsGuardModule(size_t i) { return i < 3 || (i >= 45 && i < 50) || i >= 92; }

barcode::BarcodeRequest Example(int32_t rotation = 0, BarcodeRect box = kBox) {
  auto r = Request(kEan13, "692665238518", box, rotation);
  r.quietZoneMarkers = 1;
  return r;
}

TEST(Ean13, WorkedExampleAtZeroDegrees) {
  const RecordingSurface s = Record(Example());
  const auto rects = s.Rectangles();
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects.front(), (std::vector<int32_t>{220, 0, 240, 1805}));
  EXPECT_EQ(rects.back()[2], 2120);
  EXPECT_EQ(Modules(s, 220, 20, 95, true), kModules);
  ExpectBarSpans(s, kModules, IsGuardModule, false, true, {0, 1805}, {0, 1705});

  const auto expected = Concat({Row({{0, "6"}}, 1705, 0),
                                Row({{280, "9"}, {420, "2"}, {560, "6"}, {700, "6"}, {840, "5"}, {980, "2"}}, 1705, 0),
                                Row({{1220, "3"}, {1360, "8"}, {1500, "5"}, {1640, "1"}, {1780, "8"}, {1920, "7"}},
                                    1705, 0),
                                Row({{2120, ">"}}, 1705, 0)});
  EXPECT_EQ(Texts(s), expected);
  EXPECT_EQ(s.Only(Op::TextHeight).size(), 0u);
  EXPECT_EQ(s.Only(Op::TextWidth).size(), 0u);
  EXPECT_EQ(s.Only(Op::SetFontSize).size(), 0u);
}

TEST(Ean13, WorkedExampleAtHalfTurn) {
  const RecordingSurface s = Record(Example(180));
  const auto rects = s.Rectangles();
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects.front(), (std::vector<int32_t>{140, 195, 160, 2000}));
  EXPECT_EQ(Modules(s, 140, 20, 95, true), Reversed(kModules));
  ExpectBarSpans(s, kModules, IsGuardModule, true, true, {195, 2000}, {295, 2000});

  const auto expected = Concat(
      {Row({{2260, "6"}}, 295, -1800),
       Row({{1980, "9"}, {1840, "2"}, {1700, "6"}, {1560, "6"}, {1420, "5"}, {1280, "2"}}, 295, -1800),
       Row({{1040, "3"}, {900, "8"}, {760, "5"}, {620, "1"}, {480, "8"}, {340, "7"}}, 295, -1800),
       Row({{140, ">"}}, 295, -1800)});
  EXPECT_EQ(Texts(s), expected);
  const auto font = FontCalls(s);
  ASSERT_GE(font.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(font.begin(), font.begin() + 4),
            (std::vector<std::string>{"e -1800", "w 6", "e 0", "e -1800"}));
  EXPECT_EQ(s.escapement(), -1800);
}

TEST(Ean13, TextAbove) {
  auto r = Example();
  r.textSide = barcode::TextAbove;
  const RecordingSurface s = Record(r);
  ExpectBarSpans(s, kModules, IsGuardModule, false, true, {295, 2000}, {295, 1900});
  for (const Written& w : Texts(s)) EXPECT_EQ(w.y, 2) << w.text;
}

TEST(Ean13, NoTextKeepsTheBarsOfTextBelow) {
  auto r = Example();
  r.showText = 0;
  const RecordingSurface without = Record(r);
  EXPECT_EQ(without.Rectangles(), Record(Example()).Rectangles());
  EXPECT_TRUE(Texts(without).empty());
  EXPECT_TRUE(without.Only(Op::SetFontEscapement).empty());
  // Text above but switched off: the bars still stand as for text below.
  r.textSide = barcode::TextAbove;
  EXPECT_EQ(Record(r).Rectangles(), without.Rectangles());
}

TEST(Ean13, QuarterTurn) {
  const RecordingSurface s = Record(Example(90, {0, 0, 2000, 2260}));
  const auto rects = s.Rectangles();
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects.front(), (std::vector<int32_t>{195, 220, 2000, 240}));
  EXPECT_EQ(Modules(s, 220, 20, 95, false), kModules);
  ExpectBarSpans(s, kModules, IsGuardModule, false, false, {195, 2000}, {295, 2000});
  const auto texts = Texts(s);
  ASSERT_EQ(texts.size(), 14u);
  EXPECT_EQ(texts[0], (Written{295, 0, -900, "6"}));
  EXPECT_EQ(texts[1], (Written{295, 280, -900, "9"}));
  EXPECT_EQ(texts[7], (Written{295, 1220, -900, "3"}));
  EXPECT_EQ(texts[13], (Written{295, 2120, -900, ">"}));
}

TEST(Ean13, ThreeQuarterTurn) {
  const RecordingSurface s = Record(Example(270, {0, 0, 2000, 2260}));
  const auto rects = s.Rectangles();
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects.front(), (std::vector<int32_t>{0, 140, 1805, 160}));
  EXPECT_EQ(Modules(s, 140, 20, 95, false), Reversed(kModules));
  ExpectBarSpans(s, kModules, IsGuardModule, true, false, {0, 1805}, {0, 1705});
  const auto texts = Texts(s);
  ASSERT_EQ(texts.size(), 14u);
  EXPECT_EQ(texts[0], (Written{1705, 2260, -2700, "6"}));
  EXPECT_EQ(texts[1], (Written{1705, 1980, -2700, "9"}));
  EXPECT_EQ(texts[12], (Written{1705, 340, -2700, "7"}));
  EXPECT_EQ(texts[13], (Written{1705, 140, -2700, ">"}));
  // Text above at 270 degrees hangs a tenth of a module inside the left edge.
  auto r = Example(270, {0, 0, 2000, 2260});
  r.textSide = barcode::TextAbove;
  EXPECT_EQ(Texts(Record(r))[0], (Written{2, 2260, -2700, "6"}));
  EXPECT_EQ(Record(r).Rectangles().front(), (std::vector<int32_t>{295, 140, 2000, 160}));
}

TEST(Ean13, StoredCodeWithCheckDigitDrawsTheStandardSymbol) {
  const RecordingSurface reference = Record(Example());
  for (const std::string data : {"6926652385187", "6926652385180"}) {
    auto r = Example();
    r.data = data;
    const RecordingSurface s = Record(r);
    EXPECT_EQ(s.Rectangles(), reference.Rectangles()) << data;
    EXPECT_EQ(Texts(s), Texts(reference)) << data;
  }
  // Without the check flag the 13 digits are encoded as given.
  auto r = Example();
  r.data = "6926652385187";
  r.addCheckDigit = 0;
  EXPECT_EQ(Record(r).Rectangles(), reference.Rectangles());
}

TEST(Ean13, ALetterIsLeftOutOfTheBarsTheCheckAndTheText) {
  // Thirteen bytes with a letter are twelve digits, which get their check
  // digit: the symbol and the text of the twelve digits.
  auto r = Example();
  r.data = "69266523851A7";
  const RecordingSurface s = Record(r);
  auto digits = Example();
  digits.data = "692665238517";
  const RecordingSurface reference = Record(digits);
  EXPECT_EQ(s.Rectangles(), reference.Rectangles());
  const auto texts = Texts(s);
  EXPECT_EQ(texts, Texts(reference));
  ASSERT_EQ(texts.size(), 14u);  // and the quiet-zone marker
  EXPECT_EQ(texts[11].text, "7");
  EXPECT_EQ(texts[12].text, barcode::Ean13CheckDigit("692665238517"));
}

TEST(Ean13, FiveDigitsWithoutCheck) {
  auto r = Request(kEan13, "12345", {0, 0, 5700, 2000});
  r.addCheckDigit = 0;
  const RecordingSurface s = Record(r);
  // n = 39, m = 5700 / 57 = 100; first digit 1 gives L, L, G, L for 2345.
  const std::string modules = "101" "0010011" "0111101" "0011101" "0110001" "01010" "101";
  EXPECT_EQ(Modules(s, 1100, 100, 39, true), modules);
  EXPECT_EQ(Texts(s), Concat({Row({{0, "1"}}, 1625, 0),
                              Row({{1400, "2"}, {2100, "3"}, {2800, "4"}, {3500, "5"}}, 1625, 0)}));
}

TEST(Ean13, EmptyDataDrawsTheGuardsAndTheCheckDigit) {
  auto r = Request(kEan13, "", {0, 0, 2900, 2000});
  r.quietZoneMarkers = 1;
  const RecordingSurface s = Record(r);
  EXPECT_EQ(Modules(s, 1100, 100, 11, true), "10101010101");
  EXPECT_EQ(Texts(s), Concat({Row({{0, "0"}, {2200, ">"}}, 1625, 0)}));
}

TEST(Ean13, LeadingLetterIsLeftOut) {
  // The digits after the letter move up: "2" is the first digit.
  const RecordingSurface s = Record(Request(kEan13, "A23456789012", kBox));
  const RecordingSurface digits = Record(Request(kEan13, "23456789012", kBox));
  const auto texts = Texts(s);
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_EQ(texts[0].text, "2");
  EXPECT_EQ(texts, Texts(digits));
  EXPECT_EQ(s.Rectangles(), digits.Rectangles());
}

TEST(Ean13, InvertedBoxKeepsTheBarsRightOfLeft) {
  const RecordingSurface s = Record(Example(0, {2260, 0, 0, 2000}));
  EXPECT_EQ(s.Rectangles().front(), (std::vector<int32_t>{2480, 0, 2500, 1805}));
  // The step uses the signed length: trunc((2260 + 580) / 12) = 236.
  const auto texts = Texts(s);
  ASSERT_EQ(texts.size(), 14u);
  EXPECT_EQ(texts[0].x, 2260);
  EXPECT_EQ(texts[1].x, 2540);
  EXPECT_EQ(texts[2].x, 2776);
}

TEST(Ean13, LowBoxPassesCornersAsComputed) {
  const RecordingSurface s = Record(Example(0, {0, 0, 2260, 200}));
  EXPECT_EQ(s.Rectangles().front(), (std::vector<int32_t>{220, 0, 240, 5}));
  EXPECT_EQ(s.Rectangles()[2], (std::vector<int32_t>{340, 0, 360, -95}));  // first bar of the digit 9
}

TEST(Ean13, UnknownRotationDrawsNothing) {
  EXPECT_TRUE(Record(Example(45)).Calls().empty());
  RecordingSurface s;
  barcode::DrawEan13Text(s, 45, 1, 1.0f, 0, 1, "6", "926652", "385187", 20.0f, kBox, 1.0f);
  EXPECT_TRUE(s.Calls().empty());
}

TEST(Ean13, PreviewScaleShrinksTheTextBand) {
  auto r = Example();
  r.scale = 0.5f;
  const RecordingSurface s = Record(r);
  // F = 137.5: digit bars end at 2000 - 20 - 137.5 = 1842.5.
  EXPECT_EQ(s.Rectangles()[2][3], 1842);
  EXPECT_EQ(Texts(s)[0].y, 1842);
}

TEST(Ean13ReadBack, ScansAtEveryRotationAndModuleWidth) {
  for (int moduleUnits : {25, 33, 40, 50}) {
    auto r = Request(kEan13, "692665238518", {0, 0, 113 * moduleUnits, 2200});
    for (const std::string& text : testsupport::ReadAtAllRotations(r, "EAN-13"))
      EXPECT_EQ(text, "6926652385187") << "module " << moduleUnits;
  }
}

TEST(Ean13ReadBack, StoredCodesAndTextLayoutsScan) {
  struct Case {
    std::string data;
    int32_t addCheckDigit, showText, textSide;
    std::string expected;
  };
  const Case cases[] = {
      {"6926652385187", 1, 1, 0, "6926652385187"},
      {"6926652385180", 1, 1, 0, "6926652385187"},
      {"4006381333931", 0, 1, 1, "4006381333931"},
      {"012345678901", 1, 0, 0, "0123456789012"},
      {"978030640615", 1, 1, 1, "9780306406157"},
  };
  for (const Case& c : cases) {
    auto r = Request(kEan13, c.data, {0, 0, 3729, 2500});
    r.addCheckDigit = c.addCheckDigit;
    r.showText = c.showText;
    r.textSide = c.textSide;
    for (const std::string& text : testsupport::ReadAtAllRotations(r, "EAN-13", 300)) EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
}  // namespace eanupctest
