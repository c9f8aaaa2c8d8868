// EAN-8: exact geometry on a recording surface.
#include <gtest/gtest.h>

#include "barcode/eanupc/ean_upc_text.h"
#include "eanupc_test_helpers.h"

namespace eanupctest {
namespace {

using barcode::BarcodeRect;

constexpr int32_t kEan8 = 13;
const BarcodeRect kBox{0, 0, 1620, 2000};

// 6901234 1 from the published tables: L codes left, R codes right.
const std::string kModules =
    "101" "0101111" "0001011" "0001101" "0011001" "01010" "1101100" "1000010" "1011100" "1100110" "101";

bool IsGuardModule(size_t i) { return i < 3 || (i >= 31 && i < 36) || i >= 64; }

barcode::BarcodeRequest Example(int32_t rotation = 0, BarcodeRect box = kBox) {
  auto r = Request(kEan8, "6901234", box, rotation);
  r.quietZoneMarkers = 1;
  return r;
}

TEST(Ean8, WorkedExampleAtZeroDegrees) {
  const RecordingSurface s = Record(Example());
  ASSERT_FALSE(s.Rectangles().empty());
  EXPECT_EQ(s.Rectangles().front(), (std::vector<int32_t>{140, 0, 160, 1805}));
  EXPECT_EQ(s.Rectangles().back()[2], 1480);
  EXPECT_EQ(Modules(s, 140, 20, 67, true), kModules);
  ExpectBarSpans(s, kModules, IsGuardModule, false, true, {0, 1805}, {0, 1705});
  EXPECT_EQ(Texts(s), Row({{0, "<"}, {200, "6"}, {340, "9"}, {480, "0"}, {620, "1"}, {860, "2"}, {1000, "3"},
                           {1140, "4"}, {1280, "1"}, {1480, ">"}},
                          1705, 0));
}

TEST(Ean8, WorkedExampleAtHalfTurn) {
  const RecordingSurface s = Record(Example(180));
  EXPECT_EQ(s.Rectangles().front(), (std::vector<int32_t>{140, 195, 160, 2000}));
  EXPECT_EQ(Modules(s, 140, 20, 67, true), Reversed(kModules));
  ExpectBarSpans(s, kModules, IsGuardModule, true, true, {195, 2000}, {295, 2000});
  EXPECT_EQ(Texts(s), Row({{1620, "<"}, {1420, "6"}, {1280, "9"}, {1140, "0"}, {1000, "1"}, {760, "2"}, {620, "3"},
                           {480, "4"}, {340, "1"}, {140, ">"}},
                          295, -1800));
  EXPECT_EQ(FontCalls(s)[0], "e -1800");
  EXPECT_EQ(FontCalls(s)[2], "e 0");
}

TEST(Ean8, TextAboveAndNoText) {
  auto r = Example();
  r.textSide = barcode::TextAbove;
  const RecordingSurface above = Record(r);
  ExpectBarSpans(above, kModules, IsGuardModule, false, true, {295, 2000}, {295, 1900});
  for (const Written& w : Texts(above)) EXPECT_EQ(w.y, 2);

  r = Example();
  r.showText = 0;
  const RecordingSurface none = Record(r);
  EXPECT_EQ(none.Rectangles(), Record(Example()).Rectangles());
  EXPECT_TRUE(none.Only(Op::WriteTextAt).empty());
  EXPECT_TRUE(none.Only(Op::SetFontEscapement).empty());
}

TEST(Ean8, QuarterTurn) {
  const RecordingSurface s = Record(Example(90, {0, 0, 2000, 1620}));
  EXPECT_EQ(s.Rectangles().front(), (std::vector<int32_t>{195, 140, 2000, 160}));
  EXPECT_EQ(Modules(s, 140, 20, 67, false), kModules);
  ExpectBarSpans(s, kModules, IsGuardModule, false, false, {195, 2000}, {295, 2000});
  const auto texts = Texts(s);
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0], (Written{295, 0, -900, "<"}));
  EXPECT_EQ(texts[1], (Written{295, 200, -900, "6"}));
  EXPECT_EQ(texts[9], (Written{295, 1480, -900, ">"}));
}

