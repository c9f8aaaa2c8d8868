// Code 39 and Code 39 Extended.
#include <gtest/gtest.h>

#include "barcode/linear/code39.h"
#include "linear_drawing.h"
#include "platform/text.h"

using namespace lineartest;
using platform::Gbk;

namespace {
constexpr int32_t kCode39 = 3, kCode39Extended = 4;
const std::string kAllCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
}  // namespace

TEST(Code39, CheckCharacter) {
  struct Case {
    std::string text;
    std::string check;
  };
  const Case cases[] = {
      {"CODE39", "W"},   // 75 mod 43 = 32
      {"CODE 39", "R"},  // value 27
      {"", "0"},
      {"a", ""},      // -1: no check character
      {"a5", "4"},    // -1 + 5
      {"ABC", "X"},   // 33
      {"2.00", "$"},  // 39
      {"*", ""},      // the start/stop character has no value
      {"\xB0\x41", "9"},              // a lead byte counts -1, the "A" after it 10
      {std::string(44, '%'), "%"},  // 44 x 42 = 1848 = 42 x 43 + 42
  };
  for (const Case& c : cases) EXPECT_EQ(barcode::Code39CheckCharacter(c.text), c.check) << c.text;
}

TEST(Code39, TableLookUps) {
  for (int32_t v = 0; v < 43; ++v) {
    const std::string c = barcode::Code39ValueChar(v);
    EXPECT_EQ(c, kAllCharacters.substr(static_cast<size_t>(v), 1));
    EXPECT_EQ(barcode::Code39CharValue(c), v);
    const std::string e = barcode::Code39CharElements(c);
    // Five bars and four spaces, three of them wide.
    EXPECT_EQ(e.size(), 9u);
    EXPECT_EQ(std::count(e.begin(), e.end(), 'W') + std::count(e.begin(), e.end(), 'w'), 3) << c;
  }
  EXPECT_EQ(barcode::Code39ValueChar(43), "");
  EXPECT_EQ(barcode::Code39ValueChar(-1), "");
  EXPECT_EQ(barcode::Code39CharValue("*"), -1);
  EXPECT_EQ(barcode::Code39CharValue("a"), -1);
  EXPECT_EQ(barcode::Code39CharValue("AB"), -1);
  EXPECT_EQ(barcode::Code39CharValue(""), -1);
  EXPECT_EQ(barcode::Code39CharValue("\xC1"), -1);
  EXPECT_EQ(barcode::Code39CharElements("*"), "NwNnWnWnN");
  EXPECT_EQ(barcode::Code39CharElements("a"), "");
}

// Width in units (the symbol plus 20 quiet modules) and bar count, seen
// through the drawing: with a box of 100 units per module the first bar
// begins at 1000 and the last ends 1000 before the far edge.
TEST(Code39, SymbolWidthBarsAndText) {
  struct Case {
    std::string data;
    int32_t check;
    std::string ratio;
    int32_t boxWidth;  // 100 x unit count
    size_t bars;
    std::string shown;
  };
  const Case cases[] = {
      {"CODE 39", 1, "2.0", 14900, 50, "CODE 39R"},
      {"CODE 39", 0, "2.0", 13600, 45, "CODE 39"},
      {"CODE39", 1, "2.0", 13600, 45, "CODE39W"},
      {"", 0, "2.0", 4500, 10, ""},
      {"", 1, "2.0", 5800, 15, "0"},
      // A character outside the set is left out of the bars, the check and
      // the text: no gap is drawn for it.
      {"a", 1, "2.0", 5800, 15, "0"},
      {"a5", 1, "2.0", 7100, 20, "55"},
      {"CODE 39", 0, "3.0", 16300, 45, "CODE 39"},
      {"CODE 39", 0, "2.5", 14950, 45, "CODE 39"},
      {"*", 0, "2.0", 4500, 10, ""},  // never a start/stop character inside
      // A two-byte character is left out whole: its "A" byte is not drawn.
      {"\xB0\x41", 0, "2.0", 4500, 10, ""},
  };
  for (const Case& c : cases) {
    auto request = Request(kCode39, c.data, c.check, c.boxWidth);
    request.wideRatio = c.ratio;
    const auto rects = Draw(request).Rectangles();
    ASSERT_EQ(rects.size(), c.bars) << c.data;
    EXPECT_EQ(rects.front()[0], 1000) << c.data;
    EXPECT_EQ(rects.back()[2], c.boxWidth - 1000) << c.data;
    EXPECT_EQ(ShownText(request), c.shown);
  }
}

