// Industrial, Interleaved and Matrix 2 of 5, ITF-14 and OPC on a recording
// surface: module patterns, text and exact geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "barcode/twoof5/two_of_five.h"
#include "platform/recording_surface.h"

using namespace barcode;
using platform::RecordingSurface;

namespace {

constexpr int32_t kIndustrial = 17;
constexpr int32_t kInterleaved = 18;
constexpr int32_t kMatrix = 21;
constexpr int32_t kOpc = 28;
constexpr int32_t kItf14 = 29;

BarcodeRequest Request(RecordingSurface& surface, int32_t symbology, const std::string& data, int32_t check) {
  BarcodeRequest r;
  r.surface = &surface;
  r.symbology = symbology;
  r.data = data;
  r.addCheckDigit = check;
  r.showText = 0;
  r.textAlign = AlignSpread;
  r.box = {0, 0, 1000, 1000};
  return r;
}

bool Horizontal(int32_t rotation) { return rotation == 0 || rotation == 180; }

// Draws the symbol with a module of exactly 100 units (a box n x 100 long)
// and reads its modules back from the fills, in pattern order. A fill that
// is not one whole module across the whole box makes the result "misaligned".
std::string DrawnPattern(int32_t symbology, const std::string& data, int32_t check, int32_t rotation, size_t n) {
  RecordingSurface s;
  BarcodeRequest r = Request(s, symbology, data, check);
  r.rotation = rotation;
  const int32_t length = static_cast<int32_t>(n) * 100;
  r.box = Horizontal(rotation) ? BarcodeRect{0, 0, length, 1000} : BarcodeRect{0, 0, 1000, length};
  EncodeBarcode(r);
  std::string modules(n, '0');
  for (const auto& f : s.Rectangles()) {
    const int32_t a = Horizontal(rotation) ? f[0] : f[1];
    const int32_t b = Horizontal(rotation) ? f[2] : f[3];
    const int32_t c0 = Horizontal(rotation) ? f[1] : f[0];
    const int32_t c1 = Horizontal(rotation) ? f[3] : f[2];
    if (b - a != 100 || a % 100 != 0 || a < 0 || a >= length || c0 != 0 || c1 != 1000) return "misaligned";
    if (modules[a / 100] == '1') return "twice";
    modules[a / 100] = '1';
  }
  if (rotation == 180 || rotation == 270) std::reverse(modules.begin(), modules.end());
  return modules;
}

// The text as written, in one piece (AlignLeft writes it whole).
std::string ShownText(int32_t symbology, const std::string& data, int32_t check, int32_t groupText = 0,
                      const std::string& separator = {}, const std::string& sizes = {}) {
  RecordingSurface s;
  BarcodeRequest r = Request(s, symbology, data, check);
  r.showText = 1;
  r.textAlign = AlignLeft;
  r.groupText = groupText;
  r.groupSeparator = separator;
  r.groupSizes = sizes;
  EncodeBarcode(r);
  const auto writes = s.Only(RecordingSurface::Op::WriteTextAt);
  if (writes.size() != 1) return "<" + std::to_string(writes.size()) + " writes>";
  return writes[0].text;
}

// The full pattern expected for an encoded text, built from the digit tables.
std::string ExpectedPattern(int32_t symbology, const std::string& encoded) {
  switch (symbology) {
    case kIndustrial: return "11011010" + Industrial2Of5Modules(encoded) + "11010110";
    case kMatrix: {
      std::string body;
      for (char c : encoded) body += Matrix2Of5DigitModules(std::string(1, c)) + "0";
      return "11101010" + body + "1110101";
    }
    default: return "1010" + InterleaveDigitPairs(encoded) + "1101";
  }
}

struct Case {
  int32_t symbology;
  std::string data;
  int32_t check;
  std::string encoded;  // the value whose digits are drawn
  std::string shown;    // the text written
  size_t modules;
};

const Case kCases[] = {
    {kIndustrial, "1", 0, "1", "1", 28},
    {kIndustrial, "12345", 1, "123457", "123457", 88},
    {kIndustrial, "1234", 1, "12348", "12348", 76},  // the rightmost digit weighs 3
    // A byte that is not a digit is left out of the bars, the check and the text.
    {kIndustrial, "1A", 0, "1", "1", 28},
    {kIndustrial, "", 0, "", "", 16},
    {kIndustrial, "", 1, "0", "0", 28},
    {kIndustrial, "12", 1, "123", "123", 52},
    {kIndustrial, "1A2", 1, "123", "123", 52},
    {kIndustrial, "1", 2, "17", "17", 40},  // any non-zero value adds the check digit
    {kMatrix, "1", 0, "1", "1", 23},
    {kMatrix, "1A", 0, "1", "1", 23},
    {kMatrix, "", 0, "", "", 15},
    {kMatrix, "", 1, "0", "0", 23},
    {kMatrix, "12", 1, "123", "123", 39},
    {kMatrix, "1234", 2, "12348", "12348", 55},
    {kInterleaved, "12", 0, "12", "12", 22},
    {kInterleaved, "12345", 0, "012345", "012345", 50},
    {kInterleaved, "12345", 1, "123457", "123457", 50},
    {kInterleaved, "1234", 1, "012348", "012348", 50},
    {kInterleaved, "123", 1, "1236", "1236", 36},
    {kInterleaved, "123", 0, "0123", "0123", 36},
    {kInterleaved, "", 0, "", "", 8},
    {kInterleaved, "", 1, "00", "00", 22},
    {kInterleaved, "1A", 0, "01", "01", 22},
    {kInterleaved, "A1", 0, "01", "01", 22},
    {kInterleaved, "1234", 2, "012348", "012348", 50},
    {kItf14, "1540014128876", 1, "15400141288763", "15400141288763", 106},
    {kItf14, "15400141288763", 1, "15400141288763", "15400141288763", 106},
    {kItf14, "1540014128876", 0, "01540014128876", "01540014128876", 106},
    {kItf14, "", 1, "00000000000000", "00000000000000", 106},
    {kItf14, "15400141288763", 0, "15400141288763", "15400141288763", 106},
    {kOpc, "020711721", 1, "0207117219", "02071-1721-9", 78},
    {kOpc, "020711721", 0, "0020711721", "00207-1172-1", 78},
    {kOpc, "12345678901", 1, "123456789015", "12345-6789-0-15", 92},
    {kOpc, "12345", 0, "012345", "01234-5", 50},
    {kOpc, "123456789", 1, "1234567897", "12345-6789-7", 78},
    {kOpc, "12345678", 0, "12345678", "12345-678", 64},
    {kOpc, "123456789012", 0, "123456789012", "12345-6789-0-12", 92},
    {kOpc, "", 1, "00", "00", 22},
};

std::string Describe(const Case& c) {
  return "symbology " + std::to_string(c.symbology) + " data '" + c.data + "' check " + std::to_string(c.check);
}

}  // namespace

