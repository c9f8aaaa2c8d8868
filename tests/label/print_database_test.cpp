// Printing a real program directory: the sample goods database through the
// SQLite3 ODBC driver, the shipped Settings.ini, the print job into a PDF
// file, every barcode read back with zxing-cpp from the pages pdftoppm
// renders, and the print counts in the database afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <regex>
#include <thread>

#include "core/translation.h"
#include "goods/goods_database.h"
#include "goods/goods_writes.h"
#include "goods/list_fill.h"
#include "goods/list_queries.h"
#include "goods/list_rows.h"
#include "goods/sql_text.h"
#include "label/print_job.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/odbc.h"
#include "platform/print_surface.h"
#include "platform/text.h"
#include "support/cycling_tool.h"
#include "support/source_text.h"
#include "support/disk_faults.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"
#include "support/temp_program_dir.h"

namespace {

using testsupport::TempProgramDir;

class PrintDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini",
                               program.SettingsPath(), std::filesystem::copy_options::overwrite_existing);
    pdf = program.File("labels.pdf");
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection)) << platform::GbkToUtf8(connection.LastError());
  }

  // item_prinum and item_totalpri of the goods number.
  std::pair<std::string, std::string> Counts(const std::string& goodsNumber) {
    auto records = connection.RunQuery("select item_prinum, item_totalpri from tGoods where item_no=" +
                                       goods::SqlLiteral(goodsNumber));
    if (!records || records->IsEnd()) return {"<none>", "<none>"};
    return {records->Field(0), records->Field(1)};
  }

  // Fills the print list from the database.
  void FillPrintList(platform::ListView& list) {
    testsupport::AddPrintPageColumns(list);
    goods::FillListFromQuery(connection, list, goods::PrintListQuery(""), 0, false, nullptr, false);
  }

  // Prints the list into the PDF file, the printer dialog answered as given
  // (no answer cancels it).
  label::PrintOutcome PrintList(platform::ListView& list, std::deque<std::pair<bool, int>> printerAnswers) {
    platform::ScriptedDialogs dialogs;
    dialogs.printerAnswers = std::move(printerAnswers);
    platform::ScopedDialogProvider provider(&dialogs);
    platform::PrintSurface surface;
    surface.SetPdfOutput(pdf);
    label::LabelSettings settings;
    return label::PrintLabels(surface, list, &connection, settings);
  }

  std::vector<std::string> AllGoodsNumbers() {
    std::vector<std::string> numbers;
    auto records = connection.RunQuery("select item_no from tGoods order by ID");
    for (; records && !records->IsEnd(); records->MoveNext()) numbers.push_back(records->Field(0));
    return numbers;
  }

  // Reads every label's EAN-13 on the pages of an A4 sheet of 3 x 8 labels of
  // 70 x 37 mm, 0.5 mm from the top, in slot order; "" where none reads.
  std::vector<std::string> ReadSheets(int pages, int labels) {
    constexpr int dpi = 300;
    const auto px = [](double mm) { return static_cast<int>(mm * dpi / 25.4); };
    std::vector<std::string> texts;
    for (int page = 1; page <= pages; ++page) {
      const QImage image = testsupport::RenderPdfPage(pdf, page, dpi);
      EXPECT_FALSE(image.isNull());
      for (int slot = 0; slot < 24 && static_cast<int>(texts.size()) < labels; ++slot) {
        const double left = (slot % 3) * 70.0, top = 0.5 + (slot / 3) * 37.0;
        const QImage label = image.copy(px(left), px(top), px(70), px(37));
        const testsupport::Decoded decoded = testsupport::ReadBarcode(label, "EAN-13");
        texts.push_back(decoded.ok ? decoded.text : std::string());
      }
    }
    return texts;
  }

  TempProgramDir program;
  platform::DatabaseConnection connection;
  std::string pdf;
};

