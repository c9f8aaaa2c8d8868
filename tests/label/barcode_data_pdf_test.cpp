// A label carries exactly its row's barcode data, or nothing prints: a goods
// row whose data the chosen symbology cannot encode (a character outside its
// set, a length it cannot take, a check digit that is not the number's,
// bytes that are no text, empty data, more than its box can hold apart)
// stops the real print job before anything prints or is counted, and the
// message names the row, its data and why; the same rows with valid data
// print, each label read back from the PDF as its cell.
#include <QPushButton>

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
  // Prints rows whose second stops the print: the one message it shows (UTF-8),
  // with nothing printed or counted.
  std::string RefusedMessage(const std::string& name) {
    const int64_t before = TotalPrinted();
    const std::string pdf = dir_.File("refused_" + name + ".pdf");
    const testsupport::PdfPrintResult refused = testsupport::PrintGoodsToPdf(pdf, 1);
    EXPECT_TRUE(refused.opened);
    EXPECT_EQ(refused.outcome, label::PrintOutcome::BarcodeRefused);
    EXPECT_LE(testsupport::PdfPageCount(pdf), 0);
    EXPECT_EQ(TotalPrinted(), before);
    EXPECT_EQ(refused.messages.size(), 1u);
    return refused.messages.empty() ? std::string() : U(refused.messages[0]);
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

// A number whose check digit is wrong is never printed with another one in
// its place, nor as a symbol no reader takes: with the check flag on and
// off the row is refused, naming the digit the number needs. The right
// number prints as given, and with the flag (UPC-E also without it) the
// number without its check digit gets it; each label reads back as that
// number.
TEST_F(BarcodeDataPdfTest, ACheckDigitIsVerifiedNeverReplacedWithTheFlagOnAndOff) {
  struct Case {
    const char* name;
    int32_t symbology;
    std::string right, wrong, withoutCheck;
    std::string format, read;  // the reader and what it gives of the number
  };
  const Case cases[] = {
      {"ean13", 12, "6921794198930", "6921794198931", "692179419893", "EAN-13", "6921794198930"},
      {"ean8", 13, "69012341", "69012345", "6901234", "EAN-8", "69012341"},
      {"upca", 30, "001234567895", "001234567890", "00123456789", "UPC-A", "001234567895"},
      {"upce", 31, "11234562", "11234565", "1123456", "UPC-E", "11234562"},
      {"upce0", 32, "0123457", "0123456", "012345", "UPC-E", "00123457"},
      {"upce1", 33, "0123454", "0123459", "012345", "UPC-E", "10123454"},
      {"pzn", 25, "1234562", "1234569", "123456", "Code39", "-1234562"},
      {"sscc18", 26, "007189085627231896", "007189085627231891", "00718908562723189", "Code128",
       "00007189085627231896"},
      {"itf14", 29, "15400141288763", "15400141288761", "1540014128876", "ITF", "15400141288763"},
      {"eanucc14", 36, "10614141000415", "10614141000411", "1061414100041", "Code128", "0110614141000415"},
  };
  for (const Case& c : cases)
    for (int32_t flag : {1, 0}) {
      SCOPED_TRACE(std::string(c.name) + (flag ? " with" : " without") + " the check flag");
      WriteDesign(c.symbology, flag);
      WriteGoods({{"甲", c.right}, {"乙", c.wrong}, {"丙", c.right}});
      const std::string needed = c.right.substr(c.right.size() - 1);
      EXPECT_EQ(RefusedMessage(c.name), kRefusal + std::string(barcode::kSymbologyNames[c.symbology]) + "\r\n第2行[乙] " +
                                            c.wrong + "：校验位不对，最后一位是 " + c.wrong.substr(c.wrong.size() - 1) +
                                            "，这个号码的校验位应是 " + needed);

      // UPC-E carries its check digit in its parity: it is added with the flag off too.
      const bool added = flag == 1 || c.symbology == 31 || c.symbology == 32 || c.symbology == 33;
      WriteGoods({{"甲", c.right}, {"乙", added ? c.withoutCheck : c.right}, {"丙", c.right}});
      const int64_t before = TotalPrinted();
      const std::string pdf = dir_.File(std::string("check_") + c.name + std::to_string(flag) + ".pdf");
      EXPECT_EQ(testsupport::PrintGoodsToPdf(pdf, 1).outcome, label::PrintOutcome::Printed);
      ASSERT_EQ(testsupport::PdfPageCount(pdf), 3);
      EXPECT_EQ(TotalPrinted() - before, 3);
      for (int page = 1; page <= 3; ++page) {
        const QImage image = testsupport::RenderPdfPage(pdf, page, 300);
        if (page == 2) testsupport::SaveForInspection(image, std::string("check_digit_") + c.name + std::to_string(flag));
        EXPECT_EQ(testsupport::ReadBarcode(image, c.format).text, c.read) << page;
      }
    }
}

// Other data no label may carry: bytes another program wrote that are no
// UTF-8, as text or as a BLOB (never printed in the driver's X'..' form of
// them), a NUL among a BLOB's bytes, more digits than a GS1 number has, a
// "-" in a PZN, and a long serial number in a short Code 128 box, whose
// bars would run together. The message shows control characters as U+0001
// and cuts long data.
TEST_F(BarcodeDataPdfTest, DataThatIsNoTextTooLongOrTooDenseIsRefusedByRow) {
  const std::string notText = "：数据里有不是文本的字节（不是UTF-8），不能编码";
  const std::string dense = "：条码框太短，放不下这些数据，条码的线条会连在一起，无法扫描";
  const std::string serial = "12345678901234567890123456789012345678901234567890";
  std::string longSerial;
  while (longSerial.size() < 1000) longSerial += serial;
  struct Case {
    const char* name;
    int32_t symbology;
    int32_t flag;
    std::string sql;    // the second row's barcode as an SQL value
    std::string shown;  // what the message says of the row after its name
  };
  const Case cases[] = {
      {"code128a_latin1", 7, 1, "cast(x'434146C9' as text)", " CAF\uFFFD" + notText},
      {"code128b_latin1", 8, 1, "cast(x'434146C9' as text)", " CAF\uFFFD" + notText},
      {"code39ext_latin1", 4, 0, "cast(x'434146C9' as text)", " CAF\uFFFD" + notText},
      {"code93ext_latin1", 6, 0, "cast(x'434146C9' as text)", " CAF\uFFFD" + notText},
      {"eanucc128a_latin1", 14, 1, "cast(x'434146C9' as text)", " CAF\uFFFD" + notText},
      {"eanucc128b_latin1", 15, 1, "cast(x'C9' as text)", " \uFFFD" + notText},
      {"code128a_blob", 7, 1, "x'434146C9'", " CAF\uFFFD" + notText},
      {"code128b_blob", 8, 1, "x'434146C9'", " CAF\uFFFD" + notText},
      {"code39ext_blob", 4, 0, "x'434146C9'", " CAF\uFFFD" + notText},
      {"code39_blob", 3, 0, "x'434146C9'", " CAF\uFFFD" + notText},
      {"code93_blob", 5, 0, "x'434146C9'", " CAF\uFFFD" + notText},
      {"code128b_blob_nul", 8, 1, "x'41004243'", " A\uFFFDBC" + notText},
      {"code128c_serial", 9, 1, "'" + longSerial + "'", " " + serial.substr(0, 40) + "…" + dense},
      {"code128b_serial", 8, 1, "'SN-" + longSerial.substr(0, 200) + "'", " SN-" + serial.substr(0, 37) + "…" + dense},
      {"sscc18_long", 26, 1, "'(00)" + serial.substr(0, 25) + "'",
       " (00)" + serial.substr(0, 25) + "：位数不对，所选码制可编码的位数： 1-18，这个条码的位数： 25"},
      {"itf14_long", 29, 0, "'154001412887630'", " 154001412887630：位数不对，所选码制可编码的位数： 1-14，这个条码的位数： 15"},
      {"eanucc14_long", 36, 1, "'10614141000415'||'0'",
       " 106141410004150：位数不对，所选码制可编码的位数： 1-14，这个条码的位数： 15"},
      {"pzn_dash", 25, 1, "'12-4562'", " 12-4562：含有所选码制不能编码的字符 \"-\""},
      {"code128b_control", 8, 1, "'AB'||char(1)||'C'", " ABU+0001C：含有所选码制不能编码的字符 \"U+0001\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDesign(c.symbology, c.flag);
    WriteGoods({{"甲", "123"}});
    ASSERT_TRUE(connection_.ExecuteStatement(
        Gbk("insert into tGoods (item_no, item_name, item_subno, item_prinum, item_totalpri) values ('2', '乙', ") +
        c.sql + ", '0', '0')"));
    EXPECT_EQ(RefusedMessage(c.name),
              kRefusal + std::string(barcode::kSymbologyNames[c.symbology]) + "\r\n第2行[乙]" + c.shown);
  }
  // The same serial number prints in a box long enough for it.
  WriteSettings({"[Labelparameter]", "printype=1", "lawidth=200.00", "lahight=40.00", "paperwi=200.00",
                 "paperhi=40.00", "SelectPrinter=0", "PrinBorder=0", "codetype=9", "CheckDigit=1",
                 "[ListPrinterSettings]", "Listtext=Dalitxt2", "Dalitxt2=条码,5,5,190,28,DejaVu Sans,10,0,0,0,400"});
  WriteGoods({{"甲", serial}});
  const std::string pdf = dir_.File("serial.pdf");
  EXPECT_EQ(testsupport::PrintGoodsToPdf(pdf, 1).outcome, label::PrintOutcome::Printed);
  EXPECT_EQ(testsupport::ReadBarcode(testsupport::RenderPdfPage(pdf, 1, 600), "Code128").text, serial);
}

// A barcode stored as a BLOB of UTF-8 bytes prints as its text, and is
// counted; so does a name stored so.
TEST_F(BarcodeDataPdfTest, ABarcodeStoredAsBytesPrintsAsItsText) {
  WriteSettings({"[Labelparameter]", "printype=1", "lawidth=60.00", "lahight=40.00", "paperwi=60.00",
                 "paperhi=40.00", "SelectPrinter=0", "PrinBorder=0", "codetype=8", "CheckDigit=1",
                 "[ListPrinterSettings]", "Listtext=Dalitxt1,Dalitxt2", "Dalitxt1=品名,5,1,50,6,DejaVu Sans,10,0,0,0,400",
                 "Dalitxt2=条码,5,8,50,28,DejaVu Sans,10,0,0,0,400"});
  ASSERT_TRUE(connection_.ExecuteStatement("delete from tGoods"));
  ASSERT_TRUE(connection_.ExecuteStatement(
      "insert into tGoods (item_no, item_name, item_subno, item_prinum, item_totalpri) values "
      "('1', x'54656131', x'414243313233', '0', '0')"));  // "Tea1", "ABC123"
  const int64_t before = TotalPrinted();
  const std::string pdf = dir_.File("blob.pdf");
  EXPECT_EQ(testsupport::PrintGoodsToPdf(pdf, 2).outcome, label::PrintOutcome::Printed);
  ASSERT_EQ(testsupport::PdfPageCount(pdf), 2);
  EXPECT_EQ(TotalPrinted() - before, 2);
  for (int page = 1; page <= 2; ++page) {
    EXPECT_EQ(testsupport::ReadBarcode(testsupport::RenderPdfPage(pdf, page, 300), "Code128").text, "ABC123");
    const std::string text = testsupport::CommandOutput("pdftotext -f " + std::to_string(page) + " -l " +
                                                        std::to_string(page) + " " + testsupport::Quoted(pdf) + " -");
    EXPECT_NE(text.find("Tea1"), std::string::npos) << text;
    EXPECT_EQ(text.find("X'"), std::string::npos) << text;
  }
}

// A symbology number the program does not have prints no label without its
// barcode: the job refuses before anything prints, naming the setting.
TEST_F(BarcodeDataPdfTest, AnUnknownSymbologyInTheSettingsStopsThePrint) {
  for (int32_t symbology : {40, -1, 1000}) {
    SCOPED_TRACE(symbology);
    WriteDesign(symbology, 1);
    WriteGoods({{"甲", "6921794198930"}});
    EXPECT_EQ(RefusedMessage("codetype" + std::to_string(symbology)),
              "Settings.ini里的码制设置不是本程序有的码制，没有打印任何标签，请在标签设计中选择码制： codetype=" +
                  std::to_string(symbology));
  }
}

// The design window opened on a symbology number the program does not have
// shows no symbology, and its OK without an edit leaves Settings.ini as it
// was; a barcode box too short for its sample is told of at OK.
TEST_F(BarcodeDataPdfTest, TheDesignWindowKeepsAnUnknownSymbologyAndWarnsOfADenseSample) {
  for (const char* codetype : {"40", "-1"}) {
    SCOPED_TRACE(codetype);
    WriteSettings({"[Labelparameter]", std::string("codetype=") + codetype, "[ListPrinterSettings]",
                   "Listtext=Dalitxt2", "Dalitxt2=条码,5,5,50,28,DejaVu Sans,10,0,0,0,400"});
    Open();
    EXPECT_EQ(C().SymbologyList->currentIndex(), -1);
    C().OkButton->click();  // writes the keys the file lacks
    EXPECT_EQ(Setting("Labelparameter", "codetype"), codetype);
    const std::string settings = testsupport::ReadFileBytes(dir_.SettingsPath());
    Open();
    C().OkButton->click();
    EXPECT_EQ(testsupport::ReadFileBytes(dir_.SettingsPath()), settings);
    for (const std::string& message : TakeMessages()) ADD_FAILURE() << message;
  }

  // Code 128 C of its sample 12345678: 79 modules, in 3 mm under a dot each,
  // far under what readers read.
  WriteSettings({"[Labelparameter]", "codetype=9", "[ListPrinterSettings]", "Listtext=Dalitxt2",
                 "Dalitxt2=条码,25,5,3,28,DejaVu Sans,10,0,0,0,400"});
  Open();
  C().OkButton->click();
  const std::vector<std::string> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "标签预览中的示例条码不能用所选的码制准确编码，这样的条码将不会打印：\r\n12345678"
                         "：条码框太短，放不下这些数据，条码的线条会连在一起，无法扫描");
}

}  // namespace
}  // namespace labeltest
