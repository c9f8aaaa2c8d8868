// The print job on the real printer surface, printing into PDF files that
// poppler reads back.
#include <gtest/gtest.h>
#include <zlib.h>

#include "label/page_plan.h"
#include "label/print_job.h"
#include "label_test_fixture.h"
#include "platform/ini.h"
#include "platform/print_surface.h"
#include "support/pdf_pages.h"
#include "support/temp_program_dir.h"

namespace {

using labeltest::AddPrintRow;
using namespace label;

class PrintPdfTest : public labeltest::ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    labeltest::AddPrintListColumns(list);
    pdf = Dir() + "/labels.pdf";
    surface.SetPdfOutput(pdf);
  }

  // An A4 sheet of 3 x 8 labels of 70 x 37 mm with their outlines and the
  // goods name.
  void SheetSettings(const std::vector<std::string>& first = {}) {
    std::vector<std::string> lines = {"[Labelparameter]"};
    lines.insert(lines.end(), first.begin(), first.end());
    for (const char* line : {"lawidth=70.00", "lahight=37.00", "paperwi=210.00", "paperhi=297.00", "LeftSpac=0.00",
                             "TopSpac=0.50", "PitchLevel=0.00", "VerticSpac=0.00", "PrinBorder=1", "SelectPrinter=0",
                             "codetype=99"})
      lines.push_back(line);
    lines.push_back("[ListPrinterSettings]");
    lines.push_back("Listtext=Dalitxt1");
    lines.push_back("Dalitxt1=品名,3,3,60,10,WenQuanYi Zen Hei,14,0,0,0,700");
    WriteSettings(lines);
  }

  void AddRows(int count, const std::string& quantity) {
    for (int i = 0; i < count; ++i) AddPrintRow(list, {"商品" + std::to_string(i + 1), quantity, true});
  }

  PrintOutcome Print() { return PrintLabels(surface, list, nullptr, settings, nullptr); }

  platform::ListView list;
  platform::PrintSurface surface;
  LabelSettings settings;
  std::string pdf;
};

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// Dark pixels in the rectangle given in millimetres.
int DarkIn(const QImage& image, int dpi, double left, double top, double right, double bottom) {
  const auto px = [dpi](double mm) { return static_cast<int>(mm * dpi / 25.4); };
  int n = 0;
  for (int y = px(top); y < px(bottom) && y < image.height(); ++y)
    for (int x = px(left); x < px(right) && x < image.width(); ++x) n += Dark(image, x, y);
  return n;
}

TEST_F(PrintPdfTest, ThirtyLabelsFillOneSheetAndAQuarterOfTheNext) {
  SheetSettings();
  AddRows(30, "1");
  ASSERT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 2);
  for (const testsupport::PageSize& size : testsupport::PdfPageSizes(pdf)) {
    EXPECT_NEAR(size.widthMm, 210, 0.1);
    EXPECT_NEAR(size.heightMm, 297, 0.1);
  }
  constexpr int dpi = 100;
  const QImage second = testsupport::RenderPdfPage(pdf, 2, dpi);
  ASSERT_FALSE(second.isNull());
  // Six labels, each with its name and outline, then nothing.
  for (int slot = 0; slot < 6; ++slot) {
    const double left = (slot % 3) * 70, top = 0.5 + (slot / 3) * 37;
    EXPECT_GT(DarkIn(second, dpi, left + 3, top + 3, left + 40, top + 10), 30) << "name of slot " << slot;
    EXPECT_GT(DarkIn(second, dpi, left + 10, top - 0.3, left + 60, top + 0.4), 50) << "outline of slot " << slot;
  }
  EXPECT_EQ(DarkIn(second, dpi, 0, 0.5 + 2 * 37 + 1, 210, 297), 0);
  const QImage first = testsupport::RenderPdfPage(pdf, 1, dpi);
  EXPECT_GT(DarkIn(first, dpi, 140 + 3, 0.5 + 7 * 37 + 3, 140 + 40, 0.5 + 7 * 37 + 10), 30);  // slot 24
}

