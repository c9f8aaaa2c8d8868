// The fixed-length GS1 numbers (SSCC-18, EAN/UCC-14, ITF-14): whatever the
// data and the check flag, the symbol holds every digit given, a short number
// padded with leading zeros, the reader gets them back as that number, and
// the text shows what is encoded, also when the data holds bytes that are not
// digits.
#include <gtest/gtest.h>

#include <string>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "platform/recording_surface.h"
#include "support/readback.h"

namespace barcode {
namespace {

using platform::RecordingSurface;

constexpr int32_t kSscc18 = 26, kItf14 = 29, kEanUcc14 = 36;

struct NumberCase {
  int32_t symbology;
  std::string data;
  int32_t addCheckDigit;
  std::string elementString;  // as read: the identifier and the digits, no brackets
  std::string shown;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.symbology << " \"" << c.data << "\" check " << c.addCheckDigit;
}

BarcodeRequest Request(const NumberCase& c) {
  BarcodeRequest r;
  r.symbology = c.symbology;
  r.data = c.data;
  r.addCheckDigit = c.addCheckDigit;
  r.showText = 1;
  r.textAlign = AlignLeft;  // the text in one piece
  r.box = {0, 0, 7000, 2000};
  return r;
}

const NumberCase kCases[] = {
    // SSCC-18: AI 00 and 18 digits. With the check flag the check digit is
    // always worked out over the first 17.
    {kSscc18, "376104250021234569", 1, "00376104250021234569", "(00)376104250021234569"},
    {kSscc18, "37610425002123456", 1, "00376104250021234569", "(00)376104250021234569"},
    {kSscc18, "376104250021234560", 1, "00376104250021234569", "(00)376104250021234569"},
    // Longer data keeps every digit (the check digit appended), an odd
    // count of digits ending in set B.
    {kSscc18, "3761042500212345698", 1, "0037610425002123456986", "(00)37610425002123456986"},
    {kSscc18, "104250021234569", 1, "00001042500212345690", "(00)001042500212345690"},
    {kSscc18, "", 1, "00000000000000000000", "(00)000000000000000000"},
    {kSscc18, "376104250021234569", 0, "00376104250021234569", "(00)376104250021234569"},
    {kSscc18, "37610425002123456", 0, "00037610425002123456", "(00)037610425002123456"},
    {kSscc18, "3761042500212345698", 0, "003761042500212345698", "(00)3761042500212345698"},
    {kSscc18, "123", 0, "00000000000000000123", "(00)000000000000000123"},
    // A byte that is not a digit is dropped before the number is formed.
    {kSscc18, "37610A25002123456", 1, "00037610250021234565", "(00)037610250021234565"},
    {kSscc18, "37610A4250021234569", 0, "00376104250021234569", "(00)376104250021234569"},
    // EAN/UCC-14: AI 01 and 14 digits.
    {kEanUcc14, "10614141000415", 1, "0110614141000415", "(01)10614141000415"},
    {kEanUcc14, "1061414100041", 1, "0110614141000415", "(01)10614141000415"},
    {kEanUcc14, "10614141000410", 1, "0110614141000415", "(01)10614141000415"},
    {kEanUcc14, "106141410004159", 1, "011061414100041593", "(01)1061414100041593"},
    {kEanUcc14, "614141000415", 1, "0106141410004159", "(01)06141410004159"},
    {kEanUcc14, "", 1, "0100000000000000", "(01)00000000000000"},
    {kEanUcc14, "10614141000415", 0, "0110614141000415", "(01)10614141000415"},
    {kEanUcc14, "1061414100041", 0, "0101061414100041", "(01)01061414100041"},
    {kEanUcc14, "106141410004159", 0, "01106141410004159", "(01)106141410004159"},
    {kEanUcc14, "10614A141000415", 0, "0110614141000415", "(01)10614141000415"},
    {kEanUcc14, "\xD6\xD0" "1061414-100041", 1, "0110614141000415", "(01)10614141000415"},
    // ITF-14: 14 digits, the identifier not in the symbol; never 16.
    {kItf14, "15400141288763", 1, "15400141288763", "15400141288763"},
    {kItf14, "1540014128876", 1, "15400141288763", "15400141288763"},
    {kItf14, "15400141288760", 1, "15400141288763", "15400141288763"},
    {kItf14, "154001412887639", 1, "1540014128876393", "1540014128876393"},
    {kItf14, "400141288766", 1, "04001412887667", "04001412887667"},
    {kItf14, "", 1, "00000000000000", "00000000000000"},
    {kItf14, "15400141288763", 0, "15400141288763", "15400141288763"},
    {kItf14, "1540014128876", 0, "01540014128876", "01540014128876"},
    {kItf14, "154001412887639", 0, "0154001412887639", "0154001412887639"},
    {kItf14, "15400A4128876", 1, "01540041288764", "01540041288764"},
    {kItf14, "1540014128876 3", 0, "15400141288763", "15400141288763"},
    // A typed identifier 01, half- or full-width, is the identifier in both.
    {kItf14, "(01)1540014128876", 1, "15400141288763", "15400141288763"},
    {kItf14, "\xA3\xA8" "01" "\xA3\xA9" "15400141288763", 0, "15400141288763", "15400141288763"},
    {kEanUcc14, "\xA3\xA8" "01" "\xA3\xA9" "1061414100041", 1, "0110614141000415", "(01)10614141000415"},
};

class Gs1Number : public testing::TestWithParam<NumberCase> {};

TEST_P(Gs1Number, ShowsWhatIsEncoded) {
  const NumberCase& c = GetParam();
  RecordingSurface surface;
  BarcodeRequest r = Request(c);
  r.surface = &surface;
  EncodeBarcode(r);
  const auto writes = surface.Only(RecordingSurface::Op::WriteTextAt);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].text, c.shown);
}

