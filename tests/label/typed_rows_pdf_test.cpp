// Rows typed in the design window with auto-compute off, printed after a
// restart: the labels read back from the PDF pages are the labels counted in
// tGoods.
#include <QPushButton>
#include <QRadioButton>

#include "label_design_fixture.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"

namespace labeltest {
namespace {

// Labels of 90 x 55 mm, 2 mm apart, 4 mm from the top and 5 mm from the
// left edge; the barcode item fills most of each label.
const std::vector<std::string> kSheet = {
    "[Language]", "Cufile=", "[Labelparameter]", "lawidth=90.00", "lahight=55.00", "paperwi=210.00", "paperhi=297.00",
    "PitchLevel=2.00", "VerticSpac=2.00", "TopSpac=4.00", "LeftSpac=5.00", "SelectPrinter=0", "codetype=12",
    "CheckDigit=1", "[ListPrinterSettings]", "Listtext=Dalitxt2", "Dalitxt2=条码,8,6,74,40,DejaVu Sans,10,0,0,0,400"};

class TypedRowsPdfTest : public LabelDesignTest {
 protected:
  int64_t TotalPrinted() {
    const auto totals = connection_.RunQuery("select sum(cast(item_totalpri as integer)) as total from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }

  // Reads every slot of the sheet's grid that lies on a page, wherever the
  // job may have put labels: the decoded barcodes, UTF-8.
  std::vector<std::string> ReadLabels(const std::string& pdf, int columns) {
    constexpr int kDpi = 200;
    const auto px = [](double mm) { return static_cast<int>(mm * kDpi / 25.4); };
    std::vector<std::string> read;
    for (int page = 1; page <= testsupport::PdfPageCount(pdf); ++page) {
      const QImage image = testsupport::RenderPdfPage(pdf, page, kDpi);
      testsupport::SaveForInspection(image, "typed_rows_page_" + std::to_string(page));
      for (int row = 0; px(4 + row * 57) < image.height(); ++row)
        for (int column = 0; column < columns; ++column) {
          const QRect slot(px(5 + column * 92), px(4 + row * 57), px(90), px(55));
          const testsupport::Decoded decoded = testsupport::ReadBarcode(image.copy(slot), "EAN-13");
          if (decoded.ok) read.push_back(decoded.text);
        }
    }
    return read;
  }
};

TEST_F(TypedRowsPdfTest, TypedRowsOnALandscapeSheetPrintEveryCountedLabelAfterARestart) {
  WriteSettings(kSheet);
  Open();
  C().LandscapeRadio->click();
  C().AutoComputeCheckBox->click();
  ASSERT_FALSE(C().AutoComputeCheckBox->isChecked());
  C().ColumnsEdit->SetText("3");
  C().RowsEdit->SetText("2");
  C().OkButton->click();
  ASSERT_FALSE(window_->isVisible());

  // A restart: the settings in memory are gone, the file is all there is.
  label::ProgramLabelSettings() = label::LabelSettings{};
  label::LabelSettings restarted;
  label::LoadLabelSettings(restarted);
  EXPECT_EQ(restarted.pageSetup.Rows, 2);
  EXPECT_FALSE(restarted.pageSetup.AutoCompute);
  Open();
  EXPECT_EQ(U(C().RowsEdit), "2");

  const int64_t before = TotalPrinted();
  const std::string pdf = dir_.File("typed_rows.pdf");
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
  ASSERT_TRUE(result.opened);
  ASSERT_EQ(result.outcome, label::PrintOutcome::Printed);
  const int64_t counted = TotalPrinted() - before;
  EXPECT_EQ(counted, result.labels);

  // 2 rows of 3 labels on each landscape page.
  EXPECT_EQ(testsupport::PdfPageCount(pdf), (result.labels + 5) / 6);
  std::vector<std::string> read = ReadLabels(pdf, 3);
  EXPECT_EQ(static_cast<int64_t>(read.size()), counted);
  std::vector<std::string> expected;
  for (const std::string& code : result.barcodes) expected.push_back(U(code));
  std::sort(read.begin(), read.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(read, expected);
}

}  // namespace
}  // namespace labeltest