// The pages and fonts of a job are deflated at zlib's fastest level (at the
// default level a long job spent a fifth of its time compressing), and each
// stream inflates whole. A level named explicitly is kept.
TEST_F(PrintPdfTest, StreamsAreDeflatedAtTheFastestLevelAndInflateWhole) {
  SheetSettings();
  AddRows(30, "1");
  ASSERT_EQ(Print(), PrintOutcome::Printed);
  const std::string bytes = testsupport::ReadFileBytes(pdf);
  int streams = 0;
  for (size_t filter = bytes.find("/FlateDecode"); filter != std::string::npos;
       filter = bytes.find("/FlateDecode", filter + 1)) {
    const size_t keyword = bytes.find("stream", filter);
    ASSERT_NE(keyword, std::string::npos);
    size_t start = keyword + 6;
    if (bytes.compare(start, 2, "\r\n") == 0) start += 2;
    else start += 1;
    const size_t end = bytes.find("endstream", start);
    ASSERT_NE(end, std::string::npos);
    ASSERT_GE(end - start, 2u);
    // The header's FLEVEL (the top two bits of its second byte): 0 is the fastest.
    EXPECT_EQ(static_cast<unsigned char>(bytes[start + 1]) >> 6, 0) << "stream at byte " << start;
    std::string inflated(1 << 22, '\0');
    uLongf length = static_cast<uLongf>(inflated.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                         reinterpret_cast<const Bytef*>(bytes.data() + start), static_cast<uLong>(end - start)),
              Z_OK)
        << "stream at byte " << start;
    ++streams;
  }
  EXPECT_GE(streams, 3);  // two pages and a font at least
  EXPECT_NE(testsupport::CommandOutput("pdftotext " + testsupport::Quoted(pdf) + " -").find("商品30"), std::string::npos);

  const auto headerLevel = [](int level) {
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, level), Z_OK);
    unsigned char in[64] = {}, out[128] = {};
    stream.next_in = in;
    stream.avail_in = sizeof in;
    stream.next_out = out;
    stream.avail_out = sizeof out;
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    deflateEnd(&stream);
    return out[1] >> 6;
  };
  EXPECT_EQ(headerLevel(Z_DEFAULT_COMPRESSION), 0);
  EXPECT_EQ(headerLevel(9), 3);
  EXPECT_EQ(headerLevel(6), 2);
}

TEST_F(PrintPdfTest, ALabelPrinterGetsOneLabelPerPageOfTheLabelsSize) {
  WriteSettings({"[Labelparameter]", "printype=1", "lawidth=60.00", "lahight=40.00", "paperwi=60.00", "paperhi=40.00",
                 "LeftSpac=0.00", "TopSpac=0.00", "PitchLevel=0.00", "VerticSpac=0.00", "SelectPrinter=0", "codetype=99",
                 "PrinBorder=2", "[ListPrinterSettings]", "Listtext=Dalitxt1",
                 "Dalitxt1=品名,2,2,50,10,WenQuanYi Zen Hei,12,0,0,0,400"});
  AddRows(1, "2");
  AddRows(1, "1");
  ASSERT_EQ(Print(), PrintOutcome::Printed);
  const std::vector<testsupport::PageSize> sizes = testsupport::PdfPageSizes(pdf);
  ASSERT_EQ(sizes.size(), 3u);
  // Qt writes PDF page sizes in whole points (0.35 mm).
  for (const testsupport::PageSize& size : sizes) {
    EXPECT_NEAR(size.widthMm, 60, 0.18);
    EXPECT_NEAR(size.heightMm, 40, 0.18);
  }
  constexpr int dpi = 150;
  for (int page = 1; page <= 3; ++page) {
    const QImage image = testsupport::RenderPdfPage(pdf, page, dpi);
    EXPECT_GT(DarkIn(image, dpi, 2, 2, 40, 9), 30) << page;
    EXPECT_GT(DarkIn(image, dpi, 0, 0, 2, 0.5), 5) << page;     // cut line at the top-left corner
    EXPECT_EQ(DarkIn(image, dpi, 25, 35, 35, 40), 0) << page;  // the bottom edge's middle is clear
  }
}

TEST_F(PrintPdfTest, CopiesFromThePrinterDialogAreDrawnByTheJob) {
  SheetSettings({"SelectPrinter=1"});
  dialogs.printerAnswers.push_back({true, 3});
  AddRows(2, "1");
  ASSERT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 3);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.front().kind, "printer");
}

// The printer dialog's answer as a whole.
class ChoosingDialogs : public platform::ScriptedDialogs {
 public:
  platform::PrinterChoice choice;
  platform::PrinterChoice PrinterDialog(const platform::PrinterRequest& request) override {
    shown.push_back({"printer", {}, {}});
    platform::PrinterChoice answer = choice;
    answer.pdfPath = request.pdfPath;
    return answer;
  }
};

