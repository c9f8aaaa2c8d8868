// A label carries exactly its row's barcode data, or nothing prints: a goods
// row whose data the chosen symbology cannot encode (a character outside its
// set, a length it cannot take, empty data) stops the real print job before
// anything prints or is counted, and the message names the row, its data and
// why; the same rows with valid data print, each label read back from the
// PDF as its cell.
#include "label_design_fixture.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"

namespace labeltest {
namespace {

const char* const kRefusal =
    "下列各行的条码数据不能用所选的码制准确编码，没有打印任何标签，请修改这些行的条码数据，或在标签设计中另选码制。所选码制： ";

class BarcodeDataPdfTest : public LabelDesignTest {
 protected:
  int64_t TotalPrinted() {
    const auto totals = connection_.RunQuery("select sum(cast(item_totalpri as integer)) as total from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }
  // A label printer's labels of 60 x 40 mm, one a page, with only the
  // barcode item on them.
  void WriteDesign(int32_t symbology, int32_t checkDigit) {
    WriteSettings({"[Labelparameter]", "printype=1", "lawidth=60.00", "lahight=40.00", "paperwi=60.00",
                   "paperhi=40.00", "SelectPrinter=0", "PrinBorder=0", "codetype=" + std::to_string(symbology),
                   "CheckDigit=" + std::to_string(checkDigit), "[ListPrinterSettings]", "Listtext=Dalitxt2",
                   "Dalitxt2=条码,5,5,50,28,DejaVu Sans,10,0,0,0,400"});
  }
  // The goods rows, named and with barcodes in this order (UTF-8).
  void WriteGoods(const std::vector<std::pair<std::string, std::string>>& rows) {
    ASSERT_TRUE(connection_.ExecuteStatement("delete from tGoods"));
    int number = 1;
    for (const auto& [name, barcode] : rows)
      ASSERT_TRUE(connection_.ExecuteStatement(
          Gbk("insert into tGoods (item_no, item_name, item_subno, item_prinum, item_totalpri) values ('" +
              std::to_string(number++) + "', '" + name + "', '" + barcode + "', '0', '0')")));
  }
};

TEST_F(BarcodeDataPdfTest, ARowWhoseDataTheSymbologyCannotHoldStopsThePrintByName) {
  struct Case {
    const char* name;
    int32_t symbology;
    int32_t checkDigit;
    std::string refused;  // the data of the row that stops the print
    std::string why;      // what the message says of it after its data
    std::string valid;    // data the symbology holds
    std::string format;   // the reader's name; empty: read from the PDF's text
    std::string read;     // what the reader gives of the valid data
  };
  const std::string character = "：含有所选码制不能编码的字符 ";
  const Case cases[] = {
      {"pzn", 25, 1, "12A456", character + "\"A\"", "123456", "Code39", "-1234562"},
      {"code128c", 9, 1, "12AB56", character + "\"A\"", "123456", "Code128", "123456"},
      {"code39", 3, 0, "abc", character + "\"a\"", "ABC-123", "Code39", "ABC-123"},
      {"itf", 18, 0, "1234A5", character + "\"A\"", "123456", "ITF", "123456"},
      {"australia_post", 0, 1, "12345678ABCDe", character + "\"A\"", "12345678", "", "12345678"},
      {"ean13_letters", 12, 1, "69266A238518", character + "\"A\"", "692665238518", "EAN-13", "6926652385187"},
      {"ean13_na", 12, 1, "N/A", character + "\"N\"", "6926652385187", "EAN-13", "6926652385187"},
      {"ean13_short", 12, 1, "12", "：位数不对，所选码制可编码的位数： 12-13，这个条码的位数： 2", "692665238518",
       "EAN-13", "6926652385187"},
      {"ean13_empty", 12, 1, "", "：条码为空", "692665238518", "EAN-13", "6926652385187"},
      {"code128b_chinese", 8, 1, "AB中C", character + "\"中\"", "AB-c", "Code128", "AB-c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDesign(c.symbology, c.checkDigit);
    WriteGoods({{"甲", c.valid}, {"乙", c.refused}, {"丙", c.valid}});
    const int64_t before = TotalPrinted();
    const std::string refusedPdf = dir_.File(std::string("refused_") + c.name + ".pdf");
    const testsupport::PdfPrintResult refused = testsupport::PrintGoodsToPdf(refusedPdf, 2);
    ASSERT_TRUE(refused.opened);
    ASSERT_EQ(refused.rows, 3);
    EXPECT_EQ(refused.outcome, label::PrintOutcome::BarcodeRefused);
    ASSERT_EQ(refused.messages.size(), 1u);
    const std::string shownData = c.refused.empty() ? "" : " " + c.refused;
    EXPECT_EQ(U(refused.messages[0]),
              kRefusal + std::string(barcode::kSymbologyNames[c.symbology]) + "\r\n第2行[乙]" + shownData + c.why);
    EXPECT_LE(testsupport::PdfPageCount(refusedPdf), 0);
    EXPECT_EQ(TotalPrinted(), before);

    WriteGoods({{"甲", c.valid}, {"乙", c.valid}, {"丙", c.valid}});
    const std::string pdf = dir_.File(std::string("valid_") + c.name + ".pdf");
    const testsupport::PdfPrintResult printed = testsupport::PrintGoodsToPdf(pdf, 2);
    EXPECT_EQ(printed.outcome, label::PrintOutcome::Printed);
    ASSERT_EQ(testsupport::PdfPageCount(pdf), 6);
    EXPECT_EQ(TotalPrinted() - before, 6);
    for (int page = 1; page <= 6; ++page) {
      SCOPED_TRACE(page);
      if (c.format.empty()) {
        // No reader knows it: the text under the bars carries the data.
        const std::string text = testsupport::CommandOutput("pdftotext -f " + std::to_string(page) + " -l " +
                                                            std::to_string(page) + " " + testsupport::Quoted(pdf) + " -");
        EXPECT_NE(text.find(c.read), std::string::npos) << text;
        continue;
      }
      const QImage image = testsupport::RenderPdfPage(pdf, page, 300);
      if (page == 1) testsupport::SaveForInspection(image, std::string("barcode_data_") + c.name);
      EXPECT_EQ(testsupport::ReadBarcode(image, c.format).text, c.read);
    }
  }
}

TEST_F(BarcodeDataPdfTest, TheMessageNamesTheFirstTwentyRowsAndCountsTheRest) {
  WriteDesign(12, 1);
  std::vector<std::pair<std::string, std::string>> rows = {{"好", "692665238518"}};
  for (int i = 1; i <= 25; ++i) rows.push_back({"坏" + std::to_string(i), "N/A"});
  WriteGoods(rows);
  const int64_t before = TotalPrinted();
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(dir_.File("many.pdf"), 1);
  EXPECT_EQ(result.outcome, label::PrintOutcome::BarcodeRefused);
  ASSERT_EQ(result.messages.size(), 1u);
  std::string expected = kRefusal + std::string("EAN-13|JAN-13");
  for (int i = 1; i <= 20; ++i)
    expected += "\r\n第" + std::to_string(i + 1) + "行[坏" + std::to_string(i) + "] N/A：含有所选码制不能编码的字符 \"N\"";
  expected += "\r\n另有这样的行： 5";
  EXPECT_EQ(U(result.messages[0]), expected);
  EXPECT_EQ(TotalPrinted(), before);
}

}  // namespace
}  // namespace labeltest
