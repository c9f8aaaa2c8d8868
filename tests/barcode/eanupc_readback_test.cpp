// EAN-8, UPC-A, UPC-E, UPC-E0/E1 drawn on a painter surface and read back
// with zxing-cpp at the four rotations; the add-ons with zbar.
#include <gtest/gtest.h>

#include <algorithm>

#include "barcode/data_check.h"
#include "eanupc_test_helpers.h"
#include "support/readback.h"

namespace eanupctest {
namespace {

struct ScanCase {
  int32_t symbology;
  std::string data;
  int32_t addCheckDigit;
  int32_t modulesAcross;  // symbol plus quiet zones, for the box width
  std::string format;
  std::string expected;  // empty: refused (a wrong check digit, too many digits), never drawn
};

void ExpectScans(const ScanCase& c, int32_t moduleUnits, int32_t textSide = barcode::TextBelow) {
  if (c.expected.empty()) {
    EXPECT_FALSE(barcode::CheckBarcodeData(c.symbology, c.data, c.addCheckDigit).Encodable())
        << c.symbology << " " << c.data;
    return;
  }
  auto r = Request(c.symbology, c.data, {0, 0, c.modulesAcross * moduleUnits, 2200});
  r.addCheckDigit = c.addCheckDigit;
  r.textSide = textSide;
  const auto texts = testsupport::ReadAtAllRotations(r, c.format, 400);
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(texts[i], c.expected) << c.symbology << " " << c.data << " module " << moduleUnits << " rotation "
                                    << i * 90;
}

TEST(EanUpcReadBack, ScansAtEveryRotation) {
  const ScanCase cases[] = {
      {13, "6901234", 1, 81, "EAN-8", "69012341"},
      {13, "69012340", 1, 81, "EAN-8", ""},  // its check digit is 1
      {13, "96385074", 0, 81, "EAN-8", "96385074"},
      {30, "00123456789", 1, 113, "UPC-A", "001234567895"},
      {30, "036000291450", 1, 113, "UPC-A", ""},  // its check digit is 2
      {30, "036000291452", 0, 113, "UPC-A", "036000291452"},
      {31, "123456", 1, 65, "UPC-E", "01234565"},
      {31, "123456", 0, 65, "UPC-E", "01234565"},
      {31, "01234560", 1, 65, "UPC-E", ""},  // its check digit is 5
      {31, "01234565", 0, 65, "UPC-E", "01234565"},
      {31, "11234565", 1, 65, "UPC-E", ""},  // its check digit is 2
      {31, "11234562", 1, 65, "UPC-E", "11234562"},
      {31, "654321", 1, 65, "UPC-E", "06543217"},
      {32, "123456", 1, 51, "UPC-E", "01234565"},
      {32, "012345", 1, 51, "UPC-E", "00123457"},
      {33, "123456", 1, 51, "UPC-E", "11234562"},
      {33, "012345", 1, 51, "UPC-E", "10123454"},
      // The check flag off and a number system other than 0 and 1: the
      // symbol holds what the text shows.
      {31, "9123456", 0, 65, "UPC-E", "01234565"},
      {32, "123456", 0, 51, "UPC-E", "01234565"},
      // Seven bytes on UPC-E1: six digits and the check digit, number system 1.
      {33, "2123456", 0, 51, "UPC-E", ""},  // its check digit is 2
      {33, "2123452", 0, 51, "UPC-E", "12123452"},
  };
  for (const ScanCase& c : cases) ExpectScans(c, 33);
}

// UPC-E0 and UPC-E1 data as stored: six digits (the check digit worked
// out), or six digits and their check digit; a wrong check digit and eight
// bytes are refused. The number system is the entry's. The symbol scans as
// that number system, the six digits and the check digit, and the text shows
// the six digits and the check digit as scanned.
TEST(EanUpcReadBack, UpcE0E1StoredFormsScanAsShown) {
  const ScanCase cases[] = {
      {32, "0123457", 1, 51, "UPC-E", "00123457"},
      {33, "0123454", 1, 51, "UPC-E", "10123454"},
      {32, "1234565", 1, 51, "UPC-E", "01234565"},
      {32, "1234565", 0, 51, "UPC-E", "01234565"},
      {33, "1234565", 1, 51, "UPC-E", ""},  // its check digit is 2
      {33, "1234562", 1, 51, "UPC-E", "11234562"},
      {32, "0123450", 0, 51, "UPC-E", ""},  // its check digit is 7
      {32, "01234575", 1, 51, "UPC-E", ""},  // eight digits
      {33, "01234575", 0, 51, "UPC-E", ""},
      {32, "000010", 1, 51, "UPC-E", "00000107"},
      {32, "12345", 1, 51, "UPC-E", "00123457"},
      {32, "123450", 1, 51, "UPC-E", "01234505"},
  };
  for (const ScanCase& c : cases) {
    ExpectScans(c, 33);
    if (c.expected.empty()) continue;
    auto r = Request(c.symbology, c.data, {0, 0, c.modulesAcross * 33, 2200});
    r.addCheckDigit = c.addCheckDigit;
    r.showText = 1;
    r.textAlign = barcode::AlignLeft;
    const RecordingSurface s = Record(r);
    const auto written = Texts(s);
    ASSERT_EQ(written.size(), 1u) << c.data;
    EXPECT_EQ(written[0].text, c.expected.substr(1)) << c.symbology << " " << c.data;
  }
}

TEST(EanUpcReadBack, ModuleWidthsAndTextAbove) {
  const ScanCase cases[] = {
      {13, "6901234", 1, 81, "EAN-8", "69012341"},
      {30, "00123456789", 1, 113, "UPC-A", "001234567895"},
      {31, "123456", 1, 65, "UPC-E", "01234565"},
      {33, "123450", 1, 51, "UPC-E", "11234502"},
  };
  for (const ScanCase& c : cases) {
    ExpectScans(c, 25);
    ExpectScans(c, 50, barcode::TextAbove);
  }
}

TEST(EanUpcReadBack, AddOnsReadWithZbar) {
  struct Case {
    int32_t symbology;
    std::string data, expected;
  };
  const Case cases[] = {
      {34, "12", "EAN-2:12"}, {34, "34", "EAN-2:34"}, {34, "99", "EAN-2:99"},
      {35, "52495", "EAN-5:52495"}, {35, "12345", "EAN-5:12345"}, {35, "90000", "EAN-5:90000"},
  };
  for (const Case& c : cases) {
    const int32_t modules = c.symbology == 34 ? 20 : 47;
    for (int32_t rotation : {0, 90, 180, 270}) {
      const bool turned = rotation == 90 || rotation == 270;
      const barcode::BarcodeRect box =
          turned ? barcode::BarcodeRect{0, 0, 2000, modules * 33} : barcode::BarcodeRect{0, 0, modules * 33, 2000};
      const QImage image = testsupport::RenderBarcode(Request(c.symbology, c.data, box, rotation), 400);
      const auto found = testsupport::ReadWithZbar(image);
      EXPECT_NE(std::find(found.begin(), found.end(), c.expected), found.end())
          << c.data << " at " << rotation << ": read " << (found.empty() ? std::string("nothing") : found[0]);
    }
  }
}

}  // namespace
}  // namespace eanupctest