// Three copies of a print of two pages (a full sheet of 24 labels, then 6):
// collated, each copy whole before the next; not collated, each page's
// copies together.
TEST_F(PrintPdfTest, CopiesComeCollatedOrEachPagesCopiesTogetherAsTheDialogChose) {
  SheetSettings({"SelectPrinter=1"});
  AddRows(30, "1");
  for (const auto& [collate, order] : {std::pair{true, "121212"}, std::pair{false, "111222"}}) {
    SCOPED_TRACE(collate ? "collated" : "not collated");
    ChoosingDialogs choosing;
    choosing.choice.accepted = true;
    choosing.choice.copies = 3;
    choosing.choice.collate = collate;
    platform::ScopedDialogProvider provider(&choosing);
    ASSERT_EQ(Print(), PrintOutcome::Printed);
    ASSERT_EQ(testsupport::PdfPageCount(pdf), 6);
    std::string pages;
    constexpr int dpi = 50;
    for (int page = 1; page <= 6; ++page) {
      // The third row of labels is on the full sheet only.
      const QImage image = testsupport::RenderPdfPage(pdf, page, dpi);
      pages += DarkIn(image, dpi, 2, 80, 68, 110) > 0 ? '1' : '2';
    }
    EXPECT_EQ(pages, order);
  }
}

TEST_F(PrintPdfTest, ACancelledDialogWritesNoFile) {
  SheetSettings({"SelectPrinter=1"});
  dialogs.printerAnswers.push_back({false, 1});
  AddRows(2, "1");
  EXPECT_EQ(Print(), PrintOutcome::Cancelled);
  EXPECT_EQ(testsupport::PdfPageCount(pdf), -1);
}

TEST_F(PrintPdfTest, TheStartPositionLeavesSlotsBlankAndNoBlankPageTrails) {
  // The last of the 24 slots of the first page, then the first of the second.
  SheetSettings({"StartPosit=24"});
  AddRows(2, "1");
  ASSERT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 2);
  constexpr int dpi = 50;
  const QImage first = testsupport::RenderPdfPage(pdf, 1, dpi);
  EXPECT_EQ(DarkIn(first, dpi, 0, 0, 210, 259), 0);
  EXPECT_EQ(DarkIn(first, dpi, 0, 259, 139, 297), 0);
  EXPECT_GT(DarkIn(first, dpi, 140, 260, 210, 297), 0);
  EXPECT_GT(DarkIn(testsupport::RenderPdfPage(pdf, 2, dpi), dpi, 0, 0, 70, 38), 0);
}

TEST_F(PrintPdfTest, LandscapePaperIsTurned) {
  SheetSettings({"PaperDirec=1"});
  AddRows(1, "1");
  ASSERT_EQ(Print(), PrintOutcome::Printed);
  const std::vector<testsupport::PageSize> sizes = testsupport::PdfPageSizes(pdf);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_NEAR(sizes[0].widthMm, 297, 0.1);
  EXPECT_NEAR(sizes[0].heightMm, 210, 0.1);
}

TEST_F(PrintPdfTest, ATurnedPageMirrorsTheLabelsThroughItsCentre) {
  SheetSettings();
  platform::WriteSetting(SettingsFile(), "StelvaneSettings", "Direction", "B");
  AddRows(1, "1");
  ASSERT_EQ(Print(), PrintOutcome::Printed);
  constexpr int dpi = 100;
  const QImage page = testsupport::RenderPdfPage(pdf, 1, dpi);
  // The first label lies at the bottom right, its name upside down near its
  // bottom edge.
  EXPECT_EQ(DarkIn(page, dpi, 1, 1, 69, 37), 0);
  EXPECT_GT(DarkIn(page, dpi, 210 - 40, 297 - 0.5 - 10, 210 - 3, 297 - 0.5 - 3), 30);
}

}  // namespace

namespace {

// The message names the file and the system's reason.
TEST_F(PrintPdfTest, AFileThatCannotBeMadePrintsAndCountsNothing) {
  SheetSettings();
  const std::string path = Dir() + "/no such folder/labels.pdf";
  surface.SetPdfOutput(path);
  AddRows(2, "1");
  EXPECT_EQ(Print(), PrintOutcome::NotWritten);
  EXPECT_EQ(list.CellText(0, labeltest::ColLastPrinted), "0");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, platform::Gbk("打印文件没能完整写入，没有打印任何标签，打印数量也没有记录。\r\n文件： ") +
                                       path + platform::Gbk("\r\n原因： No such file or directory"));
}

}  // namespace
