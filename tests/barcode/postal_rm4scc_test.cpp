// RM4SCC character bars, KIX and Royal Mail/Singapore 4-state, checked
// against the published RM4SCC and PostNL KIX examples.
#include <gtest/gtest.h>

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
std::string FourStateBarsDrawn(const RecordingSurface& surface, int32_t lo, int32_t hi);
}

namespace {

constexpr int32_t kKix = 20;
constexpr int32_t kRoyalMail = 27;
constexpr int32_t kSingapore = 38;

BarcodeRequest Request(int32_t symbology, const std::string& data, RecordingSurface& surface,
                       int32_t addCheckDigit = 1, const BarcodeRect& box = {0, 0, 7100, 2100}) {
  BarcodeRequest r = postaltest::PostalRequest(symbology, data, surface, box);
  r.addCheckDigit = addCheckDigit;
  return r;
}

// Bar states drawn at 0 degrees in a band 0..2100 (splits at 800 and 1300).
std::string BarsDrawn(int32_t symbology, const std::string& data, int32_t addCheckDigit = 1) {
  RecordingSurface surface;
  barcode::EncodeBarcode(Request(symbology, data, surface, addCheckDigit));
  return postaltest::FourStateBarsDrawn(surface, 0, 2100);
}

// The text written with AlignLeft, in one piece.
std::string TextShown(int32_t symbology, const std::string& data, int32_t addCheckDigit = 1) {
  RecordingSurface surface;
  BarcodeRequest r = Request(symbology, data, surface, addCheckDigit);
  r.showText = 1;
  r.textAlign = barcode::AlignLeft;
  barcode::EncodeBarcode(r);
  const auto writes = surface.Only(RecordingSurface::Op::WriteTextAt);
  return writes.size() == 1 ? writes[0].text : "<" + std::to_string(writes.size()) + " writes>";
}

TEST(Rm4sccCharBars, TableRowsAndMisses) {
  struct Case {
    std::string key, bars;
  };
  const Case cases[] = {
      {"0", "3300"}, {"9", "2130"}, {"A", "2121"}, {"K", "1221"}, {"L", "0330"}, {"T", "0213"},
      {"U", "1122"}, {"Z", "0033"}, {"(", "1"},    {")", "0"},    {"a", ""},     {" ", ""},
      {"", ""},      {"AB", ""},    {"\xB0", ""},  {std::string(1, '\0'), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(barcode::Rm4sccCharBars(c.key), c.bars) << c.key;
  // Every character has two ascending and two descending bars.
  for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    int up = 0, down = 0;
    for (char bar : barcode::Rm4sccCharBars(std::string(1, c))) {
      up += bar == '0' || bar == '1';
      down += bar == '0' || bar == '2';
    }
    EXPECT_EQ(up, 2) << c;
    EXPECT_EQ(down, 2) << c;
  }
}

TEST(Kix, PublishedPostNlExamples) {
  // PostNL KIX manual, section 2.1: postcode, house number, X, addition.
  EXPECT_EQ(BarsDrawn(kKix, "2500GG30250"), "32012211330033002103210323103300320122113300");
  EXPECT_EQ(BarsDrawn(kKix, "2130VA80430"), "32013210231033001032212130213300230123103300");
  EXPECT_EQ(BarsDrawn(kKix, "1231GF156X2"), "32103201231032102103211232102211312001323201");
}

TEST(Kix, BarsOfTheDataAlone) {
  EXPECT_EQ(BarsDrawn(kKix, "ABC123KIX"), "2121" "2031" "3102" "3210" "3201" "2310" "1221" "1320" "0132");
  EXPECT_EQ(BarsDrawn(kKix, "AB"), "21212031");
  EXPECT_EQ(BarsDrawn(kKix, "A B"), "21212031");
  EXPECT_EQ(BarsDrawn(kKix, "ab"), "");
  // Characters outside the set, the brackets among them, draw nothing; a
  // two-byte character is left out whole, its upper-case second byte too.
  EXPECT_EQ(BarsDrawn(kKix, "(A)"), "2121");
  EXPECT_EQ(BarsDrawn(kKix, "\xB0\x41\xB0\xA1"), "");
  EXPECT_EQ(BarsDrawn(kKix, "AB", 0), BarsDrawn(kKix, "AB", 1));
}

TEST(Kix, BarWidthAndText) {
  // 36 bars in 7100 units: bar width 100, bar k from 200 k.
  RecordingSurface surface;
  barcode::EncodeBarcode(Request(kKix, "ABC123KIX", surface));
  const Rects rects = surface.Rectangles();
  ASSERT_EQ(rects.size(), 36u);
  EXPECT_EQ(rects[1][0], 200);
  EXPECT_EQ(rects[35][2], 7100);

  // The text is what the bars carry.
  EXPECT_EQ(TextShown(kKix, "A B"), "AB");
  EXPECT_EQ(TextShown(kKix, "ab"), "");

  // Margins 0: the text starts on the box edge whatever the bar width.
  RecordingSurface text;
  BarcodeRequest r = Request(kKix, "AB", text);
  r.showText = 1;
  r.starredText = 1;
  r.textAlign = barcode::AlignLeft;
  barcode::EncodeBarcode(r);
  EXPECT_EQ(text.Only(RecordingSurface::Op::WriteTextAt)[0].a, 0);
  EXPECT_EQ(text.Only(RecordingSurface::Op::WriteTextAt)[0].text, "AB");
}

TEST(Kix, EmptyDataStillCallsTheTextStep) {
  RecordingSurface surface;
  BarcodeRequest r = Request(kKix, "", surface);
  r.showText = 1;
  r.textAlign = barcode::AlignLeft;
  barcode::EncodeBarcode(r);
  EXPECT_EQ(surface.Transcript(), "escapement 0\ntext 0 2000 0 \"\"\n");
}

TEST(RoyalMailCheck, RowsColumnsAndTheMatrix) {
  EXPECT_EQ(barcode::RoyalMailRow("0"), 1);
  EXPECT_EQ(barcode::RoyalMailColumn("0"), 1);
  EXPECT_EQ(barcode::RoyalMailRow("B"), 2);
  EXPECT_EQ(barcode::RoyalMailColumn("B"), 0);
  EXPECT_EQ(barcode::RoyalMailRow("Z"), 0);
  EXPECT_EQ(barcode::RoyalMailColumn("S"), 5);
  for (const std::string other : {"a", "(", "", "AB", "\xB0"}) {
    EXPECT_EQ(barcode::RoyalMailRow(other), 0);
    EXPECT_EQ(barcode::RoyalMailColumn(other), 0);
  }
  // The matrix holds each character at its own row and column.
  for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    const std::string one(1, c);
    EXPECT_EQ(barcode::RoyalMailCheckTable(barcode::RoyalMailRow(one), barcode::RoyalMailColumn(one)), one);
  }
  EXPECT_EQ(barcode::RoyalMailCheckTable(0, 0), "Z");
  EXPECT_EQ(barcode::RoyalMailCheckTable(5, 0), "T");
  EXPECT_EQ(barcode::RoyalMailCheckTable(6, 0), "");
  EXPECT_EQ(barcode::RoyalMailCheckTable(0, -1), "");
}

TEST(RoyalMailCheck, CheckCharacters) {
  struct Case {
    std::string data, check;
  };
  const Case cases[] = {
      {"BX11LT1A", "I"},  // the published RM4SCC worked example (row sum 22, column sum 31)
      {"ABC123RM", "5"},  {"529508", "A"}, {"", "Z"}, {"abc", "Z"}, {"A(B", "M"}, {"AB", "M"},
      {std::string(1000, 'Z'), "Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(barcode::RoyalMailCheckCharacter(c.data), c.check) << c.data;
}

TEST(RoyalMail, PublishedExamples) {
  // BX11 1LT, delivery point suffix 1A, check character I.
  EXPECT_EQ(BarsDrawn(kRoyalMail, "BX11LT1A"), "12031013232103210033002133210212113200");
  EXPECT_EQ(BarsDrawn(kRoyalMail, "W1J0TR01"), "11023321012303300021303123300321010230");
}

TEST(RoyalMail, SymbolsAndTexts) {
  struct Case {
    std::string data;
    int32_t check;
    std::string bars, text;
  };
  const Case cases[] = {
      {"ABC123RM", 1, "1" "2121" "2031" "3102" "3210" "3201" "2310" "0312" "0321" "2211" "0", "ABC123RM5"},
      {"ABC123RM", 0, "1" "2121" "2031" "3102" "3210" "3201" "2310" "0312" "0321" "0", "ABC123RM"},
      {"529508", 1, "1" "2211" "3201" "2130" "2211" "3300" "3021" "2121" "0", "529508A"},
      {"", 0, "10", ""},
      {"", 1, "1" "0033" "0", "Z"},
      // Characters outside the set are left out of the bars, the check and the text.
      {"abc", 0, "10", ""},
      {"abc", 1, "1" "0033" "0", "Z"},
      {"A(B", 1, "1" "2121" "2031" "0321" "0", "ABM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BarsDrawn(kRoyalMail, c.data, c.check), c.bars) << c.data << c.check;
    EXPECT_EQ(TextShown(kRoyalMail, c.data, c.check), c.text) << c.data << c.check;
  }
}

TEST(RoyalMail, GeometryOfShortAndTurnedSymbols) {
  // "ABC123RM" with its check: 38 bars, bar width = length / 75.
  RecordingSurface surface;
  barcode::EncodeBarcode(Request(kRoyalMail, "ABC123RM", surface, 1, {0, 0, 7500, 2100}));
  ASSERT_EQ(surface.Rectangles().size(), 38u);
  EXPECT_EQ(surface.Rectangles()[1][0], 200);

  // Empty data without check: two bars a third of the length wide.
  RecordingSurface empty;
  barcode::EncodeBarcode(Request(kRoyalMail, "", empty, 0, {0, 0, 3000, 2100}));
  EXPECT_EQ(empty.Rectangles(), (Rects{{0, 0, 1000, 1300}, {2000, 0, 3000, 2100}}));

  // 90 degrees: the start ascender is at the top and reaches the right edge.
  RecordingSurface turned;
  BarcodeRequest r = Request(kRoyalMail, "", turned, 0, {0, 0, 2100, 3000});
  r.rotation = 90;
  barcode::EncodeBarcode(r);
  EXPECT_EQ(turned.Rectangles(), (Rects{{800, 0, 2100, 1000}, {0, 2000, 2100, 3000}}));

  // 180 degrees: the stop bar is at the left, the start ascender at the right reaching down.
  RecordingSurface upside;
  r = Request(kRoyalMail, "", upside, 0, {0, 0, 3000, 2100});
  r.rotation = 180;
  barcode::EncodeBarcode(r);
  EXPECT_EQ(upside.Rectangles(), (Rects{{0, 0, 1000, 2100}, {2000, 800, 3000, 2100}}));
}

TEST(RoyalMail, TextUsesItsMarginsInBarWidths) {
  // Spread: from 2 bar widths in, step trunc((7500 - 4 x 100) / 9).
  RecordingSurface surface;
  BarcodeRequest r = Request(kRoyalMail, "ABC123RM", surface, 1, {0, 0, 7500, 2100});
  r.showText = 1;
  barcode::EncodeBarcode(r);
  const auto writes = surface.Only(RecordingSurface::Op::WriteTextAt);
  ASSERT_EQ(writes.size(), 9u);
  for (size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(writes[k].a, static_cast<int32_t>(200 + 788 * k));
    EXPECT_EQ(writes[k].b, 2100 - 300 - 100);
    EXPECT_EQ(writes[k].text, std::string(1, "ABC123RM5"[k]));
  }
  EXPECT_EQ(surface.Rectangles().back()[3], 2100 - 500);

  // The band is measured on the data, not on the text with its check: empty
  // data is 0 high, so the stop bar ends 200 units above the bottom.
  RecordingSurface empty;
  r = Request(kRoyalMail, "", empty, 1, {0, 0, 7500, 2100});
  r.showText = 1;
  barcode::EncodeBarcode(r);
  EXPECT_EQ(empty.Rectangles().back()[3], 2100 - 200);
  EXPECT_EQ(empty.Only(RecordingSurface::Op::WriteTextAt)[0].text, "Z");
}

TEST(RoyalMail, SingaporeDrawsExactlyWhatRoyalMailDraws) {
  for (const std::string data : {"BX11LT1A", "", "abc", "529508"})
    for (int32_t rotation : {0, 90, 180, 270})
      for (int32_t check : {0, 1}) {
        RecordingSurface royal, singapore;
        BarcodeRequest r = Request(kRoyalMail, data, royal, check);
        r.rotation = rotation;
        r.showText = 1;
        barcode::EncodeBarcode(r);
        r.surface = &singapore;
        r.symbology = kSingapore;
        barcode::EncodeBarcode(r);
        EXPECT_EQ(royal.Calls(), singapore.Calls()) << data << rotation << check;
        EXPECT_FALSE(royal.Rectangles().empty());
      }
}

TEST(RoyalMail, IgnoredValuesChangeNothing) {
  using postaltest::DrawnWith;
  for (int32_t symbology : {kKix, kRoyalMail}) {
    EXPECT_EQ(DrawnWith(symbology, "SN34RD1A", 1, 0, 0, "2.0", 1.0f),
              DrawnWith(symbology, "SN34RD1A", 1, 0, 1, "9", 0.0f));
    EXPECT_EQ(DrawnWith(symbology, "SN34RD1A", 1, 45, 0, "2.0", 1.0f), "");
  }
  // KIX has no check character at all.
  EXPECT_EQ(DrawnWith(kKix, "SN34RD1A", 0, 90, 0, "2.0", 1.0f), DrawnWith(kKix, "SN34RD1A", 1, 90, 0, "2.0", 1.0f));
}

}  // namespace