TEST_F(PrintDatabaseTest, TheShippedLabelPrintsEveryGoodsItemWithAReadableBarcode) {
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
  ASSERT_TRUE(result.opened);
  EXPECT_EQ(result.outcome, label::PrintOutcome::Printed);
  ASSERT_EQ(result.rows, 30);
  EXPECT_EQ(result.messages, std::vector<std::string>{platform::Gbk("商品条码标签打印完成！")});
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 2);
  for (const testsupport::PageSize& size : testsupport::PdfPageSizes(pdf)) {
    EXPECT_NEAR(size.widthMm, 210, 0.2);
    EXPECT_NEAR(size.heightMm, 297, 0.2);
  }
  EXPECT_EQ(ReadSheets(2, 30), result.barcodes);
  for (const std::string& number : AllGoodsNumbers())
    EXPECT_EQ(Counts(number), (std::pair<std::string, std::string>{"1", "1"})) << number;
}

TEST_F(PrintDatabaseTest, CountsAddToTheTotalTheDatabaseHolds) {
  ASSERT_EQ(testsupport::PrintGoodsToPdf(pdf, 2).outcome, label::PrintOutcome::Printed);
  EXPECT_EQ(Counts("0001"), (std::pair<std::string, std::string>{"2", "2"}));
  // Another copy of the program printed meanwhile; the list here is stale.
  platform::ListView list;
  FillPrintList(list);
  ASSERT_TRUE(connection.ExecuteStatement("update tGoods set item_totalpri='40' where item_no='0001'"));
  ASSERT_TRUE(connection.ExecuteStatement("update tGoods set item_totalpri=NULL where item_no='0002'"));
  ASSERT_TRUE(connection.ExecuteStatement("update tGoods set item_totalpri='x' where item_no='0003'"));
  const int quantity = goods::FindColumnByTitle(list, platform::Gbk("打印数量"));
  for (int row = 0; row < 3; ++row) {
    list.SetRowChecked(row, true);
    list.SetCellText(row, quantity, "3");
  }
  // A total that is no number stays, and the closing message names it.
  ASSERT_EQ(PrintList(list, {{true, 2}}), label::PrintOutcome::CountsNotRecorded);
  // Two copies: each records its three labels; the last print run is 3.
  EXPECT_EQ(Counts("0001"), (std::pair<std::string, std::string>{"3", "46"}));
  EXPECT_EQ(Counts("0002"), (std::pair<std::string, std::string>{"3", "6"}));
  EXPECT_EQ(Counts("0003"), (std::pair<std::string, std::string>{"2", "x"}));
  EXPECT_EQ(Counts("0004"), (std::pair<std::string, std::string>{"2", "2"}));  // not marked
  // The list shows what the database holds.
  const int total = goods::FindColumnByTitle(list, platform::Gbk("共计印数"));
  EXPECT_EQ(list.CellText(0, total), "46");
  EXPECT_EQ(list.CellText(2, total), "x");
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 2);
}

// The printer dialog's answer: two copies, collated or not.
class CopiesDialog : public platform::ScriptedDialogs {
 public:
  explicit CopiesDialog(bool collate) : collate_(collate) {}
  platform::PrinterChoice PrinterDialog(const platform::PrinterRequest& request) override {
    shown.push_back({"printer", {}, {}});
    platform::PrinterChoice choice;
    choice.accepted = true;
    choice.copies = 2;
    choice.collate = collate_;
    choice.pdfPath = request.pdfPath;
    return choice;
  }

 private:
  bool collate_;
};

