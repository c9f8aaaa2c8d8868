// PostNet and Planet: correction digit, bar patterns (against published USPS
// examples), the two-height walk at the four rotations, and the text.
#include <gtest/gtest.h>

#include <algorithm>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "barcode/postal/postal.h"
#include "platform/recording_surface.h"

using barcode::BarcodeRect;
using barcode::BarcodeRequest;
using platform::RecordingSurface;
using Rects = std::vector<std::vector<int32_t>>;

namespace postaltest {
barcode::BarcodeRequest PostalRequest(int32_t symbology, const std::string& data, platform::DrawingSurface& surface,
                                      const BarcodeRect& box);
std::string DrawnWith(int32_t symbology, const std::string& data, int32_t addCheckDigit, int32_t rotation,
                      int32_t starredText, const std::string& wideRatio, float scale);
}

namespace {

constexpr int32_t kPostNet = 11;
constexpr int32_t kPlanet = 39;

BarcodeRequest Request(int32_t symbology, const std::string& data, RecordingSurface& surface,
                       const BarcodeRect& box = {0, 1000, 6300, 2000}) {
  return postaltest::PostalRequest(symbology, data, surface, box);
}

// Bars as drawn at 0 degrees, left to right: "1" reaches the top of the band
// at lo, "0" does not.
std::string BarsDrawn(int32_t symbology, const std::string& data, int32_t lo = 1000) {
  RecordingSurface surface;
  barcode::EncodeBarcode(Request(symbology, data, surface));
  Rects rects = surface.Rectangles();
  std::sort(rects.begin(), rects.end());
  std::string bars;
  for (const auto& r : rects) bars += r[1] == lo ? '1' : '0';
  return bars;
}

TEST(PostNetCheckDigit, MakesTheDigitSumAMultipleOfTen) {
  struct Case {
    std::string data, check;
  };
  const Case cases[] = {
      {"12345", "5"},       {"123456789", "5"}, {"123456782", "2"},  // digit sum 38
      {"", "0"},            {"1234A", "0"},     {"55555", "5"},
      {"555551234", "5"},   {"19", "0"},        {"\xB0\xA1" "7", "3"},
      {std::string(1000, '9'), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(barcode::PostNetCheckDigit(c.data), c.check) << c.data;
}

TEST(PostNetDigitBars, PublishedTablesAndNothingElse) {
  const char* postnet[] = {"11000", "00011", "00101", "00110", "01001", "01010", "01100", "10001", "10010", "10100"};
  for (int d = 0; d < 10; ++d) {
    const std::string digit(1, static_cast<char>('0' + d));
    EXPECT_EQ(barcode::PostNetDigitBars(digit), postnet[d]);
    // Planet exchanges full and short bars.
    std::string planet = postnet[d];
    for (char& c : planet) c = c == '1' ? '0' : '1';
    EXPECT_EQ(barcode::PlanetDigitBars(digit), planet);
  }
  for (const std::string other : {"", "A", "12", " ", "\xB0"}) {
    EXPECT_EQ(barcode::PostNetDigitBars(other), "");
    EXPECT_EQ(barcode::PlanetDigitBars(other), "");
  }
}

TEST(PostNetSymbol, PublishedExamples) {
  // USPS Publication 25, Exhibit 4-1: delivery point code 12345678901, correction digit 4.
  EXPECT_EQ(BarsDrawn(kPostNet, "12345678901"),
            "10001100101001100100101010011001000110010101001100000011010011");
  // The ZIP+4 code 55555-1234 with correction digit 5 as drawn in the POSTNET article.
  EXPECT_EQ(BarsDrawn(kPostNet, "555551234"), "1010100101001010010100101000011001010011001001010101");
  // ZIP+4 12345-6789: correction digit 5, 52 bars.
  EXPECT_EQ(BarsDrawn(kPostNet, "123456789"),
            "1" "00011" "00101" "00110" "01001" "01010" "01100" "10001" "10010" "10100" "01010" "1");
  // Five-digit ZIP 12345: 32 bars.
  EXPECT_EQ(BarsDrawn(kPostNet, "12345"), "1" "00011" "00101" "00110" "01001" "01010" "01010" "1");
  // USPS Publication 197, Exhibits 4 and 6: 13 PLANET digits and their correction digit.
  EXPECT_EQ(BarsDrawn(kPlanet, "4012345235636"),
            "110110001111110011010110011011010101110101100110101100111100110011100111");
  EXPECT_EQ(BarsDrawn(kPlanet, "5020140235635"),
            "110101001111101000111111001011000111110101100110101100111100110101101101");
}

TEST(PostNetSymbol, EdgeCasesOfTheData) {
  EXPECT_EQ(BarsDrawn(kPostNet, ""), "1110001");
  EXPECT_EQ(BarsDrawn(kPlanet, ""), "1001111");
  EXPECT_EQ(BarsDrawn(kPostNet, "123456782").size(), 52u);
  // A letter draws nothing and counts 0: 1234 and the correction digit 0.
  EXPECT_EQ(BarsDrawn(kPostNet, "1234A"), "1" "00011" "00101" "00110" "01001" "11000" "1");
  // A two-byte character is left out whole, its digit second byte too.
  EXPECT_EQ(BarsDrawn(kPostNet, "\xB0\x31"), BarsDrawn(kPostNet, ""));
}

TEST(PostNetSymbol, BarWidthSplitsTheLengthIntoBarsAndGaps) {
  // 12345: 32 bars, p = 6300 / 63 = 100; bar k starts at 200 k.
  RecordingSurface surface;
  barcode::EncodeBarcode(Request(kPostNet, "12345", surface));
  const Rects rects = surface.Rectangles();
  ASSERT_EQ(rects.size(), 32u);
  for (size_t k = 0; k < rects.size(); ++k) {
    EXPECT_EQ(rects[k][0], static_cast<int32_t>(200 * k));
    EXPECT_EQ(rects[k][2], static_cast<int32_t>(200 * k + 100));
  }
  // Empty data: 7 bars, p = 6500 / 13 = 500; the last ends on the far edge.
  RecordingSurface empty;
  barcode::EncodeBarcode(Request(kPlanet, "", empty, {0, 0, 6500, 1000}));
  EXPECT_EQ(empty.Rectangles().back(), (std::vector<int32_t>{6000, 0, 6500, 1000}));
}

TEST(PostNetWalk, FullAndShortBarsAtEachRotation) {
  struct Case {
    int32_t rotation;
    int32_t showText, textSide;
    BarcodeRect box;
    std::vector<int32_t> full, shortBar;  // across: {from, to}
  };
  const BarcodeRect wide{0, 1000, 1300, 2000}, tall{0, 0, 1000, 1300};
  const Case cases[] = {
      {0, 0, 0, wide, {1000, 2000}, {1600, 2000}},
      {0, 1, 1, wide, {1500, 2000}, {1800, 2000}},
      {0, 1, 0, wide, {1000, 1500}, {1300, 1500}},
      {90, 0, 0, tall, {0, 1000}, {0, 400}},
      {180, 0, 0, wide, {1000, 2000}, {1000, 1400}},
      {270, 0, 0, tall, {0, 1000}, {600, 1000}},
  };
  for (const Case& c : cases) {
    // "1000001": bar width 100, bars at 0, 200 .. 1200 along the walk.
    RecordingSurface surface;
    const float p = barcode::DrawTwoHeightBars(surface, "1000001", "xyz", c.rotation, c.showText, c.textSide, c.box);
    EXPECT_EQ(p, 100.0f);
    const Rects rects = surface.Rectangles();
    ASSERT_EQ(rects.size(), 7u);
    const bool alongX = c.rotation == 0 || c.rotation == 180;
    for (size_t k = 0; k < 7; ++k) {
      const auto& r = rects[k];
      EXPECT_EQ(alongX ? r[0] : r[1], static_cast<int32_t>(200 * k));
      EXPECT_EQ(alongX ? r[2] : r[3], static_cast<int32_t>(200 * k + 100));
      const std::vector<int32_t> across = alongX ? std::vector<int32_t>{r[1], r[3]} : std::vector<int32_t>{r[0], r[2]};
      // A symmetric pattern: the same bars are short at every rotation.
      EXPECT_EQ(across, k >= 1 && k <= 5 ? c.shortBar : c.full) << c.rotation << " bar " << k;
    }
  }
}

TEST(PostNetWalk, TurnedSymbolsAreWalkedFromTheirLastBar) {
  // "10": at 180 the short bar comes first (at the left), at 270 at the top.
  for (int32_t rotation : {180, 270}) {
    RecordingSurface surface;
    barcode::DrawTwoHeightBars(surface, "10", "", rotation, 0, 0, {0, 0, 300, 300});
    const Rects rects = surface.Rectangles();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rotation == 180 ? rects[0][3] : rects[0][0], rotation == 180 ? 120 : 180) << rotation;
    EXPECT_EQ(rects[1], (std::vector<int32_t>{rotation == 180 ? 200 : 0, rotation == 180 ? 0 : 200, 300, 300}));
  }
}

TEST(PostNetText, DisplaysTheDataWithItsCorrectionDigit) {
  RecordingSurface surface;
  BarcodeRequest r = Request(kPostNet, "12345", surface);
  r.showText = 1;
  r.addCheckDigit = 0;  // not read: the digit is always there
  barcode::EncodeBarcode(r);
  // Band 1000..1500; text at y = 2000 - 300 - 100; spread from 2 bar widths in,
  // step trunc((6300 - 4 x 100) / 6) = 983.
  const std::string bars = "1" "00011" "00101" "00110" "01001" "01010" "01010" "1";
  std::string expected;
  for (int k = 0; k < 32; ++k) {
    const bool full = bars[k] == '1';
    expected += "fill " + std::to_string(200 * k) + (full ? " 1000 " : " 1300 ") + std::to_string(200 * k + 100) +
                " 1500\n";
  }
  expected += "escapement 0\n";
  const char* digits = "123455";
  for (int k = 0; k < 6; ++k)
    expected += "text " + std::to_string(200 + 983 * k) + " 1600 0 \"" + std::string(1, digits[k]) + "\"\n";
  EXPECT_EQ(surface.Transcript(), expected);
}

// The text is what the bars carry: a letter is not shown, as it is not drawn.
TEST(PostNetText, ShowsOnlyTheDigitsDrawn) {
  for (int32_t symbology : {kPostNet, kPlanet}) {
    RecordingSurface surface;
    BarcodeRequest r = Request(symbology, "12A3" "\x81\x30\x81\x30" "4", surface);  // a four-byte character too
    r.showText = 1;
    r.textAlign = barcode::AlignLeft;
    barcode::EncodeBarcode(r);
    const auto texts = surface.Only(RecordingSurface::Op::WriteTextAt);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "12340");
  }
}

TEST(PostNetText, ChecksFlagsAndRotationsThatChangeNothingOrEverything) {
  using postaltest::DrawnWith;
  for (int32_t symbology : {kPostNet, kPlanet}) {
    EXPECT_EQ(DrawnWith(symbology, "1234", 0, 0, 0, "2.0", 1.0f), DrawnWith(symbology, "1234", 1, 0, 1, "3.5", 0.0f));
    // No bars and no text at a rotation none of the four.
    EXPECT_EQ(DrawnWith(symbology, "1234", 1, 45, 0, "2.0", 1.0f), "");
  }
}

}  // namespace
