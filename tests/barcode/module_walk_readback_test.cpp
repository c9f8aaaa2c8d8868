// Symbols in box widths where a module's far edge and the next module's start
// used to be rounded apart: the one-unit gap became a white hairline inside a
// wide bar, and the reader rejected the symbol. Each is printed at 203, 300
// and 600 dpi, as label printers and office printers do, and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barcode/barcode.h"
#include "support/readback.h"

namespace barcode {
namespace {

struct WidthCase {
  const char* name;
  int32_t symbology;
  std::string data;
  int32_t addCheckDigit;
  int32_t width;  // box width in 0.01 mm, 20 mm high
  std::string format;
  std::string expected;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class ScansAtEveryWidth : public testing::TestWithParam<WidthCase> {};

TEST_P(ScansAtEveryWidth, AtThreePrinterResolutions) {
  const WidthCase& c = GetParam();
  BarcodeRequest r;
  r.symbology = c.symbology;
  r.data = c.data;
  r.addCheckDigit = c.addCheckDigit;
  r.showText = 1;
  r.box = {0, 0, c.width, 2000};
  for (double dpi : {203.0, 300.0, 600.0}) {
    const testsupport::Decoded d = testsupport::ReadBarcode(testsupport::RenderBarcode(r, dpi), c.format);
    EXPECT_TRUE(d.ok) << c.name << " at " << dpi << " dpi: unread";
    if (d.ok) {
      EXPECT_EQ(d.text, c.expected) << c.name << " at " << dpi << " dpi";
    }
    // Turned, the modules run down a box as long as the width: the same walk.
    const std::vector<std::string> turned = testsupport::ReadAtAllRotations(r, c.format, dpi);
    for (size_t i = 1; i < turned.size(); ++i)
      EXPECT_EQ(turned[i], c.expected) << c.name << " at " << dpi << " dpi, " << i * 90 << " degrees";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ScansAtEveryWidth,
    testing::Values(WidthCase{"Code93_60_80", 5, "CODE 93", 0, 6080, "Code93", "CODE 93"},
                    WidthCase{"Code93_58_80", 5, "CODE 93", 0, 5880, "Code93", "CODE 93"},
                    WidthCase{"Code93Extended_71_92", 6, "Code 93e", 0, 7192, "Code93", "Code 93e"},
                    WidthCase{"Code128B_32_80", 8, "ABC-1234", 1, 3280, "Code128", "ABC-1234"},
                    WidthCase{"Code128B_40_18", 8, "ABC-1234", 1, 4018, "Code128", "ABC-1234"},
                    WidthCase{"Code128B_51_25", 8, "ABC-1234", 1, 5125, "Code128", "ABC-1234"},
                    WidthCase{"Code128A_54_53", 7, "ABC-1234", 1, 5453, "Code128", "ABC-1234"},
                    WidthCase{"Ean8_57_78", 13, "6901234", 1, 5778, "EAN-8", "69012341"},
                    WidthCase{"Ean8_60_21", 13, "6901234", 1, 6021, "EAN-8", "69012341"},
                    WidthCase{"Interleaved_62_80", 18, "123456", 0, 6280, "ITF", "123456"},
                    WidthCase{"Interleaved_61_30", 18, "123456", 0, 6130, "ITF", "123456"},
                    WidthCase{"Pzn_43_00", 25, "123456", 1, 4300, "Code39", "-1234562"},
                    WidthCase{"Pzn_37_84", 25, "123456", 1, 3784, "Code39", "-1234562"},
                    WidthCase{"Pzn_39_13", 25, "123456", 1, 3913, "Code39", "-1234562"},
                    WidthCase{"Sscc18_40_30", 26, "37610425002123456", 1, 4030, "Code128", "00376104250021234569"},
                    WidthCase{"Sscc18_64_48", 26, "37610425002123456", 1, 6448, "Code128", "00376104250021234569"},
                    WidthCase{"Sscc18_67_68", 26, "37610425002123456", 1, 6768, "Code128", "00376104250021234569"},
                    WidthCase{"UpcE_76_18", 31, "123456", 1, 7618, "UPC-E", "01234565"},
                    WidthCase{"UpcE_77_48", 31, "123456", 1, 7748, "UPC-E", "01234565"},
                    WidthCase{"UpcE0_34_51", 32, "012345", 1, 3451, "UPC-E", "00123457"},
                    WidthCase{"UpcE0_36_55", 32, "012345", 1, 3655, "UPC-E", "00123457"},
                    WidthCase{"UpcE0_38_59", 32, "012345", 1, 3859, "UPC-E", "00123457"}),
    [](const testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace barcode
