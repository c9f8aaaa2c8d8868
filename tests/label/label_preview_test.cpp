// The label preview: its geometry on a recording canvas, its picture on real
// canvases at screen resolution, and its sample barcode read back.
#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "barcode/barcode.h"
#include "label/label_preview.h"
#include "label/print_items.h"
#include "label_test_fixture.h"
#include "platform/list_view.h"
#include "platform/preview_canvas.h"
#include "platform/text.h"
#include "support/pixel_count.h"
#include "support/readback.h"
#include "support/recording_preview_target.h"

namespace {

using label::LabelPreviewInput;
using label::PreviewItemRow;
using platform::Gbk;
using testsupport::CountDarkPixels;
using testsupport::CountPixels;
using testsupport::RecordingPreviewTarget;

// The design window's preview canvas; the scratch canvas starts 16 x 16.
constexpr int kPreviewWidth = 232;
constexpr int kPreviewHeight = 191;
constexpr double kScreenDpi = 96;

// A row as the item list gives it; the barcode item (item 2) is the row
// named 条码, any other row is text item 1.
PreviewItemRow Item(const std::string& utf8Name, const std::string& x, const std::string& y, const std::string& w,
                    const std::string& h, const std::string& size = "10", const std::string& weight = "400") {
  return {Gbk(utf8Name), x, y, w, h, "Arial", size, "0", "0", "0", weight, utf8Name == "条码" ? 2 : 1};
}

LabelPreviewInput Label(const std::string& width, const std::string& height) {
  LabelPreviewInput input;
  input.LabelWidthEdit = width;
  input.LabelHeightEdit = height;
  return input;
}

// The lines from the first one equal to from (inclusive) to the first one
// equal to to after it (exclusive).
std::vector<std::string> Between(const std::vector<std::string>& lines, const std::string& from,
                                 const std::string& to) {
  auto begin = std::find(lines.begin(), lines.end(), from);
  auto end = std::find(begin, lines.end(), to);
  return {begin, end};
}

class LabelPreviewTest : public labeltest::ProgramDirTest {
 protected:
  // One pixel is ten units: the preview canvas is 2320 x 1910.
  RecordingPreviewTarget preview{kPreviewWidth, kPreviewHeight};
  RecordingPreviewTarget scratch{16, 16};

