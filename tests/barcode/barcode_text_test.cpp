/*
 * Tests the text half of barcode drawing: FormatGroupedText cuts data into groups by a comma list
 * of sizes, and DrawBarcodeText places text on a RecordingSurface by rotation, side, alignment and
 * a TextMarginsRow. Strings are GBK bytes, so a two-byte or four-byte character is treated as one
 * and never cut. DrawBarcodeText's calls are read back from the surface's log in the order
 * TextHeight, TextWidth, SetFontEscapement, then each WriteTextAt, with the escapement at minus
 * ten times the rotation. Rotations outside 0, 90, 180 and 270 make no call at all.
 */
#include <gtest/gtest.h>

#include "barcode/barcode_text.h"
#include "platform/recording_surface.h"
#include "platform/text.h"

using barcode::BarcodeRect;
using barcode::DrawBarcodeText;
using barcode::FormatGroupedText;
using barcode::TextMarginsRow;
using platform::Gbk;
using platform::RecordingSurface;
using Op = RecordingSurface::Op;

// Text beyond the last size forms one final group (23 digits in groups of 5 leave "123"). A size
// larger than the text leaves it whole, and a full-width comma separates sizes like a comma. With
// groupText 1, full-width letters and digits become half-width even when no group applies; with
// groupText 0 the text comes back as given.
TEST(FormatGroupedText, GroupsAsWorkedOut) {
  struct Case {
    std::string text;
    int32_t groupText;
    std::string separator;
    std::string sizes;
    std::string expected;
  };
  const Case cases[] = {
      {"12345678901234567890123", 1, "", "5,5,5,5", "12345 67890 12345 67890 123"},
      {"1234567890123456789", 1, "", "5,5,5,5", "12345 67890 12345 6789"},
      {"ABC", 1, "-", "0,2,x,-1", "AB-C"},
      {"ABCDE", 1, "..", ",2,", "AB..CDE"},
      {"ABCDE", 1, "..", "9", "ABCDE"},
      {"ABCDEFG", 1, "", " 3,3x,2.9", "ABC DEF G"},
      {Gbk("ＡＢ１２"), 1, "", "1", "A B12"},
      {Gbk("ＡＢ１２"), 0, "", "1", Gbk("ＡＢ１２")},
      {Gbk("ＡＢ１２"), 1, "", "0", "AB12"},
      {Gbk("中文AB"), 1, "", "1,2", Gbk("中 文A B")},
      {"", 1, "", "5,5", ""},
      {"", 0, "", "", ""},
      {"1234567890", 1, "", Gbk("5，5"), "12345 67890"},
      {"ABCDEF", 1, "", "", "ABCDEF"},
      {"ABCDEF", 1, "", "1e1", "ABCDEF"},
      {"ABCDEF", 1, "", "0.5,-2", "ABCDEF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatGroupedText(c.text, c.groupText, c.separator, c.sizes), c.expected)
        << "sizes '" << c.sizes << "' text '" << c.text << "'";
}

TEST(FormatGroupedText, TwoByteCharacterAtTheEndIsNeverSplit) {
  // A lone lead byte at the end is dropped by the half-width step.
  EXPECT_EQ(FormatGroupedText("AB\xB0", 1, "", "1"), "A B");
}

// A four-byte sequence takes a single place in a size: with sizes 1,2 the first group is the whole
// sequence, then "12", then the rest.
TEST(FormatGroupedText, FourByteCharactersCountAsOne) {
  const std::string emoji = "\x94\x39\xFC\x36";  // 😀
  const std::string rare = "\x95\x32\x82\x36";   // 𠀀
  EXPECT_EQ(FormatGroupedText(emoji + "12345", 1, "-", "1,2"), emoji + "-12-345");
  EXPECT_EQ(FormatGroupedText("1" + emoji + rare + "2", 1, "", "2,1"), "1" + emoji + " " + rare + " 2");
}

namespace {

struct TextCall {
  int32_t x, y, escapement;
  std::string text;
};

// Keeps only the WriteTextAt calls, taking the log's a and b fields as x and y.
std::vector<TextCall> Writes(const RecordingSurface& s) {
  std::vector<TextCall> out;
  for (const auto& c : s.Only(Op::WriteTextAt)) out.push_back({c.a, c.b, c.escapement, c.text});
  return out;
}

}  // namespace

TEST(DrawBarcodeText, WorkedExamples) {
  struct Case {
    const char* what;
    TextMarginsRow row;
    int32_t rotation, side, align;
    float m;
    BarcodeRect box;
    std::string text;
    std::vector<std::pair<int32_t, int32_t>> points;
  };
  // Left below: x = 1000 + 11 modules of 20.5 = 1225.5, cut to 1225. In the spread cases the step
  // is |D − 24 m| / n: (1000 − 240) / 4 = 190, and (100 − 240) gives 140 / 2 = 70. At 180 degrees
  // the spread runs back from 1000 − 110 = 890. Centre: 1000 + (4001 − 801) / 2 = 2600. For
  // Code39Extended, 270 above sits textGap 125 in from the left edge, and 90 above sits textGap
  // 100 in from the right edge.
  const Case cases[] = {
      {"left below", TextMarginsRow::Code128, 0, 0, 0, 20.5f, {1000, 2000, 5000, 3000}, "ABC", {{1225, 2600}}},
      {"spread 0", TextMarginsRow::Code128, 0, 0, 3, 10, {0, 0, 1000, 500}, "1234",
       {{110, 100}, {300, 100}, {490, 100}, {680, 100}}},
      {"spread 180", TextMarginsRow::Code128, 180, 0, 3, 10, {0, 0, 1000, 500}, "1234",
       {{890, 400}, {700, 400}, {510, 400}, {320, 400}}},
      {"spread short box", TextMarginsRow::Code128, 0, 0, 3, 10, {0, 0, 100, 500}, "12", {{110, 100}, {180, 100}}},
      {"centre", TextMarginsRow::Code128, 0, 0, 2, 10, {1000, 2000, 5001, 3000}, std::string(8, 'x') + "\x01",
       {{2600, 2600}}},
      {"right 180 above", TextMarginsRow::Code128, 180, 1, 1, 10, {1000, 2000, 5000, 3000}, "12345678",
       {{1930, 2900}}},
      {"code39ext 270 above", TextMarginsRow::Code39Extended, 270, 1, 0, 10, {1000, 2000, 2000, 6000}, "A",
       {{1125, 6000}}},
      {"code39ext 270 below", TextMarginsRow::Code39Extended, 270, 0, 0, 10, {1000, 2000, 2000, 6000}, "A",
       {{1575, 6000}}},
      {"code39ext 90 above", TextMarginsRow::Code39Extended, 90, 1, 0, 10, {1000, 2000, 2000, 6000}, "A",
       {{1900, 2000}}},
      {"code39ext 90 below", TextMarginsRow::Code39Extended, 90, 0, 0, 10, {1000, 2000, 2000, 6000}, "A",
       {{1400, 2000}}},
  };
  for (const Case& c : cases) {
    RecordingSurface s;
    s.charWidth = 100;
    // The centre case needs tw 801: nine bytes at 89 units each.
    if (std::string(c.what) == "centre") s.charWidth = 89;
    DrawBarcodeText(s, c.text, c.rotation, c.side, c.align, c.m, c.box, c.row);
    auto writes = Writes(s);
    ASSERT_EQ(writes.size(), c.points.size()) << c.what;
    for (size_t i = 0; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i].x, c.points[i].first) << c.what << " #" << i;
      EXPECT_EQ(writes[i].y, c.points[i].second) << c.what << " #" << i;
      // Escapement is in tenths of a degree, negated: 90 becomes −900.
      EXPECT_EQ(writes[i].escapement, -(c.rotation * 10)) << c.what;
    }
  }
}

