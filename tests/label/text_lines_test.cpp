// The label preview breaks a text into the lines the print breaks it into:
// the preview drawn on real canvases at screen resolution against the real
// print job into a PDF file, every line compared character by character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "label/label_preview.h"
#include "label/print_items.h"
#include "label/print_job.h"
#include "label_test_fixture.h"
#include "platform/preview_canvas.h"
#include "platform/print_surface.h"
#include "platform/text.h"

namespace {

using platform::Gbk;

// Texts written, in order, at their points.
struct Written {
  int32_t x, y;
  std::string text;
};

// The lines among the texts written: texts written one after another
// rightwards on one baseline make one line (the print writes a character at
// a time).
std::vector<std::string> Lines(const std::vector<Written>& written) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < written.size(); ++i) {
    if (i == 0 || written[i].y != written[i - 1].y || written[i].x <= written[i - 1].x)
      lines.push_back(written[i].text);
    else
      lines.back() += written[i].text;
  }
  return lines;
}

class WrittenPrintSurface : public platform::PrintSurface {
 public:
  void WriteTextAt(int32_t x, int32_t y, const std::string& text) override {
    written.push_back({x, y, text});
    PrintSurface::WriteTextAt(x, y, text);
  }
  std::vector<Written> written;
};

class WrittenCanvas : public platform::PreviewCanvas {
 public:
  using PreviewCanvas::PreviewCanvas;
  void WriteTextAt(int32_t x, int32_t y, const std::string& text) override {
    written.push_back({x, y, text});
    PreviewCanvas::WriteTextAt(x, y, text);
  }
  std::vector<Written> written;
};

struct LinesCase {
  const char* name;
  const char* label;   // width and height in mm, as "70.00,37.00"
  bool barcode;        // the barcode item (its text spread along the bars), else the goods name
  std::string record;  // the item's fields after its name: box, font
  std::string text;    // UTF-8; for the barcode the sample of its symbology
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class TextLinesTest : public labeltest::ProgramDirTest, public ::testing::WithParamInterface<LinesCase> {
 protected:
  static constexpr int kLabels = 7;  // slots of more than one row and column of a sheet

  // The lines of the print: every label of one goods row on an A4 sheet.
  std::vector<std::string> Printed() {
    const LinesCase& c = GetParam();
    const std::string label = c.label;
    const std::string width = label.substr(0, label.find(',')), height = label.substr(label.find(',') + 1);
    const std::string item = c.barcode ? "Dalitxt2=条码," : "Dalitxt1=品名,";
    WriteSettings({"[Labelparameter]", "lawidth=" + width, "lahight=" + height, "paperwi=210.00",
                   "paperhi=297.00", "LeftSpac=1.30", "TopSpac=0.70", "PitchLevel=0.70", "VerticSpac=0.30",
                   "PrinBorder=1", "SelectPrinter=0", "codetype=8", "[ListPrinterSettings]",
                   std::string("Listtext=") + (c.barcode ? "Dalitxt2" : "Dalitxt1"), item + c.record});
    platform::ListView list;
    labeltest::AddPrintListColumns(list);
    labeltest::AddPrintRow(list, {c.barcode ? "goods" : c.text, std::to_string(kLabels), true,
                                  c.barcode ? c.text : ""});
    WrittenPrintSurface surface;
    surface.SetPdfOutput(Dir() + "/lines.pdf");
    label::LabelSettings settings;
    EXPECT_EQ(label::PrintLabels(surface, list, nullptr, settings, nullptr), label::PrintOutcome::Printed);
    return Lines(surface.written);
  }

  // The lines of the label preview in the design window's canvases.
  std::vector<std::string> Previewed() {
    const LinesCase& c = GetParam();
    const std::string label = c.label;
    label::LabelPreviewInput input;
    input.LabelWidthEdit = label.substr(0, label.find(','));
    input.LabelHeightEdit = label.substr(label.find(',') + 1);
    input.SymbologyList = 8;
    const std::vector<std::string> fields = label::SplitFields((c.barcode ? "条码," : "x,") + c.record);
    label::PreviewItemRow row{Gbk(c.barcode ? "条码" : c.text), fields[1], fields[2], fields[3], fields[4],
                              fields[5], fields[6], fields[7], fields[8], fields[9], fields[10],
                              c.barcode ? 2 : 1};
    input.PrintItemList = {row};
    platform::PreviewCanvas preview{nullptr, 232, 191, 96};
    WrittenCanvas scratch{nullptr, 16, 16, 96};
    label::DrawLabelPreview(input, preview, scratch);
    return Lines(scratch.written);
  }
};

TEST_P(TextLinesTest, EveryPreviewLineHoldsThePrintedCharacters) {
  const std::vector<std::string> previewed = Previewed();
  ASSERT_FALSE(previewed.empty());
  std::vector<std::string> expected;
  for (int label = 0; label < kLabels; ++label) expected.insert(expected.end(), previewed.begin(), previewed.end());
  EXPECT_EQ(Printed(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextLinesTest,
    ::testing::Values(
        LinesCase{"wrapped: Latin in a 21 mm box at 10 points", "70.00,37.00", false,
                  "3,3,21,10,DejaVu Sans,10,0,0,0,400", "Alpha beta gamma delta epsilon zeta eta eta"},
        LinesCase{"wrapped: serif italic at 9 points on a label at true size", "50.00,30.00", false,
                  "2,2,15,10,DejaVu Serif,9,0,0,1,400", "The quick brown fox jumps over the lazy dog"},
        LinesCase{"wrapped: bold Chinese at 12 points, full-width commas", "70.00,37.00", false,
                  "3,3,18.5,10,WenQuanYi Zen Hei,12,0,0,0,700", "净含量五百毫升，保质期十二个月，常温避光保存"},
        LinesCase{"wrapped: full-width digits at 14 points", "60.00,40.00", false,
                  "1.5,2,23,10,WenQuanYi Zen Hei,14,0,0,0,400", "１２３４５６７８９０１２３４５６７８９０"},
        LinesCase{"cut at line feeds and wrapped, 8 points", "90.00,55.00", false,
                  "4,4,27.3,20,DejaVu Sans,8,0,0,0,400",
                  "Ingredients: water, sugar, salt\r\nkeep dry\nBest before the date on the cap"},
        LinesCase{"cut: a face the system lacks, 11 points", "70.00,37.00", false, "3,3,33,10,Arial,11,0,0,0,700",
                  "Mineral Water 500ml\nNo. 12345 Lot 7"},
        LinesCase{"spread: the barcode's text along its bars", "150.00,30.00", true,
                  "5,5,100,20,DejaVu Sans,10,0,0,0,400", "CODE 128 B"}));

}  // namespace