// Two copies of 6 rows of 5 labels on sheets of 24 (the fifth row across
// the page break): not collated, each page comes twice in a row, the row's
// labels on both sides of the break included, and every row is counted as
// collated copies count it: twice its quantity, its last print run its
// quantity.
TEST_F(PrintDatabaseTest, CopiesNotCollatedComePageByPageAndCountAsCollatedOnes) {
  for (const bool collate : {true, false}) {
    SCOPED_TRACE(collate ? "collated" : "not collated");
    ASSERT_TRUE(connection.ExecuteStatement("update tGoods set item_prinum=NULL, item_totalpri=NULL"));
    platform::ListView list;
    FillPrintList(list);
    const int quantity = goods::FindColumnByTitle(list, platform::Gbk("打印数量"));
    for (int row = 0; row < 6; ++row) {
      list.SetRowChecked(row, true);
      list.SetCellText(row, quantity, "5");
    }
    CopiesDialog dialogs(collate);
    platform::ScopedDialogProvider provider(&dialogs);
    platform::PrintSurface surface;
    surface.SetPdfOutput(pdf);
    label::LabelSettings settings;
    ASSERT_EQ(label::PrintLabels(surface, list, &connection, settings), label::PrintOutcome::Printed);
    ASSERT_EQ(testsupport::PdfPageCount(pdf), 4);
    // The pages' labels in slot order, 24 slots a page.
    const std::vector<std::string> labels = ReadSheets(4, 24 * 3 + 6);
    ASSERT_EQ(labels.size(), 78u);
    const auto page = [&](int index, int count) {
      return std::vector<std::string>(labels.begin() + 24 * index, labels.begin() + 24 * index + count);
    };
    const std::vector<std::string> full = page(0, 24), rest = page(collate ? 1 : 2, 6);
    EXPECT_EQ(std::count(full.begin(), full.end(), std::string()), 0);
    EXPECT_EQ(full[23], rest[0]);  // the row across the break
    EXPECT_NE(full[0], rest[0]);
    EXPECT_EQ(page(collate ? 2 : 1, 24), full);
    EXPECT_EQ(page(3, 6), rest);
    const int goodsNumber = goods::FindColumnByTitle(list, platform::Gbk("商品编号"));
    for (int row = 0; row < 6; ++row)
      EXPECT_EQ(Counts(list.CellText(row, goodsNumber)), (std::pair<std::string, std::string>{"5", "10"})) << row;
  }
}

TEST_F(PrintDatabaseTest, AGoodsNumberWithQuotesAndChineseIsCountedAsTyped) {
  const std::string number = platform::Gbk("it's [编号]; 100%");
  ASSERT_TRUE(goods::InsertRow(connection, "tGoods",
                               "([item_no],[item_name],[item_subno],[item_prinum],[item_totalpri]) values (" +
                                   goods::SqlLiteral(number) + "," + goods::SqlLiteral(platform::Gbk("奇怪")) +
                                   ",'6901234567892','0','7')"));
  ASSERT_EQ(testsupport::PrintGoodsToPdf(pdf, 1).outcome, label::PrintOutcome::Printed);
  EXPECT_EQ(Counts(number), (std::pair<std::string, std::string>{"1", "8"}));
  EXPECT_EQ(Counts("0001"), (std::pair<std::string, std::string>{"1", "1"}));
}

TEST_F(PrintDatabaseTest, ACancelledPrintRecordsNoCount) {
  platform::WriteSetting(program.SettingsPath(), "Labelparameter", "SelectPrinter", "1");
  platform::ListView list;
  FillPrintList(list);
  list.SetRowChecked(0, true);
  EXPECT_EQ(PrintList(list, {}), label::PrintOutcome::Cancelled);
  EXPECT_EQ(Counts("0001"), (std::pair<std::string, std::string>{"0", "0"}));
}

TEST_F(PrintDatabaseTest, ALabelPrinterGetsOnePageOfTheLabelsSizePerLabel) {
  const std::string settings = program.SettingsPath();
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"printype", "1"}, {"patype", "16"}, {"paperwi", "70.00"}, {"paperhi", "37.00"}, {"TopSpac", "0.00"}})
    ASSERT_TRUE(platform::WriteSetting(settings, "Labelparameter", key, value));
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
  ASSERT_EQ(result.outcome, label::PrintOutcome::Printed);
  const std::vector<testsupport::PageSize> sizes = testsupport::PdfPageSizes(pdf);
  ASSERT_EQ(sizes.size(), 30u);
  for (const testsupport::PageSize& size : sizes) {
    EXPECT_NEAR(size.widthMm, 70, 0.2);
    EXPECT_NEAR(size.heightMm, 37, 0.2);
  }
  for (int page : {1, 17, 30}) {
    const testsupport::Decoded decoded = testsupport::ReadBarcode(testsupport::RenderPdfPage(pdf, page, 300), "EAN-13");
    EXPECT_EQ(decoded.text, result.barcodes[page - 1]) << page;
  }
}

