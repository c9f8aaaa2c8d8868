// Barcodes the outside source keeps in a binary column (PostgreSQL's bytea,
// through the psqlODBC driver) print as their text when the bytes are
// UTF-8, and a row whose bytes are no text is refused by name, nothing
// printed; never the driver's hex form of the bytes.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "goods/parameter_window.h"
#include "label_design_fixture.h"
#include "support/pdf_pages.h"
#include "support/postgres_server.h"
#include "support/print_labels_run.h"
#include "support/readback.h"

namespace labeltest {
namespace {

class BytesSourcePdfTest : public LabelDesignTest {
 protected:
  void SetUp() override {
    const std::string unavailable = testsupport::PostgresServer::Unavailable();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    LabelDesignTest::SetUp();
    server_ = std::make_unique<testsupport::PostgresServer>(
        (std::filesystem::current_path() / ("postgres-bytes-pdf-" + std::to_string(::getpid()))).string());
    ASSERT_TRUE(server_->Start()) << server_->Error();
    ASSERT_TRUE(source_.OpenConnection(server_->ConnectionText())) << source_.LastError();
    ASSERT_TRUE(source_.ExecuteStatement(
        Gbk("create table goods (id integer, \"品名\" text, \"条码\" bytea, \"商品编号\" text, \"打印数量\" text)")))
        << source_.LastError();
    WriteSettings({"[Labelparameter]", "printype=1", "lawidth=60.00", "lahight=40.00", "paperwi=60.00",
                   "paperhi=40.00", "SelectPrinter=0", "PrinBorder=0", "codetype=8", "CheckDigit=1",
                   "[ListPrinterSettings]", "Listtext=Dalitxt2", "Dalitxt2=条码,5,5,50,28,DejaVu Sans,10,0,0,0,400",
                   "[Databaseparameter]", "Databaseconn=" + server_->ReaderConnectionText(),
                   "Datatablefin=select * from goods order by id"});
  }
  void TearDown() override {
    source_.Close();
    server_.reset();
    LabelDesignTest::TearDown();
  }
  // The source's goods: names and barcodes as bytea literals.
  void WriteSourceGoods(const std::vector<std::pair<std::string, std::string>>& rows) {
    ASSERT_TRUE(source_.ExecuteStatement("delete from goods"));
    int id = 1;
    for (const auto& [name, bytes] : rows) {
      ASSERT_TRUE(source_.ExecuteStatement(Gbk("insert into goods values (" + std::to_string(id) + ", '" + name +
                                               "', " + bytes + ", 'P" + std::to_string(id) + "', '1')")))
          << source_.LastError();
      ++id;
    }
  }

  std::unique_ptr<testsupport::PostgresServer> server_;
  platform::DatabaseConnection source_;
};

TEST_F(BytesSourcePdfTest, ABinaryBarcodeColumnPrintsAsItsTextOrIsRefusedAsNoText) {
  WriteSourceGoods({{"甲", "'\\x414243313233'::bytea"}, {"乙", "convert_to('茶-7', 'UTF8')"}});
  const std::string pdf = dir_.File("bytes.pdf");
  const testsupport::PdfPrintResult printed = testsupport::PrintGoodsToPdf(pdf, 1, true, false, "", true);
  ASSERT_TRUE(printed.listRead) << ::testing::PrintToString(printed.messages);
  EXPECT_EQ(printed.barcodes, (std::vector<std::string>{"ABC123", Gbk("茶-7")}));
  // Code 128 B holds no Chinese: the second row is refused by name, as its text.
  ASSERT_EQ(printed.outcome, label::PrintOutcome::BarcodeRefused);
  ASSERT_EQ(printed.messages.size(), 1u);
  EXPECT_NE(U(printed.messages[0]).find("第2行[乙] 茶-7：含有所选码制不能编码的字符 \"茶\""), std::string::npos)
      << U(printed.messages[0]);

  WriteSourceGoods({{"甲", "'\\x414243313233'::bytea"}, {"乙", "'\\x434146C9'::bytea"}});
  const testsupport::PdfPrintResult refused = testsupport::PrintGoodsToPdf(pdf, 1, true, false, "", true);
  ASSERT_TRUE(refused.listRead) << ::testing::PrintToString(refused.messages);
  EXPECT_EQ(refused.outcome, label::PrintOutcome::BarcodeRefused);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_NE(U(refused.messages[0]).find("第2行[乙] CAF\uFFFD：数据里有不是文本的字节（不是UTF-8），不能编码"),
            std::string::npos)
      << U(refused.messages[0]);
  EXPECT_LE(testsupport::PdfPageCount(pdf), 0);

  WriteSourceGoods({{"甲", "'\\x414243313233'::bytea"}, {"乙", "convert_to('SN-42', 'UTF8')"}});
  const testsupport::PdfPrintResult whole = testsupport::PrintGoodsToPdf(pdf, 1, true, false, "", true);
  // Printed; the goods database has no goods of the source's numbers to count.
  EXPECT_EQ(whole.outcome, label::PrintOutcome::CountsNotRecorded) << ::testing::PrintToString(whole.messages);
  ASSERT_EQ(testsupport::PdfPageCount(pdf), 2);
  EXPECT_EQ(testsupport::ReadBarcode(testsupport::RenderPdfPage(pdf, 1, 300), "Code128").text, "ABC123");
  EXPECT_EQ(testsupport::ReadBarcode(testsupport::RenderPdfPage(pdf, 2, 300), "Code128").text, "SN-42");
}

}  // namespace
}  // namespace labeltest
