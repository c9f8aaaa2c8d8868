// Margins, offsets, mirror and turn never put a label off the paper: every
// label read back from the printed PDF lies wholly on its page, and the
// counts added to tGoods are the labels read back.
#include <QImage>

#include "label_design_fixture.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"

namespace labeltest {
namespace {

constexpr int kDpi = 150;

struct PixelRect {
  int left, top, right, bottom;  // inclusive
};

// The label outlines found on a page: closed rectangles of the label's size
// in pixels. A label cut by the page edge has lost a side and is not one.
class PageLabels {
 public:
  PageLabels(const QImage& page, double labelWidthMm, double labelHeightMm)
      : image_(page.convertToFormat(QImage::Format_Grayscale8)),
        width_(Pixels(labelWidthMm)),
        height_(Pixels(labelHeightMm)) {
    FindOutlines();
  }

  const std::vector<PixelRect>& Outlines() const { return outlines_; }

  // Dark pixels that lie on no outline and inside none: ink of labels that
  // are not whole.
  int64_t StrayInk() const {
    int64_t stray = 0;
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x)
        if (Dark(x, y) && !Covered(x, y)) ++stray;
    return stray;
  }

  // The barcode inside each outline, UTF-8; empty when none reads.
  std::vector<std::string> Barcodes() const {
    std::vector<std::string> read;
    for (const PixelRect& r : outlines_) {
      const QImage inside = image_.copy(r.left + 2, r.top + 2, r.right - r.left - 3, r.bottom - r.top - 3);
      const testsupport::Decoded decoded = testsupport::ReadBarcode(inside, "EAN-13");
      read.push_back(decoded.ok ? decoded.text : std::string());
    }
    return read;
  }

 private:
  static int Pixels(double mm) { return static_cast<int>(mm * kDpi / 25.4 + 0.5); }
  bool Dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < image_.width() && y < image_.height() && image_.constScanLine(y)[x] < 128;
  }
  // The share of a line's pixels that are dark.
  double DarkRow(int y, int from, int to) const {
    int dark = 0;
    for (int x = from; x <= to; ++x) dark += Dark(x, y);
    return static_cast<double>(dark) / (to - from + 1);
  }
  double DarkColumn(int x, int from, int to) const {
    int dark = 0;
    for (int y = from; y <= to; ++y) dark += Dark(x, y);
    return static_cast<double>(dark) / (to - from + 1);
  }
  bool Covered(int x, int y) const {
    for (const PixelRect& r : outlines_)
      if (x >= r.left - 1 && x <= r.right + 1 && y >= r.top - 1 && y <= r.bottom + 1) return true;
    return false;
  }

  // A top edge is a dark run about a label wide; the outline closes when
  // both sides run down about a label high to a bottom edge.
  void FindOutlines() {
    for (int y = 0; y < image_.height(); ++y) {
      for (int x = 0; x < image_.width();) {
        if (!Dark(x, y)) {
          ++x;
          continue;
        }
        int end = x;
        while (Dark(end + 1, y)) ++end;
        const int run = end - x + 1;
        if (std::abs(run - width_) <= 3 && !Dark(x, y - 1) && Closes(x, y, end)) {
          int bottom = y + height_ - 3;
          while (bottom < y + height_ + 3 && DarkRow(bottom, x, end) < 0.95) ++bottom;
          outlines_.push_back({x, y, end, bottom});
        }
        x = end + 1;
      }
    }
  }
  bool Closes(int left, int top, int right) const {
    for (int bottom = top + height_ - 3; bottom <= top + height_ + 3; ++bottom)
      if (DarkRow(bottom, left, right) >= 0.95 && DarkColumn(left, top, bottom) >= 0.95 &&
          DarkColumn(right, top, bottom) >= 0.95)
        return true;
    return false;
  }

  QImage image_;
  int width_, height_;
  std::vector<PixelRect> outlines_;
};