// The height is measured, then the width, then the escapement is set, and only then is text
// written; the escapement stays set after the call.
TEST(DrawBarcodeText, CallOrderAndEscapementLeftSet) {
  RecordingSurface s;
  DrawBarcodeText(s, "12", 90, 0, barcode::AlignCentre, 10, {0, 0, 1000, 1000}, TextMarginsRow::Code93);
  ASSERT_EQ(s.Calls().size(), 4u);
  EXPECT_EQ(s.Calls()[0].op, Op::TextHeight);
  EXPECT_EQ(s.Calls()[1].op, Op::TextWidth);
  EXPECT_EQ(s.Calls()[2].op, Op::SetFontEscapement);
  EXPECT_EQ(s.Calls()[3].op, Op::WriteTextAt);
  EXPECT_EQ(s.escapement(), -900);
}

TEST(DrawBarcodeText, NothingWrittenForUnknownRotationAlignmentOrEmptySpread) {
  for (int32_t rotation : {45, 360, -90}) {
    RecordingSurface s;
    DrawBarcodeText(s, "12", rotation, 0, 0, 10, {0, 0, 1000, 1000}, TextMarginsRow::Code128);
    EXPECT_TRUE(s.Calls().empty()) << rotation;
  }
  RecordingSurface s;
  // Sets an escapement, then clears the log, so only the draw call's own operations are counted.
  s.SetFontEscapement(123);
  s.Clear();
  // Alignment 4 still measures the height, but sets no escapement and writes nothing.
  DrawBarcodeText(s, "12", 0, 0, 4, 10, {0, 0, 1000, 1000}, TextMarginsRow::Code128);
  EXPECT_TRUE(s.Only(Op::WriteTextAt).empty());
  EXPECT_TRUE(s.Only(Op::SetFontEscapement).empty());
  EXPECT_EQ(s.Only(Op::TextHeight).size(), 1u);

  RecordingSurface spread;
  DrawBarcodeText(spread, "", 0, 0, barcode::AlignSpread, 10, {0, 0, 1000, 1000}, TextMarginsRow::Code128);
  EXPECT_TRUE(spread.Only(Op::WriteTextAt).empty());
}