  void Draw(const LabelPreviewInput& input) {
    preview.lines.clear();
    scratch.lines.clear();
    label::DrawLabelPreview(input, preview, scratch);
  }
  // What was written on the scratch canvas, in order.
  std::vector<std::string> Texts() const { return scratch.Only("text"); }
};

TEST(PreviewFitScale, ALabelThatFitsKeepsItsTrueSizeAndALargerOneShrinks) {
  struct Case {
    int32_t cw, ch, lw, lh;
    float scale;
  };
  // The preview canvas at 96 dpi: 6138 x 5054 units.
  const Case cases[] = {
      {6138, 5054, 5000, 3000, 1.0f},             // 50 x 30 mm
      {6138, 5054, 6138, 5054, 1.0f},             // exactly the canvas
      {6138, 5054, 9000, 5500, 0.682f},           // 90 x 55 mm: limited by the width
      {6138, 5054, 5000, 10108, 0.5f},            // limited by the height
      {6138, 5054, 0, 0, 1.0f},                   // no size
      {6138, 5054, -500, 3000, 1.0f},             // a negative size counts as fitting
  };
  for (const Case& c : cases)
    EXPECT_NEAR(label::PreviewFitScale(c.cw, c.ch, c.lw, c.lh), c.scale, 5e-4) << c.lw << " x " << c.lh;
  EXPECT_EQ(label::PreviewFitScale(6138, 5054, 9000, 5500), static_cast<float>(1.0 - 2862.0 / 9000.0));
}

TEST(SampleBarcodeData, EachSymbologyHasItsSample) {
  const std::pair<int32_t, std::string> cases[] = {
      {0, "12345678"},        {2, "A12345678B"},    {4, "EX CODE 39"},
      {9, "12345678"},        {12, "6926652385187"}, {13, "69012341"},
      {16, "123456"},         {18, "12345"},        {21, "1234567890123"},
      {23, "12345678"},       {24, "2100000144000000918388"},
      {26, "00718908562723189"}, {29, "15400141288763"}, {33, "012345"},
      {34, "12"},             {35, "12345"},        {39, "5020140235635"},
      {-1, "692665238518"},   {40, "692665238518"},
  };
  for (const auto& [symbology, sample] : cases) EXPECT_EQ(label::SampleBarcodeData(symbology), sample) << symbology;
}

// The preview draws its sample through the same check as the print: every
// symbology encodes its sample exactly with the check flag on and off, and
// keeps its bars apart in a box of 50 x 28 mm, so the preview shows a whole
// symbol and OK warns of nothing.
TEST(SampleBarcodeData, EverySymbologyEncodesItsSampleWithAndWithoutTheCheckFlag) {
  for (int32_t symbology = -1; symbology <= barcode::kSymbologyCount; ++symbology)
    for (bool checkDigit : {true, false}) {
      label::LabelItemControls controls;
      controls.SymbologyList = symbology;
      controls.CheckDigitCheckBox = checkDigit;
      controls.PrintItemList = {label::PreviewItemRow{
          .Name = "x", .X = "5", .Y = "5", .Width = "50", .Height = "28", .Number = label::kBarcodeItemNumber}};
      const label::PreviewBarcode sample = label::CheckPreviewBarcode(controls);
      EXPECT_EQ(sample.data, label::SampleBarcodeData(symbology));
      EXPECT_TRUE(sample.check.Encodable()) << symbology << (checkDigit ? " with" : " without") << " check: "
                                            << static_cast<int>(sample.check.fault);
    }
}

// Nor does it print a sample whose bars run together in a short box: the
// check says so, as the print's does for a row.
TEST(SampleBarcodeData, ASampleTooDenseForItsBoxIsRefused) {
  // 79 modules: a box of 9 mm gives them 11.4 units, one of 8 mm 10.1,
  // under the 2.4 dots of 600 dpi (10.2 units) that readers read.
  for (const auto& [width, dense] : {std::pair{"50", false}, {"9", false}, {"8", true}, {"3", true}, {"0", true}}) {
    label::LabelItemControls controls;
    controls.SymbologyList = 9;  // Code 128 C of 12345678
    controls.PrintItemList = {label::PreviewItemRow{
        .Name = "x", .X = "5", .Y = "5", .Width = width, .Height = "28", .Number = label::kBarcodeItemNumber}};
    const label::PreviewBarcode sample = label::CheckPreviewBarcode(controls);
    EXPECT_EQ(sample.check.fault, dense ? barcode::DataFault::TooDense : barcode::DataFault::None) << width;
  }
}

TEST(SelectedShape, TheFirstSelectedRadioWinsAndNoneIsARectangle) {
  label::LabelShapeControls controls;
  controls.RectangleRadio = false;
  EXPECT_EQ(label::SelectedShape(controls), 0);
  controls.RoundedRectangleRadio = true;
  EXPECT_EQ(label::SelectedShape(controls), 3);
  controls.DiamondRadio = true;
  EXPECT_EQ(label::SelectedShape(controls), 2);
  controls.EllipseRadio = true;
  EXPECT_EQ(label::SelectedShape(controls), 1);
  controls.RectangleRadio = true;
  EXPECT_EQ(label::SelectedShape(controls), 0);
}

TEST_F(LabelPreviewTest, ALabelThatFitsIsDrawnAtTrueSizeAndCentred) {
  Draw(Label("20.00", "15.00"));
  EXPECT_EQ(preview.lines, (std::vector<std::string>{"unit hundredths", "clear", "copy 160 205 200 150"}));
  EXPECT_EQ(scratch.lines, (std::vector<std::string>{"unit hundredths", "resize 200 150", "clear",
                                                     "pen solid 1 000000", "brush 1 FFFFFF", "rect 0 0 2000 1500",
                                                     "pen solid 1 000000", "brush 1 FFFFFF", "unit hundredths",
                                                     "pen solid 1 000000"}));
}

TEST_F(LabelPreviewTest, ALargerLabelShrinksAndItsShapeUsesWholeMillimetres) {
  // 46.4 mm on a 23.2 mm canvas: scale 0.5.
  Draw(Label("46.40", "19.10"));
  EXPECT_EQ(scratch.Only("resize"), std::vector<std::string>{"resize 232 96"});
  EXPECT_EQ(scratch.Only("rect"), std::vector<std::string>{"rect 0 0 2300 950"});
  EXPECT_EQ(preview.Only("copy"), std::vector<std::string>{"copy 0 477 232 96"});
}

TEST_F(LabelPreviewTest, AnEmptyLabelSizeLeavesOnlyTheClearedCanvas) {
  Draw(Label("", "15"));
  EXPECT_EQ(scratch.Only("resize"), std::vector<std::string>{"resize 0 150"});
  EXPECT_EQ(preview.Only("copy"), std::vector<std::string>{"copy 1160 205 0 150"});
}

TEST_F(LabelPreviewTest, ASizeBeyondTheUnitsRangeClaimsNoMoreThanTheCanvas) {
  Draw(Label("99999999999", "99999999999"));
  EXPECT_EQ(scratch.Only("resize"), std::vector<std::string>{"resize 232 191"});
}

TEST_F(LabelPreviewTest, EachShapeRadioGivesItsShape) {
  LabelPreviewInput input = Label("20", "10");
  input.RectangleRadio = false;
  input.EllipseRadio = true;
  Draw(input);
  EXPECT_EQ(scratch.Only("ellipse"), std::vector<std::string>{"ellipse 0 0 2000 1000"});
  input.EllipseRadio = false;
  input.DiamondRadio = true;
  Draw(input);
  EXPECT_EQ(scratch.Only("polygon"), std::vector<std::string>{"polygon 0 500 1000 1000 2000 500 1000 0"});
  input.DiamondRadio = false;
  input.RoundedRectangleRadio = true;
  input.CornerSizeEdit = "30";  // pixels: 300 units, not scaled
  Draw(input);
  EXPECT_EQ(scratch.Only("roundrect"), std::vector<std::string>{"roundrect 0 0 2000 1000 300 300"});
  input.LabelWidthEdit = "46.4";  // scale 0.5
  Draw(input);
  EXPECT_EQ(scratch.Only("roundrect"), std::vector<std::string>{"roundrect 0 0 2300 500 300 300"});
}

TEST_F(LabelPreviewTest, TheColourModeIsTheBrushOfTheFill) {
  struct Case {
    int32_t mode;
    std::vector<std::string> brushes;  // before each outline
  };
  const Case cases[] = {
      {0, {"brush 0 C0C0C0"}},
      {1, {"brush 1 FFFFFF"}},
      {3, {"brush 1 FFFFFF", "brush 3 C0C0C0"}},  // cross-hatch in SecondColour on Colour
      {7, {"brush 1 FFFFFF", "brush 7 C0C0C0"}},
      {9, {"brush 0 C0C0C0"}},  // no such brush: outline only
  };
  for (const Case& c : cases) {
    LabelPreviewInput input = Label("20", "10");
    input.ColourMode = c.mode;
    Draw(input);
    std::vector<std::string> brushes;
    const std::vector<std::string>& lines = scratch.lines;
    for (size_t i = 1; i < lines.size(); ++i)
      if (lines[i] == "rect 0 0 2000 1000") brushes.push_back(lines[i - 1]);
    EXPECT_EQ(brushes, c.brushes) << c.mode;
  }
  // A solid fill takes Colour, any other mode SecondColour.
  LabelPreviewInput coloured = Label("20", "10");
  coloured.Colour = 0x0000FF;
  coloured.SecondColour = 0x00FF00;
  Draw(coloured);
  EXPECT_EQ(scratch.Only("brush")[0], "brush 1 0000FF");
}

TEST_F(LabelPreviewTest, ATextItemIsItsNameWrittenInPixelsInItsBox) {
  LabelPreviewInput input = Label("20", "10");
  input.PrintItemList = {Item("品名", "1", "2", "100", "5", "10", "700")};
  input.PrintItemList[0].Underline = "1";
  input.PrintItemList[0].StrikeOut = "-1";  // differs from 0
  input.PrintItemList[0].Italic = "0.00000001";
  Draw(input);
  // Box left 100, top 200 units: pixels 10 and 20; the name is one line.
  EXPECT_EQ(Texts(), std::vector<std::string>{"text 10 20 0 \"" + Gbk("品名") + "\""});
  EXPECT_EQ(Between(scratch.lines, "brush 0 000000", "text 10 20 0 \"" + Gbk("品名") + "\""),
            (std::vector<std::string>{"brush 0 000000", "unit pixels", "font Arial 10 700 0 1 1", "escapement 0",
                                      "textcolour 000000"}));
  EXPECT_EQ(scratch.lines.back(), "pen solid 1 000000");
}

TEST_F(LabelPreviewTest, FontSizeAndBoxFollowTheScale) {
  LabelPreviewInput input = Label("46.4", "10");  // scale 0.5
  input.PrintItemList = {Item("AB", "4", "2", "100", "5", "11", "400")};
  Draw(input);
  EXPECT_EQ(scratch.Only("font"), std::vector<std::string>{"font Arial 5 400 0 0 0"});
  EXPECT_EQ(Texts(), std::vector<std::string>{"text 20 10 0 \"AB\""});
}

TEST_F(LabelPreviewTest, LinesBreakAtLineFeedsAndWrapToTheBoxWithoutSpacing) {
  LabelPreviewInput input = Label("20", "10");
  // 100 mm wide: 1000 pixels, wide enough for any line here.
  input.PrintItemList = {Item("ab\r\ncd\n", "0", "0", "100", "5")};
  Draw(input);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"text 0 0 0 \"ab\"", "text 0 300 0 \"cd\""}));

  // A 2.5 mm box is 25 pixels, narrower than one character of 100: a
  // character per line, running below the box. The wrapped line is
  // written in its half-width form.
  input.PrintItemList = {Item("１２x", "0", "1", "2.5", "1")};
  Draw(input);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"text 0 10 0 \"1\"", "text 0 310 0 \"2\"", "text 0 610 0 \"x\""}));

  // Width 0: every character on its own line from the box's corner.
  input.PrintItemList = {Item("abc", "1", "1", "", "")};
  Draw(input);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"text 10 10 0 \"a\"", "text 10 310 0 \"b\"", "text 10 610 0 \"c\""}));
}

