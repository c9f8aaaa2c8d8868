// The printed page has the paper's size to a hundredth of a millimetre: a
// label printer's page is the label, not the label cut to whole points, and
// what is drawn keeps its place from the page's top-left corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "label/print_job.h"
#include "label_test_fixture.h"
#include "platform/print_surface.h"
#include "support/pdf_pages.h"

namespace {

using labeltest::AddPrintRow;
using label::PrintOutcome;

// Each test starts from a fresh program directory and a print list with the print columns and one
// row, {"商品1", "2", true}; the label-printer test below expects two pages from that row.
class PageSizePdfTest : public labeltest::ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    labeltest::AddPrintListColumns(list);
    AddPrintRow(list, {"商品1", "2", true});
  }

  // The surface is given a PDF path, so the print job writes to that file; the outcome is returned
  // for the test to compare with Printed.
  PrintOutcome Print(const std::string& pdf) {
    platform::PrintSurface surface;
    surface.SetPdfOutput(pdf);
    label::LabelSettings settings;
    return label::PrintLabels(surface, list, nullptr, settings, nullptr);
  }

  platform::ListView list;
};

// A pixel counts as dark when its grey level, 0 to 255, is below 128, the middle of the range.
bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// Dark pixels in the rectangle given in millimetres, with every pixel that
// reaches into it.
int DarkIn(const QImage& image, int dpi, double left, double top, double right, double bottom) {
  // Start coordinates are floored and end coordinates ceiled, so every pixel that reaches into the
  // rectangle counts. For example, 0.3 mm at 300 dpi is 3.54 px, which ceils to 4, so an edge
  // strip covers pixels 0 to 3. Starts are clamped at 0, and the loop stops at the image's size.
  const auto from = [dpi](double mm) { return std::max(static_cast<int>(std::floor(mm * dpi / 25.4)), 0); };
  const auto to = [dpi](double mm) { return static_cast<int>(std::ceil(mm * dpi / 25.4)); };
  int n = 0;
  for (int y = from(top); y < to(bottom) && y < image.height(); ++y)
    for (int x = from(left); x < to(right) && x < image.width(); ++x) n += Dark(image, x, y);
  return n;
}

TEST_F(PageSizePdfTest, ALabelPrintersPageIsTheLabelToAHundredthOfAMillimetre) {
  struct Case {
    const char* width;
    const char* height;
    double widthMm, heightMm;
  };
  // These sizes are not whole points. For example, 70.25 mm is 199.13 pt, and rounding it to 199
  // pt would be off by 0.05 mm, outside the 0.01 mm tolerance.
  for (const Case& c : {Case{"70.00", "37.00", 70, 37}, Case{"70.25", "36.55", 70.25, 36.55},
                        Case{"101.60", "152.40", 101.6, 152.4}, Case{"50.01", "29.99", 50.01, 29.99}}) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    // The paper is as large as the label, and PrinBorder=1 draws the outline that the edge checks
    // look for.
    WriteSettings({"[Labelparameter]", "printype=1", std::string("lawidth=") + c.width,
                   std::string("lahight=") + c.height, std::string("paperwi=") + c.width,
                   std::string("paperhi=") + c.height, "SelectPrinter=0", "PrinBorder=1", "codetype=99",
                   "[ListPrinterSettings]", "Listtext=Dalitxt1", "Dalitxt1=品名,2,2,40,10,WenQuanYi Zen Hei,12,0,0,0,400"});
    const std::string pdf = Dir() + "/label_" + c.width + ".pdf";
    ASSERT_EQ(Print(pdf), PrintOutcome::Printed);
    const std::vector<testsupport::PageSize> sizes = testsupport::PdfPageSizes(pdf);
    // One page per label, and the row's quantity of 2 gives two pages.
    ASSERT_EQ(sizes.size(), 2u);
    for (const testsupport::PageSize& size : sizes) {
      EXPECT_NEAR(size.widthMm, c.widthMm, 0.01);
      EXPECT_NEAR(size.heightMm, c.heightMm, 0.01);
    }
    // The outline runs along all four edges of the page, none of it cut off.
    constexpr int dpi = 300;
    const QImage page = testsupport::RenderPdfPage(pdf, 1, dpi);
    ASSERT_FALSE(page.isNull());
    // At 300 dpi, 70.25 mm is 829.7 px; the 1.5 px tolerance allows for the renderer rounding to
    // whole pixels.
    EXPECT_NEAR(page.width(), c.widthMm * dpi / 25.4, 1.5);
    EXPECT_NEAR(page.height(), c.heightMm * dpi / 25.4, 1.5);
    const double w = c.widthMm, h = c.heightMm;
    // Each strip is 0.3 mm deep and stops 10 mm short of the corners, so each edge's outline is
    // measured on its own.
    EXPECT_GT(DarkIn(page, dpi, 10, 0, w - 10, 0.3), 20) << "top edge";
    EXPECT_GT(DarkIn(page, dpi, 10, h - 0.3, w - 10, h), 20) << "bottom edge";
    EXPECT_GT(DarkIn(page, dpi, 0, 10, 0.3, h - 10), 20) << "left edge";
    EXPECT_GT(DarkIn(page, dpi, w - 0.3, 10, w, h - 10), 20) << "right edge";
    // The name item is placed at 2, 2 mm with a box of 40 by 10 mm, so its text should fall inside
    // this rectangle.
    EXPECT_GT(DarkIn(page, dpi, 2, 2, 30, 12), 30) << "name";
  }
}

TEST_F(PageSizePdfTest, SheetsHaveThePapersSizeInEitherOrientation) {
  struct Case {
    const char* direction;
    double widthMm, heightMm;
  };
  // PaperDirec=1 turns the A4 sheet, swapping its width and height.
  for (const Case& c : {Case{"PaperDirec=0", 210, 297}, Case{"PaperDirec=1", 297, 210}}) {
    SCOPED_TRACE(c.direction);
    WriteSettings({"[Labelparameter]", c.direction, "lawidth=70.00", "lahight=37.00", "paperwi=210.00",
                   "paperhi=297.00", "LeftSpac=0.00", "TopSpac=0.00", "PitchLevel=0.00", "VerticSpac=0.00",
                   "SelectPrinter=0", "PrinBorder=1", "codetype=99", "[ListPrinterSettings]", "Listtext=Dalitxt1",
                   "Dalitxt1=品名,2,2,40,10,WenQuanYi Zen Hei,12,0,0,0,400"});
    const std::string pdf = Dir() + "/sheet.pdf";
    ASSERT_EQ(Print(pdf), PrintOutcome::Printed);
    const std::vector<testsupport::PageSize> sizes = testsupport::PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].widthMm, c.widthMm, 0.01);
    EXPECT_NEAR(sizes[0].heightMm, c.heightMm, 0.01);
    // The first label's outline starts at the page's top-left corner.
    constexpr int dpi = 300;
    const QImage page = testsupport::RenderPdfPage(pdf, 1, dpi);
    // With all margins and spacings at 0, the first label's outline lies along the sheet's top and
    // left edges.
    EXPECT_GT(DarkIn(page, dpi, 10, 0, 60, 0.3), 20) << "top of the first label";
    EXPECT_GT(DarkIn(page, dpi, 0, 10, 0.3, 30), 20) << "left of the first label";
  }
}

}  // namespace