TEST(DrawBarcodeText, MarginRowsDifferByRotationAndCheckDigit) {
  using barcode::TextMarginsFor;
  EXPECT_EQ(TextMarginsFor(TextMarginsRow::EanUcc128, 0).leftMargin, 26);
  EXPECT_EQ(TextMarginsFor(TextMarginsRow::EanUcc128, 90).leftMargin, 13);
  EXPECT_EQ(TextMarginsFor(TextMarginsRow::EanUcc128, 180).spreadMargin, 24);
  EXPECT_EQ(TextMarginsFor(TextMarginsRow::EanUcc128, 270).spreadMargin, 52);
  EXPECT_EQ(TextMarginsFor(TextMarginsRow::Sscc18, 180).leftMargin, 13);
  EXPECT_EQ(TextMarginsFor(TextMarginsRow::Emc, 0).rightMargin, 26);
  EXPECT_EQ(TextMarginsFor(TextMarginsRow::MsiPlessey, 0, 1).spreadMargin, 15);
  EXPECT_EQ(TextMarginsFor(TextMarginsRow::MsiPlessey, 0, 0).spreadMargin, 7);
  EXPECT_EQ(TextMarginsFor(TextMarginsRow::Code39Extended, 270).textGap, 125);
  EXPECT_EQ(TextMarginsFor(TextMarginsRow::Code39Extended, 90).textGap, 100);

  // MsiPlessey spreads over |D - 15 m| with a check digit, |D - 7 m| without.
  for (int32_t check : {0, 1}) {
    RecordingSurface s;
    DrawBarcodeText(s, "12", 0, 0, barcode::AlignSpread, 10, {0, 0, 1000, 500}, TextMarginsRow::MsiPlessey, check);
    auto w = Writes(s);
    ASSERT_EQ(w.size(), 2u);
    // (1000 − 15×10) / 2 = 425 with the check digit, and (1000 − 70) / 2 = 465 without.
    EXPECT_EQ(w[1].x - w[0].x, check ? (1000 - 150) / 2 : (1000 - 70) / 2);
  }
}

// Spread slots are per byte, but a whole character is written in its first slot: the two-byte
// character uses two slots of 900/3 = 300, putting A at 600, and the four-byte one uses four slots
// of 900/5 = 180, putting A at 720.
TEST(DrawBarcodeText, SpreadKeepsEveryCharacterWhole) {
  struct Case {
    std::string character;
    int32_t nextX;  // the slot of the byte after it
  };
  for (const Case& c : {Case{Gbk("中"), 600}, Case{"\x94\x39\xFC\x36" /* 😀 */, 720}}) {
    RecordingSurface s;
    DrawBarcodeText(s, c.character + "A", 0, 0, barcode::AlignSpread, 10, {0, 0, 900, 500}, TextMarginsRow::Code93);
    auto w = Writes(s);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].text, c.character);
    EXPECT_EQ(w[0].x, 0);
    EXPECT_EQ(w[1].text, "A");
    EXPECT_EQ(w[1].x, c.nextX);
  }
}