TEST_F(LabelPreviewTest, TheBarcodeItemIsASampleInAWhiteBox) {
  LabelPreviewInput input = Label("20", "10");
  input.SymbologyList = 99;  // nothing drawable: only the white box
  input.PrintItemList = {Item("条码", "1", "2", "15", "5", "10", "700")};
  Draw(input);
  const std::vector<std::string> lines = scratch.lines;
  const auto fill = std::find(lines.begin(), lines.end(), "fill 100 200 1600 700");
  ASSERT_NE(fill, lines.end());
  EXPECT_EQ(*(fill - 1), "brush 1 FFFFFF");
  EXPECT_EQ(std::vector<std::string>(fill + 1, fill + 6),
            (std::vector<std::string>{"pen solid 1 000000", "brush 1 000000", "textcolour 000000",
                                      "font Arial 10 700 0 0 0", "escapement 0"}));
  EXPECT_EQ(scratch.Only("fill").size(), 1u);
  EXPECT_EQ(scratch.Only("unit"), (std::vector<std::string>{"unit hundredths", "unit hundredths"}));

  // EAN-13 draws its bars inside the box.
  input.SymbologyList = 12;
  Draw(input);
  const std::vector<std::string> fills = scratch.Only("fill");
  ASSERT_GT(fills.size(), 20u);
  for (size_t i = 1; i < fills.size(); ++i) {
    int l, t, r, b;
    ASSERT_EQ(std::sscanf(fills[i].c_str(), "fill %d %d %d %d", &l, &t, &r, &b), 4);
    EXPECT_GE(std::min(l, r), 100);
    EXPECT_LE(std::max(l, r), 1600);
    EXPECT_GE(std::min(t, b), 200);
    EXPECT_LE(std::max(t, b), 700);
  }
}

