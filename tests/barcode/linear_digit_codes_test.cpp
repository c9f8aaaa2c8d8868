// MSI Plessey and Code 11, compared with patterns built here from their
// published tables, and PZN, which reads back as Code 39.
#include <gtest/gtest.h>

#include <map>

#include "barcode/linear/digit_codes.h"
#include "linear_drawing.h"
#include "platform/text.h"

using namespace lineartest;
using platform::Gbk;

namespace {

constexpr int32_t kMsiPlessey = 10, kCode11 = 19, kPzn = 25;

// MSI Plessey: every digit as its four bits, most significant first; a 0 bit
// is a narrow bar and a wide space, a 1 bit a wide bar and a narrow space.
// Start: a wide bar and a narrow space. Stop: narrow bar, two narrow
// spaces, narrow bar.
std::string MsiSymbol(const std::string& digits) {
  std::string modules = "110";
  for (char d : digits)
    for (int bit = 3; bit >= 0; --bit) modules += ((d - '0') >> bit) & 1 ? "110" : "100";
  return modules + "1001";
}

// Code 11: five elements per character, bar first, "w" wide (two modules).
std::string Code11Published(char c) {
  static const std::map<char, std::string> published = {
      {'0', "nnnnw"}, {'1', "wnnnw"}, {'2', "nwnnw"}, {'3', "wwnnn"}, {'4', "nnwnw"}, {'5', "wnwnn"},
      {'6', "nwwnn"}, {'7', "nnnww"}, {'8', "wnnwn"}, {'9', "wnnnn"}, {'-', "nnwnn"}, {'S', "nnwwn"}};
  std::string modules;
  const auto row = published.find(c);
  if (row == published.end()) return modules;
  for (size_t i = 0; i < row->second.size(); ++i)
    modules += std::string(row->second[i] == 'w' ? 2 : 1, i % 2 == 0 ? '1' : '0');
  return modules;
}

// The start/stop character "S" around the text, a narrow space after every
// character but the stop.
std::string Code11Symbol(const std::string& text) {
  std::string symbol = Code11Published('S') + "0";
  for (char c : text) symbol += Code11Published(c) + "0";
  return symbol + Code11Published('S');
}

}  // namespace

TEST(MsiPlessey, CheckDigit) {
  const std::pair<std::string, std::string> cases[] = {
      {"1234567", "4"},   {"12345", "5"}, {"0", "0"}, {"9", "1"},
      {"ABC123KIX", "2"}, {"123", "0"},   {"", "0"},  {Gbk("中") + "7", "5"},
  };
  for (const auto& [data, check] : cases) EXPECT_EQ(barcode::MsiCheckDigit(data), check) << data;
}

TEST(MsiPlessey, MatchesThePublishedDigitCoding) {
  for (char d = '0'; d <= '9'; ++d)
    EXPECT_EQ("110" + barcode::MsiDigitModules(std::string(1, d)) + "1001", MsiSymbol(std::string(1, d)));
  EXPECT_EQ(barcode::MsiDigitModules("A"), "");
  EXPECT_EQ(barcode::MsiDigitModules("12"), "");

  struct Case {
    std::string data;
    int32_t check;
    std::string digits;  // what the bars carry
  };
  const Case cases[] = {
      {"1234567", 1, "12345674"},
      {"1234567", 0, "1234567"},
      {"0", 1, "00"},
      {"ABC123KIX", 1, "1230"},  // only the digits are drawn and checked
      {"", 0, ""},
      {"", 1, "0"},
  };
  for (const Case& c : cases) {
    const std::string expected = MsiSymbol(c.digits);
    EXPECT_EQ(DrawnSymbol(kMsiPlessey, c.data, c.check, expected.size()), expected) << c.data;
  }
  EXPECT_EQ(MsiSymbol("12345674").size(), 103u);
  EXPECT_EQ(MsiSymbol("00"),
            "110"
            "100100100100"
            "100100100100"
            "1001");
  EXPECT_EQ(MsiSymbol(""), "1101001");
}

TEST(MsiPlessey, TextIsTheDataSpreadByTheCheckFlag) {
  struct Case {
    int32_t check;
    int32_t boxWidth;  // 100 units per module
    int32_t step;
  };
  // Spread margin 15 modules with the check digit, 7 without.
  const Case cases[] = {{1, 10300, (10300 - 1500) / 7}, {0, 9100, (9100 - 700) / 7}};
  for (const Case& c : cases) {
    auto request = Request(kMsiPlessey, "1234567", c.check, c.boxWidth);
    request.showText = 1;
    const auto texts = Draw(request).Only(lineartest::Op::WriteTextAt);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0].text, "1");
    EXPECT_EQ(texts[0].a, 300);  // 3 modules in
    EXPECT_EQ(texts[1].a, 300 + c.step);
    EXPECT_EQ(texts[6].text, "7");
  }
  EXPECT_EQ(ShownText(Request(kMsiPlessey, "ABC123KIX", 1, 5500)), "123");
  EXPECT_EQ(ShownText(Request(kMsiPlessey, "", 0, 700)), "");
}

