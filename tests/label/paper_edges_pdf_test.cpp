// Margins, offsets, mirror and turn never cut what a label prints: every
// label read back from the printed PDF lies on its page, what it prints read
// back whole, and the counts added to tGoods are the labels read back.
#include <QImage>

#include "label_design_fixture.h"
#include "page_readback.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"

namespace labeltest {
namespace {

constexpr int kDpi = 150;

class PaperEdgesPdfTest : public LabelDesignTest {
 protected:
  int64_t TotalPrinted() {
    const auto totals = connection_.RunQuery("select sum(cast(item_totalpri as integer)) as total from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }
};

TEST_F(PaperEdgesPdfTest, EveryLabelReadBackLiesOnItsPageAndIsCounted) {
  // The barcode item prints from 5 mm to 55 mm across a label of 60 mm (or
  // 65 mm) and from 5 mm to 35 mm down a label of 40 mm: a label prints
  // when those lie on the paper, wherever its outline lies.
  struct Case {
    const char* name;
    std::vector<std::string> label;     // [Labelparameter] lines
    std::vector<std::string> stelvane;  // [StelvaneSettings] lines
    int perPage;                        // labels on a page; 0: none
    bool cut;                           // rows or columns are left out, with a warning
    const char* refusal;                // with none on a page, why
  };
  const Case cases[] = {
      // Mirrored from 10 mm beyond the right edge: the first column's print would leave the paper.
      {"mirror_left_minus_10", {"LeftSpac=-10.00", "TopSpac=10.00", "MirrorLoc=1"}, {}, 12, true, ""},
      // Left and top margins below 0 without mirror: the first column goes;
      // the first row prints from the top edge down.
      {"left_minus_10_top_minus_5", {"LeftSpac=-10.00", "TopSpac=-5.00"}, {}, 12, true, ""},
      // 80 dots, 10 mm to the right: the third column's bars end before the
      // paper's right edge (its box of 5 to 55 mm would end on it), its
      // outline beyond it.
      {"offset_80_dots", {"lawidth=65.00", "LeftSpac=5.00", "TopSpac=10.00"}, {"xoffset=80"}, 18, false, ""},
      // 120 dots, 15 mm: the third column's bars would leave the paper.
      {"offset_120_dots", {"lawidth=65.00", "LeftSpac=5.00", "TopSpac=10.00"}, {"xoffset=120"}, 12, true, ""},
      // Turned and landscape, moved 10 mm up: the first row prints from the edge.
      {"turned_landscape_up", {"PaperDirec=1", "LeftSpac=5.00", "TopSpac=5.00"}, {"Direction=B", "yoffset=-80"}, 16,
       false, ""},
      // Typed 3e12 in the offset edit: every label would be far off the paper.
      {"offset_3e12", {"LeftSpac=5.00", "TopSpac=10.00"}, {"xoffset=2400000000000"}, 0, false,
       "打印偏移把标签的内容移出了纸张，纸张上没有可打印的标签，请检查水平偏移和垂直偏移！"},
      // Paper of 40 mm across: the barcode, 5 to 55 mm across the label, cannot lie on it.
      {"label_larger_than_paper", {"paperwi=40.00"}, {}, 0, false,
       "标签大于纸张，纸张上排不下任何标签，请检查标签尺寸和纸张尺寸！"},
      {"left_margin_300", {"LeftSpac=300.00"}, {}, 0, false,
       "左边边距把标签的内容移出了纸张，纸张上没有可打印的标签，请检查左边边距！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first occurrence of a key wins: the case's lines go first.
    std::vector<std::string> lines = {"[Labelparameter]"};
    lines.insert(lines.end(), c.label.begin(), c.label.end());
    for (const char* line : {"lawidth=60.00", "lahight=40.00", "paperwi=210.00", "paperhi=297.00", "PitchLevel=5.00",
                             "VerticSpac=5.00", "PrinBorder=0", "SelectPrinter=0", "codetype=12", "CheckDigit=1",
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
      const PageReadback labels(image, kDpi);
      stray += labels.StrayInk();
      const std::vector<std::string> codes = labels.Codes();
      if (page < pages) {
        EXPECT_EQ(static_cast<int>(codes.size()), c.perPage) << "page " << page;
      }
      read.insert(read.end(), codes.begin(), codes.end());
    }
    EXPECT_EQ(stray, 0) << "ink of labels that did not read back whole";
    EXPECT_EQ(static_cast<int64_t>(read.size()), counted);

    if (c.perPage == 0) {
      EXPECT_EQ(result.outcome, label::PrintOutcome::NoLabelSlot);
      ASSERT_EQ(result.messages.size(), 1u);
      EXPECT_EQ(U(result.messages[0]), c.refusal);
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
    // A warning before printing when lines are left out, then the closing message.
    ASSERT_EQ(result.messages.size(), c.cut ? 2u : 1u);
    if (c.cut) {
      EXPECT_EQ(U(result.messages[0]).rfind("设置的行数或列数超出了纸张，本次只打印纸张上排得下的行和列：", 0), 0u);
    }
    EXPECT_EQ(U(result.messages.back()), "商品条码标签打印完成！");
  }
}

}  // namespace
}  // namespace labeltest
