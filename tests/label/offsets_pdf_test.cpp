// Print offsets calibrate the printer: every label still prints, moved by
// the offsets, as long as what it prints stays on the paper; and a start
// position beyond the first page prints nothing. Read back from the PDF the
// real print job writes.
#include <algorithm>

#include "label_design_fixture.h"
#include "page_readback.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"

namespace labeltest {
namespace {

class OffsetsPdfTest : public LabelDesignTest {
 protected:
  int64_t TotalPrinted() {
    const auto totals = connection_.RunQuery("select sum(cast(item_totalpri as integer)) as total from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }
  // The shipped Settings.ini with some of its lines replaced (UTF-8, whole
  // lines).
  void WriteShippedSettings(const std::vector<std::pair<std::string, std::string>>& replaced) {
    std::string bytes = testsupport::ReadFileBytes(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini");
    for (const auto& [from, to] : replaced) {
      const size_t at = bytes.find("\r\n" + Gbk(from) + "\r\n");
      ASSERT_NE(at, std::string::npos) << from;
      bytes.replace(at + 2, Gbk(from).size(), Gbk(to));
    }
    testsupport::WriteFileBytes(dir_.SettingsPath(), bytes);
  }
  static std::vector<std::string> Sorted(std::vector<std::string> codes) {
    std::sort(codes.begin(), codes.end());
    return codes;
  }
  static std::vector<std::string> Expected(const testsupport::PdfPrintResult& result) {
    std::vector<std::string> codes;
    for (const std::string& code : result.barcodes) codes.push_back(U(code));
    return Sorted(codes);
  }
  static std::vector<std::string> Utf8(const std::vector<std::string>& gbk) {
    std::vector<std::string> texts;
    for (const std::string& text : gbk) texts.push_back(U(text));
    return texts;
  }
};

TEST_F(OffsetsPdfTest, ALabelPrinterPrintsEveryLabelMovedByItsOffsets) {
  constexpr int kDpi = 150;
  struct Case {
    const char* name;
    int dots;  // both offsets
  };
  // Unmoved, without the outline along the page edges, the place to compare with.
  QRect unmoved;
  for (const Case& c : {Case{"none", 0}, Case{"plus_8", 8}, Case{"minus_8", -8}}) {
    SCOPED_TRACE(c.name);
    WriteSettings({"[Labelparameter]", "printype=1", "lawidth=60.00", "lahight=40.00", "paperwi=60.00",
                   "paperhi=40.00", c.dots == 0 ? "PrinBorder=0" : "PrinBorder=1", "SelectPrinter=0", "codetype=12",
                   "CheckDigit=1",
                   "[ListPrinterSettings]", "Listtext=Dalitxt2", "Dalitxt2=条码,5,5,50,30,DejaVu Sans,10,0,0,0,400",
                   "[StelvaneSettings]", "xoffset=" + std::to_string(c.dots), "yoffset=" + std::to_string(c.dots)});
    const int64_t before = TotalPrinted();
    const std::string pdf = dir_.File(std::string("label_printer_") + c.name + ".pdf");
    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
    ASSERT_TRUE(result.opened);
    EXPECT_EQ(result.outcome, label::PrintOutcome::Printed);
    EXPECT_EQ(Utf8(result.messages), std::vector<std::string>{"商品条码标签打印完成！"});
    EXPECT_EQ(TotalPrinted() - before, result.labels);

    // One label a page, each read back, all of them moved alike.
    const int pages = std::max(testsupport::PdfPageCount(pdf), 0);
    EXPECT_EQ(pages, result.labels);
    std::vector<std::string> read;
    for (int page = 1; page <= pages; ++page) {
      const QImage image = testsupport::RenderPdfPage(pdf, page, kDpi);
      ASSERT_FALSE(image.isNull());
      if (page == 1) testsupport::SaveForInspection(image, std::string("label_printer_offset_") + c.name);
      const PageReadback labels(image, kDpi);
      ASSERT_EQ(labels.Labels().size(), 1u) << "page " << page;
      read.push_back(labels.Labels()[0].code);
      const QRect block = labels.Labels()[0].block;
      if (c.dots == 0 && page == 1) unmoved = block;
      // 8 dots are 1 mm, about 6 pixels: the bars' right and upper ends move so.
      const int moved = labels.Pixels(c.dots * 0.125);
      EXPECT_NEAR(block.right() - unmoved.right(), moved, 2) << "page " << page;
      EXPECT_NEAR(block.top() - unmoved.top(), moved, 2) << "page " << page;
      if (c.dots != 0 && page == 1) {
        // The outline is cut at the label's edge: its side and top or
        // bottom that stay on the page print, 1 mm in.
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        const auto darkShare = [&grey](int x1, int y1, int x2, int y2) {
          int dark = 0, all = 0;
          for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x, ++all) dark += grey.constScanLine(y)[x] < 128;
          return static_cast<double>(dark) / all;
        };
        const int inset = labels.Pixels(1);
        const int side = c.dots > 0 ? inset : grey.width() - 1 - inset;
        const int edge = c.dots > 0 ? inset : grey.height() - 1 - inset;
        double column = 0, row = 0;
        for (int d = -1; d <= 1; ++d) {
          column = std::max(column, darkShare(side + d, inset + 5, side + d, grey.height() - inset - 5));
          row = std::max(row, darkShare(inset + 5, edge + d, grey.width() - inset - 5, edge + d));
        }
        EXPECT_GT(column, 0.9);
        EXPECT_GT(row, 0.9);
      }
    }
    EXPECT_EQ(Sorted(read), Expected(result));
  }
}

TEST_F(OffsetsPdfTest, TheShippedSheetKeepsAllItsColumnsUnderACalibrationOffset) {
  // Three 70 mm columns edge to edge on A4: what a label prints ends 2 mm
  // before its right edge, so a 1 mm offset leaves it all on the paper.
  constexpr int kDpi = 300;
  const std::vector<std::vector<std::pair<std::string, std::string>>> cases = {
      {{"xoffset=0.00", "xoffset=8"}},
      {{"xoffset=0.00", "xoffset=-8"}, {"yoffset=0.00", "yoffset=8"}},
  };
  for (const auto& replaced : cases) {
    SCOPED_TRACE(replaced.front().second);
    WriteShippedSettings(replaced);
    const int64_t before = TotalPrinted();
    const std::string pdf = dir_.File("shipped_sheet.pdf");
    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
    ASSERT_TRUE(result.opened);
    ASSERT_EQ(result.labels, 30);
    EXPECT_EQ(result.outcome, label::PrintOutcome::Printed);
    EXPECT_EQ(Utf8(result.messages), std::vector<std::string>{"商品条码标签打印完成！"});
    EXPECT_EQ(TotalPrinted() - before, 30);

    ASSERT_EQ(testsupport::PdfPageCount(pdf), 2);
    std::vector<std::string> read;
    for (int page = 1; page <= 2; ++page) {
      const QImage image = testsupport::RenderPdfPage(pdf, page, kDpi);
      ASSERT_FALSE(image.isNull());
      testsupport::SaveForInspection(image, "shipped_sheet_offset_" + std::to_string(page));
      const std::vector<std::string> codes = PageReadback(image, kDpi).Codes();
      // 8 rows of 3 columns a sheet.
      EXPECT_EQ(codes.size(), page == 1 ? 24u : 6u) << "page " << page;
      read.insert(read.end(), codes.begin(), codes.end());
    }
    EXPECT_EQ(Sorted(read), Expected(result));
  }
}

TEST_F(OffsetsPdfTest, AStartPositionBeyondThePagePrintsNothingAndSaysWhy) {
  struct Case {
    const char* start;
    bool prints;
  };
  // The shipped sheet holds 24 labels.
  for (const Case& c : {Case{"1000", false}, Case{"25", false}, Case{"24", true}, Case{"100000000", false}}) {
    SCOPED_TRACE(c.start);
    WriteShippedSettings({{"StartPosit=1", std::string("StartPosit=") + c.start}});
    const int64_t before = TotalPrinted();
    const std::string pdf = dir_.File(std::string("start_") + c.start + ".pdf");
    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
    ASSERT_TRUE(result.opened);
    if (!c.prints) {
      EXPECT_NE(result.outcome, label::PrintOutcome::Printed);
      EXPECT_EQ(Utf8(result.messages),
                std::vector<std::string>{std::string("起始位置超出了一页的标签数，没有打印任何标签，请检查起始位置： ") +
                                         c.start + " > 24"});
      EXPECT_LE(testsupport::PdfPageCount(pdf), 0);
      EXPECT_EQ(TotalPrinted(), before);
      continue;
    }
    // The last slot of the first page, a whole second page, 5 on the third.
    EXPECT_EQ(result.outcome, label::PrintOutcome::Printed);
    EXPECT_EQ(TotalPrinted() - before, 30);
    ASSERT_EQ(testsupport::PdfPageCount(pdf), 3);
    std::vector<std::string> read;
    for (int page = 1; page <= 3; ++page) {
      const std::vector<std::string> codes = PageReadback(testsupport::RenderPdfPage(pdf, page, 300), 300).Codes();
      EXPECT_EQ(codes.size(), page == 1 ? 1u : page == 2 ? 24u : 5u) << "page " << page;
      read.insert(read.end(), codes.begin(), codes.end());
    }
    EXPECT_EQ(Sorted(read), Expected(result));
  }
}

}  // namespace
}  // namespace labeltest