TEST(Ean8, ThreeQuarterTurn) {
  const RecordingSurface s = Record(Example(270, {0, 0, 2000, 1620}));
  EXPECT_EQ(s.Rectangles().front(), (std::vector<int32_t>{0, 140, 1805, 160}));
  EXPECT_EQ(Modules(s, 140, 20, 67, false), Reversed(kModules));
  const auto texts = Texts(s);
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0], (Written{1705, 1620, -2700, "<"}));
  EXPECT_EQ(texts[1], (Written{1705, 1420, -2700, "6"}));
  EXPECT_EQ(texts[9], (Written{1705, 140, -2700, ">"}));
}

TEST(Ean8, StoredCodeWithCheckDigitDrawsTheStandardSymbol) {
  const RecordingSurface reference = Record(Example());
  for (const std::string data : {"69012341", "69012340"}) {
    auto r = Example();
    r.data = data;
    EXPECT_EQ(Record(r).Rectangles(), reference.Rectangles()) << data;
    EXPECT_EQ(Texts(Record(r)), Texts(reference)) << data;
  }
  auto r = Example();
  r.data = "69012341";
  r.addCheckDigit = 0;
  EXPECT_EQ(Record(r).Rectangles(), reference.Rectangles());
  // A letter is left out: seven digits, which get their check digit.
  r.data = "6901234A";
  r.addCheckDigit = 1;
  EXPECT_EQ(Record(r).Rectangles(), reference.Rectangles());
  EXPECT_EQ(Texts(Record(r)), Texts(reference));
}

TEST(Ean8, SevenDigitsWithoutCheck) {
  auto r = Request(kEan8, "6901234", {0, 0, 1480, 2000});
  r.addCheckDigit = 0;
  const RecordingSurface s = Record(r);
  EXPECT_EQ(Modules(s, 140, 20, 60, true), kModules.substr(0, 57) + "101");
  // step trunc(|1480 - 25 x 20| / 7) = 140, one digit code.
  EXPECT_EQ(Texts(s), Row({{200, "6"}, {340, "9"}, {480, "0"}, {620, "1"}, {860, "2"}, {1000, "3"}, {1140, "4"}},
                          1705, 0));
}

TEST(Ean8, EmptyData) {
  auto r = Request(kEan8, "", {0, 0, 2500, 2000});
  r.addCheckDigit = 0;
  r.quietZoneMarkers = 1;
  const RecordingSurface s = Record(r);
  EXPECT_EQ(Modules(s, 700, 100, 11, true), "10101010101");
  EXPECT_EQ(Texts(s), Row({{0, "<"}, {1800, ">"}}, 1625, 0));

  r.addCheckDigit = 1;  // the check digit of nothing, 0, in the left group
  r.box = {0, 0, 3200, 2000};
  const RecordingSurface withCheck = Record(r);
  EXPECT_EQ(Modules(withCheck, 700, 100, 18, true), "101" "0001101" "01010" "101");
  EXPECT_EQ(Texts(withCheck)[1], (Written{1000, 1625, 0, "0"}));
}

TEST(Ean8, GroupedTextIsWrittenByteByByte) {
  auto r = Example();
  r.groupText = 1;
  r.groupSeparator = "-";
  r.groupSizes = "2";
  const auto texts = Texts(Record(r));
  // "69-01" and "23-41": 10 bytes, step trunc(1120 / 10) = 112.
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_EQ(texts[3], (Written{424, 1705, 0, "-"}));
  EXPECT_EQ(texts[6], (Written{860, 1705, 0, "2"}));
}

TEST(Ean8, UnknownRotationDrawsNothing) {
  EXPECT_TRUE(Record(Example(45)).Calls().empty());
  RecordingSurface s;
  barcode::DrawEan8Text(s, "6901", "2341", 45, 1, 0, 1.0f, 1, 20.0f, kBox, 1.0f);
  EXPECT_TRUE(s.Calls().empty());
}

}  // namespace
}  // namespace eanupctest