TEST(Code39, ModulesOfAKnownSymbol) {
  // "*", "A", "1", "*" at ratio 2 with one narrow space between characters.
  const std::string expected = std::string(10, '0') + ElementsAsModules("NwNnWnWnN") + "0" +
                               ElementsAsModules("WnNnNwNnW") + "0" + ElementsAsModules("WnNwNnNnW") + "0" +
                               ElementsAsModules("NwNnWnWnN") + std::string(10, '0');
  ASSERT_EQ(expected.size(), 71u);
  EXPECT_EQ(lineartest::DrawnSymbol(kCode39, "A1", 0, 71), expected);
}

TEST(Code39, TextPlacementAndStars) {
  auto request = Request(kCode39, "CODE 39", 0, 13600);
  request.showText = 1;
  request.textAlign = barcode::AlignLeft;
  request.starredText = 1;
  // Stars do not change the bars; the text starts 10 modules in.
  const auto surface = Draw(request);
  EXPECT_EQ(surface.Rectangles().size(), 45u);
  const auto texts = surface.Only(lineartest::Op::WriteTextAt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "*CODE 39*");
  EXPECT_EQ(texts[0].a, 1000);
  EXPECT_EQ(texts[0].b, 600);

  // Spread: each byte in its slot over the box less 20 modules.
  request.starredText = 0;
  request.textAlign = barcode::AlignSpread;
  const auto spread = Draw(request).Only(lineartest::Op::WriteTextAt);
  ASSERT_EQ(spread.size(), 7u);
  EXPECT_EQ(spread[0].a, 1000);
  EXPECT_EQ(spread[1].a, 1000 + (13600 - 2000) / 7);
}

TEST(Code39, ScaleChangesNothing) {
  auto request = Request(kCode39, "CODE 39", 1, 10000);
  request.showText = 1;
  const std::string plain = Draw(request).Transcript();
  request.scale = 3.5f;
  EXPECT_EQ(Draw(request).Transcript(), plain);
}

TEST(Code39, ReadsBackAtEveryRotation) {
  struct Case {
    std::string data;
    int32_t check;
    std::string read;
  };
  const Case cases[] = {
      {"CODE 39", 0, "CODE 39"},
      {"CODE 39", 1, "CODE 39R"},
      {kAllCharacters, 0, kAllCharacters},
  };
  for (const Case& c : cases) {
    auto request = Request(kCode39, c.data, c.check, 0);
    request.box = {0, 0, 15000, 2000};
    request.showText = 1;
    for (const std::string& text : testsupport::ReadAtAllRotations(request, "Code39"))
      EXPECT_EQ(text, c.read);
  }
  // A reader that verifies the check character accepts it, and refuses the
  // symbol without it.
  auto request = Request(kCode39, "CODE 39", 1, 15000);
  EXPECT_EQ(lineartest::ReadVerified(request, "Code39", false), "CODE 39");
  request.addCheckDigit = 0;
  EXPECT_EQ(lineartest::ReadVerified(request, "Code39", false), "<unread>");
}

TEST(Code39Extended, FullAsciiRows) {
  struct Case {
    int code;
    std::string characters;
  };
  const Case cases[] = {
      {0, "%U"},   {1, "$A"},   {9, "$I"},   {26, "$Z"}, {27, "%A"}, {31, "%E"}, {32, " "},
      {33, "/A"},  {36, "/D"},  {37, "/E"},  {43, "/K"}, {44, "/L"}, {45, "-"},  {46, "."},
      {47, "/O"},  {48, "0"},   {57, "9"},   {58, "/Z"}, {59, "%F"}, {63, "%J"}, {64, "%V"},
      {65, "A"},   {90, "Z"},   {91, "%K"},  {95, "%O"}, {96, "%W"}, {97, "+A"}, {122, "+Z"},
      {123, "%P"}, {126, "%S"}, {127, "%T"}, {128, ""},  {255, ""},
  };
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.code));
    EXPECT_EQ(barcode::Code39FullAsciiText(byte), c.characters) << c.code;
    std::string elements;
    for (char k : c.characters)
      elements += (elements.empty() ? "" : "n") + barcode::Code39CharElements(std::string(1, k));
    EXPECT_EQ(barcode::Code39FullAsciiElements(byte), elements) << c.code;
  }
}