// Labels that would lie off the paper are neither printed nor counted: what
// the pages show is what the goods database adds.
class PrintOnThePaperTest : public PrintDatabaseTest {
 protected:
  void Set(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values)
      ASSERT_TRUE(platform::WriteSetting(program.SettingsPath(), "Labelparameter", key, value));
  }

  // The labels the database recorded in all.
  int64_t CountsAdded() {
    auto records = connection.RunQuery("select sum(cast(item_totalpri as integer)) from tGoods");
    return records && !records->IsEnd() ? std::stoll(records->Field(0)) : -1;
  }

  // The barcodes read from pages that each hold one label.
  std::vector<std::string> ReadLabelPages() {
    std::vector<std::string> texts;
    for (int page = 1; page <= testsupport::PdfPageCount(pdf); ++page) {
      const testsupport::Decoded decoded =
          testsupport::ReadBarcode(testsupport::RenderPdfPage(pdf, page, 300), "EAN-13");
      if (decoded.ok) texts.push_back(decoded.text);
    }
    return texts;
  }
};

TEST_F(PrintOnThePaperTest, ALabelPrinterWithoutAutoComputePrintsEveryLabelItCounts) {
  // Three columns typed while the sheet printer was chosen.
  Set({{"printype", "1"}, {"patype", "16"}, {"paperwi", "70.00"}, {"paperhi", "37.00"}, {"TopSpac", "0.00"},
       {"Autosuan", "0"}, {"Pouto", "3"}});
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
  ASSERT_EQ(result.outcome, label::PrintOutcome::Printed);
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 30);
  const std::vector<std::string> read = ReadLabelPages();
  EXPECT_EQ(read, result.barcodes);
  EXPECT_EQ(CountsAdded(), static_cast<int64_t>(read.size()));
}

TEST_F(PrintOnThePaperTest, MoreTypedColumnsThanFitAreCutAndTheUserIsWarned) {
  // Four columns of 70 mm typed for an A4 sheet 210 mm wide.
  Set({{"Autosuan", "0"}, {"Pouto", "4"}});
  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(pdf, 1);
  ASSERT_EQ(result.outcome, label::PrintOutcome::Printed);
  EXPECT_EQ(result.messages,
            (std::vector<std::string>{platform::Gbk("设置的行数或列数超出了纸张，本次只打印纸张上排得下的行和列：") +
                                          " 8 x 3",
                                      platform::Gbk("商品条码标签打印完成！")}));
  ASSERT_EQ(testsupport::PdfPageCount(pdf), 2);
  const std::vector<std::string> read = ReadSheets(2, 30);
  EXPECT_EQ(read, result.barcodes);
  EXPECT_EQ(CountsAdded(), static_cast<int64_t>(std::count_if(read.begin(), read.end(),
                                                              [](const std::string& t) { return !t.empty(); })));
}

}  // namespace

namespace {

// The command-line tool, built next to this test program.
std::string PrintTool() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/print_labels_pdf";
}

// The program directory gets the shipped label design.
void UseShippedLabel(TempProgramDir& program) {
  std::filesystem::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini",
                             program.SettingsPath(), std::filesystem::copy_options::overwrite_existing);
}

TEST(PrintLabelsPdfTool, PrintsAProgramDirectoryIntoAPdfFile) {
  const std::string tool = PrintTool();
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "build print_labels_pdf to run this test";
  TempProgramDir program;
  UseShippedLabel(program);
  const std::string pdf = program.File("tool.pdf");
  const std::string output =
      testsupport::CommandOutput(tool + " --program-dir " + testsupport::Quoted(program.Path()) + " --out " +
                                 testsupport::Quoted(pdf) + " --quantity 3 2>/dev/null");
  EXPECT_EQ(output, "rows 30 labels 90\n");
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 4);  // 90 labels, 24 a sheet
  EXPECT_EQ(testsupport::CommandOutput(tool + " --program-dir 2>&1 >/dev/null; echo $?"), std::string(
      "usage: print_labels_pdf --program-dir DIR (--out FILE.pdf | --printer NAME) [--quantity N] [--show-list] "
      "[--external] [--wait-report FILE] [--stop-at whole|counted|placed]\n2\n"));
}

