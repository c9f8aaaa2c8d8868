// The Code 128 family drawn on a recording surface: bars module by module,
// the text band and the human-readable text.
#include <gtest/gtest.h>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "barcode/code128.h"
#include "platform/recording_surface.h"

namespace barcode {
namespace {

using platform::RecordingSurface;

constexpr int32_t kModule = 10;  // surface units per module in the bar tests

std::string Modules(std::initializer_list<int32_t> values) {
  std::string s;
  for (int32_t v : values) s += Code128ValueModules(v);
  return s + kCode128StopModules;
}

BarcodeRequest Request(int32_t symbology, const std::string& data, int32_t addCheckDigit = 1) {
  BarcodeRequest r;
  r.symbology = symbology;
  r.data = data;
  r.addCheckDigit = addCheckDigit;
  r.showText = 0;
  r.groupText = symbology == 24 ? 1 : 0;
  r.groupSizes = symbology == 24 ? "5,5,5,5" : "";
  return r;
}

// Draws the request at 0 degrees without text in a box of `modules` modules
// of 10 units and reads the dark modules back from the rectangles.
std::string DrawnModules(BarcodeRequest r, size_t modules) {
  RecordingSurface surface;
  r.surface = &surface;
  r.rotation = 0;
  r.showText = 0;
  r.box = {0, 0, static_cast<int32_t>(modules) * kModule, 1000};
  EncodeBarcode(r);
  std::string out(modules, '0');
  for (const auto& rect : surface.Rectangles()) {
    if (rect[2] - rect[0] != kModule || rect[0] % kModule != 0 || rect[1] != 0 || rect[3] != 1000)
      return "bar off the module grid";
    const size_t i = static_cast<size_t>(rect[0] / kModule);
    if (i >= modules) return "bar outside the box";
    out[i] = '1';
  }
  return out;
}

struct BarsCase {
  const char* name;
  int32_t symbology;
  std::string data;
  int32_t addCheckDigit;
  std::string expected;
};

void PrintTo(const BarsCase& c, std::ostream* os) { *os << c.name; }

class Code128Bars : public testing::TestWithParam<BarsCase> {};

TEST_P(Code128Bars, DrawsTheExpectedModules) {
  const BarsCase& c = GetParam();
  EXPECT_EQ(DrawnModules(Request(c.symbology, c.data, c.addCheckDigit), c.expected.size()), c.expected);
}

// The check character is always drawn; addCheckDigit does not change the bars
// of these entries.
INSTANTIATE_TEST_SUITE_P(
    Code128, Code128Bars,
    testing::Values(
        BarsCase{"SetB_AB", 8, "AB", 1,
                 "11010010000"
                 "10100011000"
                 "10001011000"
                 "11110101110"
                 "1100011101011"},
        BarsCase{"SetB_AB_NoCheckAsked", 8, "AB", 0, Modules({104, 33, 34, 102})},
        BarsCase{"SetC_OddPadded", 9, "12345", 1, Modules({105, 1, 23, 45, 81})},
        BarsCase{"SetA_Empty", 7, "", 1, Modules({103, 0})},
        BarsCase{"SetB_Empty", 8, "", 1, Modules({104, 1})},
        BarsCase{"SetC_Empty", 9, "", 0, Modules({105, 2})},
        BarsCase{"SetA_UpperAndDigits", 7, "A1_", 1, Modules({103, 33, 17, 63, (103 + 33 + 34 + 189) % 103})},
        // Set A reaches lower case through a Shift before each character.
        BarsCase{"SetA_LowerCaseByShift", 7, "abc", 1, Modules({103, 98, 65, 98, 66, 98, 67, 30})},
        BarsCase{"SetB_LowerCase", 8, "abc", 1, Modules({104, 65, 66, 67, (104 + 65 + 132 + 201) % 103})},
        // Set A carries the control characters, NUL to US, as the values 64 to 95.
        BarsCase{"SetA_ControlCharacter", 7, "A\x01" "B", 1, Modules({103, 33, 65, 34, 59})},
        BarsCase{"SetA_AllControlCharacters", 7, std::string("\0\x1f", 2), 1, Modules({103, 64, 95, 48})},
        BarsCase{"SetB_KeylessByteTakesNoPosition", 8, "A\x7f" "B", 1, Modules({104, 33, 34, 102})},
        // A non-digit is left out before the digits are paired: 124 is 0124.
        BarsCase{"SetC_NonDigitLeftOut", 9, "12A4", 1, Modules({105, 1, 24, 51})},
        BarsCase{"EanUcc128C", 16, "123456", 1, Modules({105, 102, 12, 34, 56, 42})},
        BarsCase{"EanUcc128C_NoCheckAsked", 16, "123456", 0, Modules({105, 102, 12, 34, 56, 42})},
        BarsCase{"EanUcc128A_Digits", 14, "123456", 1, Modules({103, 102, 17, 18, 19, 20, 21, 22, 28})},
        BarsCase{"EanUcc128B_Digits", 15, "123456", 1, Modules({104, 102, 17, 18, 19, 20, 21, 22, 29})},
        BarsCase{"EanUcc128C_Odd", 16, "12345", 1, Modules({105, 102, 1, 23, 45, (207 + 2 + 69 + 180) % 103})},
        BarsCase{"EanUcc128C_KeylessPair", 16, "12AB56", 1, Modules({105, 102, 12, 56, 90})},
        BarsCase{"EanUcc128A_LowerCaseByShift", 14, "abc", 1, Modules({103, 102, 98, 65, 98, 66, 98, 67, 6})},
        BarsCase{"EanUcc128A_ControlCharacter", 14, "A\tB", 1, Modules({103, 102, 33, 73, 34, 8})},
        BarsCase{"EanUcc128B_ControlCharacterLeftOut", 15, "A\tB", 1, Modules({104, 102, 33, 34, 65})},
        BarsCase{"EanUcc128B_LowerCase", 15, "abc", 1, Modules({104, 102, 65, 66, 67, 81})},
        BarsCase{"Emc", 24, "2100000144000000918388", 1,
                 Modules({105, 102, 21, 0, 0, 1, 44, 0, 0, 0, 91, 83, 88, 101})},
        BarsCase{"EmcEmpty", 24, "", 1, Modules({105, 102, 1})},
        BarsCase{"Sscc18", 26, "00718908562723189", 1,
                 Modules({105, 102, 0, 0, 71, 89, 8, 56, 27, 23, 18, 96, 48})},
        BarsCase{"Sscc18_CheckDigitGiven", 26, "007189085627231896", 0,
                 Modules({105, 102, 0, 0, 71, 89, 8, 56, 27, 23, 18, 96, 48})},
        // 17 digits without the check flag: the leading "0" of 18 digits.
        BarsCase{"Sscc18_OddDigits", 26, "00718908562723189", 0,
                 Modules({105, 102, 0, 0, 7, 18, 90, 85, 62, 72, 31, 89,
                          (207 + 0 * 2 + 0 * 3 + 7 * 4 + 18 * 5 + 90 * 6 + 85 * 7 + 62 * 8 + 72 * 9 + 31 * 10 +
                           89 * 11) % 103})},
        // Empty data is the number 0: eighteen zeros, with or without the flag.
        BarsCase{"Sscc18_EmptyWithCheckDigit", 26, "", 1, Modules({105, 102, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})},
        BarsCase{"Sscc18_Empty", 26, "", 0, Modules({105, 102, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})},
        BarsCase{"EanUcc14", 36, "1061414100041", 1, Modules({105, 102, 1, 10, 61, 41, 41, 0, 4, 15, 71})},
        BarsCase{"SwissPostParcel", 37, "993413796700168509", 1,
                 Modules({105, 99, 34, 13, 79, 67, 0, 16, 85, 9, 84})},
        BarsCase{"SwissPostParcel_Empty", 37, "", 0, Modules({105, 2})}),
    [](const testing::TestParamInfo<BarsCase>& info) { return std::string(info.param.name); });

// Module counts of the worked examples.
TEST(Code128Bars, ModuleCounts) {
  EXPECT_EQ(Code128SymbolModules(kCode128SetB, false, {33, 34}).size(), 57u);
  EXPECT_EQ(Code128SymbolModules(kCode128SetA, false, {}).size(), 35u);
  EXPECT_EQ(Code128SymbolModules(kCode128SetC, true, {12, 34, 56}).size(), 79u);
  EXPECT_EQ(Code128SymbolModules(kCode128SetA, true, {17, 18, 19, 20, 21, 22}).size(), 112u);
  EXPECT_EQ(Code128SymbolModules(kCode128SetC, true, {21, 0, 0, 1, 44, 0, 0, 0, 91, 83, 88}).size(), 167u);
  EXPECT_EQ(Code128SymbolModules(kCode128SetC, true, {0, 0, 71, 89, 8, 56, 27, 23, 18, 96}).size(), 156u);
  EXPECT_EQ(Code128SymbolModules(kCode128SetC, true, {1, 10, 61, 41, 41, 0, 4, 15}).size(), 134u);
  EXPECT_EQ(Code128SymbolModules(kCode128SetC, false, {99, 34, 13, 79, 67, 0, 16, 85, 9}).size(), 134u);
}

// The human-readable text each entry writes, spread over the box.
struct TextCase {
  const char* name;
  BarcodeRequest request;
  std::string expected;  // the characters written one by one, concatenated
};

std::string SpreadText(BarcodeRequest r) {
  RecordingSurface surface;
  r.surface = &surface;
  r.showText = 1;
  r.textAlign = AlignSpread;
  r.box = {0, 0, 20000, 2000};
  EncodeBarcode(r);
  std::string written;
  for (const auto& call : surface.Only(RecordingSurface::Op::WriteTextAt)) written += call.text;
  return written;
}

TEST(Code128Text, EachEntryShowsItsText) {
  struct Case {
    int32_t symbology;
    std::string data;
    int32_t addCheckDigit;
    std::string expected;
  };
  const Case cases[] = {
      {7, "abc", 1, "abc"},  // carried by shifts
      {8, "A\x01" "B", 1, "AB"},  // what no set holds is not shown
      {7, "A\x01" "B", 1, "A B"},  // a control character of set A shows as a blank
      {14, "\tA\x1b", 1, " A "},
      {9, "12345", 1, "012345"},
      {9, "12A4", 1, "0124"},
      {14, "(01)", 1, "(01)"},
      {16, "12345", 1, "012345"},
      {16, "12AB56", 1, "1256"},
      {24, "2100000144000000918388", 1, "00000 14400 00009 18388"},
      {24, "210000014400000091838", 1, "10000 01440 00000 91838"},
      {24, "21000001440000009183881234", 1, "00000 14400 00009 18388 1234"},
      {24, "12", 1, ""},
      {24, "", 1, ""},
      {26, "00718908562723189", 1, "(00)007189085627231896"},
      {26, "007189085627231896", 0, "(00)007189085627231896"},
      {26, "00718908562723189", 0, "(00)000718908562723189"},
      {26, "", 0, "(00)000000000000000000"},
      {26, "", 1, "(00)000000000000000000"},
      {36, "1061414100041", 1, "(01)10614141000415"},
      {37, "993413796700168509", 1, "99.34.137967.00168509"},
      {37, "93413796700168509", 1, "09.34.137967.00168509"},
      {37, "99341379670016850912", 1, "99.34.137967.00168509.12"},
      {37, "993413", 1, "99.34.13"},
      {37, "", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.symbology << " " << c.data);
    EXPECT_EQ(SpreadText(Request(c.symbology, c.data, c.addCheckDigit)), c.expected);
  }
}

TEST(Code128Text, RequestGroupingAppliesAfterTheFixedGroups) {
  BarcodeRequest r = Request(37, "993413796700168509");
  r.groupText = 1;
  r.groupSeparator = "/";
  r.groupSizes = "5";
  EXPECT_EQ(SpreadText(r), "99.34/.137967.00168509");
}

// Bars leave the text band (TextHeight of the data + 200) free, and the text
// goes at the row's margins.
TEST(Code128Text, PlacementOfCode128Row) {
  RecordingSurface surface;
  BarcodeRequest r = Request(8, "AB");
  r.surface = &surface;
  r.showText = 1;
  r.textAlign = AlignLeft;
  r.box = {1000, 2000, 1000 + 57 * 20, 3000};  // m = 20
  EncodeBarcode(r);
  const auto rects = surface.Rectangles();
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects.front(), (std::vector<int32_t>{1000, 2000, 1020, 2500}));
  for (const auto& rect : rects) EXPECT_EQ(rect[3], 2500);
  const auto writes = surface.Only(RecordingSurface::Op::WriteTextAt);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].a, 1000 + 11 * 20);
  EXPECT_EQ(writes[0].b, 3000 - 300 - 100);
  EXPECT_EQ(writes[0].text, "AB");
}