TEST(Code11, CheckCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"123-45", "5"},
      {"0123456789", "03"},
      {"18", "-"},
      {"12345678901", "4-"},
      {"12 34", "9"},
      {"A1", "1"},
      {"123456789", "0"},    // 9 bytes: C only
      {"1234567890", "19"},  // 10 bytes: C and K
      {"12345 6789", "0"},   // spaces do not count toward the 10
      {"", "0"},
      {Gbk("中"), "0"},
      {"12" + Gbk("　") + "34", "9"},  // the full-width space is removed too
      // Two characters whose inner bytes look like a full-width space.
      {"12345678\xB0\xA1\xA1\xB0", "34"},
  };
  for (const auto& [data, checks] : cases) EXPECT_EQ(barcode::Code11CheckDigits(data), checks) << data;
  EXPECT_EQ(barcode::Code11Mod11("0123456789", 0), "0");
  EXPECT_EQ(barcode::Code11Mod11("01234567890", 1), "3");
}

TEST(Code11, MatchesThePublishedTable) {
  for (char c : std::string("0123456789-"))
    EXPECT_EQ(barcode::Code11CharModules(std::string(1, c)), Code11Published(c)) << c;
  EXPECT_EQ(barcode::Code11CharModules("A"), "");

  struct Case {
    std::string data;
    int32_t check;
    std::string shown;
    size_t modules;
  };
  const Case cases[] = {
      {"123-45", 1, "123-455", 70},
      {"0123456789", 1, "012345678903", 108},
      // A space, like any character outside the set, is left out of the
      // bars and the text: no light module is drawn for it.
      {"12 34", 1, "12349", 54},
      {"123-45", 0, "123-45", 62},
      {"", 0, "", 15},
      {"", 1, "0", 22},
      {Gbk("中"), 1, "0", 22},
  };
  for (const Case& c : cases) {
    const std::string expected = Code11Symbol(c.shown);
    ASSERT_EQ(expected.size(), c.modules) << c.data;
    EXPECT_EQ(DrawnSymbol(kCode11, c.data, c.check, c.modules), expected) << c.data;
    EXPECT_EQ(ShownText(Request(kCode11, c.data, c.check, 10000)), c.shown);
  }
}

TEST(Pzn, CheckDigit) {
  const std::pair<std::string, std::string> cases[] = {
      {"123456", "2"}, {"000123", "5"}, {"000003", "-"}, {"000000", "0"}, {"0000A1", "7"}, {"12-456", "1"},
  };
  for (const auto& [base, check] : cases) EXPECT_EQ(barcode::PznCheckDigit(base), check) << base;
}

TEST(Pzn, ModuleTable) {
  const std::pair<const char*, const char*> rows[] = {
      {"0", "101001101101"},
      {"1", "110100101011"},
      {"2", "101100101011"},
      {"3", "110110010101"},
      {"4", "101001101011"},
      {"5", "110100110101"},
      {"6", "101100110101"},
      {"7", "101001011011"},
      {"8", "110100101101"},
      {"9", "101100101101"},
      {"-", "100101011011"},
      {"A", ""},
      {"*", ""},
      {"", ""},
  };
  for (const auto& [c, modules] : rows) EXPECT_EQ(barcode::PznCharModules(c), modules) << c;
}

TEST(Pzn, NumberSymbolAndText) {
  struct Case {
    std::string data;
    int32_t check;
    std::string number;  // the seven characters after "-"
    size_t modules;
  };
  const Case cases[] = {
      {"123456", 1, "1234562", 129}, {"123456", 0, "0123456", 129},   {"123", 1, "0001235", 129},
      {"123", 0, "0000123", 129},    {"12345678", 1, "1234562", 129}, {"1234562", 0, "1234562", 129},
      {"000003", 1, "000003-", 129}, {"", 1, "0000000", 129},         {"", 0, "0000000", 129},
      {"A1", 1, "0000017", 129},     {"12-456", 1, "12-4561", 129},  // the "A" is left out
  };
  for (const Case& c : cases) {
    std::string expected = "1001011011010";
    for (char k : "-" + c.number) expected += barcode::PznCharModules(std::string(1, k)) + "0";
    expected += "100101101101";
    ASSERT_EQ(expected.size(), c.modules) << c.data;
    EXPECT_EQ(DrawnSymbol(kPzn, c.data, c.check, c.modules), expected) << c.data;
    EXPECT_EQ(ShownText(Request(kPzn, c.data, c.check, 12900)), "PZN-" + c.number) << c.data;
  }
}

TEST(Pzn, TextMarginsAndIgnoredValues) {
  auto request = Request(kPzn, "123456", 1, 12900);
  request.showText = 1;
  request.textAlign = barcode::AlignLeft;
  const auto texts = Draw(request).Only(lineartest::Op::WriteTextAt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].a, 1600);  // 16 modules in
  const std::string drawn = Draw(request).Transcript();
  request.wideRatio = "3.0";
  request.starredText = 1;
  request.scale = 2.0f;
  EXPECT_EQ(Draw(request).Transcript(), drawn);
}

TEST(Pzn, ReadsBackAsCode39WithAValidCheckDigit) {
  auto request = Request(kPzn, "123456", 1, 0);
  request.box = {0, 0, 10000, 2000};
  request.showText = 1;
  for (const std::string& text : testsupport::ReadAtAllRotations(request, "Code39")) {
    ASSERT_EQ(text, "-1234562");
    int sum = 0;
    for (size_t i = 1; i <= 6; ++i) sum += (text[i] - '0') * static_cast<int>(i + 1);
    EXPECT_EQ('0' + sum % 11, text[7]);
  }
}
