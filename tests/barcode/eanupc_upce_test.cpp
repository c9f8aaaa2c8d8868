// UPC-E: data forms, parity, exact geometry and text on a recording surface.
#include <gtest/gtest.h>

#include "barcode/barcode.h"
#include "barcode/eanupc/ean_codes.h"
#include "barcode/eanupc/ean_upc_text.h"
#include "eanupc_test_helpers.h"

namespace eanupctest {
namespace {

using barcode::BarcodeRect;

constexpr int32_t kUpcE = 31;
const BarcodeRect kBox{0, 0, 1300, 2000};
const std::string k123456 = "101011001100100110111101001110101110010101111010101";

TEST(UpcE, WorkedExample) {
  const RecordingSurface s = Record(Request(kUpcE, "123456", kBox));
  EXPECT_EQ(Modules(s, 140, 20, 51, true), k123456);
  const auto rects = s.Rectangles();
  EXPECT_EQ(rects.front(), (std::vector<int32_t>{140, 0, 160, 1805}));
  for (size_t i = 2; i + 3 < rects.size(); ++i) EXPECT_EQ(rects[i][3], 1705) << i;
  EXPECT_EQ(rects.back(), (std::vector<int32_t>{1140, 0, 1160, 1805}));
  EXPECT_EQ(Texts(s), Row({{0, "0"}, {200, "1"}, {340, "2"}, {480, "3"}, {620, "4"}, {760, "5"}, {900, "6"},
                           {1160, "5"}},
                          1705, 0));
  EXPECT_EQ(FontCalls(s), (std::vector<std::string>{"f 7", "e 0", "w 0", "e 0", "f 9", "e 0", "w 1", "w 2", "w 3",
                                                    "w 4", "w 5", "w 6", "f 7", "w 5", "f 9"}));
}

TEST(UpcE, HalfTurn) {
  const RecordingSurface s = Record(Request(kUpcE, "123456", kBox, 180));
  EXPECT_EQ(s.Rectangles().front(), (std::vector<int32_t>{140, 195, 160, 2000}));
  EXPECT_EQ(Modules(s, 140, 20, 51, true), Reversed(k123456));
  EXPECT_EQ(Texts(s), Row({{1300, "0"}, {1100, "1"}, {960, "2"}, {820, "3"}, {680, "4"}, {540, "5"}, {400, "6"},
                           {140, "5"}},
                          295, -1800));
}

TEST(UpcE, DataForms) {
  struct Case {
    std::string data;
    int32_t addCheckDigit;
    std::string numberSystem, digits, encodedCheck, shownCheck;
  };
  const Case cases[] = {
      {"123456", 1, "0", "123456", "5", "5"},
      {"01234565", 1, "0", "123456", "5", "5"},
      {"012345", 1, "0", "012345", "7", "7"},
      {"654321", 1, "0", "654321", "7", "7"},
      {"", 1, "0", "000000", "0", "0"},
      {"123", 1, "0", "000123", "3", "3"},
      {"012345678", 1, "0", "123456", "5", "5"},  // bytes between the 7th and the last are ignored
      {"11234565", 1, "1", "123456", "2", "2"},   // number system 1 is encoded
      {"1123456", 1, "1", "123456", "2", "2"},
      {"0123456", 1, "0", "123456", "5", "5"},
      // Without the check flag the parity still carries the check digit, and
      // the text shows it, so text and symbol agree.
      {"123456", 0, "0", "123456", "5", "5"},
      {"1123456", 0, "1", "123456", "2", "2"},
      {"01234565", 0, "0", "123456", "5", "5"},
      // Only 0 and 1 exist: another number system is encoded, and shown, as 0.
      {"21234565", 1, "0", "123456", "5", "5"},
      {"9123456", 0, "0", "123456", "5", "5"},
  };
  for (const Case& c : cases) {
    auto r = Request(kUpcE, c.data, kBox);
    r.addCheckDigit = c.addCheckDigit;
    const RecordingSurface s = Record(r);
    const std::string parity = c.numberSystem == "1" ? barcode::UpcEParityNs1(c.encodedCheck, c.digits)
                                                     : barcode::UpcEParityNs0(c.encodedCheck, c.digits);
    EXPECT_EQ(Modules(s, 140, 20, 51, true), "101" + parity + "010101") << c.data;
    std::vector<std::string> written;
    for (const Written& w : Texts(s)) written.push_back(w.text);
    std::vector<std::string> expected = {c.numberSystem};
    for (char d : c.digits) expected.push_back(std::string(1, d));
    expected.push_back(c.shownCheck);
    EXPECT_EQ(written, expected) << c.data;
  }
  // A wrong check digit is refused, never replaced: nothing is drawn.
  for (int32_t check : {0, 1}) {
    auto r = Request(kUpcE, "01234560", kBox);
    r.addCheckDigit = check;
    RecordingSurface s;
    r.surface = &s;
    const barcode::DataCheck refused = barcode::DrawBarcode(r);
    EXPECT_EQ(refused.fault, barcode::DataFault::CheckDigit);
    EXPECT_EQ(refused.expected, "5");
    EXPECT_TRUE(s.Calls().empty());
  }
}

TEST(UpcE, TextAboveNoTextAndOtherShowTextValues) {
  auto r = Request(kUpcE, "123456", kBox);
  r.textSide = barcode::TextAbove;
  const RecordingSurface above = Record(r);
  EXPECT_EQ(above.Rectangles().front(), (std::vector<int32_t>{140, 295, 160, 2000}));
  EXPECT_EQ(above.Rectangles()[2], (std::vector<int32_t>{220, 295, 240, 1900}));
  for (const Written& w : Texts(above)) EXPECT_EQ(w.y, 2);

  r.showText = 2;  // laid out as with text, nothing written
  const RecordingSurface two = Record(r);
  EXPECT_EQ(two.Rectangles(), above.Rectangles());
  EXPECT_TRUE(FontCalls(two).empty());

  r.showText = 0;
  EXPECT_EQ(Record(r).Rectangles(), Record(Request(kUpcE, "123456", kBox)).Rectangles());
}

TEST(UpcE, LongBarsReachBelowAWideBox) {
  const RecordingSurface s = Record(Request(kUpcE, "123456", {0, 0, 6500, 2000}));
  // m = 100 > F / 4: guard bars end at 2000 + 400 - 275.
  EXPECT_EQ(s.Rectangles().front(), (std::vector<int32_t>{700, 0, 800, 2125}));
}

TEST(UpcE, FontSizes) {
  auto r = Request(kUpcE, "123456", kBox);
  r.textFontSize = 10;
  std::vector<int32_t> sizes;
  for (const auto& c : Record(r).Only(Op::SetFontSize)) sizes.push_back(c.a);
  EXPECT_EQ(sizes, (std::vector<int32_t>{8, 10, 8, 10}));
  r.scale = 0.5f;
  sizes.clear();
  for (const auto& c : Record(r).Only(Op::SetFontSize)) sizes.push_back(c.a);
  EXPECT_EQ(sizes, (std::vector<int32_t>{3, 5, 3, 5}));
}

TEST(UpcE, QuarterTurns) {
  const RecordingSurface s90 = Record(Request(kUpcE, "123456", {0, 0, 2000, 1300}, 90));
  EXPECT_EQ(Modules(s90, 140, 20, 51, false), k123456);
  EXPECT_EQ(Texts(s90).back(), (Written{295, 1160, -900, "5"}));
  const RecordingSurface s270 = Record(Request(kUpcE, "123456", {0, 0, 2000, 1300}, 270));
  EXPECT_EQ(Modules(s270, 140, 20, 51, false), Reversed(k123456));
  EXPECT_EQ(Texts(s270).front(), (Written{1705, 1300, -2700, "0"}));
  EXPECT_EQ(Texts(s270).back(), (Written{1705, 140, -2700, "5"}));
}

TEST(UpcE, UnknownRotationDrawsNothing) {
  EXPECT_TRUE(Record(Request(kUpcE, "123456", kBox, 45)).Calls().empty());
  RecordingSurface s;
  barcode::DrawUpcEText(s, "0", "123456", "5", 45, 1.0f, 9, 1, 0, 20.0f, kBox, 1.0f);
  EXPECT_TRUE(s.Calls().empty());
}

}  // namespace
}  // namespace eanupctest
