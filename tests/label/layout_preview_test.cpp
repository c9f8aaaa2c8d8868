// The layout preview: the page fitted to the canvas, the slot walk on a
// recording canvas, and the picture on a real canvas at screen resolution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "label/layout_preview.h"
#include "platform/preview_canvas.h"
#include "support/pixel_count.h"
#include "support/readback.h"
#include "support/recording_preview_target.h"

namespace {

using label::LayoutPreviewInput;
using testsupport::CountDarkPixels;
using testsupport::CountPixels;
using testsupport::RecordingPreviewTarget;

constexpr int kLayoutWidth = 350;
constexpr int kLayoutHeight = 299;

TEST(LayoutPageOnCanvas, OneScaleForBothAxesAndAMarginAround) {
  // The layout canvas at 96 dpi: 9260 x 7911 units, with 159 units (6
  // pixels) kept free on every side: 8942 x 7593 for the page.
  struct Case {
    float pw, ph;
    float L, P;
    int32_t left, top, right, bottom;
  };
  const Case cases[] = {
      // A4 portrait: too high, shrunk keeping its proportions, centred across.
      {210, 297, 7593.0f * 210 / 297, 7593, 1945, 159, 7313, 7752},
      // A 50 x 30 mm label-printer page fits: true size, centred.
      {50, 30, 5000, 3000, 2130, 2455, 7130, 5455},
      // Too high only: shrunk alike both ways.
      {50, 100, 3796.5f, 7593, 2731, 159, 6527, 7752},
      // A wide label-printer page: as wide as there is room, and as much
      // lower, not left at its full height.
      {100, 30, 8942, 2682.6f, 159, 2614, 9101, 5296},
      // A3 landscape: too large both ways, limited by the width.
      {420, 297, 8942, 8942.0f * 297 / 420, 159, 793, 9101, 7116},
  };
  for (const Case& c : cases) {
    const label::LayoutPage page = label::LayoutPageOnCanvas(9260, 7911, c.pw, c.ph, 159);
    EXPECT_NEAR(page.L, c.L, 0.5) << c.pw << " x " << c.ph;
    EXPECT_NEAR(page.P, c.P, 0.5) << c.pw << " x " << c.ph;
    EXPECT_NEAR(page.L / (c.pw * 100), page.P / (c.ph * 100), 1e-4) << c.pw << " x " << c.ph;
    EXPECT_EQ(page.left, c.left) << c.pw << " x " << c.ph;
    EXPECT_EQ(page.top, c.top) << c.pw << " x " << c.ph;
    EXPECT_EQ(page.right, c.right) << c.pw << " x " << c.ph;
    EXPECT_EQ(page.bottom, c.bottom) << c.pw << " x " << c.ph;
  }
}

// A 30 x 20 mm page on the recording canvas (3500 x 2990 units) stands at
// true size at (250, 495); labels 8 x 5 mm, margins and gaps 1 mm.
class LayoutPreviewTest : public ::testing::Test {
 protected:
  RecordingPreviewTarget canvas{kLayoutWidth, kLayoutHeight};
  LayoutPreviewInput input;