TEST(Code39Extended, SymbolWidthAndText) {
  // No quiet zone: 100 units per module, the symbol from edge to edge.
  struct Case {
    std::string data;
    int32_t check;
    std::string ratio;
    int32_t modules;
    std::string shown;
  };
  const Case cases[] = {
      {"EX CODE 39", 1, "2.0", 168, "EX CODE 39Q"},
      {"EX CODE 39", 1, "3.0", 207, "EX CODE 39Q"},
      {"EX CODE 39", 0, "2.0", 155, "EX CODE 39"},
      {"ABC", 1, "2.0", 77, "ABCX"},
      {"", 0, "2.0", 25, ""},
      {"", 1, "2.0", 38, "0"},
      // The check is taken over the characters drawn and drawn as one
      // character: "2", ".", "0", "0", "$".
      {"2.00", 1, "2.0", 90, "2.00$"},
      {"abc", 0, "2.0", 103, "abc"},
      // Over "+A+B+C": 3 x 41 + 10 + 11 + 12 = 156, 156 mod 43 = 27.
      {"abc", 1, "2.0", 116, "abcR"},
      // Control characters and DEL have no glyph: each shows as a blank.
      {"A\tB", 0, "2.0", 77, "A B"},
      {"\x1b" "A\x7f", 0, "2.0", 90, " A "},
      // Bytes beyond ASCII have no full-ASCII form: left out of the text too.
      {Gbk("中"), 0, "2.0", 25, ""},
      {Gbk("中"), 1, "2.0", 38, "0"},
  };
  for (const Case& c : cases) {
    auto request = Request(kCode39Extended, c.data, c.check, c.modules * 100);
    request.wideRatio = c.ratio;
    const auto rects = Draw(request).Rectangles();
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.front()[0], 0) << c.data;
    EXPECT_EQ(rects.back()[2], c.modules * 100) << c.data;
    EXPECT_EQ(ShownText(request), c.shown) << c.data;
  }
}

TEST(Code39Extended, CheckCharacterIsOneCode39Character) {
  // "2.00": "*", 2, ., 0, 0, then "$" itself (not "/D"), "*".
  std::string expected = ElementsAsModules("NwNnWnWnN") + "0";
  for (const char* c : {"2", ".", "0", "0", "$"})
    expected += ElementsAsModules(barcode::Code39CharElements(c)) + "0";
  expected += ElementsAsModules("NwNnWnWnN");
  EXPECT_EQ(lineartest::DrawnSymbol(kCode39Extended, "2.00", 1, 90), expected);
}

TEST(Code39Extended, TextGapIs125At270Degrees) {
  struct Case {
    int32_t rotation;
    int32_t side;
    int32_t x;
  };
  const Case cases[] = {{270, barcode::TextAbove, 1125},
                        {270, barcode::TextBelow, 1575},
                        {90, barcode::TextAbove, 1900},
                        {90, barcode::TextBelow, 1400}};
  for (const Case& c : cases) {
    auto request = Request(kCode39Extended, "AB", 0, 0);
    request.box = {1000, 2000, 2000, 6000};
    request.rotation = c.rotation;
    request.textSide = c.side;
    request.showText = 1;
    request.textAlign = barcode::AlignLeft;
    const auto texts = Draw(request).Only(lineartest::Op::WriteTextAt);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].a, c.x) << c.rotation << " " << c.side;
    EXPECT_EQ(texts[0].b, c.rotation == 270 ? 6000 : 2000);
  }
}

TEST(Code39Extended, StarsGoAroundTheGroupedText) {
  auto request = Request(kCode39Extended, "ABCDEF", 1, 10000);
  request.groupText = 1;
  request.groupSizes = "3";
  request.starredText = 1;
  // Check over "ABCDEF": 10 + 11 + 12 + 13 + 14 + 15 = 75, "W".
  EXPECT_EQ(ShownText(request), "*ABC DEFW*");
}

TEST(Code39Extended, ReadsBackInFullAsciiMode) {
  const std::string data = "Hello, World! a+b=c [~] 1.5%";
  auto request = Request(kCode39Extended, data, 0, 0);
  request.box = {0, 0, 30000, 2000};
  request.showText = 1;
  for (const std::string& text : testsupport::ReadAtAllRotations(request, "Code39", 600, true))
    EXPECT_EQ(text, data);

  // With the check character: a reader that verifies it accepts the symbol.
  for (const std::string& withCheck : {std::string("abc"), std::string("2.00"), data}) {
    request.data = withCheck;
    request.addCheckDigit = 1;
    EXPECT_EQ(lineartest::ReadVerified(request, "Code39", true), withCheck);
  }
}