// With --external the tool fills its list from the external source stored
// in Settings.ini, as 外部数据 does, and counts the labels by goods number;
// a load that is refused or stopped ends it with the message and prints
// nothing.
TEST(PrintLabelsPdfTool, PrintsTheExternalSourceAsTheProgramDoes) {
  const std::string tool = PrintTool();
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "build print_labels_pdf to run this test";
  TempProgramDir program;
  UseShippedLabel(program);
  const std::string source = program.File("source.db");
  {
    platform::DatabaseConnection connection;
    ASSERT_TRUE(connection.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(source) + ";"));
    ASSERT_TRUE(connection.ExecuteStatement(platform::Gbk("create table ext (ID integer, [商品编号] text, [品名] text, [条码] text)")));
    ASSERT_TRUE(connection.ExecuteStatement(
        platform::Gbk("insert into ext values (1, '0003', '外部茶', '6901234567892'), (2, '0004', '外部水', '6901234567892')")));
  }
  const auto run = [&](const std::string& query) {
    platform::WriteSetting(program.SettingsPath(), "Databaseparameter", "Databaseconn",
                           testsupport::SqliteSourceText(source));
    platform::WriteSetting(program.SettingsPath(), "Databaseparameter", "Datatablefin", query);
    return testsupport::CommandOutput("timeout 300 " + tool + " --program-dir " + testsupport::Quoted(program.Path()) +
                                      " --external --out " + testsupport::Quoted(program.File("tool.pdf")) +
                                      " --quantity 2 2>&1; echo \"exit $?\"");
  };
  const std::string printed = run("select * from ext");
  EXPECT_NE(printed.find("rows 2 labels 4\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("exit 0"), std::string::npos) << printed;
  {
    platform::DatabaseConnection connection;
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
    auto records = connection.RunQuery("select item_no, item_totalpri from tGoods where item_no in ('0003', '0004') "
                                       "order by item_no");
    ASSERT_TRUE(records);
    std::string counts;
    for (; !records->IsEnd(); records->MoveNext()) counts += records->Field(0) + "=" + records->Field(1) + ";";
    EXPECT_EQ(counts, "0003=2;0004=2;");
  }
  std::filesystem::remove(program.File("tool.pdf"));
  const std::string refused = run("select * from ext; delete from ext");
  EXPECT_NE(refused.find("exit 1"), std::string::npos) << refused;
  EXPECT_NE(refused.find("查询语句只能读取数据"), std::string::npos) << refused;
  EXPECT_FALSE(std::filesystem::exists(program.File("tool.pdf")));
}

// The tool fills its list as the program does, user columns included, so a
// label prints their data whatever their names hold.
TEST(PrintLabelsPdfTool, PrintsTheUserColumnsAsTheProgramDoes) {
  const std::string tool = PrintTool();
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "build print_labels_pdf to run this test";
  TempProgramDir program;
  testsupport::WriteFileBytes(
      program.SettingsPath(),
      "[Labelparameter]\r\nlawidth=90.00\r\nlahight=40.00\r\npaperwi=90.00\r\npaperhi=40.00\r\nprintype=1\r\n"
      "PitchLevel=0.00\r\nVerticSpac=0.00\r\nTopSpac=0.00\r\nLeftSpac=0.00\r\nSelectPrinter=0\r\n"
      "[Addlisttext]\r\nListnumber=2\r\nList1=a;b\r\nList2=x{y}\r\n"
      "[ListPrinterSettings]\r\nListtext=Dalitxt10,Dalitxt11\r\n"
      "Dalitxt10=a;b,2,2,80,8,DejaVu Sans,10,0,0,0,400\r\nDalitxt11=x{y},2,14,80,8,DejaVu Sans,10,0,0,0,400\r\n");
  {
    platform::DatabaseConnection connection;
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
    for (const char* statement :
         {"alter table tGoods add column \"a;b\" varchar(200) NULL", "alter table tGoods add column \"x{y}\" varchar(200) NULL",
          "update tGoods set \"a;b\"='semi-' || item_no, \"x{y}\"='brace-' || item_no"})
      ASSERT_TRUE(connection.ExecuteStatement(statement)) << statement << platform::GbkToUtf8(connection.LastError());
  }
  const std::string pdf = program.File("tool.pdf");
  const std::string output =
      testsupport::CommandOutput(tool + " --program-dir " + testsupport::Quoted(program.Path()) + " --out " +
                                 testsupport::Quoted(pdf) + " 2>/dev/null");
  EXPECT_EQ(output, "rows 30 labels 30\n");
  const std::string text = testsupport::CommandOutput("pdftotext -enc UTF-8 " + testsupport::Quoted(pdf) + " -");
  for (const char* value : {"semi-0001", "brace-0001", "semi-0030", "brace-0030"})
    EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
}

// A print list that cannot be read ends the tool with the message on
// standard error, instead of a message box that nobody would answer.
TEST(PrintLabelsPdfTool, AListThatCannotBeReadEndsItWithTheMessage) {
  const std::string tool = PrintTool();
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "build print_labels_pdf to run this test";
  TempProgramDir program;
  UseShippedLabel(program);
  int64_t root = 0, pageSize = 0;
  {
    platform::DatabaseConnection connection;
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
    auto records = connection.RunQuery("select rootpage from sqlite_master where name='tGoods'");
    ASSERT_TRUE(records && !records->IsEnd());
    root = std::stoll(records->Field(0));
    records = connection.RunQuery("pragma page_size");
    ASSERT_TRUE(records && !records->IsEnd());
    pageSize = std::stoll(records->Field(0));
  }
  // The page header of the goods table gets a page type that no page has.
  std::string bytes = testsupport::ReadFileBytes(program.DatabasePath());
  const size_t header = static_cast<size_t>((root - 1) * pageSize + (root == 1 ? 100 : 0));
  ASSERT_LT(header, bytes.size());
  bytes[header] = '\x7f';
  testsupport::WriteFileBytes(program.DatabasePath(), bytes);

  const std::string pdf = program.File("tool.pdf");
  const std::string output =
      testsupport::CommandOutput("timeout 60 " + tool + " --program-dir " + testsupport::Quoted(program.Path()) +
                               " --out " + testsupport::Quoted(pdf) + " 2>&1 >/dev/null; echo \"exit $?\"");
  EXPECT_NE(output.find("数据没能全部读出，列表可能不完整："), std::string::npos) << output;
  EXPECT_NE(output.find("malformed"), std::string::npos) << output;
  EXPECT_NE(output.find("exit 1"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// A PDF file on a full disk: the print fails, naming the file and the
// system's reason, and counts nothing; a file that stood at the path before
// stays as it was, and no part of the new one stays.
TEST_F(PrintDatabaseTest, APdfFileThatCannotBeWrittenWholeCountsNothingAndLeavesNoPart) {
  struct Case {
    int freeKilobytes;
    std::string before;  // the file at the path before; "" for none
  };
  const Case cases[] = {{0, ""}, {16, ""}, {0, "%PDF-1.4 an earlier print\n"}, {16, "%PDF-1.4 an earlier print\n"}};
  std::vector<std::pair<std::string, std::string>> countsBefore;
  for (const std::string& number : AllGoodsNumbers()) countsBefore.push_back(Counts(number));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.freeKilobytes) + " KB free, " + (c.before.empty() ? "no file" : "a file") + " before");
    testsupport::SmallDisk disk(program.File("small-" + std::to_string(n++)), 256);
    if (!disk.ok()) GTEST_SKIP() << "no small disk can be mounted here";
    const std::string out = disk.File("labels.pdf");
    if (!c.before.empty()) testsupport::WriteFileBytes(out, c.before);
    ASSERT_TRUE(disk.Fill());
    if (c.freeKilobytes > 0)
      std::filesystem::resize_file(disk.File("filler"),
                                   std::filesystem::file_size(disk.File("filler")) - c.freeKilobytes * 1024);
    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(out, 1);
    ASSERT_TRUE(result.opened);
    EXPECT_EQ(result.outcome, label::PrintOutcome::NotWritten);
    ASSERT_EQ(result.messages.size(), 1u);
    const std::string message = platform::GbkToUtf8(result.messages[0]);
    EXPECT_NE(message.find("没有打印任何标签"), std::string::npos) << message;
    EXPECT_NE(message.find(out), std::string::npos) << message;
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    EXPECT_EQ(message.find("完成"), std::string::npos) << message;
    std::vector<std::pair<std::string, std::string>> counts;
    for (const std::string& number : AllGoodsNumbers()) counts.push_back(Counts(number));
    EXPECT_EQ(counts, countsBefore);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(disk.Path())) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    if (c.before.empty()) {
      EXPECT_EQ(left, std::vector<std::string>{"filler"});
    } else {
      EXPECT_EQ(left, (std::vector<std::string>{"filler", "labels.pdf"}));
      EXPECT_EQ(testsupport::ReadFileBytes(out), c.before);
    }
  }
}