  void SetUp() override {
    input.PaperWidthEdit = "30.00";
    input.PaperHeightEdit = "20.00";
    input.LabelWidthEdit = "8.00";
    input.LabelHeightEdit = "5.00";
    input.LeftMarginEdit = input.TopMarginEdit = "1.00";
    input.HorizontalGapEdit = input.VerticalGapEdit = "1.00";
    input.RowsEdit = "2";
    input.ColumnsEdit = "3";
  }
  void Draw() {
    canvas.lines.clear();
    label::DrawLayoutPreview(input, canvas);
  }
  // The slots' rectangles: every rectangle after the page's own.
  std::vector<std::string> SlotRects() {
    std::vector<std::string> rects = canvas.Only("rect");
    if (!rects.empty()) rects.erase(rects.begin());
    return rects;
  }
};

TEST_F(LayoutPreviewTest, AWhitePageWithAnEdgeOnAGreyDeskInTheNavyStyle) {
  input.RowsEdit = "0";
  Draw();
  EXPECT_EQ(canvas.lines, (std::vector<std::string>{"unit hundredths", "clear", "brush 1 A0A0A0", "fill 0 0 3500 2990",
                                                    "pen solid 1 404040", "brush 1 FFFFFF", "rect 250 495 3250 2495",
                                                    "pen dotted 1 800000", "fontsize 11", "escapement 0",
                                                    "textcolour 000000", "brush 0 FFFFFF"}));
}

TEST_F(LayoutPreviewTest, RowOrderNumbersAlongTheRowsFromTheStartPosition) {
  input.StartPositionEdit = "3";
  Draw();
  EXPECT_EQ(SlotRects(), (std::vector<std::string>{"rect 2150 595 2950 1095", "rect 350 1195 1150 1695",
                                                           "rect 1250 1195 2050 1695",
                                                           "rect 2150 1195 2950 1695"}));
  EXPECT_EQ(canvas.Only("text"), (std::vector<std::string>{"text 2550 845 0 \"3\"", "text 750 1445 0 \"4\"",
                                                           "text 1650 1445 0 \"5\"", "text 2550 1445 0 \"6\""}));
}

TEST_F(LayoutPreviewTest, ColumnOrderNumbersDownTheColumns) {
  input.RowOrderRadio = false;
  Draw();
  EXPECT_EQ(canvas.Only("text"), (std::vector<std::string>{"text 750 845 0 \"1\"", "text 750 1445 0 \"2\"",
                                                           "text 1650 845 0 \"3\"", "text 1650 1445 0 \"4\"",
                                                           "text 2550 845 0 \"5\"", "text 2550 1445 0 \"6\""}));
  input.StartPositionEdit = "3";
  Draw();
  EXPECT_EQ(SlotRects(), (std::vector<std::string>{"rect 1250 595 2050 1095", "rect 1250 1195 2050 1695",
                                                           "rect 2150 595 2950 1095",
                                                           "rect 2150 1195 2950 1695"}));
}

TEST_F(LayoutPreviewTest, MirroredSlotsStartAtTheRightMarginAndRunLeftwards) {
  input.RowsEdit = "1";
  input.ColumnsEdit = "2";
  input.MirrorCheckBox = true;
  input.CutLinesCheckBox = true;
  Draw();
  EXPECT_EQ(SlotRects(), (std::vector<std::string>{"rect 3150 595 2350 1095", "rect 2250 595 1450 1095"}));
  EXPECT_EQ(canvas.Only("text"), (std::vector<std::string>{"text 2750 845 0 \"1\"", "text 1850 845 0 \"2\""}));
  // Cut marks over the rectangle's smaller and larger corners.
  EXPECT_EQ(canvas.Only("line")[0], "line 2350 595 2550 595");
  EXPECT_EQ(canvas.Only("line")[5], "line 3150 1095 3150 895");
}

TEST_F(LayoutPreviewTest, TheBorderBoxMakesOutlinesSolidAndCutMarksAreSolidAnyway) {
  input.RowsEdit = "1";
  input.ColumnsEdit = "1";
  input.CutPointsCheckBox = true;
  Draw();
  EXPECT_EQ(std::vector<std::string>(canvas.lines.begin() + 12, canvas.lines.end()),
            (std::vector<std::string>{"rect 350 595 1150 1095", "text 750 845 0 \"1\"", "pen solid 1 800000",
                                      "line 350 595 400 595", "line 350 595 350 645", "line 1150 595 1100 595",
                                      "line 1150 595 1150 645", "line 1150 1095 1100 1095",
                                      "line 1150 1095 1150 1045", "line 350 1095 400 1095",
                                      "line 350 1095 350 1045", "pen dotted 1 800000"}));
  input.CutPointsCheckBox = false;
  input.BorderCheckBox = true;
  Draw();
  EXPECT_EQ(canvas.Only("pen"),
            (std::vector<std::string>{"pen solid 1 404040", "pen solid 1 800000", "pen solid 1 800000"}));
  input.BorderCheckBox = false;
  input.CutLinesCheckBox = true;
  Draw();
  const std::vector<std::string> lines = canvas.Only("line");
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "line 350 595 550 595");  // 2 mm on the screen, not scaled
}

