// Code 93 and Code 93 Extended.
#include <gtest/gtest.h>

#include "barcode/linear/code93.h"
#include "linear_drawing.h"
#include "platform/text.h"

using namespace lineartest;
using platform::Gbk;

namespace {
// The symbology numbers that Request and DrawnSymbol take to choose plain or extended Code 93.
constexpr int32_t kCode93 = 5, kCode93Extended = 6;
// The nine modules of the start and stop character; Code93CharModules("*") and
// Code93ShiftCharModules("*") both return this pattern.
const std::string kStartStop = "101011110";
const std::string kAllCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// The modules of a symbol made of the given Code 93 keys between start and
// stop, with the termination bar.
std::string Symbol(const std::vector<std::string>& keys) {
  // Each key adds nine modules, and the stop is followed by a single dark termination module: two
  // keys give 9 + 18 + 9 + 1 = 37 modules.
  std::string modules = kStartStop;
  for (const std::string& key : keys) modules += barcode::Code93CharModules(key);
  return modules + kStartStop + "1";
}
}  // namespace

TEST(Code93, CheckCharacters) {
  struct Case {
    std::string data;
    std::string c, k;
  };
  // C for "L1" weights from the right: 21 x 2 + 1 x 1 = 43, the value of "($)"; K then includes
  // that 43, as the existing comment shows.
  const Case cases[] = {
      {"TEST93", "+", "6"},
      {"CODE 93", "E", "0"},
      {"", "0", "0"},
      {"L1", "($)", "E"},  // K: 21 x 3 + 1 x 2 + 43 = 108, 108 mod 47 = 14
      {"ZZ", "B", "(/)"},
      {"ABCDEFGHIJKLMNO", "L", "6"},
      {"ABCDEFGHIJKLMNOPQRSTU", "V", "M"},
      {"a1", "", ""},
  };
  for (const Case& c : cases) {
    // Called directly, data with any character outside the set gives two empty checks, while
    // drawing drops such characters first (see Symbols).
    const auto [check1, check2] = barcode::Code93CheckCharacters(c.data);
    EXPECT_EQ(check1, c.c) << c.data;
    EXPECT_EQ(check2, c.k) << c.data;
  }
}

TEST(Code93, TableLookUps) {
  for (int32_t v = 0; v < 47; ++v) {
    const std::string key = barcode::Code93ValueChar(v);
    EXPECT_EQ(barcode::Code93CharValue(key), v);
    const std::string modules = barcode::Code93CharModules(key);
    // Nine modules: three bars and three spaces, starting with a bar.
    ASSERT_EQ(modules.size(), 9u);
    EXPECT_EQ(modules.front(), '1');
    EXPECT_EQ(modules.back(), '0');
    int runs = 1;
    // Every change between neighbouring modules starts a new run, and the count starts at 1 for
    // the first: "111010110" splits into 111, 0, 1, 0, 11, 0.
    for (size_t i = 1; i < modules.size(); ++i) runs += modules[i] != modules[i - 1];
    EXPECT_EQ(runs, 6) << key;
  }
  // Values 43 to 46 map to keys written in parentheses; 47 and negative values give an empty key.
  EXPECT_EQ(barcode::Code93ValueChar(43), "($)");
  EXPECT_EQ(barcode::Code93ValueChar(46), "(+)");
  EXPECT_EQ(barcode::Code93ValueChar(47), "");
  EXPECT_EQ(barcode::Code93ValueChar(-1), "");
  // "*" has a pattern but no value, so it can never be picked as a check character.
  EXPECT_EQ(barcode::Code93CharValue("*"), -1);
  EXPECT_EQ(barcode::Code93CharValue("a"), -1);
  EXPECT_EQ(barcode::Code93CharValue("\xFF"), -1);
  EXPECT_EQ(barcode::Code93CharModules("*"), kStartStop);
  EXPECT_EQ(barcode::Code93CharModules("(/)"), "111010110");
  EXPECT_EQ(barcode::Code93CharModules("a"), "");
}

TEST(Code93, Symbols) {
  struct Case {
    std::string data;
    std::vector<std::string> keys;  // data, C and K
  };
  const Case cases[] = {
      {"TEST93", {"T", "E", "S", "T", "9", "3", "+", "6"}},
      {"CODE 93", {"C", "O", "D", "E", " ", "9", "3", "E", "0"}},
      {"", {"0", "0"}},
      {"L1", {"L", "1", "($)", "E"}},
      {"ZZ", {"Z", "Z", "B", "(/)"}},
      // Characters outside the set ("*" too) are left out of the bars and
      // the checks: C over "1" is 1, K over "1", "1" is 1 x 2 + 1 = 3.
      {"a1", {"1", "1", "3"}},
      {"*", {"0", "0"}},
  };
  for (const Case& c : cases) {
    const std::string expected = Symbol(c.keys);
    // DrawnSymbol is given the exact module count as the width, so the comparison is module for
    // module.
    EXPECT_EQ(DrawnSymbol(kCode93, c.data, 0, expected.size()), expected) << c.data;
  }
  // 37 = 4 x 9 + 1; TEST93 has 8 keys, so (8 + 2) x 9 + 1 = 91, and CODE 93 has 9, giving 100.
  EXPECT_EQ(Symbol({"0", "0"}), "1010111101000101001000101001010111101");
  EXPECT_EQ(Symbol({"T", "E", "S", "T", "9", "3", "+", "6"}).size(), 91u);
  EXPECT_EQ(Symbol({"C", "O", "D", "E", " ", "9", "3", "E", "0"}).size(), 100u);
}