// One label of 70 x 37 mm per page: a print of many pages, whose exact
// page sizes take a good part of the file.
void LabelPrinterSettings(const std::string& settingsPath) {
  std::string bytes;
  for (const std::string line :
       {"[Labelparameter]", "printype=1", "lawidth=70.00", "lahight=37.00", "paperwi=70.00", "paperhi=37.00",
        "PrinBorder=0", "SelectPrinter=0", "codetype=12", "CheckDigit=1", "[ListPrinterSettings]",
        "Listtext=Dalitxt2", "Dalitxt2=条码,5,3,50,30,DejaVu Sans,10,0,0,0,400"})
    bytes += platform::Gbk(line) + "\r\n";
  testsupport::WriteFileBytes(settingsPath, bytes);
}

// The files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A disk that fills while the exact page sizes are written, after the pages
// themselves: the print fails with the file and the reason named, counts
// nothing, and the file that stood at the path stays as it was.
TEST_F(PrintDatabaseTest, ADiskThatFillsDuringThePageSizesFailsThePrintAndKeepsTheEarlierFile) {
  LabelPrinterSettings(program.SettingsPath());
  // The same print on a disk with room shows where the pages end and the
  // page sizes begin: after the first end-of-file mark.
  const std::string probe = program.File("probe.pdf");
  const testsupport::PdfPrintResult probed = testsupport::PrintGoodsToPdf(probe, 3);
  ASSERT_EQ(probed.outcome, label::PrintOutcome::Printed);
  const std::string whole = testsupport::ReadFileBytes(probe);
  const size_t pagesEnd = whole.find("%%EOF\n");
  ASSERT_NE(pagesEnd, std::string::npos);
  const size_t body = pagesEnd + 6;
  ASSERT_LT(body, whole.size()) << "no page sizes were written";
  // The disk gives room for the pages, whole blocks of 4 KB, and no more.
  constexpr size_t kBlock = 4096;
  const size_t room = (body + kBlock - 1) / kBlock * kBlock;
  ASSERT_LT(room, whole.size()) << "the page sizes fit in the pages' last block";
  std::filesystem::remove(probe);

  testsupport::SmallDisk disk(program.File("small"), 2048);
  if (!disk.ok()) GTEST_SKIP() << "no small disk can be mounted here";
  const std::string out = disk.File("labels.pdf");
  const std::string before = "%PDF-1.4 an earlier print\n";
  testsupport::WriteFileBytes(out, before);
  ASSERT_TRUE(disk.Fill());
  const std::string filler = disk.File("filler");
  const uintmax_t filled = std::filesystem::file_size(filler) / kBlock * kBlock;
  ASSERT_GT(filled, room);
  std::filesystem::resize_file(filler, filled - room);
  std::vector<std::pair<std::string, std::string>> countsBefore;
  for (const std::string& number : AllGoodsNumbers()) countsBefore.push_back(Counts(number));

  const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(out, 3);
  EXPECT_EQ(result.outcome, label::PrintOutcome::NotWritten);
  ASSERT_EQ(result.messages.size(), 1u);
  const std::string message = platform::GbkToUtf8(result.messages[0]);
  EXPECT_NE(message.find("没有打印任何标签"), std::string::npos) << message;
  EXPECT_NE(message.find(out), std::string::npos) << message;
  EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
  std::vector<std::pair<std::string, std::string>> counts;
  for (const std::string& number : AllGoodsNumbers()) counts.push_back(Counts(number));
  EXPECT_EQ(counts, countsBefore);
  EXPECT_EQ(FilesIn(disk.Path()), (std::vector<std::string>{"filler", "labels.pdf"}));
  EXPECT_TRUE(testsupport::ReadFileBytes(out) == before) << "the earlier file was replaced";
}