TEST(TwoOfFiveEncoders, DrawTheEncodedDigitsAtEveryRotation) {
  for (const Case& c : kCases) {
    const std::string expected = ExpectedPattern(c.symbology, c.encoded);
    ASSERT_EQ(expected.size(), c.modules) << Describe(c);
    for (int32_t rotation : {0, 90, 180, 270})
      EXPECT_EQ(DrawnPattern(c.symbology, c.data, c.check, rotation, c.modules), expected)
          << Describe(c) << " rotation " << rotation;
  }
}

TEST(TwoOfFiveEncoders, ShowTheEncodedText) {
  for (const Case& c : kCases) EXPECT_EQ(ShownText(c.symbology, c.data, c.check), c.shown) << Describe(c);
}

TEST(TwoOfFiveEncoders, WorkedPatterns) {
  EXPECT_EQ(DrawnPattern(kIndustrial, "1", 0, 0, 28), "1101101011010101011011010110");
  EXPECT_EQ(DrawnPattern(kIndustrial, "", 0, 0, 16), "1101101011010110");
  EXPECT_EQ(DrawnPattern(kMatrix, "1", 0, 0, 23), "11101010" "11010110" "1110101");
  EXPECT_EQ(DrawnPattern(kMatrix, "1A", 0, 0, 23), "11101010" "11010110" "1110101");
  EXPECT_EQ(DrawnPattern(kMatrix, "", 0, 0, 15), "111010101110101");
  EXPECT_EQ(DrawnPattern(kInterleaved, "12", 0, 0, 22), "1010" "11010010101100" "1101");
  EXPECT_EQ(DrawnPattern(kInterleaved, "1A", 0, 0, 22), DrawnPattern(kInterleaved, "01", 0, 0, 22));
  EXPECT_EQ(DrawnPattern(kInterleaved, "", 0, 0, 8), "10101101");
  EXPECT_EQ(DrawnPattern(kInterleaved, "A1", 0, 0, 22), DrawnPattern(kInterleaved, "01", 0, 0, 22));
}

