// A label prints only whole: a design whose items draw past the label's
// edge prints nothing, counts nothing and names the item and the edge; the
// same design with its items inside prints every label, each read back from
// the PDF the real print job writes and counted. The design window warns of
// such items at OK.
#include <QPushButton>

#include "label_design_fixture.h"
#include "page_readback.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"

namespace labeltest {
namespace {

constexpr int kDpi = 150;
const char* const kRefusal =
    "标签上有项目超出了标签的边缘，这样的标签打印不全，没有打印任何标签，请在标签设计中调整这些项目的位置和大小：";

// A label printer's labels of 60 x 40 mm, or 70 x 37 mm labels on A4 (two
// columns of seven rows).
const std::vector<std::string> kLabelPrinter = {"printype=1", "lawidth=60.00", "lahight=40.00", "paperwi=60.00",
                                                "paperhi=40.00"};
const std::vector<std::string> kSheet = {"printype=0", "lawidth=70.00", "lahight=37.00", "paperwi=210.00",
                                         "paperhi=297.00", "Autosuan=1", "TopSpac=5.00", "LeftSpac=5.00",
                                         "PitchLevel=2.00", "VerticSpac=2.00"};

std::string Barcode(const std::string& box) { return "Dalitxt2=条码," + box + ",DejaVu Sans,10,0,0,0,400"; }
std::string Name(const std::string& box) { return "Dalitxt1=品名," + box + ",WenQuanYi Zen Hei,12,0,0,0,700"; }

class ItemEdgesPdfTest : public LabelDesignTest {
 protected:
  int64_t TotalPrinted() {
    const auto totals = connection_.RunQuery("select sum(cast(item_totalpri as integer)) as total from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }
  // The case's label lines, then the items (records of Dalitxt1 and 2).
  void WriteDesign(const std::vector<std::string>& label, const std::vector<std::string>& items) {
    std::vector<std::string> lines = {"[Labelparameter]"};
    lines.insert(lines.end(), label.begin(), label.end());
    for (const char* line : {"SelectPrinter=0", "codetype=12", "CheckDigit=1", "PrinBorder=0", "[ListPrinterSettings]"})
      lines.push_back(line);
    std::string order;
    for (const std::string& item : items) order += (order.empty() ? "" : ",") + item.substr(0, item.find('='));
    lines.push_back("Listtext=" + order);
    lines.insert(lines.end(), items.begin(), items.end());
    WriteSettings(lines);
  }
};

TEST_F(ItemEdgesPdfTest, ItemsPastTheLabelsEdgeStopThePrintAndInsideItPrintsWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> label;
    std::vector<std::string> past;    // items, one of them past an edge
    const char* named;                // the message's line for it
    std::vector<std::string> inside;  // the same items within the label
  };
  const Case cases[] = {
      {"printer_right", kLabelPrinter, {Barcode("20,5,50,25")}, "条码：右边", {Barcode("5,5,50,25")}},
      {"printer_bottom", kLabelPrinter, {Barcode("5,20,50,25")}, "条码：底边", {Barcode("5,10,50,25")}},
      {"printer_left", kLabelPrinter, {Barcode("-8,5,50,25")}, "条码：左边", {Barcode("2,5,50,25")}},
      {"printer_top", kLabelPrinter, {Barcode("5,-5,50,25")}, "条码：顶边", {Barcode("5,1,50,25")}},
      // The first design tried: 50.55 x 30.33 mm with the barcode of the
      // program's own design, 28 to 68 mm across and 9.5 to 35.5 mm down.
      {"printer_right_and_bottom",
       {"printype=1", "lawidth=50.55", "lahight=30.33", "paperwi=50.55", "paperhi=30.33"},
       {Barcode("28,9.5,40,26")},
       "条码：右边、底边",
       {Barcode("5,3,40,24")}},
      // The program's own 3 x 8 sheet with its barcode widened to 78 mm.
      {"sheet_right",
       {"printype=0", "lawidth=70.00", "lahight=37.00", "paperwi=210.00", "paperhi=297.00", "Autosuan=1",
        "TopSpac=0.50", "LeftSpac=0.00", "PitchLevel=0.00", "VerticSpac=0.00"},
       {Barcode("28,9.5,50,26")},
       "条码：右边",
       {Barcode("28,9.5,40,26")}},
      {"sheet_bottom", kSheet, {Barcode("5,15,50,25")}, "条码：底边", {Barcode("5,8,50,25")}},
      {"sheet_left", kSheet, {Barcode("-8,5,50,25")}, "条码：左边", {Barcode("2,5,50,25")}},
      {"sheet_top", kSheet, {Barcode("5,-5,50,25")}, "条码：顶边", {Barcode("5,1,50,25")}},
      // A goods name that runs past the right edge; its barcode lies inside.
      {"sheet_name_right",
       kSheet,
       {Name("64,1,30,6"), Barcode("5,9.5,50,26")},
       "品名：右边",
       {Name("5,1,30,6"), Barcode("5,9.5,50,26")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDesign(c.label, c.past);
    const int64_t before = TotalPrinted();
    const std::string refused = dir_.File(std::string("past_") + c.name + ".pdf");
    const testsupport::PdfPrintResult past = testsupport::PrintGoodsToPdf(refused, 1);
    ASSERT_TRUE(past.opened);
    ASSERT_EQ(past.labels, 30);
    EXPECT_EQ(past.outcome, label::PrintOutcome::ItemsOffLabel);
    ASSERT_EQ(past.messages.size(), 1u);
    EXPECT_EQ(U(past.messages[0]), std::string(kRefusal) + "\r\n" + c.named);
    EXPECT_LE(testsupport::PdfPageCount(refused), 0);
    EXPECT_EQ(TotalPrinted(), before);

    WriteDesign(c.label, c.inside);
    const std::string pdf = dir_.File(std::string("inside_") + c.name + ".pdf");
    const testsupport::PdfPrintResult inside = testsupport::PrintGoodsToPdf(pdf, 1);
    ASSERT_TRUE(inside.opened);
    EXPECT_EQ(inside.outcome, label::PrintOutcome::Printed);
    ASSERT_EQ(inside.messages.size(), 1u);
    EXPECT_EQ(U(inside.messages[0]), "商品条码标签打印完成！");
    EXPECT_EQ(ReadPdfLabels(pdf, kDpi, std::string("item_edges_") + c.name), SortedUtf8(inside.barcodes));
    EXPECT_EQ(TotalPrinted() - before, 30);
  }
}

TEST_F(ItemEdgesPdfTest, TheDesignWindowWarnsAtOkOfItemsPastTheLabelsEdge) {
  const std::string warning = "标签上有项目超出了标签的边缘，打印时会被切掉，这样的标签将不会打印，请调整这些项目的位置和大小：";
  struct Case {
    const char* name;
    std::vector<std::string> items;
    std::vector<std::string> messages;  // at OK
  };
  const Case cases[] = {
      {"inside", {Name("5,1,30,6"), Barcode("5,9.5,50,26")}, {}},
      {"barcode_right_and_bottom", {Barcode("30,9.5,45,30")}, {warning + "\r\n条码：右边、底边"}},
      // The name as the label preview shows it runs past the right edge.
      {"name_right", {Name("65,1,30,6"), Barcode("-3,9.5,50,26")}, {warning + "\r\n品名：右边\r\n条码：左边"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDesign(kSheet, c.items);
    Open();
    TakeMessages();
    C().OkButton->click();
    EXPECT_EQ(TakeMessages(), c.messages);
    // The design is stored all the same.
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(Setting("ListPrinterSettings", "Dalitxt2"), c.items.back().substr(c.items.back().find('=') + 1));
  }
}

}  // namespace
}  // namespace labeltest