TEST_F(LayoutPreviewTest, SlotsTakeTheLabelShape) {
  input.RowsEdit = "1";
  input.ColumnsEdit = "1";
  input.RectangleRadio = false;
  input.EllipseRadio = true;
  Draw();
  EXPECT_EQ(canvas.Only("ellipse"), std::vector<std::string>{"ellipse 350 595 1150 1095"});
  input.EllipseRadio = false;
  input.DiamondRadio = true;
  Draw();
  EXPECT_EQ(canvas.Only("polygon"), std::vector<std::string>{"polygon 350 845 750 1095 1150 845 750 595"});
  input.DiamondRadio = false;
  input.RoundedRectangleRadio = true;
  input.CornerSizeEdit = "30";  // 300 units, not scaled
  Draw();
  EXPECT_EQ(canvas.Only("roundrect"), std::vector<std::string>{"roundrect 350 595 1150 1095 300 300"});
  input.RoundedRectangleRadio = false;  // none selected: a rectangle
  Draw();
  EXPECT_EQ(SlotRects(), std::vector<std::string>{"rect 350 595 1150 1095"});
}

TEST_F(LayoutPreviewTest, LandscapeSwapsThePaperEdits) {
  input.PortraitRadio = false;
  input.PaperWidthEdit = "20";
  input.PaperHeightEdit = "30";
  input.RowsEdit = "0";
  Draw();
  EXPECT_EQ(canvas.Only("rect"), std::vector<std::string>{"rect 250 495 3250 2495"});
}

TEST_F(LayoutPreviewTest, NothingToDrawLeavesThePageOrTheClearedCanvas) {
  struct Case {
    const char* rows;
    const char* columns;
    const char* start;
    const char* paperWidth;
    size_t pages;
  };
  const Case cases[] = {
      {"", "3", "1", "30", 1},       // no rows: the bare page
      {"2", "0", "1", "30", 1},      // no columns
      {"2", "3", "7", "30", 1},      // start after the last slot
      {"2", "3", "1", "0", 0},       // no paper: the grey desk only
      {"2", "3", "1", "-30", 0},
  };
  for (const Case& c : cases) {
    input.RowsEdit = c.rows;
    input.ColumnsEdit = c.columns;
    input.StartPositionEdit = c.start;
    input.PaperWidthEdit = c.paperWidth;
    Draw();
    EXPECT_EQ(canvas.Only("text").size(), 0u) << c.rows << " " << c.columns << " " << c.start;
    EXPECT_EQ(canvas.Only("rect").size(), c.pages) << c.paperWidth;
    EXPECT_EQ(canvas.Only("fill"), std::vector<std::string>{"fill 0 0 3500 2990"});
  }
}

TEST_F(LayoutPreviewTest, ScalesAreRoundedToFourDecimals) {
  // A4 on the recording canvas, 60 units kept free around it: 2029.29 x
  // 2870 units from (735, 60); the scale 0.096633 rounds to 0.0966, so a
  // label reaching 284 mm down ends 2743 units below the page top (2744
  // unrounded).
  input.PaperWidthEdit = "210";
  input.PaperHeightEdit = "297";
  input.LabelWidthEdit = "200";
  input.LabelHeightEdit = "280";
  input.LeftMarginEdit = "5";
  input.TopMarginEdit = "4";
  input.RowsEdit = "1";
  input.ColumnsEdit = "1";
  Draw();
  EXPECT_EQ(canvas.Only("rect").front(), "rect 735 60 2764 2930");
  EXPECT_EQ(SlotRects(), std::vector<std::string>{"rect 783 98 2715 2803"});
}