// A print killed while it writes leaves its temporary file beside the PDF;
// the next print into that folder removes it. A file of another form (a
// hidden file of the same look), and one of the program's form that a
// running print still writes, stay.
TEST_F(PrintDatabaseTest, TheNextPrintIntoAFolderRemovesTheFileAKilledPrintLeft) {
  const std::string tool = testsupport::ToolBesideTest("print_labels_pdf");
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "build print_labels_pdf to run this test";
  LabelPrinterSettings(program.SettingsPath());
  const std::string folder = program.File("out");
  std::filesystem::create_directory(folder);
  const std::string out = folder + "/labels.pdf";
  // Killed as soon as its temporary file has bytes in it.
  testsupport::RunningTool run = testsupport::LaunchTool(tool, program.Path(), {"--out", out, "--quantity", "200"});
  ASSERT_GT(run.pid, 0);
  std::string left;
  for (int i = 0; i < 60000 && left.empty(); ++i) {
    for (const std::string& name : FilesIn(folder)) {
      std::error_code error;
      if (std::filesystem::file_size(folder + "/" + name, error) > 0 && !error) left = name;
    }
    if (left.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(run.pid, SIGKILL);
  int status = 0;
  ::waitpid(run.pid, &status, 0);
  ::close(run.out);
  ASSERT_FALSE(left.empty()) << "the print wrote nothing";
  ASSERT_EQ(FilesIn(folder), std::vector<std::string>{left});
  EXPECT_TRUE(std::regex_match(left, std::regex(R"(\.labels\.pdf\.stelvane-part-[A-Za-z0-9]{6}\.tmp)"))) << left;
  // Files that are not the program's, or that a running print writes.
  const std::vector<std::string> others = {".labels.pdf.AbC123", ".labels.pdf.stelvane-part-AbC12.tmp",
                                           "labels.pdf.stelvane-part-AbC123.tmp",
                                           ".other.pdf.stelvane-part-AbC123.tmp.bak",
                                           ".other.ini.stelvane-write-AbC123.tmp"};
  for (const std::string& name : others) testsupport::WriteFileBytes(folder + "/" + name, "kept");
  const std::string running = folder + "/.labels.pdf.stelvane-part-Run123.tmp";
  testsupport::WriteFileBytes(running, "written now");
  const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const testsupport::PdfPrintResult next = testsupport::PrintGoodsToPdf(folder + "/other.pdf", 1);
  ::close(held);
  EXPECT_EQ(next.outcome, label::PrintOutcome::Printed);
  std::vector<std::string> expected = others;
  expected.push_back(".labels.pdf.stelvane-part-Run123.tmp");
  expected.push_back("other.pdf");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(folder), expected);
}

// A link at the PDF's path to a file that is not there yet: the file it
// names is written, and the link stays, as with a file that is there.
TEST_F(PrintDatabaseTest, ALinkToAFileNotThereYetIsFollowedAndKept) {
  std::filesystem::create_directory(program.File("target"));
  struct Case {
    std::string link;    // in the program folder
    std::string points;  // what the link holds
    std::string target;  // the file written
  };
  const Case cases[] = {{"absolute.pdf", program.File("target/absolute.pdf"), program.File("target/absolute.pdf")},
                        {"relative.pdf", "target/relative.pdf", program.File("target/relative.pdf")},
                        {"chain.pdf", "absolute.pdf", program.File("target/absolute.pdf")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    std::filesystem::remove(c.target);
    const std::string link = program.File(c.link);
    std::filesystem::create_symlink(c.points, link);
    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(link, 1);
    EXPECT_EQ(result.outcome, label::PrintOutcome::Printed);
    ASSERT_TRUE(std::filesystem::is_symlink(link)) << "the link was replaced";
    EXPECT_EQ(std::filesystem::read_symlink(link), c.points);
    ASSERT_TRUE(std::filesystem::is_regular_file(c.target));
    EXPECT_EQ(testsupport::ReadFileBytes(c.target).substr(0, 5), "%PDF-");
  }
  EXPECT_EQ(FilesIn(program.File("target")), (std::vector<std::string>{"absolute.pdf", "relative.pdf"}));
}

}  // namespace