// The box is 7000 units wide for 100 modules, 70 units each; every dark module becomes its own
// rectangle, so the four dark modules of the start run give four touching rectangles from 1280 to
// 1560.
TEST(Code93, KnownRectangles) {
  auto request = Request(kCode93, "CODE 93", 0, 0);
  request.box = {1000, 0, 8000, 1000};
  auto rects = Draw(request).Rectangles();
  ASSERT_EQ(rects.size(), 47u);
  const std::vector<std::vector<int32_t>> first = {{1000, 0, 1070, 1000}, {1140, 0, 1210, 1000},
                                                   {1280, 0, 1350, 1000}, {1350, 0, 1420, 1000},
                                                   {1420, 0, 1490, 1000}, {1490, 0, 1560, 1000}};
  EXPECT_EQ(decltype(first)(rects.begin(), rects.begin() + 6), first);
  EXPECT_EQ(rects.back(), (std::vector<int32_t>{7930, 0, 8000, 1000}));

  // Turned by 180 degrees, the first rectangle is still one module wide at the left edge of the
  // box.
  request.rotation = 180;
  rects = Draw(request).Rectangles();
  EXPECT_EQ(rects.front(), (std::vector<int32_t>{1000, 0, 1070, 1000}));
}

TEST(Code93, TextIsTheDataAlone) {
  auto request = Request(kCode93, "CODE 93", 0, 10000);
  EXPECT_EQ(ShownText(request), "CODE 93");
  request.starredText = 1;
  EXPECT_EQ(ShownText(request), "*CODE 93*");

  // addCheckDigit and wideRatio change nothing.
  request.showText = 1;
  const std::string drawn = Draw(request).Transcript();
  // Both checks are drawn even with check 0 (see Symbols), and every pattern is in whole modules.
  request.addCheckDigit = 1;
  request.wideRatio = "3.0";
  EXPECT_EQ(Draw(request).Transcript(), drawn);
}

TEST(Code93, ReadsBackAtEveryRotation) {
  for (const std::string& data : {std::string("CODE 93"), kAllCharacters}) {
    auto request = Request(kCode93, data, 0, 0);
    request.box = {0, 0, 12000, 2000};
    request.showText = 1;
    // Each read gives the data without C and K.
    for (const std::string& text : testsupport::ReadAtAllRotations(request, "Code93")) EXPECT_EQ(text, data);
  }
}

// A byte maps to one symbol or to a shift symbol (!, @, # or &) plus a letter; bytes 128 and above
// have no mapping and give an empty string.
TEST(Code93Extended, ShiftPairs) {
  struct Case {
    int code;
    std::string symbols;
  };
  const Case cases[] = {
      {0, "@U"},  {1, "!A"},   {9, "!I"},   {26, "!Z"},  {27, "@A"},  {31, "@E"}, {32, " "},  {33, "#A"},
      {36, "#D"}, {42, "#J"},  {45, "#M"},  {46, "#N"},  {47, "#O"},  {48, "0"},  {57, "9"},  {58, "#Z"},
      {59, "@F"}, {63, "@J"},  {64, "@V"},  {65, "A"},   {90, "Z"},   {91, "@K"}, {95, "@O"}, {96, "@W"},
      {97, "&A"}, {122, "&Z"}, {123, "@P"}, {126, "@S"}, {127, "@T"}, {128, ""},  {214, ""},  {255, ""},
  };
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.code));
    EXPECT_EQ(barcode::Code93FullAsciiToShiftPair(byte), c.symbols) << c.code;
    std::string modules;
    // The expected modules join the symbols' patterns with nothing between them.
    for (char s : c.symbols) modules += barcode::Code93ShiftCharModules(std::string(1, s));
    EXPECT_EQ(barcode::Code93FullAsciiModules(byte), modules) << c.code;
  }
}