TEST(TwoOfFiveEncoders, IndustrialAt180StartsOneModuleIn) {
  RecordingSurface s;
  BarcodeRequest r = Request(s, kIndustrial, "1", 0);
  r.rotation = 180;
  r.box = {0, 0, 2800, 1000};
  EncodeBarcode(r);
  ASSERT_FALSE(s.Rectangles().empty());
  EXPECT_EQ(s.Rectangles().front(), (std::vector<int32_t>{100, 0, 200, 1000}));
}

TEST(TwoOfFiveEncoders, RequestGroupingGoesOnTopOfTheOwnForm) {
  EXPECT_EQ(ShownText(kInterleaved, "12345", 1, 1, ".", "2,2"), "12.34.57");
  EXPECT_EQ(ShownText(kIndustrial, "1234", 0, 1, "", "2"), "12 34");
  EXPECT_EQ(ShownText(kMatrix, "1234", 0, 0, "-", "2"), "1234");  // groupText 0: no grouping
  EXPECT_EQ(ShownText(kOpc, "020711721", 1, 1, "", "3"), "020 71-1721-9");
  EXPECT_EQ(ShownText(kOpc, "020711721", 1, 0, "", "3"), "02071-1721-9");
}

// Interleaved "12" (22 modules) with a module of 100 units: every fill and
// every character worked out by hand at the four rotations.
TEST(TwoOfFiveEncoders, InterleavedGeometryAtTheFourRotations) {
  struct Geometry {
    int32_t rotation;
    int32_t textSide;
    BarcodeRect box;
    std::string transcript;
  };
  const Geometry cases[] = {
      {0, TextBelow, {1000, 2000, 3200, 3000},
       "fill 1000 2000 1100 2500\nfill 1200 2000 1300 2500\nfill 1400 2000 1500 2500\n"
       "fill 1500 2000 1600 2500\nfill 1700 2000 1800 2500\nfill 2000 2000 2100 2500\n"
       "fill 2200 2000 2300 2500\nfill 2400 2000 2500 2500\nfill 2500 2000 2600 2500\n"
       "fill 2800 2000 2900 2500\nfill 2900 2000 3000 2500\nfill 3100 2000 3200 2500\n"
       "escapement 0\ntext 1400 2600 0 \"1\"\ntext 2100 2600 0 \"2\"\n"},
      {180, TextAbove, {1000, 2000, 3200, 3000},
       "fill 1000 2000 1100 2500\nfill 1200 2000 1300 2500\nfill 1300 2000 1400 2500\n"
       "fill 1600 2000 1700 2500\nfill 1700 2000 1800 2500\nfill 1900 2000 2000 2500\n"
       "fill 2100 2000 2200 2500\nfill 2400 2000 2500 2500\nfill 2600 2000 2700 2500\n"
       "fill 2700 2000 2800 2500\nfill 2900 2000 3000 2500\nfill 3100 2000 3200 2500\n"
       "escapement -1800\ntext 2800 2900 -1800 \"1\"\ntext 2100 2900 -1800 \"2\"\n"},
      {90, TextBelow, {1000, 2000, 2000, 4200},
       "fill 1500 2000 2000 2100\nfill 1500 2200 2000 2300\nfill 1500 2400 2000 2500\n"
       "fill 1500 2500 2000 2600\nfill 1500 2700 2000 2800\nfill 1500 3000 2000 3100\n"
       "fill 1500 3200 2000 3300\nfill 1500 3400 2000 3500\nfill 1500 3500 2000 3600\n"
       "fill 1500 3800 2000 3900\nfill 1500 3900 2000 4000\nfill 1500 4100 2000 4200\n"
       "escapement -900\ntext 1400 2400 -900 \"1\"\ntext 1400 3100 -900 \"2\"\n"},
      {270, TextAbove, {1000, 2000, 2000, 4200},
       "fill 1500 2000 2000 2100\nfill 1500 2200 2000 2300\nfill 1500 2300 2000 2400\n"
       "fill 1500 2600 2000 2700\nfill 1500 2700 2000 2800\nfill 1500 2900 2000 3000\n"
       "fill 1500 3100 2000 3200\nfill 1500 3400 2000 3500\nfill 1500 3600 2000 3700\n"
       "fill 1500 3700 2000 3800\nfill 1500 3900 2000 4000\nfill 1500 4100 2000 4200\n"
       "escapement -2700\ntext 1100 3800 -2700 \"1\"\ntext 1100 3100 -2700 \"2\"\n"},
  };
  for (const Geometry& g : cases) {
    RecordingSurface s;
    BarcodeRequest r = Request(s, kInterleaved, "12", 0);
    r.rotation = g.rotation;
    r.showText = 1;
    r.textSide = g.textSide;
    r.box = g.box;
    EncodeBarcode(r);
    EXPECT_EQ(s.Transcript(), g.transcript) << "rotation " << g.rotation;
  }
}