TEST_F(LayoutPreviewTest, RowsAndColumnsTypedFarBeyondThePageShowWhatThePrintKeeps) {
  input.RowsEdit = "99999999";
  input.ColumnsEdit = "99999999";
  for (bool rowOrder : {true, false}) {
    for (bool mirror : {false, true}) {
      input.RowOrderRadio = rowOrder;
      input.MirrorCheckBox = mirror;
      Draw();
      // Slots 9 mm apart from 1 mm inside the 30 x 20 mm page: three
      // columns and three rows lie on it.
      EXPECT_EQ(SlotRects().size(), 9u) << rowOrder << mirror;
    }
  }
  input.RowOrderRadio = true;
  input.MirrorCheckBox = false;
  Draw();
  const std::vector<std::string> texts = canvas.Only("text");
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[3], "text 750 1445 0 \"4\"");  // the second row starts after the third column
  EXPECT_EQ(SlotRects().back(), "rect 2150 1795 2950 2295");
}

TEST_F(LayoutPreviewTest, SlotsThatNeverMoveStopAtAnyPagesCount) {
  input.LabelWidthEdit = input.LabelHeightEdit = "0";
  input.HorizontalGapEdit = input.VerticalGapEdit = "0";
  input.RowsEdit = "99999999";
  input.ColumnsEdit = "99999999";
  Draw();
  EXPECT_EQ(SlotRects().size(), 100000u);
}

// Real canvases at screen resolution.
class LayoutPreviewPictureTest : public ::testing::Test {
 protected:
  const QColor background{0xD4, 0xD0, 0xC8};
  const QColor navy{0, 0, 128};
  platform::PreviewCanvas canvas{nullptr, kLayoutWidth, kLayoutHeight, 96};
  LayoutPreviewInput input;

  void SetUp() override { canvas.SetBackgroundColour(background); }
  QImage Draw(const std::string& name) {
    label::DrawLayoutPreview(input, canvas);
    QImage image = canvas.Picture();
    testsupport::SaveForInspection(image, name);
    return image;
  }
};

// The white sheet's extent in pixels: the bounding box of the white pixels.
QRect WhiteSheet(const QImage& image) {
  QRect sheet;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == QColor(Qt::white)) sheet |= QRect(x, y, 1, 1);
  return sheet;
}