TEST_F(LabelPreviewTest, EntryTwentyFourShowsItsTextInGroupsOfFive) {
  LabelPreviewInput input = Label("20", "10");
  input.SymbologyList = 24;
  input.PrintItemList = {Item("条码", "0", "0", "20", "10")};
  Draw(input);
  std::string written;
  for (const std::string& line : Texts()) written += line.substr(line.find('"') + 1, line.size() - line.find('"') - 2);
  EXPECT_EQ(written, "00000 14400 00009 18388");

  input.SymbologyList = 12;  // no grouping
  Draw(input);
  written.clear();
  for (const std::string& line : Texts()) written += line.substr(line.find('"') + 1, line.size() - line.find('"') - 2);
  EXPECT_EQ(written, "6926652385187");
}

TEST_F(LabelPreviewTest, TheBarcodeItemIsItemTwoWhateverItsName) {
  QDir(QString::fromStdString(Dir())).mkdir("language");
  std::ofstream(Dir() + "/language/en.lng", std::ios::binary)
      << "[Softsystem]\r\nPrname=Stelvane\r\nLangname=English\r\n[TranslateLang]\r\nProjectWinInfo11=Barcode\r\n";
  WriteSettings({"[Language]", "Cufile=en.lng", "Cuname=English"});
  LabelPreviewInput input = Label("20", "10");
  input.SymbologyList = 99;
  PreviewItemRow named = Item("Barcode", "0", "0", "100", "5");  // a text item of that name
  PreviewItemRow code = Item("Code", "1", "1", "5", "5");
  code.Number = 2;
  input.PrintItemList = {named, code};
  Draw(input);
  EXPECT_EQ(Texts(), std::vector<std::string>{"text 0 0 0 \"Barcode\""});
  EXPECT_EQ(scratch.Only("fill"), std::vector<std::string>{"fill 100 100 600 600"});
}

