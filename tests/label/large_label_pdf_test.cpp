// A label larger than the paper under auto-compute: one column (row) of
// them, each printed where what it prints lies on the paper, after one
// warning; and when no label's print lies on the paper, nothing is printed
// and the message names the setting that pushed it off. Read back from the
// PDF the real print job writes.
#include <QImage>
#include <QPushButton>
#include <algorithm>

#include "label/layout_preview.h"
#include "label_design_fixture.h"
#include "page_readback.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"

namespace labeltest {
namespace {

constexpr int kDpi = 150;
const char* const kWarning = "警告：纸张尺寸小于标签尺寸！";
const char* const kDone = "商品条码标签打印完成！";

class LargeLabelPdfTest : public LabelDesignTest {
 protected:
  int64_t TotalPrinted() {
    const auto totals = connection_.RunQuery("select sum(cast(item_totalpri as integer)) as total from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }
  // A4 portrait under auto-compute, margins and gaps of 5 mm, the barcode
  // item from (5, 5) to (55, 35) mm unless a case places it; the case's
  // lines go first, as the first occurrence of a key wins.
  void WriteCase(const std::vector<std::string>& label, const std::string& barcodeItem) {
    std::vector<std::string> lines = {"[Labelparameter]"};
    lines.insert(lines.end(), label.begin(), label.end());
    for (const char* line : {"lawidth=60.00", "lahight=40.00", "paperwi=210.00", "paperhi=297.00", "PaperDirec=0",
                             "Autosuan=1", "LeftSpac=5.00", "TopSpac=5.00", "PitchLevel=5.00", "VerticSpac=5.00",
                             "PrinBorder=0", "SelectPrinter=0", "codetype=12", "CheckDigit=1"})
      lines.push_back(line);
    lines.push_back("[ListPrinterSettings]");
    lines.push_back("Listtext=Dalitxt2");
    lines.push_back("Dalitxt2=条码," + (barcodeItem.empty() ? std::string("5,5,50,30") : barcodeItem) +
                    ",DejaVu Sans,10,0,0,0,400");
    WriteSettings(lines);
  }
  static std::vector<std::string> Utf8(const std::vector<std::string>& gbk) {
    std::vector<std::string> texts;
    for (const std::string& text : gbk) texts.push_back(U(text));
    return texts;
  }
};

TEST_F(LargeLabelPdfTest, ALabelLargerThanThePaperPrintsOneColumnOrRowOfIt) {
  struct Case {
    const char* name;
    std::vector<std::string> label;
    int rows;     // labels down a page
    int columns;  // labels across it
  };
  const Case cases[] = {
      // 250 mm across A4: one column; 6 rows of 40 mm after 5 mm, 5 mm apart.
      {"wider", {"lawidth=250.00"}, 6, 1},
      // 320 mm down A4: one row; 3 columns of 60 mm.
      {"taller", {"lahight=320.00"}, 1, 3},
      // Landscape: 250 mm down a page of 210 mm; 4 columns across 297 mm.
      {"taller_than_landscape", {"lahight=250.00", "PaperDirec=1"}, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCase(c.label, "");
    const int64_t before = TotalPrinted();
    const std::string pdf = dir_.File(std::string("large_") + c.name + ".pdf");
    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
    ASSERT_TRUE(result.opened);
    ASSERT_EQ(result.labels, 30);
    EXPECT_EQ(result.outcome, label::PrintOutcome::Printed);
    // The warning once for the whole job, then the closing message.
    EXPECT_EQ(Utf8(result.messages), (std::vector<std::string>{kWarning, kDone}));

    const int perPage = c.rows * c.columns;
    const int pages = std::max(testsupport::PdfPageCount(pdf), 0);
    ASSERT_EQ(pages, (30 + perPage - 1) / perPage);
    std::vector<std::string> read;
    for (int page = 1; page <= pages; ++page) {
      const QImage image = testsupport::RenderPdfPage(pdf, page, kDpi);
      ASSERT_FALSE(image.isNull());
      if (page == 1) testsupport::SaveForInspection(image, std::string("large_label_") + c.name);
      const PageReadback labels(image, kDpi);
      EXPECT_EQ(labels.StrayInk(), 0) << "page " << page;
      EXPECT_EQ(static_cast<int>(labels.Labels().size()), page < pages ? perPage : 30 - (pages - 1) * perPage)
          << "page " << page;
      // One column (row): every barcode starts where the first does.
      for (const ReadLabel& label : labels.Labels()) {
        const QRect first = labels.Labels().front().block;
        if (c.columns == 1) {
          EXPECT_NEAR(label.block.left(), first.left(), labels.Pixels(1)) << "page " << page;
        }
        if (c.rows == 1) {
          EXPECT_NEAR(label.block.top(), first.top(), labels.Pixels(1)) << "page " << page;
        }
      }
      for (const std::string& code : labels.Codes()) read.push_back(code);
    }
    // Every goods row once, each counted.
    std::vector<std::string> expected;
    for (const std::string& code : result.barcodes) expected.push_back(U(code));
    std::sort(read.begin(), read.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);
    EXPECT_EQ(TotalPrinted() - before, static_cast<int64_t>(read.size()));
  }
}

TEST_F(LargeLabelPdfTest, WithAutoComputeOffTheWindowThePreviewAndTheJobAgree) {
  struct Case {
    const char* name;
    std::vector<std::string> label;
    const char* rows;  // as the window shows them
    const char* columns;
  };
  const Case cases[] = {
      // 320 mm down A4: one row of the three typed columns.
      {"taller", {"lahight=320.00", "Autosuan=0", "Pouto=3"}, "1", "3"},
      // 250 mm across A4: the typed column, six rows of 40 mm.
      {"wider", {"lawidth=250.00", "Autosuan=0", "Pouto=1"}, "6", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCase(c.label, "");
    const int perPage = std::stoi(c.rows) * std::stoi(c.columns);
    {
      // The print before answered its own messages and left none to answer these.
      platform::ScopedDialogProvider scripted(&dialogs_);
      Open();
      // The window warns as the job does, and shows the grid and slots it prints.
      EXPECT_EQ(TakeMessages(), std::vector<std::string>{kWarning});
      EXPECT_EQ(U(C().RowsEdit), c.rows);
      EXPECT_EQ(U(C().ColumnsEdit), c.columns);
      EXPECT_EQ(label::PlanLayoutPreview(window_->LayoutPreviewControls()).shown.size(),
                static_cast<size_t>(perPage));
      window_.reset();
    }

    const int64_t before = TotalPrinted();
    const std::string pdf = dir_.File(std::string("typed_") + c.name + ".pdf");
    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
    ASSERT_TRUE(result.opened);
    ASSERT_EQ(result.labels, 30);
    EXPECT_EQ(result.outcome, label::PrintOutcome::Printed);
    EXPECT_EQ(Utf8(result.messages), (std::vector<std::string>{kWarning, kDone}));
    EXPECT_EQ(testsupport::PdfPageCount(pdf), (30 + perPage - 1) / perPage);
    const auto whole = [perPage](const PageReadback& labels, int page, int pages) {
      EXPECT_EQ(labels.StrayInk(), 0) << "page " << page;
      EXPECT_EQ(static_cast<int>(labels.Labels().size()), page < pages ? perPage : 30 - (pages - 1) * perPage);
    };
    EXPECT_EQ(ReadPdfLabels(pdf, kDpi, std::string("large_label_typed_") + c.name, whole),
              SortedUtf8(result.barcodes));
    EXPECT_EQ(TotalPrinted() - before, 30);
  }
}

// Three columns typed for a label 250 mm wide on A4: the window's columns
// box shows the one column its preview and the job lay out.
TEST_F(LargeLabelPdfTest, TypedColumnsOfALabelWiderThanThePaperShowTheOneThatPrints) {
  WriteCase({"lawidth=250.00", "Autosuan=0", "Pouto=3"}, "");
  {
    platform::ScopedDialogProvider scripted(&dialogs_);
    Open();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kWarning});
    EXPECT_EQ(U(C().RowsEdit), "6");
    EXPECT_EQ(U(C().ColumnsEdit), "1");
    EXPECT_EQ(label::PlanLayoutPreview(window_->LayoutPreviewControls()).shown.size(), 6u);
    C().OkButton->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    window_.reset();
  }
  // The typed three stay as stored: the box shows the window's own cut,
  // which the print makes alike and tells of.
  EXPECT_EQ(platform::ReadSetting(dir_.SettingsPath(), "Labelparameter", "Pouto", ""), "3");
  const std::string pdf = dir_.File("typed_wider_three.pdf");
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
  ASSERT_TRUE(result.opened);
  EXPECT_EQ(result.outcome, label::PrintOutcome::Printed);
  EXPECT_EQ(Utf8(result.messages),
            (std::vector<std::string>{kWarning, "设置的行数或列数超出了纸张，本次只打印纸张上排得下的行和列： 6 x 1", kDone}));
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 5);  // 30 labels, 6 x 1 a page
}

// What the job refuses for a label larger than the paper, the window's OK
// warns of, with the job's reason.
TEST_F(LargeLabelPdfTest, TheWindowsOkWarnsOfALargeLabelTheJobRefuses) {
  struct Case {
    const char* name;
    std::vector<std::string> label;
    std::string barcodeItem;
  };
  const char* const refusal = "标签大于纸张，纸张上排不下任何标签，请检查标签尺寸和纸张尺寸！";
  const Case cases[] = {
      // 320 mm down A4, an item at Y 280 that ends below the paper.
      {"taller_typed", {"lahight=320.00", "Autosuan=0", "Rowsnum=1", "Pouto=3"}, "5,280,50,30"},
      {"taller_computed", {"lahight=320.00"}, "5,280,50,30"},
      {"wider_computed", {"lawidth=250.00"}, "215,5,30,30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCase(c.label, c.barcodeItem);
    {
      platform::ScopedDialogProvider scripted(&dialogs_);
      Open();
      EXPECT_EQ(TakeMessages(), std::vector<std::string>{kWarning});
      EXPECT_TRUE(label::PlanLayoutPreview(window_->LayoutPreviewControls()).shown.empty());
      C().OkButton->click();
      EXPECT_EQ(TakeMessages(),
                std::vector<std::string>{std::string("按这样的设置，打印时纸张上没有可打印的标签，不会打印任何标签：\r\n") +
                                         refusal});
      window_.reset();
    }
    const int64_t before = TotalPrinted();
    const std::string pdf = dir_.File(std::string("ok_refused_") + c.name + ".pdf");
    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
    ASSERT_TRUE(result.opened);
    EXPECT_EQ(result.outcome, label::PrintOutcome::NoLabelSlot);
    EXPECT_EQ(Utf8(result.messages), std::vector<std::string>{refusal});
    EXPECT_EQ(TotalPrinted(), before);
  }
}

TEST_F(LargeLabelPdfTest, WithoutALabelOnThePaperTheMessageNamesTheCause) {
  struct Case {
    const char* name;
    std::vector<std::string> label;
    std::string barcodeItem;  // empty: from (5, 5) to (55, 35) mm
    const char* refusal;      // the only message
  };
  const Case cases[] = {
      {"left_margin_215", {"LeftSpac=215.00"}, "",
       "左边边距把标签的内容移出了纸张，纸张上没有可打印的标签，请检查左边边距！"},
      {"left_margin_215_typed_grid", {"LeftSpac=215.00", "Autosuan=0", "Rowsnum=3", "Pouto=2"}, "",
       "左边边距把标签的内容移出了纸张，纸张上没有可打印的标签，请检查左边边距！"},
      {"left_margin_minus_70", {"LeftSpac=-70.00", "Autosuan=0", "Rowsnum=3", "Pouto=1"}, "",
       "左边边距把标签的内容移出了纸张，纸张上没有可打印的标签，请检查左边边距！"},
      {"top_margin_300", {"TopSpac=300.00"}, "",
       "顶边边距把标签的内容移出了纸张，纸张上没有可打印的标签，请检查顶边边距！"},
      {"both_margins", {"LeftSpac=215.00", "TopSpac=300.00"}, "",
       "边距把标签的内容移出了纸张，纸张上没有可打印的标签，请检查顶边边距和左边边距！"},
      // What the wide label prints lies beyond the paper's right edge.
      {"wider_printing_off_the_paper", {"lawidth=250.00"}, "215,5,30,30",
       "标签大于纸张，纸张上排不下任何标签，请检查标签尺寸和纸张尺寸！"},
      {"rows_typed_zero", {"Autosuan=0", "Rowsnum=0", "Pouto=2"}, "", "纸张上排不下任何标签，请检查行数和列数！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCase(c.label, c.barcodeItem);
    const int64_t before = TotalPrinted();
    const std::string pdf = dir_.File(std::string("refused_") + c.name + ".pdf");
    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
    ASSERT_TRUE(result.opened);
    EXPECT_EQ(result.outcome, label::PrintOutcome::NoLabelSlot);
    EXPECT_EQ(Utf8(result.messages), std::vector<std::string>{c.refusal});
    EXPECT_LE(testsupport::PdfPageCount(pdf), 0);
    EXPECT_EQ(TotalPrinted(), before);
  }
}

}  // namespace
}  // namespace labeltest
