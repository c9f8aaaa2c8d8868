// The Code 128 family drawn on a painter surface and read back with zxing at
// the four rotations.
#include <gtest/gtest.h>

#include "barcode/barcode.h"
#include "support/readback.h"

namespace barcode {
namespace {

// A row of the table. expected is what the reader must return and can differ from data: "1234567"
// in set C reads back as "01234567", and "12AB34" reads as "1234".
struct ReadCase {
  const char* name;
  int32_t symbology;
  std::string data;
  int32_t addCheckDigit;
  std::string expected;  // what the reader returns
  bool gs1;              // FNC1 first: symbology identifier ]C1
};

// Google Test calls this overload to print a parameter, so failure messages show only the case
// name.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// The width defaults to 9000; the full-table test passes 40000 so its long symbols fit. Only
// symbology 24 groups its text, in sizes 5,5,5,5.
BarcodeRequest Request(const ReadCase& c, int32_t width = 9000) {
  BarcodeRequest r;
  r.symbology = c.symbology;
  r.data = c.data;
  r.addCheckDigit = c.addCheckDigit;
  r.showText = 1;
  r.groupText = c.symbology == 24 ? 1 : 0;
  r.groupSizes = c.symbology == 24 ? "5,5,5,5" : "";
  r.box = {0, 0, width, 2000};
  return r;
}

class Code128ReadBack : public testing::TestWithParam<ReadCase> {};

TEST_P(Code128ReadBack, ScansAsTheEncodedText) {
  const ReadCase& c = GetParam();
  const std::vector<std::string> texts = testsupport::ReadAtAllRotations(Request(c), "Code128");
  // Asserting four texts stops the test before the loop could compare a shorter list and pass.
  ASSERT_EQ(texts.size(), 4u);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], c.expected) << "at " << i * 90 << " degrees";

  // An unrotated render is read a second time because only this result carries the symbology
  // identifier.
  const testsupport::Decoded d = testsupport::ReadBarcode(testsupport::RenderBarcode(Request(c)), "Code128");
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.symbologyIdentifier, c.gs1 ? "]C1" : "]C0");
}

// Rows 26 and 36 expect digits added in front. "00718908562723189" with the flag reads
// "00007189085627231896": "00" in front and "6" appended. Without the flag it reads
// "00000718908562723189". The lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Code128, Code128ReadBack,
    testing::Values(
        ReadCase{"SetA", 7, "CODE 128-A/42", 1, "CODE 128-A/42", false},
        ReadCase{"SetA_LowerCaseByShift", 7, "AbC1", 0, "AbC1", false},
        ReadCase{"SetB", 8, "Hello, World! #42 {~}", 0, "Hello, World! #42 {~}", false},
        ReadCase{"SetC_Even", 9, "12345678", 1, "12345678", false},
        ReadCase{"SetC_Odd", 9, "1234567", 0, "01234567", false},
        ReadCase{"SetC_KeylessPairLeftOut", 9, "12AB34", 1, "1234", false},
        ReadCase{"EanUcc128A", 14, "0112345678901231", 1, "0112345678901231", true},
        ReadCase{"EanUcc128A_ControlCharacters", 14, "10A\tB\x1b" "1", 1, "10A\tB\x1b" "1", true},
        ReadCase{"EanUcc128B", 15, "10ABC123", 1, "10ABC123", true},
        ReadCase{"EanUcc128C", 16, "0112345678901231", 0, "0112345678901231", true},
        ReadCase{"EanUcc128C_Odd", 16, "112345678901231", 1, "0112345678901231", true},
        ReadCase{"Emc", 24, "2100000144000000918388", 1, "2100000144000000918388", true},
        ReadCase{"Sscc18", 26, "00718908562723189", 1, "00007189085627231896", true},
        ReadCase{"Sscc18_CheckDigitGiven", 26, "007189085627231896", 0, "00007189085627231896", true},
        ReadCase{"Sscc18_OddDigits", 26, "00718908562723189", 0, "00000718908562723189", true},
        ReadCase{"EanUcc14", 36, "1061414100041", 1, "0110614141000415", true},
        ReadCase{"EanUcc14_CheckDigitGiven", 36, "10614141000415", 0, "0110614141000415", true},
        ReadCase{"SwissPostParcel", 37, "993413796700168509", 1, "993413796700168509", false},
        ReadCase{"SwissPostParcel_Odd", 37, "93413796700168509", 0, "093413796700168509", false}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Every symbol character scans: all of set A's characters (the control
// characters and, by shifts, lower case), all of set B's printable
// characters, all set C pairs, and the pairs whose check characters are the
// values 95 to 101.
TEST(Code128ReadBackTable, EveryCharacter) {
  // The strings hold 95 printable characters, 127 set A characters from 0x00 up, and the pairs
  // "00" to "99" as 200 digits, with v = 7 giving "07".
  std::string printable;
  for (char c = 0x20; c <= 0x7E; ++c) printable += c;
  std::string setA;
  for (char c = 0x00; c <= 0x7E; ++c) setA += c;
  std::string pairs;
  for (int v = 0; v <= 99; ++v) pairs += std::to_string(v / 10) + std::to_string(v % 10);

  const ReadCase cases[] = {
      {"SetA_All", 7, setA, 1, setA, false},
      {"SetB_All", 8, printable, 1, printable, false},
      {"SetC_All", 9, pairs, 1, pairs, false},
  };
  // Each symbol is drawn 40000 units wide so that all of its characters fit in one symbol.
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = testsupport::ReadBarcode(testsupport::RenderBarcode(Request(c, 40000), 300), "Code128");
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.text, c.expected);
  }
  // One pair p in set C has the check value (105 + p) mod 103.
  for (int p = 93; p <= 99; ++p) {
    SCOPED_TRACE(p);
    // For p = 93 the check is 198 mod 103 = 95, and for p = 99 it is 204 mod 103 = 101, so these
    // seven pairs cover check values 95 to 101.
    const std::string data = std::to_string(p);
    const auto d = testsupport::ReadBarcode(testsupport::RenderBarcode(Request({"", 9, data, 1, data, false})),
                                            "Code128");
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.text, data);
  }
}

}  // namespace
}  // namespace barcode