TEST_F(LabelPreviewTest, TheSampleEanThirteenIsCompleteWithoutAddedCheckDigit) {
  LabelPreviewInput input = Label("20", "10");
  input.CheckDigitCheckBox = false;
  input.PrintItemList = {Item("条码", "0", "0", "20", "10")};
  Draw(input);
  std::string written;
  for (const std::string& line : Texts()) written += line.substr(line.find('"') + 1, line.size() - line.find('"') - 2);
  EXPECT_EQ(written, "6926652385187");
}

TEST_F(LabelPreviewTest, TextItemsStayUprightAfterARotatedBarcode) {
  LabelPreviewInput input = Label("20", "10");
  input.RotationList = 1;
  input.PrintItemList = {Item("条码", "0", "0", "20", "10"), Item("AB", "1", "1", "100", "5")};
  Draw(input);
  const std::vector<std::string> texts = Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.front().find(" -1800 "), std::string::npos);  // the barcode's text, upside down
  EXPECT_EQ(texts.back(), "text 10 10 0 \"AB\"");
}

TEST_F(LabelPreviewTest, LaterRowsDrawOverEarlierOnes) {
  LabelPreviewInput input = Label("20", "10");
  input.SymbologyList = 99;
  input.PrintItemList = {Item("A", "0", "0", "100", "5"), Item("条码", "0", "0", "10", "5"),
                         Item("B", "0", "0", "100", "5")};
  Draw(input);
  const std::vector<std::string>& lines = scratch.lines;
  const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at("text 0 0 0 \"A\""), at("fill 0 0 1000 500"));
  EXPECT_LT(at("fill 0 0 1000 500"), at("text 0 0 0 \"B\""));
}

TEST_F(LabelPreviewTest, RowsComeFromTheItemListCells) {
  platform::ListView list;
  for (int c = 0; c < 12; ++c) list.AddColumn("c" + std::to_string(c), 40);
  list.AddRow({"", "N", "1", "2", "3", "4", "F", "9", "1", "0", "1", "700"}, 1);
  list.AddRow({"", "M"}, 2);
  const std::vector<PreviewItemRow> rows = label::PreviewItemRows(list);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Name, "N");
  EXPECT_EQ(rows[0].Height, "4");
  EXPECT_EQ(rows[0].FontName, "F");
  EXPECT_EQ(rows[0].Weight, "700");
  EXPECT_EQ(rows[1].Name, "M");
  EXPECT_EQ(rows[1].X, "");
}