class PaperEdgesPdfTest : public LabelDesignTest {
 protected:
  int64_t TotalPrinted() {
    const auto totals = connection_.RunQuery("select sum(cast(item_totalpri as integer)) as total from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }
};

TEST_F(PaperEdgesPdfTest, EveryLabelReadBackLiesOnItsPageAndIsCounted) {
  struct Case {
    const char* name;
    std::vector<std::string> label;     // [Labelparameter] lines
    std::vector<std::string> stelvane;  // [StelvaneSettings] lines
    double labelWidth;                  // mm
    int perPage;                        // labels on a page; 0: none fits
  };
  const Case cases[] = {
      // Mirrored from 10 mm beyond the right edge: the first column is left out.
      {"mirror_left_minus_10", {"LeftSpac=-10.00", "TopSpac=10.00", "MirrorLoc=1"}, {}, 60, 12},
      // Left and top margins below 0 without mirror: first column and row go.
      {"left_minus_10_top_minus_5", {"LeftSpac=-10.00", "TopSpac=-5.00"}, {}, 60, 10},
      // 80 dots, 10 mm to the right: the third column would leave the paper.
      {"offset_80_dots", {"lawidth=65.00", "LeftSpac=5.00", "TopSpac=10.00"}, {"xoffset=80"}, 65, 12},
      // Turned and landscape, moved 10 mm up: the first row goes.
      {"turned_landscape_up", {"PaperDirec=1", "LeftSpac=5.00", "TopSpac=5.00"}, {"Direction=B", "yoffset=-80"}, 60, 12},
      // Typed 3e12 in the offset edit: every label would be far off the paper.
      {"offset_3e12", {"LeftSpac=5.00", "TopSpac=10.00"}, {"xoffset=2400000000000"}, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first occurrence of a key wins: the case's lines go first.
    std::vector<std::string> lines = {"[Labelparameter]"};
    lines.insert(lines.end(), c.label.begin(), c.label.end());
    for (const char* line : {"lawidth=60.00", "lahight=40.00", "paperwi=210.00", "paperhi=297.00", "PitchLevel=5.00",
                             "VerticSpac=5.00", "PrinBorder=1", "SelectPrinter=0", "codetype=12", "CheckDigit=1",
                             "[ListPrinterSettings]", "Listtext=Dalitxt2",
                             "Dalitxt2=条码,5,5,50,30,DejaVu Sans,10,0,0,0,400", "[StelvaneSettings]"})
      lines.push_back(line);
    lines.insert(lines.end(), c.stelvane.begin(), c.stelvane.end());
    WriteSettings(lines);

    const int64_t before = TotalPrinted();
    const std::string pdf = dir_.File(std::string(c.name) + ".pdf");
    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
    ASSERT_TRUE(result.opened);
    ASSERT_EQ(result.labels, 30);
    const int64_t counted = TotalPrinted() - before;

    std::vector<std::string> read;
    int64_t stray = 0;
    const int pages = std::max(testsupport::PdfPageCount(pdf), 0);
    for (int page = 1; page <= pages; ++page) {
      const QImage image = testsupport::RenderPdfPage(pdf, page, kDpi);
      ASSERT_FALSE(image.isNull());
      testsupport::SaveForInspection(image, std::string("paper_edges_") + c.name + "_" + std::to_string(page));
      const PageLabels labels(image, c.labelWidth, 40);
      stray += labels.StrayInk();
      for (const std::string& code : labels.Barcodes()) {
        EXPECT_FALSE(code.empty()) << "an outline without a readable barcode on page " << page;
        read.push_back(code);
      }
    }
    EXPECT_EQ(stray, 0) << "ink of labels cut by the page edge";
    EXPECT_EQ(static_cast<int64_t>(read.size()), counted);

    if (c.perPage == 0) {
      EXPECT_EQ(result.outcome, label::PrintOutcome::NoLabelSlot);
      EXPECT_EQ(U(result.messages.back()), "纸张上排不下任何标签，请检查行数和列数！");
      EXPECT_EQ(counted, 0);
      continue;
    }
    EXPECT_EQ(result.outcome, label::PrintOutcome::Printed);
    EXPECT_EQ(pages, (30 + c.perPage - 1) / c.perPage);
    // Every goods item once, all 30 on the paper.
    std::vector<std::string> expected;
    for (const std::string& code : result.barcodes) expected.push_back(U(code));
    std::sort(read.begin(), read.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);
    // One warning before printing, then the closing message.
    EXPECT_EQ(result.messages.size(), 2u);
    if (result.messages.size() == 2)
      EXPECT_EQ(U(result.messages[0]).rfind("设置的行数或列数超出了纸张，本次只打印纸张上排得下的行和列：", 0), 0u);
  }
}

}  // namespace
}  // namespace labeltest
