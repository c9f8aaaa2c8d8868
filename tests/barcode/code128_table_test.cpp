// The Code 128 table, its keys and the check characters.
#include <gtest/gtest.h>

#include <set>

#include "barcode/code128.h"
#include "barcode/ean_ucc128.h"

namespace barcode {
namespace {

TEST(Code128Table, PublishedPatterns) {
  EXPECT_EQ(Code128ValueModules(0), "11011001100");
  EXPECT_EQ(Code128ValueModules(33), "10100011000");
  EXPECT_EQ(Code128ValueModules(34), "10001011000");
  EXPECT_EQ(Code128ValueModules(81), "10010111100");
  EXPECT_EQ(Code128ValueModules(102), "11110101110");
  EXPECT_EQ(Code128ValueModules(103), "11010000100");
  EXPECT_EQ(Code128ValueModules(104), "11010010000");
  EXPECT_EQ(Code128ValueModules(105), "11010011100");
  EXPECT_EQ(Code128ValueModules(106), "1100011101011");
  EXPECT_EQ(Code128ValueModules(-1), "");
  EXPECT_EQ(Code128ValueModules(107), "");
}

// Every symbol character: 11 modules, bar first, space last, three bars with
// an even number of dark modules, no two alike.
TEST(Code128Table, EveryPatternIsAWellFormedCharacter) {
  std::set<std::string> seen;
  for (int32_t v = 0; v <= 105; ++v) {
    const std::string p = Code128ValueModules(v);
    SCOPED_TRACE(v);
    ASSERT_EQ(p.size(), 11u);
    EXPECT_EQ(p.front(), '1');
    EXPECT_EQ(p.back(), '0');
    int bars = 0, dark = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      if (p[i] == '1') ++dark;
      if (p[i] == '1' && (i == 0 || p[i - 1] == '0')) ++bars;
    }
    EXPECT_EQ(bars, 3);
    EXPECT_EQ(dark % 2, 0);
    EXPECT_TRUE(seen.insert(p).second);
  }
}

TEST(Code128Table, Keys) {
  struct Case {
    std::string key;
    int32_t value;  // -1: no key
  };
  const Case cases[] = {
      {" ", 0},        {"!", 1},        {"A", 33},       {"a", 65},        {"~", 94},      {"00", 0},
      {"07", 7},       {"94", 94},      {"99", 99},      {"100", 100},     {"106", 106},   {"del", 95},
      {"Fnc 3", 96},   {"Fnc2", 97},    {"Shift", 98},   {"Code C", 99},   {"Fnc 4", 100}, {"Code A", 101},
      {"Fnc 1", 102},  {"Start A", 103}, {"Start B", 104}, {"Start C", 105}, {"Stop", 106},
      {"fnc 1", -1},   {"Fnc1", -1},    {"Fnc 2", -1},   {"107", -1},      {"0", 16},      {"000", -1},
      {"", -1},        {"\x7f", -1},    {"\x1f", -1},    {"\xb0", -1},     {"1 ", -1},     {"Stop ", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.value < 0) {
      EXPECT_FALSE(FindCode128Key(c.key).has_value());
      EXPECT_EQ(Code128KeyValue(c.key), 0);
      EXPECT_EQ(Code128KeyModules(c.key), "");
    } else {
      EXPECT_EQ(FindCode128Key(c.key), c.value);
      EXPECT_EQ(Code128KeyValue(c.key), c.value);
      EXPECT_EQ(Code128KeyModules(c.key), Code128ValueModules(c.value));
    }
  }
  EXPECT_EQ(Code128KeyModules("Fnc 1"), "11110101110");
  EXPECT_EQ(Code128KeyModules("102"), "11110101110");
  EXPECT_EQ(Code128KeyModules("Stop"), "1100011101011");
  EXPECT_EQ(Code128KeyModules("106"), "1100011101011");
}

TEST(Code128Table, StartCharacters) {
  EXPECT_EQ(Code128StartModules(0), "11010000100");
  EXPECT_EQ(Code128StartModules(1), "11010010000");
  EXPECT_EQ(Code128StartModules(2), "11010011100");
  EXPECT_EQ(Code128StartModules(3), "11010000100");
  EXPECT_EQ(Code128StartModules(-1), "11010000100");
}

TEST(Code128Table, DataValuesBySet) {
  // Set A reaches "`" to "~" through a Shift and holds the control
  // characters as 64 to 95; set B leaves them out. DEL is in neither and is
  // left out, of the caller's text too, which is what the symbol carries.
  std::string text = "Aa`_ \x7f\x01~";
  EXPECT_EQ(Code128DataValues(text, kCode128SetA),
            (std::vector<int32_t>{33, 98, 65, 98, 64, 63, 0, 65, 98, 94}));
  EXPECT_EQ(text, "Aa`_ \x01~");
  EXPECT_EQ(Code128DataValues(text, kCode128SetB), (std::vector<int32_t>{33, 65, 64, 63, 0, 94}));
  EXPECT_EQ(text, "Aa`_ ~");
  std::string controls("\0\t\x1b\x1f", 4);
  EXPECT_EQ(Code128DataValues(controls, kCode128SetA), (std::vector<int32_t>{64, 73, 91, 95}));
  EXPECT_EQ(controls, std::string("\0\t\x1b\x1f", 4));

  // A GBK character is left out whole: its second byte is no character of
  // its own.
  std::string gbk = "\x81\x40" "1";
  EXPECT_EQ(Code128DataValues(gbk, kCode128SetB), (std::vector<int32_t>{17}));
  EXPECT_EQ(gbk, "1");

  // Set C keeps the digits, then pairs them, a "0" in front of an odd count.
  std::string odd = "12A45";
  EXPECT_EQ(Code128DataValues(odd, kCode128SetC), (std::vector<int32_t>{12, 45}));
  EXPECT_EQ(odd, "1245");
  std::string three = "1x23";
  EXPECT_EQ(Code128DataValues(three, kCode128SetC), (std::vector<int32_t>{1, 23}));
  EXPECT_EQ(three, "0123");
  // An odd count of digits that must not get a "0" ends in set B.
  EXPECT_EQ(Code128DigitValues("00123"), (std::vector<int32_t>{0, 12, 100, 19}));
}

TEST(Code128Check, PlainSymbol) {
  std::string ab = "AB";
  EXPECT_EQ(Code128CheckModules(ab, kCode128SetB), Code128ValueModules(102));
  std::string digits = "12345";
  EXPECT_EQ(Code128CheckModules(digits, kCode128SetC), "10010111100");  // 81
  EXPECT_EQ(digits, "012345");
  // Set C pads in the caller's text: 0123 gives (105 + 1 + 23 x 2) mod 103 = 49.
  std::string short_ = "123";
  EXPECT_EQ(Code128CheckModules(short_, kCode128SetC), Code128ValueModules(49));
  EXPECT_EQ(short_, "0123");
  // Set A weighs SOH (65) at 2: 103 + 33 + 130 + 34 x 3 = 368, 59 mod 103.
  // Only drawn characters take a weight: in set B, A at 1 and B at 2.
  std::string gap = "A\x01" "B";
  EXPECT_EQ(Code128CheckModules(gap, kCode128SetA), Code128ValueModules(59));
  EXPECT_EQ(Code128CheckModules(gap, kCode128SetB), Code128ValueModules(102));
  // Set A carries abc by Shifts: 103 + 98 + 65 x 2 + 98 x 3 + 66 x 4 + 98 x 5
  // + 67 x 6 = 1781, 30 mod 103.
  std::string lower = "abc";
  EXPECT_EQ(Code128CheckModules(lower, kCode128SetA), Code128ValueModules(30));
}

TEST(Code128Check, Fnc1First) {
  std::string text = "123";
  EXPECT_EQ(EanUcc128CheckModules(text, kCode128SetC), Code128ValueModules(72));
  EXPECT_EQ(text, "0123");
  std::string empty;
  EXPECT_EQ(EanUcc128CheckModules(empty, kCode128SetA), Code128ValueModules(102));
  EXPECT_EQ(EanUcc128CheckModules(empty, kCode128SetB), Code128ValueModules(0));
  EXPECT_EQ(EanUcc128CheckModules(empty, kCode128SetC), Code128ValueModules(1));
  EXPECT_EQ(empty, "");
}

// Long data must not overflow the weighted sum.
TEST(Code128Check, LongDataStaysInRange) {
  const std::vector<int32_t> values(1000000, 94);
  // sum of 94 x i for i = 1..n is 94 n (n + 1) / 2; reduced mod 103.
  const int64_t n = 1000000;
  const int32_t expected = static_cast<int32_t>((104 + 94 * (n * (n + 1) / 2 % 103)) % 103);
  EXPECT_EQ(Code128CheckValue(kCode128SetB, values), expected);
}

}  // namespace
}  // namespace barcode