// Real canvases at screen resolution.
class LabelPreviewPictureTest : public labeltest::ProgramDirTest {
 protected:
  const QColor background{0xD4, 0xD0, 0xC8};
  platform::PreviewCanvas preview{nullptr, kPreviewWidth, kPreviewHeight, kScreenDpi};
  platform::PreviewCanvas scratch{nullptr, 16, 16, kScreenDpi};

  void SetUp() override {
    ProgramDirTest::SetUp();
    preview.SetBackgroundColour(background);
    scratch.SetBackgroundColour(background);
  }
  QImage Draw(const LabelPreviewInput& input, const std::string& name = "") {
    label::DrawLabelPreview(input, preview, scratch);
    QImage image = preview.Picture();
    if (!name.empty()) testsupport::SaveForInspection(image, name);
    return image;
  }
};

TEST_F(LabelPreviewPictureTest, FiftyByThirtyIsWhiteWithABlackOutlineAtTrueSize) {
  const QImage image = Draw(Label("50.00", "30.00"), "label_preview_50x30");
  // 5000 x 3000 units at 96 dpi: 189 x 113 pixels, from (22, 39).
  EXPECT_EQ(scratch.WidthPixels(), 189);
  EXPECT_EQ(scratch.HeightPixels(), 113);
  EXPECT_EQ(image.pixelColor(21, 100), background);
  EXPECT_EQ(image.pixelColor(22, 100), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(100, 39), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(100, 38), background);
  EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(210, 100), QColor(Qt::black));  // right edge: 22 + 189 - 1
  EXPECT_EQ(image.pixelColor(211, 100), background);
}

TEST_F(LabelPreviewPictureTest, NinetyByFiftyFiveShrinksToTheCanvasWidth) {
  Draw(Label("90.00", "55.00"), "label_preview_90x55");
  EXPECT_NEAR(scratch.WidthPixels(), kPreviewWidth, 1);
  EXPECT_NEAR(scratch.HeightPixels(), 55.0 / 90.0 * kPreviewWidth, 1.5);
}

TEST_F(LabelPreviewPictureTest, AZeroSizeShowsOnlyTheClearedCanvas) {
  const QImage image = Draw(Label("0", "30"));
  EXPECT_EQ(CountPixels(image, image.rect(), background), image.width() * image.height());
}

TEST_F(LabelPreviewPictureTest, ColourModesFillTheShape) {
  LabelPreviewInput input = Label("50", "30");
  input.ColourMode = 0;  // outline only: the canvas shows through
  QImage image = Draw(input, "label_preview_hollow");
  EXPECT_EQ(image.pixelColor(100, 100), background);
  EXPECT_EQ(image.pixelColor(22, 100), QColor(Qt::black));

  input.ColourMode = 3;  // cross-hatch in SecondColour on Colour
  input.Colour = 0x0000FF;          // red
  input.SecondColour = 0xFF0000;    // blue
  image = Draw(input, "label_preview_crosshatch");
  const QRect inside(40, 60, 100, 50);
  const int red = CountPixels(image, inside, QColor(255, 0, 0));
  const int blue = CountPixels(image, inside, QColor(0, 0, 255));
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
  EXPECT_EQ(red + blue, inside.width() * inside.height());
}

TEST_F(LabelPreviewPictureTest, ABarcodeItemOnAColouredLabelHasAWhiteBox) {
  LabelPreviewInput input = Label("50", "30");
  input.Colour = 0x00FFFF;  // yellow
  input.SymbologyList = 99;
  input.PrintItemList = {Item("条码", "10", "10", "20", "10")};
  const QImage image = Draw(input, "label_preview_white_box");
  // Box 10..30 x 10..20 mm from the label at (22, 39): about 60..135 x 77..114.
  EXPECT_EQ(CountPixels(image, QRect(62, 79, 70, 33), QColor(Qt::white)), 70 * 33);
  EXPECT_EQ(image.pixelColor(40, 60), QColor(255, 255, 0));
}