TEST(Code93Extended, SymbolTable) {
  const std::string symbols = kAllCharacters + "!@#&";
  for (int32_t v = 0; v < 47; ++v) {
    // The shift symbols sit at 43 to 46, in the place of the parenthesised keys, so "!" shares the
    // pattern of "($)".
    const std::string s = barcode::Code93ShiftValueChar(v);
    EXPECT_EQ(s, symbols.substr(static_cast<size_t>(v), 1));
    EXPECT_EQ(barcode::Code93ShiftCharValue(s), v);
    // The same published pattern as the Code 93 key of that value.
    EXPECT_EQ(barcode::Code93ShiftCharModules(s), barcode::Code93CharModules(barcode::Code93ValueChar(v)));
  }
  EXPECT_EQ(barcode::Code93ShiftValueChar(47), "");
  EXPECT_EQ(barcode::Code93ShiftValueChar(-5), "");
  EXPECT_EQ(barcode::Code93ShiftCharValue("*"), -1);
  EXPECT_EQ(barcode::Code93ShiftCharValue("a"), -1);
  EXPECT_EQ(barcode::Code93ShiftCharValue("($)"), -1);
  EXPECT_EQ(barcode::Code93ShiftCharModules("*"), kStartStop);
  EXPECT_EQ(barcode::Code93ShiftCharModules("!"), "100100110");
}

TEST(Code93Extended, Symbols) {
  struct Case {
    std::string data;
    std::vector<std::string> keys;  // shift pairs, C and K
  };
  // Shift symbols are listed as the Code 93 keys of the same value. For "abc", C over 46, 10, 46,
  // 11, 46, 12 with weights 6 down to 1 is 647, 647 mod 47 = 36, "-"; K adds 36 with weight 1,
  // giving 854, 854 mod 47 = 8.
  const Case cases[] = {
      {"EX CODE 93", {"E", "X", " ", "C", "O", "D", "E", " ", "9", "3", "3", "G"}},
      {"abc", {"(+)", "A", "(+)", "B", "(+)", "C", "-", "8"}},
      {"Code 93", {"C", "(+)", "O", "(+)", "D", "(+)", "E", " ", "9", "3", "($)", "8"}},
      {"", {"0", "0"}},
      {"ABCDEFGHIJKLMNO",
       {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "L", "6"}},
      {"-.", {"(/)", "M", "(/)", "N", "U", "7"}},
      {"*", {"(/)", "J", "F", "0"}},
      {"\t", {"($)", "I", "A", "Y"}},
      {Gbk("中"), {"0", "0"}},  // both bytes are 128 or above
  };
  for (const Case& c : cases) {
    const std::string expected = Symbol(c.keys);
    EXPECT_EQ(DrawnSymbol(kCode93Extended, c.data, 0, expected.size()), expected) << c.data;
  }
  // 12 keys: (12 + 2) x 9 + 1 = 127.
  EXPECT_EQ(Symbol({"E", "X", " ", "C", "O", "D", "E", " ", "9", "3", "3", "G"}).size(), 127u);
  // Code93ExtendedCheckModules returns only the C and K patterns, back to back.
  EXPECT_EQ(barcode::Code93ExtendedCheckModules("abc"),
            barcode::Code93CharModules("-") + barcode::Code93CharModules("8"));
}

TEST(Code93Extended, LongDataCheckWeightsCycle) {
  // 21 characters push the C weight past 20 and the K weight past 15; the data needs no shifts, so
  // the result equals plain Code 93's "V" and "M".
  const std::string data = "ABCDEFGHIJKLMNOPQRSTU";
  EXPECT_EQ(barcode::Code93ExtendedCheckModules(data),
            barcode::Code93CharModules("V") + barcode::Code93CharModules("M"));
}

TEST(Code93Extended, TextIsTheDataAlone) {
  auto request = Request(kCode93Extended, "abc", 1, 10000);
  EXPECT_EQ(ShownText(request), "abc");
  request.groupText = 1;
  request.groupSizes = "1";
  request.starredText = 1;
  // With a group size of 1, only the first character stands apart; the stars go around the grouped
  // text.
  EXPECT_EQ(ShownText(request), "*a bc*");
  // Bytes beyond ASCII have no full-ASCII form, so they are not shown.
  request.data = Gbk("中") + "a";
  request.groupText = 0;
  request.starredText = 0;
  EXPECT_EQ(ShownText(request), "a");
  // Control characters and DEL have no glyph: each shows as a blank.
  request.data = "A\tB\x1b\x7f";
  // Tab, ESC and DEL each become one blank, so the two final bytes give two trailing blanks.
  EXPECT_EQ(ShownText(request), "A B  ");
}

TEST(Code93Extended, ReadsBackAtEveryRotation) {
  // Lowercase letters and punctuation need shift pairs; "*" in the data travels as "#J", not as
  // the start/stop pattern.
  const std::string data = "Code 93: a-b.c/*!~";
  auto request = Request(kCode93Extended, data, 0, 0);
  request.box = {0, 0, 30000, 2000};
  request.showText = 1;
  for (const std::string& text : testsupport::ReadAtAllRotations(request, "Code93")) EXPECT_EQ(text, data);
}