TEST(Code128Text, PlacementOfGs1RowsByRotation) {
  // Modules of 20 units: the margins are 26 modules at 0 degrees and 13 at
  // 180, where the text reads from the right edge. SSCC-18 always holds its
  // 18 digits: 156 modules.
  struct Case {
    int32_t symbology;
    std::string data;
    int32_t modules;
  };
  for (const Case& c : {Case{16, "1234", 68}, Case{24, "1234", 68}, Case{26, "12", 156}}) {
    for (int32_t rotation : {0, 180}) {
      SCOPED_TRACE(testing::Message() << c.symbology << " at " << rotation);
      RecordingSurface surface;
      BarcodeRequest r = Request(c.symbology, c.data, 0);
      r.surface = &surface;
      r.showText = 1;
      r.textAlign = AlignLeft;
      r.rotation = rotation;
      r.box = {0, 0, c.modules * 20, 1000};
      EncodeBarcode(r);
      const auto writes = surface.Only(RecordingSurface::Op::WriteTextAt);
      ASSERT_EQ(writes.size(), 1u);
      EXPECT_EQ(writes[0].a, rotation == 0 ? 26 * 20 : c.modules * 20 - 13 * 20);
    }
  }
}

// SSCC-18 measures its band with the request's data, not the text shown: empty
// data leaves a band of 200 although "(00)" and eighteen zeros are written.
TEST(Code128Text, Sscc18BandFromTheData) {
  RecordingSurface surface;
  BarcodeRequest r = Request(26, "", 0);
  r.surface = &surface;
  r.showText = 1;
  r.box = {0, 0, 6000, 1000};
  EncodeBarcode(r);
  for (const auto& rect : surface.Rectangles()) EXPECT_EQ(rect[3], 800);
  const auto writes = surface.Only(RecordingSurface::Op::WriteTextAt);
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes[0].b, 1000 - 300 - 100);
}