TEST_F(LabelPreviewPictureTest, BoldNamesAreDarkerAndLongNamesRunBelowTheirBox) {
  LabelPreviewInput input = Label("50", "30");
  input.ColourMode = 0;
  input.PrintItemList = {Item("WWWW", "5", "5", "40", "8", "12", "400")};
  QImage image = Draw(input, "label_preview_normal");
  const int normal = CountDarkPixels(image, image.rect());
  input.PrintItemList[0].Weight = "700";
  image = Draw(input, "label_preview_bold");
  EXPECT_GT(CountDarkPixels(image, image.rect()), normal);

  // A 10 mm box holds about two of these letters: the name runs on down,
  // below the box's bottom 7 mm (26 pixels) under the label's top at 39.
  input.PrintItemList = {Item("WWWWWWWW", "5", "2", "10", "5", "12", "400")};
  image = Draw(input, "label_preview_wrapped");
  EXPECT_GT(CountDarkPixels(image, QRect(24, 39 + 30, 76, 80)), 20);
}

TEST_F(LabelPreviewPictureTest, TheSampleBarcodeReadsBackAtScreenResolution) {
  LabelPreviewInput input = Label("60", "40");
  input.PrintItemList = {Item("条码", "2", "5", "56", "25", "10", "400")};
  const QImage image = Draw(input, "label_preview_barcode_12");
  const testsupport::Decoded decoded = testsupport::ReadBarcode(image, "EAN-13");
  EXPECT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.text, "6926652385187");
}

// Longer symbols need more pixels per module than a screen gives: the same
// canvas, 61.4 x 50.5 mm, at 400 dpi.
TEST_F(LabelPreviewPictureTest, EverySampleReadsBackWithTheChosenOptions) {
  struct Case {
    int32_t symbology;
    bool checkDigit;
    int32_t rotation;
    const char* format;
    std::string text;
  };
  const Case cases[] = {
      {12, true, 0, "EAN-13", "6926652385187"},
      {12, true, 1, "EAN-13", "6926652385187"},
      {13, true, 0, "EAN-8", "69012341"},
      {8, true, 0, "Code128", "CODE 128 B"},
      {3, false, 1, "Code39", "CODE 39"},
      {24, true, 0, "Code128", "2100000144000000918388"},
      {30, true, 0, "UPC-A", "001234567895"},
      {29, true, 0, "ITF", "15400141288763"},
      // Complete numbers: the same symbols without the check flag.
      {13, false, 0, "EAN-8", "69012341"},
      {30, false, 0, "UPC-A", "001234567895"},
  };
  constexpr double kDpi = 400;
  platform::PreviewCanvas fine{nullptr, 967, 796, kDpi};
  platform::PreviewCanvas fineScratch{nullptr, 16, 16, kDpi};
  for (const Case& c : cases) {
    LabelPreviewInput input = Label("60", "40");
    input.SymbologyList = c.symbology;
    input.CheckDigitCheckBox = c.checkDigit;
    input.RotationList = c.rotation;
    // 8 mm of quiet zone on either side, inside the label's outline.
    input.PrintItemList = {Item("条码", "8", "5", "44", "25", "10", "400")};
    label::DrawLabelPreview(input, fine, fineScratch);
    const QImage image = fine.Picture();
    testsupport::SaveForInspection(image, "label_preview_sample_" + std::to_string(c.symbology) + "_" +
                                              std::to_string(c.rotation));
    const testsupport::Decoded decoded = testsupport::ReadBarcode(image, c.format);
    EXPECT_TRUE(decoded.ok) << c.symbology;
    EXPECT_EQ(decoded.text, c.text) << c.symbology;
  }
}

TEST_F(LabelPreviewPictureTest, TheScratchCanvasIsLeftInHundredthsWithABlackPen) {
  LabelPreviewInput input = Label("50", "30");
  input.PrintItemList = {Item("A", "1", "1", "10", "5")};
  Draw(input);
  EXPECT_EQ(scratch.Unit(), platform::DrawingUnit::Hundredths);
  EXPECT_EQ(preview.Unit(), platform::DrawingUnit::Hundredths);
}

}  // namespace
