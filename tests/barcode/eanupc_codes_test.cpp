// Check digits, digit codes and parity tables of the EAN/UPC family.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "barcode/eanupc/check_digits.h"
#include "barcode/eanupc/ean_codes.h"

namespace barcode {
namespace {

// One rule for every length: the rightmost data digit weighs 3, then 1, 3 ...
// leftwards, as GS1 gives it; EAN-13's is the same rule over its 12 digits.
TEST(EanUpcCheckDigits, PublishedGs1RuleAtAnyLength) {
  // For "12" the sum 7 needs 3 to reach the next multiple of ten; the 20-digit sum 147 needs 3 as
  // well.
  const std::pair<const char*, const char*> cases[] = {
      {"692665238518", "7"},           // EAN-13
      {"1061414100041", "5"},          // GTIN-14
      {"6901234", "1"},                // EAN-8
      {"00123456789", "5"},            // UPC-A
      {"00718908562723189", "6"},      // SSCC-18
      {"01012306972133699551", "3"},   // 20 digits: 3 x 37 + 36 = 147
      {"123456789012345678", "9"},     // 18 digits
      {"12", "3"},                     // 2 x 3 + 1 = 7
  };
  for (const auto& [digits, check] : cases) {
    EXPECT_EQ(Gs1CheckDigit(digits), check) << digits;
    EXPECT_EQ(Ean13CheckDigit(digits), check) << digits;
  }
}

// Leading zeros pad a number to its field without changing its check digit,
// whatever the length before and after.
TEST(EanUpcCheckDigits, LeadingZerosChangeNothing) {
  // Weights count from the right, so a zero on the left adds nothing and leaves the data digits'
  // weights unchanged.
  for (const std::string digits : {"1", "12", "692665238518", "1061414100041", "01012306972133699551"}) {
    const std::string check = Gs1CheckDigit(digits);
    for (size_t zeros = 1; zeros <= 5; ++zeros)
      EXPECT_EQ(Gs1CheckDigit(std::string(zeros, '0') + digits), check) << zeros << " zeros before " << digits;
  }
}

TEST(EanUpcCheckDigits, NonDigitsCountZeroAndKeepTheirPlace) {
  // A non-digit adds nothing but still takes its weight: "12A4" sums 4 x 3 + 0 + 2 x 3 + 1 = 19,
  // giving check 1. An empty string sums 0, giving check 0.
  for (auto* f : {&Ean13CheckDigit, &Gs1CheckDigit}) {
    EXPECT_EQ((*f)(""), "0");
    EXPECT_EQ((*f)("A"), "0");
    EXPECT_EQ((*f)("12A4"), "1");
  }
}

// Set C is set A with every module inverted, and set B is set C reversed, as the rows for digit 0
// show.
TEST(EanUpcCodes, PublishedSetsAbc) {
  // Number sets A, B and C of the published EAN/UPC tables, digit 0 to 9.
  const char* a[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                     "0110001", "0101111", "0111011", "0110111", "0001011"};
  const char* b[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                     "0111001", "0000101", "0010001", "0001001", "0010111"};
  const char* c[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                     "1001110", "1010000", "1000100", "1001000", "1110100"};
  for (int d = 0; d < 10; ++d) {
    const std::string digit(1, static_cast<char>('0' + d));
    EXPECT_EQ(EanCodeL(digit), a[d]) << d;
    EXPECT_EQ(EanCodeG(digit), b[d]) << d;
    EXPECT_EQ(EanCodeR(digit), c[d]) << d;
  }
}

TEST(EanUpcCodes, LookupMatchesOneWholeDigitOnly) {
  // Only exactly one ASCII digit matches; the two bytes of a full-width digit do not.
  for (const std::string key : {"", "10", "A", " ", "\xA3\xB1"}) {
    EXPECT_EQ(EanCodeL(key), "") << key;
    EXPECT_EQ(EanCodeG(key), "") << key;
    EXPECT_EQ(EanCodeR(key), "") << key;
  }
}

TEST(EanUpcCodes, CodeStringsSkipNonDigits) {
  // Non-digits, here A and the high byte 0xB0, are skipped with no gap left between codes.
  EXPECT_EQ(EanCodeLString("1A2"), EanCodeL("1") + EanCodeL("2"));
  EXPECT_EQ(EanCodeRString("9\xB0" "0"), EanCodeR("9") + EanCodeR("0"));
  EXPECT_EQ(EanCodeLString(""), "");
}

TEST(EanUpcCodes, CodesByParity) {
  // Letters pair with digits in order, and the shorter side decides the count; "LXL" shows that X
  // gives the G code.
  EXPECT_EQ(EanCodesByParity("LLGLGG", "23"), EanCodeL("2") + EanCodeL("3"));
  EXPECT_EQ(EanCodesByParity("LXL", "123"), EanCodeL("1") + EanCodeG("2") + EanCodeL("3"));
  EXPECT_EQ(EanCodesByParity("", "123"), "");
  EXPECT_EQ(EanCodesByParity("GL", "1234"), EanCodeG("1") + EanCodeL("2"));
}

TEST(EanUpcCodes, Ean13FirstDigitParityTable) {
  const char* published[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                             "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
  for (int d = 0; d < 10; ++d) EXPECT_EQ(Ean13FirstDigitParity(std::string(1, '0' + d)), published[d]);
  EXPECT_EQ(Ean13FirstDigitParity("A"), "");
}

TEST(EanUpcCodes, HalfPatterns) {
  // Digit 1 picks LLGLGG, giving six 7-module codes that make 42. With seven digits in the third
  // argument and flag 0 the result is 49, and a letter there is skipped, leaving 42.
  const std::string left = EanHalfPatterns("1", "234567", "", 1);
  EXPECT_EQ(left, EanCodeL("2") + EanCodeL("3") + EanCodeG("4") + EanCodeL("5") + EanCodeG("6") + EanCodeG("7"));
  EXPECT_EQ(left.size(), 42u);
  EXPECT_EQ(EanHalfPatterns("A", "234567", "", 1), "");
  EXPECT_EQ(EanHalfPatterns("1", "", "1234567", 0).size(), 49u);
  EXPECT_EQ(EanHalfPatterns("1", "", "123A567", 0).size(), 42u);
}

TEST(EanUpcCodes, ExpandUpcE) {
  struct Case {
    std::string in, padded, expanded;
  };
  const Case cases[] = {
      {"123456", "123456", "01234500006"}, {"012345", "012345", "00123400005"},
      {"654321", "654321", "06510000432"}, {"123450", "123450", "01200000345"},
      {"123451", "123451", "01210000345"}, {"123452", "123452", "01220000345"},
      {"123453", "123453", "01230000045"}, {"123454", "123454", "01234000005"},
      {"000010", "000010", "00000000001"}, {"", "000000", "00000000000"},
      {"123", "000123", "00000000012"},   {"12345A", "12345A", "01200000345"},
  };
  // The input is zero-padded on the left in place to six characters, then expanded by its last
  // digit. Last digits 0 to 2 keep two digits before it and 345 after; 3 keeps three, 4 keeps
  // four, and 5 to 9 keep five. "12345A" expands like "123450".
  for (const Case& c : cases) {
    std::string digits = c.in;
    EXPECT_EQ(ExpandUpcE(digits), c.expanded) << c.in;
    EXPECT_EQ(digits, c.padded) << c.in;
  }
}

TEST(EanUpcCodes, UpcEParityTables) {
  const char* ns0[] = {"GGGLLL", "GGLGLL", "GGLLGL", "GGLLLG", "GLGGLL",
                       "GLLGGL", "GLLLGG", "GLGLGL", "GLGLLG", "GLLGLG"};
  for (int d = 0; d < 10; ++d) {
    const std::string check(1, '0' + d);
    EXPECT_EQ(UpcEParityLettersNs0(check), ns0[d]);
    std::string inverse = ns0[d];
    // UpcEParityLettersNs1's row is the Ns0 row with L and G swapped; a check that is not a digit
    // gives "".
    for (char& c : inverse) c = c == 'L' ? 'G' : 'L';
    EXPECT_EQ(UpcEParityLettersNs1(check), inverse);
    EXPECT_EQ(UpcEParityNs0(check, "123456"), EanCodesByParity(ns0[d], "123456"));
  }
  EXPECT_EQ(UpcEParityNs0("", "123456"), "");
  EXPECT_EQ(UpcEParityNs1("X", "123456"), "");
}

TEST(EanUpcCodes, UpcEModulesOf123456) {
  EXPECT_EQ("101" + UpcEParityNs0("5", "123456") + "010101",
            "101011001100100110111101001110101110010101111010101");
}

TEST(EanUpcCodes, Supplement2) {
  // The index is the two-digit value mod 4, so 34 gives 2 and 123 gives 3. "-1" stays -1, and
  // empty or letter input gives 0.
  EXPECT_EQ(Supp2ParityIndex("12"), "0");
  EXPECT_EQ(Supp2ParityIndex("13"), "1");
  EXPECT_EQ(Supp2ParityIndex("34"), "2");
  EXPECT_EQ(Supp2ParityIndex("123"), "3");
  EXPECT_EQ(Supp2ParityIndex("-1"), "-1");
  EXPECT_EQ(Supp2ParityIndex(""), "0");
  EXPECT_EQ(Supp2ParityIndex("AB"), "0");
  EXPECT_NE(Supp2ParityIndex("1.5"), "1");
  // Index 0 gives L L and index 2 gives G L. With one digit, the separator "01" still follows its
  // code.
  EXPECT_EQ(Supp2Pattern(Supp2ParityIndex("12"), "12"), "0011001" "01" "0010011");
  EXPECT_EQ(Supp2Pattern("2", "34"), EanCodeG("3") + "01" + EanCodeL("4"));
  EXPECT_EQ(Supp2Pattern("3", "7"), EanCodeG("7") + "01");
  EXPECT_EQ(Supp2Pattern("-1", "12"), "");
  EXPECT_EQ(Supp2Pattern("0", ""), "");
}

TEST(EanUpcCodes, Supplement5) {
  EXPECT_EQ(Supp5ParityIndex("52495"), "1");
  // "12345" sums 3 x (1 + 3 + 5) + 9 x (2 + 4) = 81, giving 1; "1234" sums 66, giving 6.
  EXPECT_EQ(Supp5ParityIndex("12345"), "1");
  EXPECT_EQ(Supp5ParityIndex("1234"), "6");
  EXPECT_EQ(Supp5ParityIndex(""), "0");
  const char* published[] = {"GGLLL", "GLGLL", "GLLGL", "GLLLG", "LGGLL",
                             "LLGGL", "LLLGG", "LGLGL", "LGLLG", "LLGLG"};
  for (int d = 0; d < 10; ++d) {
    std::string expected;
    for (int i = 0; i < 5; ++i) {
      if (i > 0) expected += "01";
      const std::string digit(1, static_cast<char>('1' + i));
      expected += published[d][i] == 'L' ? EanCodeL(digit) : EanCodeG(digit);
    }
    EXPECT_EQ(Supp5Pattern(std::string(1, '0' + d), "12345"), expected) << d;
  }
  EXPECT_EQ(Supp5Pattern("1", "12"), EanCodeG("1") + "01" + EanCodeL("2") + "01" + "01" + "01");
  // Five 7-module codes and four 2-module separators make 43; the pattern leaves out a 4-module
  // start. A two-character parity index gives "".
  EXPECT_EQ(Supp5Pattern("1", "12345").size(), 47u - 4u);
  EXPECT_EQ(Supp5Pattern("10", "12345"), "");
}

TEST(EanUpcCodes, SupplementCharactersJoinOnlyAfterACode) {
  // A separator goes before each position after the first code. In "A1", A is skipped with no
  // separator, while "1A2" writes one for A and one before 2.
  EXPECT_EQ(SupplementCharacters("LL", "A1"), EanCodeL("1"));
  EXPECT_EQ(SupplementCharacters("LLL", "1A2"), EanCodeL("1") + "01" + "01" + EanCodeL("2"));
}

TEST(EanUpcCodes, DigitsBeforeCheck) {
  // The last character is dropped only when the text is exactly n digits; 12 of 13 digits, or a
  // letter, leave it as it is.
  EXPECT_EQ(DigitsBeforeCheck("6926652385187", 13), "692665238518");
  EXPECT_EQ(DigitsBeforeCheck("692665238518", 13), "692665238518");
  EXPECT_EQ(DigitsBeforeCheck("69266523851A7", 13), "69266523851A7");
  EXPECT_EQ(DigitsBeforeCheck("", 0), "");
}

}  // namespace
}  // namespace barcode
