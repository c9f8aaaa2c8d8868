// Pages printed with a glyph run per text and a call per barcode against the
// same pages printed with a call per character and per module: rendered at
// 300 dpi they must not differ in any pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "goods/goods_database.h"
#include "platform/ini.h"
#include "platform/odbc.h"
#include "platform/text.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/temp_program_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempProgramDir;

// One value written into the copied Settings.ini before a case prints, as section, key and value.
struct Setting {
  const char* section;
  const char* key;
  const char* value;
};

// A rendering case: name labels the instance through PrintTo, and settings are written in order by
// SetUp. An empty list prints with the shipped settings.
struct RasterCase {
  const char* name;
  std::vector<Setting> settings;
};

// gtest shows a failing parameter by this name instead of by its bytes.
void PrintTo(const RasterCase& c, std::ostream* os) { *os << c.name; }

// Pixels that differ between two renderings, with the first few named.
struct PixelDifference {
  // Number of differing pixels, or -1 when the page sizes differ and no pixel is compared; first
  // names at most five pixels with both grey values.
  int64_t count = 0;
  std::string first;
};

PixelDifference ComparePages(const QImage& a, const QImage& b) {
  PixelDifference difference;
  // Pages of different sizes would send the scanline loop past the smaller image, so the
  // comparison stops here.
  if (a.size() != b.size()) {
    difference.count = -1;
    difference.first = "page sizes differ";
    return difference;
  }
  // One byte per pixel lets each pixel compare as a single grey value, so colour changes that map
  // to the same grey go uncounted.
  const QImage ga = a.convertToFormat(QImage::Format_Grayscale8), gb = b.convertToFormat(QImage::Format_Grayscale8);
  for (int y = 0; y < ga.height(); ++y) {
    const uchar* ra = ga.constScanLine(y);
    const uchar* rb = gb.constScanLine(y);
    for (int x = 0; x < ga.width(); ++x) {
      if (ra[x] == rb[x]) continue;
      // Counting goes on past five so the total stays exact; only the text is capped. With 12
      // differing pixels, count is 12 and five are named.
      if (++difference.count <= 5)
        difference.first += "(" + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(ra[x]) + " vs " +
                            std::to_string(rb[x]) + ") ";
    }
  }
  return difference;
}

class PrintRasterTest : public ::testing::TestWithParam<RasterCase> {
 protected:
  void SetUp() override {
    // Each case starts from the shipped settings and overwrites any earlier file, so no case
    // inherits another's values.
    fs::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini", program.SettingsPath(),
                  fs::copy_options::overwrite_existing);
    // Values are written as GBK; a failed write is fatal in SetUp, so the test body does not run.
    for (const Setting& setting : GetParam().settings)
      ASSERT_TRUE(platform::WriteSetting(program.SettingsPath(), setting.section, setting.key,
                                         platform::Gbk(setting.value)));
  }

  // Prints every goods item twice into the file and returns its pages.
  int Print(const std::string& pdf, bool coalescing) {
    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 2, coalescing);
    EXPECT_EQ(result.outcome, label::PrintOutcome::Printed);
    return testsupport::PdfPageCount(pdf);
  }

  TempProgramDir program;
};

TEST_P(PrintRasterTest, FewerDrawingCallsLeaveEveryPixelAsItWas) {
  const std::string perCall = program.File("per-call.pdf"), coalesced = program.File("coalesced.pdf");
  // The per-call print fixes the page count; the coalesced print must match it before any page is
  // compared.
  const int pages = Print(perCall, false);
  ASSERT_GE(pages, 1);
  ASSERT_EQ(Print(coalesced, true), pages);
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    // Both renders use the same 300 dpi, so equal pages have equal sizes and compare pixel by
    // pixel.
    const QImage before = testsupport::RenderPdfPage(perCall, page, 300);
    const QImage after = testsupport::RenderPdfPage(coalesced, page, 300);
    // Only before is checked for null: a null after differs in size, and ComparePages reports -1.
    ASSERT_FALSE(before.isNull());
    const PixelDifference difference = ComparePages(before, after);
    EXPECT_EQ(difference.count, 0) << difference.first;
  }
  // The same pages in fewer bytes.
  EXPECT_LT(fs::file_size(coalesced), fs::file_size(perCall));

  // The comparison sees one character changed in one label.
  platform::DatabaseConnection connection;
  ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
  // One goods row changes in the database, and the next print reads it, showing that the
  // comparison can detect a small change.
  ASSERT_TRUE(connection.ExecuteStatement("update tGoods set item_netwei='501ml' where item_no='0001'"));
  const std::string changed = program.File("changed.pdf");
  ASSERT_EQ(Print(changed, true), pages);
  const PixelDifference difference =
      ComparePages(testsupport::RenderPdfPage(coalesced, 1, 300), testsupport::RenderPdfPage(changed, 1, 300));
  // Only page 1 is compared, and any differing pixel passes.
  EXPECT_GT(difference.count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, PrintRasterTest,
    ::testing::Values(
        RasterCase{"the shipped label: bold Chinese text and EAN-13", {}},
        RasterCase{"a turned page with outlines",
                   {{"StelvaneSettings", "Direction", "B"}, {"Labelparameter", "PrinBorder", "1"}}},
        RasterCase{"Code 128 upside down, its text above, cut lines",
                   {{"Labelparameter", "codetype", "8"},
                    {"Labelparameter", "barcmode", "1"},
                    {"Labelparameter", "charmode", "1"},
                    {"Labelparameter", "PrinBorder", "2"}}},
        RasterCase{"turned text in italics, wrapped in narrow boxes",
                   {{"StelvaneSettings", "Direction", "B"},
                    {"ListPrinterSettings", "Dalitxt1", "品名,3.00,2.50,12.00,6.00,WenQuanYi Zen Hei,12,0,0,1,700"},
                    {"ListPrinterSettings", "Dalitxt5", "净含量,3.00,18.00,6.00,5.00,DejaVu Sans,9,0,0,1,400"}}}));

}  // namespace
