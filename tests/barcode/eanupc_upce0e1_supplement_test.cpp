// UPC-E0, UPC-E1 and the 2- and 5-digit add-ons, drawn edge to edge.
#include <gtest/gtest.h>

#include "barcode/eanupc/ean_codes.h"
#include "barcode/encoders.h"
#include "eanupc_test_helpers.h"

namespace eanupctest {
namespace {

using barcode::EanCodeG;
using barcode::EanCodeL;

constexpr int32_t kUpcE0 = 32, kUpcE1 = 33, kSupp2 = 34, kSupp5 = 35;

// The text written by spread alignment, one byte per call, joined again.
std::string WrittenText(const RecordingSurface& s) {
  std::string out;
  for (const Written& w : Texts(s)) out += w.text;
  return out;
}

TEST(UpcE0E1, Geometry) {
  const RecordingSurface s = Record(Request(kUpcE0, "123456", {0, 0, 5100, 1000}));
  EXPECT_EQ(Modules(s, 0, 100, 51, true), "101011001100100110111101001110101110010101111010101");
  for (const auto& r : s.Rectangles()) {
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[3], 500);  // 1000 - (300 + 200): every bar the same length
  }
  // Row 3, 6, 9: first byte 3 modules in, step trunc(|5100 - 900| / 7) = 600.
  EXPECT_EQ(Texts(s), Row({{300, "1"}, {900, "2"}, {1500, "3"}, {2100, "4"}, {2700, "5"}, {3300, "6"}, {3900, "5"}},
                          600, 0));
  EXPECT_TRUE(s.Only(Op::SetFontSize).empty());
}

TEST(UpcE0E1, HalfTurn) {
  const RecordingSurface s = Record(Request(kUpcE1, "123456", {0, 0, 5100, 1000}, 180));
  const std::string modules = "101" + barcode::UpcEParityNs1("2", "123456") + "010101";
  EXPECT_EQ(Modules(s, 0, 100, 51, true), Reversed(modules));
  EXPECT_EQ(s.Rectangles().front()[1], 500);  // text below at 180 degrees: band at the top
  EXPECT_EQ(Texts(s).front(), (Written{4800, 400, -1800, "1"}));
}

TEST(UpcE0E1, TextBandIsMeasuredOnTheData) {
  const RecordingSurface s = Record(Request(kUpcE0, "", {0, 0, 5100, 1000}));
  // Empty data measures 0: the band is 200, though "0000000" is written.
  EXPECT_EQ(s.Rectangles().front()[3], 800);
  EXPECT_EQ(WrittenText(s), "0000000");
}

TEST(UpcE0E1, DataForms) {
  struct Case {
    int32_t symbology;
    std::string data;
    int32_t addCheckDigit;
    bool ns1;
    std::string digits, check, shown;
  };
  const Case cases[] = {
      {kUpcE0, "012345", 1, false, "012345", "7", "0123457"},
      {kUpcE1, "012345", 1, true, "012345", "4", "0123454"},
      {kUpcE0, "000010", 1, false, "000010", "7", "0000107"},
      {kUpcE0, "123456", 1, false, "123456", "5", "1234565"},
      {kUpcE0, "123450", 1, false, "123450", "5", "1234505"},
      {kUpcE1, "123450", 1, true, "123450", "2", "1234502"},
      // Fewer digits are padded before the check digit is worked out.
      {kUpcE0, "12345", 1, false, "012345", "7", "0123457"},
      // Seven bytes are the six digits and their check digit, under the
      // entry's own number system. The check digit is always the computed
      // one, and the text shows it.
      {kUpcE0, "0123457", 1, false, "012345", "7", "0123457"},
      {kUpcE1, "0123454", 1, true, "012345", "4", "0123454"},
      {kUpcE0, "1234565", 1, false, "123456", "5", "1234565"},
      {kUpcE0, "1234565", 0, false, "123456", "5", "1234565"},
      {kUpcE1, "1234565", 1, true, "123456", "2", "1234562"},
      {kUpcE0, "0123450", 1, false, "012345", "7", "0123457"},
      {kUpcE0, "1123456", 1, false, "112345", "6", "1123456"},
      {kUpcE1, "1123456", 0, true, "112345", "3", "1123453"},
      {kUpcE1, "2123456", 0, true, "212345", "2", "2123452"},
      // Eight bytes or more: the six digits, then bytes that are encoded
      // nowhere and so not shown, the check digit last.
      {kUpcE0, "01234575", 1, false, "012345", "7", "0123457"},
      {kUpcE0, "01234565", 1, false, "012345", "7", "0123457"},
      {kUpcE0, "01234569", 1, false, "012345", "7", "0123457"},
      {kUpcE1, "01234565", 1, true, "012345", "4", "0123454"},
      {kUpcE0, "11234565", 0, false, "112345", "6", "1123456"},
      {kUpcE0, "21234565", 1, false, "212345", "5", "2123455"},
      {kUpcE1, "0123454999", 0, true, "012345", "4", "0123454"},
      // Without the check flag the parity still carries the check digit, and
      // the text shows it.
      {kUpcE0, "123456", 0, false, "123456", "5", "1234565"},
      {kUpcE1, "012345", 0, true, "012345", "4", "0123454"},
  };
  for (const Case& c : cases) {
    auto r = Request(c.symbology, c.data, {0, 0, 5100, 1000});
    r.addCheckDigit = c.addCheckDigit;
    const RecordingSurface s = Record(r);
    const std::string codes =
        c.ns1 ? barcode::UpcEParityNs1(c.check, c.digits) : barcode::UpcEParityNs0(c.check, c.digits);
    ASSERT_EQ(codes.size(), 42u) << c.data;
    EXPECT_EQ(Modules(s, 0, 100, 51, true), "101" + codes + "010101") << c.symbology << " " << c.data;
    EXPECT_EQ(WrittenText(s), c.shown) << c.symbology << " " << c.data;
  }
}

TEST(UpcE0E1, AnyOtherIndexIsUpcE1) {
  RecordingSurface e1, other;
  barcode::DrawUpcE0E1(e1, 33, "123456", 1, "2.0", 0, 1, 0, 0, "", "", 0, 3, {0, 0, 5100, 1000}, 1.0f);
  barcode::DrawUpcE0E1(other, 40, "123456", 1, "2.0", 0, 1, 0, 0, "", "", 0, 3, {0, 0, 5100, 1000}, 1.0f);
  EXPECT_EQ(e1.Calls(), other.Calls());
}

TEST(UpcSupplement, Patterns) {
  struct Case {
    int32_t symbology;
    std::string data, characters;
    const char* shown = nullptr;  // the data, when not given
  };
  const Case cases[] = {
      {kSupp2, "12", "0011001" "01" "0010011"},
      {kSupp2, "13", EanCodeL("1") + "01" + EanCodeG("3")},
      {kSupp2, "34", EanCodeG("3") + "01" + EanCodeL("4")},
      {kSupp2, "99", EanCodeG("9") + "01" + EanCodeG("9")},
      // The parity comes from the two encoded digits only: 12 modulo 4 = 0.
      {kSupp2, "123", EanCodeL("1") + "01" + EanCodeL("2"), "12"},
      {kSupp2, "7", EanCodeG("7") + "01"},
      {kSupp2, "", ""},
      // Only digits are drawn and shown.
      {kSupp2, "-1", EanCodeL("1") + "01", "1"},
      {kSupp2, "AB", "", ""},
      {kSupp5, "52495",
       EanCodeG("5") + "01" + EanCodeL("2") + "01" + EanCodeG("4") + "01" + EanCodeL("9") + "01" + EanCodeL("5")},
      {kSupp5, "12345",
       EanCodeG("1") + "01" + EanCodeL("2") + "01" + EanCodeG("3") + "01" + EanCodeL("4") + "01" + EanCodeL("5")},
      {kSupp5, "12", EanCodeG("1") + "01" + EanCodeL("2") + "01" "01" "01"},
      {kSupp5, "1234", EanCodeL("1") + "01" + EanCodeL("2") + "01" + EanCodeL("3") + "01" + EanCodeG("4") + "01"},
      // Over the five encoded digits (index 1), not all six (which give 5).
      {kSupp5, "123456",
       EanCodeG("1") + "01" + EanCodeL("2") + "01" + EanCodeG("3") + "01" + EanCodeL("4") + "01" + EanCodeL("5"), "12345"},
      {kSupp5, "", ""},
  };
  for (const Case& c : cases) {
    const std::string pattern = "1011" + c.characters;
    for (int32_t check : {0, 1}) {
      auto r = Request(c.symbology, c.data, {0, 0, static_cast<int32_t>(pattern.size()) * 100, 1000});
      r.addCheckDigit = check;
      const RecordingSurface s = Record(r);
      EXPECT_EQ(Modules(s, 0, 100, pattern.size(), true), pattern) << c.symbology << " " << c.data;
      EXPECT_EQ(WrittenText(s), c.shown != nullptr ? c.shown : c.data);
    }
  }
}

TEST(UpcSupplement, Geometry) {
  const RecordingSurface s = Record(Request(kSupp2, "12", {0, 0, 2000, 1000}));
  EXPECT_EQ(s.Rectangles().front(), (std::vector<int32_t>{0, 0, 100, 500}));
  // Row 4, 0, 4: first byte 4 modules in, step trunc(|2000 - 400| / 2) = 800.
  EXPECT_EQ(Texts(s), Row({{400, "1"}, {1200, "2"}}, 600, 0));

  auto r = Request(kSupp5, "52495", {0, 0, 1000, 4700}, 90);
  r.textSide = barcode::TextAbove;
  const RecordingSurface turned = Record(r);
  EXPECT_EQ(turned.Rectangles().front(), (std::vector<int32_t>{0, 0, 500, 100}));
  EXPECT_EQ(Texts(turned).front(), (Written{900, 400, -900, "5"}));
}

TEST(UpcE0E1AndSupplement, UnknownRotationDrawsNothing) {
  for (int32_t symbology : {kUpcE0, kUpcE1, kSupp2, kSupp5})
    EXPECT_TRUE(Record(Request(symbology, "12345", {0, 0, 5100, 1000}, 45)).Calls().empty()) << symbology;
}

}  // namespace
}  // namespace eanupctest