TEST_P(Gs1Number, ScansAsTheElementString) {
  const NumberCase& c = GetParam();
  const bool itf = c.symbology == kItf14;
  for (double dpi : {203.0, 300.0, 600.0}) {
    SCOPED_TRACE(testing::Message() << dpi << " dpi");
    const testsupport::Decoded d =
        testsupport::ReadBarcode(testsupport::RenderBarcode(Request(c), dpi), itf ? "ITF" : "Code128");
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.text, c.elementString);
    // GS1-128 starts with FNC1; ITF-14 with the check flag ends in a check
    // digit that the reader verifies (it does so for 14 digits only; a
    // longer number's last digit is checked here).
    if (!itf) {
      EXPECT_EQ(d.symbologyIdentifier, "]C1");
    }
    if (itf && c.addCheckDigit != 0 && d.text.size() == 14) {
      EXPECT_EQ(d.symbologyIdentifier, "]I1");
    }
    if (itf && c.addCheckDigit != 0 && !d.text.empty()) {
      int sum = 0;
      for (size_t i = 0; i < d.text.size(); ++i)  // weights 1, 3, 1 ... from the check digit leftwards
        sum += (d.text[d.text.size() - 1 - i] - '0') * (i % 2 == 0 ? 1 : 3);
      EXPECT_EQ(sum % 10, 0) << d.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, Gs1Number, testing::ValuesIn(kCases));

// Plain Interleaved 2 of 5 keeps its own rule: any even length, a leading 0
// where the count comes out odd.
TEST(Gs1Number, PlainInterleavedIsNotCut) {
  for (const auto& [data, check, read] : {std::tuple<std::string, int32_t, std::string>{"15400141288763", 1,
                                                                                       "0154001412887630"},
                                          {"15400141288763", 0, "15400141288763"},
                                          {"1234567", 0, "01234567"}}) {
    NumberCase c{18, data, check, read, read};
    const auto d = testsupport::ReadBarcode(testsupport::RenderBarcode(Request(c), 300), "ITF");
    ASSERT_TRUE(d.ok) << data;
    EXPECT_EQ(d.text, read);
  }
}

}  // namespace
}  // namespace barcode