TEST(TwoOfFiveEncoders, TextUsesTheRowOfEachEncoder) {
  struct Placement {
    int32_t symbology;
    std::string data;
    int32_t textAlign;
    int32_t textSide;
    BarcodeRect box;
    std::string text;  // the text lines of the transcript
  };
  const Placement cases[] = {
      // Industrial: 8 modules in, spread over |2800 - 16 x 100| / 1.
      {kIndustrial, "1", AlignSpread, TextBelow, {0, 0, 2800, 1000}, "text 800 600 0 \"1\"\n"},
      {kIndustrial, "1", AlignRight, TextBelow, {0, 0, 2800, 1000}, "text 1900 600 0 \"1\"\n"},
      // Matrix: 7 modules in; text above at 0 degrees.
      {kMatrix, "1", AlignLeft, TextAbove, {0, 0, 2300, 1000}, "text 700 100 0 \"1\"\n"},
      {kMatrix, "1", AlignSpread, TextBelow, {0, 0, 2300, 1000}, "text 700 600 0 \"1\"\n"},
      // Interleaved and OPC: 4 modules in, centred without margins.
      {kInterleaved, "12", AlignCentre, TextBelow, {0, 0, 2200, 1000}, "text 1000 600 0 \"12\"\n"},
      {kOpc, "12", AlignLeft, TextBelow, {0, 0, 2200, 1000}, "text 400 600 0 \"12\"\n"},
  };
  for (const Placement& p : cases) {
    RecordingSurface s;
    BarcodeRequest r = Request(s, p.symbology, p.data, 0);
    r.showText = 1;
    r.textAlign = p.textAlign;
    r.textSide = p.textSide;
    r.box = p.box;
    EncodeBarcode(r);
    std::string texts;
    for (const auto& w : s.Only(RecordingSurface::Op::WriteTextAt))
      texts += "text " + std::to_string(w.a) + " " + std::to_string(w.b) + " " + std::to_string(w.escapement) +
               " \"" + w.text + "\"\n";
    EXPECT_EQ(texts, p.text) << "symbology " << p.symbology << " align " << p.textAlign;
    // The bars leave the band of TextHeight + 200 on the text side.
    for (const auto& f : s.Rectangles()) {
      if (p.textSide == TextBelow) {
        EXPECT_EQ(f[1], 0);
        EXPECT_EQ(f[3], 500);
      } else {
        EXPECT_EQ(f[1], 500);
        EXPECT_EQ(f[3], 1000);
      }
    }
  }
}

TEST(TwoOfFiveEncoders, TextBandIsMeasuredOnTheData) {
  // Empty data with the check digit shows "00", but the band is measured on
  // the empty data: 0 + 200.
  RecordingSurface s;
  BarcodeRequest r = Request(s, kInterleaved, "", 1);
  r.showText = 1;
  r.box = {0, 0, 2200, 1000};
  EncodeBarcode(r);
  ASSERT_FALSE(s.Rectangles().empty());
  for (const auto& f : s.Rectangles()) EXPECT_EQ(f[3], 800);
  EXPECT_EQ(s.Transcript().substr(s.Transcript().find("escapement")),
            "escapement 0\ntext 400 600 0 \"0\"\ntext 1100 600 0 \"0\"\n");
}

TEST(TwoOfFiveEncoders, NoTextUnlessShowTextIsOne) {
  for (int32_t symbology : {kIndustrial, kInterleaved, kMatrix, kOpc, kItf14}) {
    for (int32_t showText : {0, 2, -1}) {
      RecordingSurface s;
      BarcodeRequest r = Request(s, symbology, "123456", 1);
      r.showText = showText;
      EncodeBarcode(r);
      EXPECT_TRUE(s.Only(RecordingSurface::Op::WriteTextAt).empty());
      EXPECT_TRUE(s.Only(RecordingSurface::Op::SetFontEscapement).empty());
      ASSERT_FALSE(s.Rectangles().empty());
      for (const auto& f : s.Rectangles()) {
        EXPECT_EQ(f[1], 0);
        EXPECT_EQ(f[3], 1000);  // no band
      }
    }
  }
}