TEST_F(LayoutPreviewPictureTest, SheetsKeepTheirProportionsWithAnEdgeOnTheGreyDesk) {
  struct Case {
    const char* name;
    const char* paperWidth;
    const char* paperHeight;
    const char* labelWidth;
    const char* labelHeight;
    const char* rows;
    const char* columns;
  };
  const Case cases[] = {
      {"layout_preview_a4", "210.00", "297.00", "90.00", "55.00", "5", "2"},
      {"layout_preview_wide_label_printer", "100.00", "30.00", "100.00", "30.00", "1", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.PaperWidthEdit = c.paperWidth;
    input.PaperHeightEdit = c.paperHeight;
    input.LabelWidthEdit = c.labelWidth;
    input.LabelHeightEdit = c.labelHeight;
    input.RowsEdit = c.rows;
    input.ColumnsEdit = c.columns;
    const bool labelPrinter = std::string(c.rows) == "1";
    input.HorizontalGapEdit = input.VerticalGapEdit = labelPrinter ? "0.00" : "2.00";
    input.LeftMarginEdit = labelPrinter ? "0.00" : "5.00";
    input.TopMarginEdit = labelPrinter ? "0.00" : "4.00";
    const QImage image = Draw(c.name);
    const QColor grey(0xA0, 0xA0, 0xA0), edge(0x40, 0x40, 0x40);
    // The desk shows at every side of the canvas.
    for (const QPoint corner : {QPoint(0, 0), QPoint(349, 0), QPoint(0, 298), QPoint(349, 298)})
      EXPECT_EQ(image.pixelColor(corner), grey);
    const QRect sheet = WhiteSheet(image);
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_GE(sheet.left(), 6);
    EXPECT_GE(sheet.top(), 6);
    EXPECT_LE(sheet.right(), 343);
    EXPECT_LE(sheet.bottom(), 292);
    // One scale for both axes: the sheet has the paper's proportions.
    const double paper = std::stod(c.paperWidth) / std::stod(c.paperHeight);
    EXPECT_NEAR(static_cast<double>(sheet.width() + 2) / (sheet.height() + 2), paper, paper * 0.02);
    // Its edge is drawn just outside the white, in the middle of each side.
    // Its edge is drawn just outside the white on every side; a slot's
    // dotted outline may lie on it.
    const auto edgeAt = [&](const QRect& line) { return CountPixels(image, line, edge) + CountPixels(image, line, navy); };
    EXPECT_EQ(edgeAt(QRect(sheet.left() - 1, sheet.top(), 1, sheet.height())), sheet.height());
    EXPECT_EQ(edgeAt(QRect(sheet.right() + 1, sheet.top(), 1, sheet.height())), sheet.height());
    EXPECT_EQ(edgeAt(QRect(sheet.left(), sheet.top() - 1, sheet.width(), 1)), sheet.width());
    EXPECT_EQ(edgeAt(QRect(sheet.left(), sheet.bottom() + 1, sheet.width(), 1)), sheet.width());
    EXPECT_GT(CountPixels(image, QRect(sheet.left() - 1, sheet.top(), 1, sheet.height()), edge), 0);
    EXPECT_GT(CountPixels(image, image.rect(), navy), 100);
  }
}

TEST_F(LayoutPreviewPictureTest, ALabelPrinterPageShowsOneSlotNumberedOne) {
  input.PaperWidthEdit = input.LabelWidthEdit = "50.00";
  input.PaperHeightEdit = input.LabelHeightEdit = "30.00";
  input.LeftMarginEdit = input.TopMarginEdit = input.HorizontalGapEdit = input.VerticalGapEdit = "0.00";
  input.BorderCheckBox = true;
  const QImage image = Draw("layout_preview_label_printer");
  // The page and the slot: 5000 x 3000 units from (2130, 2455), pixels
  // 81..268 x 93..205; the outline is solid.
  EXPECT_EQ(image.pixelColor(70, 150), QColor(0xA0, 0xA0, 0xA0));  // the desk
  EXPECT_EQ(CountPixels(image, QRect(81, 93, 188, 1), navy), 188);
  EXPECT_EQ(CountPixels(image, QRect(81, 93, 1, 113), navy), 113);
  // The number stands right of and below the centre (175, 149).
  EXPECT_GT(CountDarkPixels(image, QRect(175, 149, 15, 21)), 5);
  EXPECT_EQ(CountPixels(image, QRect(100, 110, 60, 30), QColor(Qt::white)), 60 * 30);
}

TEST_F(LayoutPreviewPictureTest, UntickedBorderDotsTheOutlineAndCutLinesAddSolidCorners) {
  input.PaperWidthEdit = input.LabelWidthEdit = "50.00";
  input.PaperHeightEdit = input.LabelHeightEdit = "30.00";
  input.LeftMarginEdit = input.TopMarginEdit = input.HorizontalGapEdit = input.VerticalGapEdit = "0.00";
  input.CutLinesCheckBox = true;
  const QImage image = Draw("layout_preview_cut_lines");
  // Between the corner marks the dotted outline leaves gaps.
  const int onEdge = CountPixels(image, QRect(100, 93, 150, 1), navy);
  EXPECT_GT(onEdge, 30);
  EXPECT_LT(onEdge, 120);
  // The 2 mm mark at the top-left corner is solid: 8 pixels.
  EXPECT_EQ(CountPixels(image, QRect(81, 93, 8, 1), navy), 8);
  EXPECT_EQ(CountPixels(image, QRect(81, 93, 1, 8), navy), 8);
}

}  // namespace