// The four rotations draw the same symbol turned: at 180 degrees the pattern
// is read from its last module, at 90 down the box, at 270 up the box.
TEST(Code128Geometry, Rotations) {
  const std::string expected = Modules({104, 33, 34, 102});
  const int32_t n = static_cast<int32_t>(expected.size());
  for (int32_t rotation : {0, 90, 180, 270}) {
    SCOPED_TRACE(rotation);
    RecordingSurface surface;
    BarcodeRequest r = Request(8, "AB");
    r.surface = &surface;
    r.rotation = rotation;
    const bool horizontal = rotation == 0 || rotation == 180;
    r.box = horizontal ? BarcodeRect{0, 0, n * kModule, 500} : BarcodeRect{0, 0, 500, n * kModule};
    EncodeBarcode(r);
    std::string got(expected.size(), '0');
    for (const auto& rect : surface.Rectangles()) {
      int32_t i = (horizontal ? rect[0] : rect[1]) / kModule;
      if (rotation == 180 || rotation == 270) i = n - 1 - i;
      got[static_cast<size_t>(i)] = '1';
    }
    EXPECT_EQ(got, expected);
  }
}

TEST(Code128Geometry, OtherRotationsDrawNothing) {
  for (int32_t symbology : {7, 8, 9, 14, 15, 16, 24, 26, 36, 37}) {
    for (int32_t rotation : {45, 360, -90}) {
      RecordingSurface surface;
      BarcodeRequest r = Request(symbology, "1234");
      r.surface = &surface;
      r.showText = 1;
      r.rotation = rotation;
      r.box = {0, 0, 5000, 1000};
      EncodeBarcode(r);
      EXPECT_TRUE(surface.Only(RecordingSurface::Op::FillRectangle).empty());
      EXPECT_TRUE(surface.Only(RecordingSurface::Op::WriteTextAt).empty());
    }
  }
}

// DrawBarcode reaches every entry of the family.
TEST(Code128Geometry, EveryEntryDrawsThroughTheDispatch) {
  for (int32_t symbology : {7, 8, 9, 14, 15, 16, 24, 26, 36, 37}) {
    SCOPED_TRACE(symbology);
    RecordingSurface surface;
    BarcodeRequest r = Request(symbology, "12345678");
    r.surface = &surface;
    r.showText = 1;
    r.box = {0, 0, 5000, 1000};
    EncodeBarcode(r);
    EXPECT_FALSE(surface.Only(RecordingSurface::Op::FillRectangle).empty());
    EXPECT_FALSE(surface.Only(RecordingSurface::Op::WriteTextAt).empty());
  }
}

}  // namespace
}  // namespace barcode