TEST(TwoOfFiveEncoders, OtherRotationsDrawNothing) {
  for (int32_t symbology : {kIndustrial, kInterleaved, kMatrix, kOpc, kItf14}) {
    for (int32_t rotation : {45, 360, -90}) {
      RecordingSurface s;
      BarcodeRequest r = Request(s, symbology, "123456", 1);
      r.showText = 1;
      r.rotation = rotation;
      EncodeBarcode(r);
      EXPECT_TRUE(s.Rectangles().empty());
      EXPECT_TRUE(s.Only(RecordingSurface::Op::WriteTextAt).empty());
    }
  }
}

// ITF-14 draws the Interleaved 2 of 5 symbol of exactly 14 digits: the data
// padded to them, the check digit added with the flag; a wrong check digit
// and more digits are refused.
TEST(TwoOfFiveEncoders, Itf14DrawsTheInterleavedSymbolOfItsFourteenDigits) {
  const std::tuple<std::string, int32_t, std::string> cases[] = {
      {"1540014128876", 1, "15400141288763"},  {"15400141288763", 1, "15400141288763"},
      {"15400141288763", 0, "15400141288763"}, {"12348", 0, "00000000012348"},
      {"12345", 1, "00000000123457"},
      // A byte that is not a digit is dropped before the number is formed.
      {"1A", 0, "00000000000001"},             {"\xD6\xD0" "12", 0, "00000000000012"},
      {"15400A4128876", 1, "01540041288764"},
  };
  for (const auto& [data, check, digits] : cases) {
    for (int32_t rotation : {0, 90, 180, 270}) {
      for (int32_t textSide : {TextBelow, TextAbove}) {
        RecordingSurface a, b;
        BarcodeRequest ra = Request(a, kInterleaved, digits, 0);
        ra.rotation = rotation;
        ra.showText = 1;
        ra.textSide = textSide;
        ra.box = {1000, 1000, 5123, 3777};
        BarcodeRequest rb = ra;
        rb.surface = &b;
        rb.symbology = kItf14;
        rb.data = data;
        rb.addCheckDigit = check;
        EncodeBarcode(ra);
        EncodeBarcode(rb);
        // Drawing calls only: the text band is measured on each one's data.
        EXPECT_FALSE(a.Rectangles().empty());
        EXPECT_EQ(a.Transcript(), b.Transcript()) << data << " " << check << " " << rotation;
      }
    }
  }
  const std::pair<std::string, int32_t> refused[] = {
      {"15400141288760", 1}, {"15400141288760", 0}, {"12345", 0}, {"154001412887639", 0}, {"154001412887639", 1}};
  for (const auto& [data, check] : refused) EXPECT_FALSE(CheckBarcodeData(kItf14, data, check).Encodable()) << data;
}

TEST(TwoOfFiveEncoders, AnyInputDrawsWithoutFault) {
  std::mt19937 random(5);
  std::string noise(1000, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  const std::string inputs[] = {"",
                                std::string(1, '\0'),
                                "\xFF",
                                "\xD6\xD0\xCE\xC4",
                                "1\xD6",
                                std::string(1000, '7'),
                                std::string(999, '3'),
                                noise};
  const BarcodeRect boxes[] = {{0, 0, 0, 0}, {5000, 3000, 1000, 1000}, {0, 0, 4000, 100}, {0, 0, 3, 3}};
  for (int32_t symbology : {kIndustrial, kInterleaved, kMatrix, kOpc, kItf14}) {
    for (const std::string& data : inputs) {
      for (int32_t check : {0, 1}) {
        for (int32_t rotation : {0, 90, 180, 270}) {
          for (const BarcodeRect& box : boxes) {
            RecordingSurface s;
            BarcodeRequest r = Request(s, symbology, data, check);
            r.rotation = rotation;
            r.showText = 1;
            r.box = box;
            const std::string before = r.data;
            EncodeBarcode(r);
            EXPECT_EQ(r.data, before);
            EXPECT_FALSE(s.Rectangles().empty());  // start and stop at least
          }
        }
      }
    }
  }
}

TEST(TwoOfFiveEncoders, LongDataShrinksTheModule) {
  // 1000 digits of Industrial 2 of 5: 16 + 12 000 modules in the box.
  EXPECT_EQ(DrawnPattern(kIndustrial, std::string(1000, '0'), 0, 0, 12016),
            ExpectedPattern(kIndustrial, std::string(1000, '0')));
}
