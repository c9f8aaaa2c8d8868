// Every symbol a print lets through reads back as its own cell: boxes from
// the narrowest the print accepts upwards, upright and turned, many
// different data in one job, the PDF rasterised at 600 dpi and read by
// zxing-cpp and zbar; the next narrower box is refused by row, nothing
// printed or counted.
#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <random>

#include "barcode/barcode.h"
#include "label/print_slot.h"
#include "label/printed_barcodes.h"
#include "label_design_fixture.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"

namespace labeltest {
namespace {

constexpr double kDpi = 600;
constexpr double kDot = 2540.0 / kDpi;  // 0.01 mm
constexpr float kBoxLeft = 5, kBoxTop = 3, kBoxHeight = 18;

// The GS1 check digit of the digits before it.
std::string WithGs1Check(const std::string& digits) {
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    const int weight = (digits.size() - i) % 2 ? 3 : 1;
    sum += weight * (digits[i] - '0');
  }
  return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string Drawn(std::mt19937& random, const std::string& set, size_t count) {
  std::uniform_int_distribution<size_t> pick(0, set.size() - 1);
  std::string text;
  for (size_t i = 0; i < count; ++i) text += set[pick(random)];
  return text;
}

const std::string kDigits = "0123456789";

struct Symbol {
  const char* name;
  int32_t symbology;
  int32_t checkDigit;
  const char* zxing;  // the reader's format name
  const char* zbar;   // zbar's type name
  std::string (*data)(std::mt19937&);
};

const Symbol kSymbols[] = {
    {"ean13", 12, 1, "EAN-13", "EAN-13", [](std::mt19937& r) { return WithGs1Check("6" + Drawn(r, kDigits, 11)); }},
    {"ean8", 13, 1, "EAN-8", "EAN-8", [](std::mt19937& r) { return WithGs1Check(Drawn(r, kDigits, 7)); }},
    {"upca", 30, 1, "UPC-A", "UPC-A", [](std::mt19937& r) { return WithGs1Check(Drawn(r, kDigits, 11)); }},
    {"code128b", 8, 1, "Code128", "CODE-128",
     [](std::mt19937& r) { return Drawn(r, "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz0123456789-+/.", 20); }},
    {"code128c", 9, 1, "Code128", "CODE-128", [](std::mt19937& r) { return Drawn(r, kDigits, 20); }},
    {"code39", 3, 0, "Code39", "CODE-39",
     [](std::mt19937& r) { return Drawn(r, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.$/+%", 10); }},
    {"itf14", 29, 1, "ITF", "I2/5", [](std::mt19937& r) { return WithGs1Check(Drawn(r, kDigits, 13)); }},
    {"codabar", 2, 0, "Codabar", "Codabar", [](std::mt19937& r) { return "A" + Drawn(r, kDigits, 10) + "B"; }},
};

void PrintTo(const Symbol& symbol, std::ostream* out) { *out << symbol.name; }

// What one printed label read as.
struct Reading {
  std::string data;
  double moduleDots = 0;  // its narrowest bar or space as the job draws it
  bool zxing = false, zbar = false;  // read as its data
  bool other = false;                // read as anything else by either
  std::string seen;
};

class ReadableDensityPdfTest : public LabelDesignTest {
 protected:
  int64_t TotalPrinted() {
    const auto totals = connection_.RunQuery("select sum(cast(item_totalpri as integer)) as total from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }

  void WriteDesign(const Symbol& symbol, float width, bool turned) {
    char box[96];
    std::snprintf(box, sizeof box, "Dalitxt2=条码,%.2f,%.2f,%.2f,%.2f,DejaVu Sans,10,0,0,0,400", kBoxLeft, kBoxTop,
                  width, kBoxHeight);
    char label[32];
    std::snprintf(label, sizeof label, "%.2f", width + 2 * kBoxLeft);
    WriteSettings({"[Labelparameter]", "printype=1", std::string("lawidth=") + label, "lahight=24.00",
                   std::string("paperwi=") + label, "paperhi=24.00", "SelectPrinter=0", "PrinBorder=0",
                   "codetype=" + std::to_string(symbol.symbology), "CheckDigit=" + std::to_string(symbol.checkDigit),
                   std::string("barcmode=") + (turned ? "1" : "0"), "[ListPrinterSettings]", "Listtext=Dalitxt2",
                   box});
  }

  void WriteGoods(const std::vector<std::string>& barcodes) {
    ASSERT_TRUE(connection_.ExecuteStatement("delete from tGoods"));
    for (size_t i = 0; i < barcodes.size(); ++i)
      ASSERT_TRUE(connection_.ExecuteStatement(
          Gbk("insert into tGoods (item_no, item_name, item_subno, item_prinum, item_totalpri) values ('" +
              std::to_string(i + 1) + "', '品" + std::to_string(i + 1) + "', '" + barcodes[i] + "', '0', '0')")));
  }

  static label::PrintItem Item(float width) {
    label::PrintItem item;
    item.Number = label::kBarcodeItemNumber;
    item.X = kBoxLeft;
    item.Y = kBoxTop;
    item.Width = width;
    item.Height = kBoxHeight;
    item.FontSize = 10;
    return item;
  }
  static label::PrintJobSettings Job(const Symbol& symbol, bool turned) {
    label::PrintJobSettings job;
    job.symbology = symbol.symbology;
    job.addCheckDigit = symbol.checkDigit != 0;
    job.barcodeTurned = turned;
    return job;
  }

  // The narrowest bar or space of the data's symbol in dots of 600 dpi.
  static double ModuleDots(const Symbol& symbol, float width, bool turned, const std::string& data) {
    const label::PrintJobSettings job = Job(symbol, turned);
    label::SlotContext context;
    context.job = &job;
    return static_cast<double>(barcode::NarrowestElement(label::BarcodeItemRequest(context, Item(width), data, 0, 0))) /
           kDot;
  }

  // Whether the print accepts every data in a box of the width.
  static bool Accepted(const Symbol& symbol, float width, bool turned, const std::vector<std::string>& data) {
    const label::PrintJobSettings job = Job(symbol, turned);
    for (const std::string& d : data)
      if (!label::CheckPrintedDensity(Item(width), job, d, kDpi).Encodable()) return false;
    return true;
  }

  // The narrowest box, in steps of 0.05 mm, whose symbols of all the data
  // have no element under the given dots (0: the narrowest the print accepts).
  static float Width(const Symbol& symbol, bool turned, const std::vector<std::string>& data, double dots) {
    for (int hundredths = 100;; hundredths += 5) {
      const float width = hundredths / 100.0f;
      if (dots <= 0) {
        if (Accepted(symbol, width, turned, data)) return width;
        continue;
      }
      bool wide = true;
      for (const std::string& d : data) wide = wide && ModuleDots(symbol, width, turned, d) >= dots;
      if (wide) return width;
    }
  }

  // Prints every data once in the box and reads each label back.
  std::vector<Reading> PrintAndRead(const Symbol& symbol, float width, bool turned,
                                    const std::vector<std::string>& data) {
    WriteDesign(symbol, width, turned);
    WriteGoods(data);
    const int64_t before = TotalPrinted();
    const std::string pdf = dir_.File(std::string(symbol.name) + ".pdf");
    const testsupport::PdfPrintResult printed = testsupport::PrintGoodsToPdf(pdf, 1);
    EXPECT_EQ(printed.outcome, label::PrintOutcome::Printed) << width;
    EXPECT_EQ(TotalPrinted() - before, static_cast<int64_t>(data.size()));
    QTemporaryDir pages;
    testsupport::CommandOutput("pdftoppm -gray -png -r 600 " + testsupport::Quoted(pdf) + " " +
                               testsupport::Quoted(pages.path().toStdString() + "/p") + " 2>/dev/null");
    const QStringList files = QDir(pages.path()).entryList({"p-*.png"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), static_cast<int>(data.size()));
    std::vector<Reading> readings;
    for (int page = 0; page < files.size() && page < static_cast<int>(data.size()); ++page) {
      const QImage image(pages.path() + "/" + files[page]);
      Reading r;
      r.data = data[page];
      r.moduleDots = ModuleDots(symbol, width, turned, r.data);
      const testsupport::Decoded z = testsupport::ReadBarcode(image, symbol.zxing);
      // zxing leaves Codabar's start and stop characters out.
      r.zxing = z.ok && (z.text == r.data || (symbol.symbology == 2 && "A" + z.text + "B" == r.data));
      if (z.ok && !r.zxing) r.other = true, r.seen += " zxing:" + z.text;
      for (const std::string& s : testsupport::ReadWithZbar(image)) {
        if (s == std::string(symbol.zbar) + ":" + r.data)
          r.zbar = true;
        else
          r.other = true, r.seen += " zbar:" + s;
      }
      if (!r.zxing || !r.zbar || r.other)
        testsupport::SaveForInspection(image, std::string("density_") + symbol.name + "_" + r.data);
      readings.push_back(r);
    }
    return readings;
  }
};

const char* const kDense = "：条码框太短，放不下这些数据，条码的线条会连在一起，无法扫描";

class ReadableDensityTable : public ReadableDensityPdfTest, public ::testing::WithParamInterface<Symbol> {};

TEST_P(ReadableDensityTable, EverySymbolPrintedReadsAsItsCellAndADenserOneIsRefused) {
  const Symbol& symbol = GetParam();
  std::mt19937 random(20261216 + symbol.symbology);
  const auto newData = [&] {
    std::vector<std::string> data;
    for (int i = 0; i < 10; ++i) data.push_back(symbol.data(random));
    return data;
  };
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "at 180 degrees" : "upright");
    // The narrowest box the print takes, and boxes a unit or more wider.
    std::vector<std::string> data = newData();
    const float edge = Width(symbol, turned, data, 0);
    const double edgeDots = ModuleDots(symbol, edge, turned, data[0]);
    EXPECT_GE(edgeDots, barcode::ReadableDots(symbol.symbology));
    for (const double wider : {0.0, 1.0, 2.0, 5.0}) {
      const float width = wider == 0 ? edge : Width(symbol, turned, data, edgeDots + (wider - 0.5) / kDot);
      SCOPED_TRACE(std::to_string(width) + " mm");
      for (const Reading& r : PrintAndRead(symbol, width, turned, data)) {
        EXPECT_TRUE(r.zxing) << r.data << " of " << r.moduleDots << " dots: zxing" << r.seen;
        EXPECT_TRUE(r.zbar) << r.data << " of " << r.moduleDots << " dots: zbar" << r.seen;
        EXPECT_FALSE(r.other) << r.data << " of " << r.moduleDots << " dots read as" << r.seen;
      }
      data = newData();
    }

    // Just under the edge the rows whose symbols fall under the floor are
    // refused by name (the truncation of edges varies with the data);
    // nothing prints or counts.
    const float under = edge - 0.05f;
    ASSERT_FALSE(Accepted(symbol, under, turned, data));
    WriteDesign(symbol, under, turned);
    WriteGoods(data);
    const int64_t before = TotalPrinted();
    const std::string pdf = dir_.File(std::string("dense_") + symbol.name + ".pdf");
    const testsupport::PdfPrintResult refused = testsupport::PrintGoodsToPdf(pdf, 1);
    EXPECT_EQ(refused.outcome, label::PrintOutcome::BarcodeRefused);
    ASSERT_EQ(refused.messages.size(), 1u);
    for (size_t i = 0; i < data.size(); ++i) {
      const std::string row = "\r\n第" + std::to_string(i + 1) + "行[品" + std::to_string(i + 1) + "] " + data[i] + kDense;
      EXPECT_EQ(U(refused.messages[0]).find(row) != std::string::npos, !Accepted(symbol, under, turned, {data[i]}))
          << U(refused.messages[0]);
    }
    EXPECT_LE(testsupport::PdfPageCount(pdf), 0);
    EXPECT_EQ(TotalPrinted(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Symbologies, ReadableDensityTable, ::testing::ValuesIn(kSymbols),
                         [](const ::testing::TestParamInfo<Symbol>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace labeltest
