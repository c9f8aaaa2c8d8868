/*
 * Tests the label page planner through its results: how many labels fit along a length, the rows
 * and columns computed for a paper and its orientation with their warnings, the slots a layout's
 * walk yields, and which of them stay on the page once margins, offsets and what a label prints
 * are counted. In a PageLayout, page and label sizes are hundredths of a millimetre, while gaps,
 * margins and offsets are millimetres; slot corners come out in hundredths, so DefaultLayout is an
 * A4 sheet of 90 x 55 mm labels. PlanPrintSheet joins the steps: it takes millimetre
 * SheetSettings, keeps the computed grid in plan.grid and the rows and columns left on the paper
 * in plan.layout, and names a cause when no slot is left. The AutoComputeGrid tests use a fixture
 * whose dialogs record every message box shown.
 */
#include <gtest/gtest.h>

#include <functional>

#include "label/page_plan.h"
#include "label_test_fixture.h"

namespace {

using namespace label;

// Each case is total length, label size, leading margin, gap between labels, and the count
// expected. A count that does not fit gives -1.
TEST(CountFittingLabels, LargestCountThatFits) {
  struct Case {
    float total, size, margin, gap;
    int32_t expected;
  };
  // Worked cases: 4 + 5 x 55 + 4 x 2 = 287 fits in 297, while six would need 344; 55 + 2 + 55 =
  // 112 fits exactly, but a gap of 3 needs 113; and 4 + 55 = 59 fits in 60 once.
  const std::vector<Case> cases = {
      {297, 55, 4, 2, 5},      {112, 55, 0, 2, 2},   {210, 90, 5, 2, 2},   {210, 70, 0, 0, 3},
      {297, 37.125f, 0, 0, 8}, {297, 37, 0.5f, 0, 8}, {55, 55, 0, 0, 1},   {54.99f, 55, 0, 0, -1},
      {50, 55, 0, 2, -1},      {112, 55, 0, 3, 1},   {111, 55, 0, 1, 2},   {60, 55, 4, 2, 1},
      {0, 0, 0, 1, 1},  // a label of no size still fits once
  };
  // The streamed arguments name the failing case, since the loop gives gtest no case index.
  for (const Case& c : cases)
    EXPECT_EQ(CountFittingLabels(c.total, c.size, c.margin, c.gap), c.expected)
        << c.total << " " << c.size << " " << c.margin << " " << c.gap;
}

// A label that takes no room, or a negative gap that cancels its size, gives -1 rather than an
// endless or negative count.
TEST(CountFittingLabels, NothingFitsWhenALabelTakesNoRoom) {
  // Size plus gap not above zero would never stop counting.
  EXPECT_EQ(CountFittingLabels(297, 0, 0, 0), -1);
  // A gap of -55 makes each step exactly zero; -60 makes it negative.
  EXPECT_EQ(CountFittingLabels(297, 55, 0, -55), -1);
  EXPECT_EQ(CountFittingLabels(297, 55, 0, -60), -1);
  // A step too small to change the running rest ends the count.
  EXPECT_GT(CountFittingLabels(297, 0, 0, 1e-6f), 0);
}

// The fixture supplies dialogs, which records each warning AutoComputeGrid raises, so the tests
// can count them.
class AutoComputeGridTest : public labeltest::ProgramDirTest {};

TEST_F(AutoComputeGridTest, DefaultsGiveFiveRowsAndTwoColumns) {
  // The arguments are orientation, paper width and height, label width and height, the two gaps,
  // and then the top margin (4) and left margin (5). Portrait gives 4 + 5 x 55 + 4 x 2 = 287 <=
  // 297 high and 5 + 2 x 90 + 2 = 187 <= 210 wide. A third column would need 279.
  const LabelGrid grid = AutoComputeGrid(0, 210, 297, 90, 55, 2, 2, 4, 5);
  EXPECT_EQ(grid.rows, 5);
  EXPECT_EQ(grid.columns, 2);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(AutoComputeGridTest, LandscapeSwapsThePaper) {
  // Orientation 1 swaps the paper's sides, so the label height is measured against 210 and the
  // width against 297.
  const LabelGrid grid = AutoComputeGrid(1, 210, 297, 90, 55, 2, 2, 4, 5);
  EXPECT_EQ(grid.rows, 3);     // 210 high: 4 + 3 x 55 + 2 x 2
  EXPECT_EQ(grid.columns, 3);  // 297 wide: 5 + 3 x 90 + 2 x 2
}

// Each direction in which the label is larger than the paper raises its own warning, and that
// direction falls back to a single label.
TEST_F(AutoComputeGridTest, ALabelLargerThanThePaperWarnsTwiceAndPrintsOneByOne) {
  const LabelGrid grid = AutoComputeGrid(0, 50, 50, 90, 55, 2, 2, 4, 5);
  EXPECT_EQ(grid.rows, 1);
  EXPECT_EQ(grid.columns, 1);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  for (const auto& shown : dialogs.shown) {
    EXPECT_EQ(shown.text, platform::Gbk("警告：纸张尺寸小于标签尺寸！"));
    EXPECT_EQ(shown.title, platform::Gbk("提示"));
    EXPECT_EQ(shown.icon, platform::MessageIcon::Warning);
  }
}

TEST_F(AutoComputeGridTest, ALabelOnlyTooHighWarnsOnce) {
  // Only the height fails here, so only the row count falls back to 1 and warns; the columns still
  // compute to 2.
  const LabelGrid grid = AutoComputeGrid(0, 210, 50, 90, 55, 2, 2, 4, 5);
  EXPECT_EQ(grid.rows, 1);
  EXPECT_EQ(grid.columns, 2);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(AutoComputeGridTest, AnUnknownOrientationHasNoPaper) {
  // An orientation other than 0 or 1 leaves no paper size to fit, so both directions warn and fall
  // back to 1.
  const LabelGrid grid = AutoComputeGrid(2, 210, 297, 90, 55, 2, 2, 4, 5);
  EXPECT_EQ(grid.rows, 1);
  EXPECT_EQ(grid.columns, 1);
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

// Sizes are in hundredths of a millimetre (210 x 297 mm paper, 90 x 55 mm labels), while the gaps
// and margins stay in millimetres.
PageLayout DefaultLayout() {
  PageLayout layout;
  layout.pageWidth = 21000;
  layout.pageHeight = 29700;
  layout.labelWidth = 9000;
  layout.labelHeight = 5500;
  layout.rows = 5;
  layout.columns = 2;
  layout.horizontalGap = 2;
  layout.verticalGap = 2;
  layout.topMargin = 4;
  layout.leftMargin = 5;
  return layout;
}

// Walks every slot of the layout in its order; the tests below compare these walks against partial
// ones.
std::vector<LabelSlot> Slots(const PageLayout& layout) {
  std::vector<LabelSlot> walked;
  WalkPageSlots(layout, [&](const LabelSlot& slot) { walked.push_back(slot); });
  return walked;
}

// Corners are hundredths: x1 = 5 mm left margin = 500, x2 = 500 + 9000. The next column starts at
// 9500 + 2 mm gap = 9700. Row five starts at 400 + 4 x (5500 + 200) = 23200.
TEST(PageSlots, RowOrderFillsEachRowLeftToRight) {
  const std::vector<LabelSlot> walked = Slots(DefaultLayout());
  ASSERT_EQ(walked.size(), 10u);
  EXPECT_EQ(walked[0], (LabelSlot{500, 400, 9500, 5900}));
  EXPECT_EQ(walked[1], (LabelSlot{9700, 400, 18700, 5900}));
  EXPECT_EQ(walked[2], (LabelSlot{500, 6100, 9500, 11600}));
  EXPECT_EQ(walked[9], (LabelSlot{9700, 23200, 18700, 28700}));
}

// With rowOrder false, the index runs down a column first. The third column's x1 = 500 + 2 x 9200
// = 18900 and its x2 = 27900 lie beyond the 21000 page: the walk itself does not clip slots to the
// page.
TEST(PageSlots, ColumnOrderFillsEachColumnTopToBottom) {
  PageLayout layout = DefaultLayout();
  layout.rows = 2;
  layout.columns = 3;
  layout.rowOrder = false;
  const std::vector<LabelSlot> walked = Slots(layout);
  ASSERT_EQ(walked.size(), 6u);
  EXPECT_EQ(walked[0], (LabelSlot{500, 400, 9500, 5900}));
  EXPECT_EQ(walked[1], (LabelSlot{500, 6100, 9500, 11600}));
  EXPECT_EQ(walked[2], (LabelSlot{9700, 400, 18700, 5900}));
  EXPECT_EQ(walked[5], (LabelSlot{18900, 6100, 27900, 11600}));
}

// Mirrored slots have x1 > x2. The first column starts at 21000 - 500 = 20500 and ends 9000 to its
// left, at 11500; the next column starts one gap further left, at 11300.
TEST(PageSlots, MirrorPlacesColumnsFromTheRightEdge) {
  PageLayout layout = DefaultLayout();
  layout.mirror = true;
  const std::vector<LabelSlot> walked = Slots(layout);
  ASSERT_EQ(walked.size(), 10u);
  // W - left margin, then leftwards; row order still counts the first column first.
  EXPECT_EQ(walked[0], (LabelSlot{20500, 400, 11500, 5900}));
  EXPECT_EQ(walked[1], (LabelSlot{11300, 400, 2300, 5900}));
  EXPECT_EQ(walked[2], (LabelSlot{20500, 6100, 11500, 11600}));
}

// The x offset is added, not mirrored: +1 mm moves every slot 100 hundredths to the right whether
// or not the columns are mirrored.
TEST(PageSlots, OffsetsMoveEverySlotTheSameWayWithOrWithoutMirror) {
  for (bool mirror : {false, true}) {
    PageLayout layout = DefaultLayout();
    layout.mirror = mirror;
    const std::vector<LabelSlot> plain = Slots(layout);
    layout.xOffset = 1.0f;    // 8 dots
    layout.yOffset = -0.5f;   // -4 dots
    const std::vector<LabelSlot> moved = Slots(layout);
    ASSERT_EQ(plain.size(), moved.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(moved[i].x1, plain[i].x1 + 100) << mirror << " slot " << i;
      EXPECT_EQ(moved[i].x2, plain[i].x2 + 100);
      EXPECT_EQ(moved[i].y1, plain[i].y1 - 50);
      EXPECT_EQ(moved[i].y2, plain[i].y2 - 50);
    }
  }
}

// Gaps and margins in fractional millimetres become whole hundredths: 0.3 mm gives 30 and 2.1 mm
// gives 210, with no drift across three columns.
TEST(PageSlots, FractionalMillimetresStayOnTheirHundredths) {
  PageLayout layout = DefaultLayout();
  layout.labelWidth = 3390;  // 33.9 mm
  layout.horizontalGap = 2.1f;
  layout.leftMargin = 0.3f;
  layout.columns = 3;
  layout.rows = 1;
  const std::vector<LabelSlot> walked = Slots(layout);
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(walked[0].x1, 30);
  EXPECT_EQ(walked[1].x1, 30 + 3390 + 210);
  EXPECT_EQ(walked[2].x1, 30 + 2 * (3390 + 210));
}

// A partial walk must reproduce the full walk's slots for each order and mirror setting, not
// recompute them with different truncation.
TEST(PageSlots, APartOfThePageLiesWhereTheWholeWalkPutsIt) {
  // Rests that do not add up evenly, so each slot's place depends on the
  // truncations before it.
  PageLayout layout = DefaultLayout();
  // Sizes that do not divide evenly make each slot's place depend on the rounding of the slots
  // before it.
  layout.labelWidth = 1234.5f;
  layout.labelHeight = 777.7f;
  layout.horizontalGap = 0.333f;
  layout.verticalGap = 1.111f;
  layout.rows = 7;
  layout.columns = 9;
  for (bool rowOrder : {true, false})
    for (bool mirror : {false, true}) {
      layout.rowOrder = rowOrder;
      layout.mirror = mirror;
      const std::vector<LabelSlot> whole = Slots(layout);
      ASSERT_EQ(whole.size(), 63u);
      // Ranges are inclusive indices. {61, 99} reaches past the 63 slots, and the walk clamps it
      // to the last index, 62, as the expected slice at the next lines shows.
      for (const auto& [first, last] : std::vector<std::pair<int64_t, int64_t>>{{0, 62}, {5, 5}, {8, 9}, {17, 40}, {61, 99}}) {
        std::vector<LabelSlot> part;
        WalkPageSlots(layout, first, last, [&](const LabelSlot& slot) { part.push_back(slot); });
        const std::vector<LabelSlot> expected(whole.begin() + first, whole.begin() + std::min<int64_t>(last, 62) + 1);
        EXPECT_EQ(part, expected) << rowOrder << mirror << " " << first << "-" << last;
      }
    }
}

// Zero or negative rows or columns give an empty walk, not a negative count.
TEST(PageSlots, NoRowsOrColumnsGiveNoSlot) {
  PageLayout layout = DefaultLayout();
  layout.rows = 0;
  EXPECT_TRUE(Slots(layout).empty());
  layout.rows = 5;
  layout.columns = -2;
  EXPECT_TRUE(Slots(layout).empty());
}

}  // namespace

namespace {

using namespace label;

// Whether a slot lies wholly on its page, and on it once turned by 180
// degrees about the page centre.
bool OnPage(const PageLayout& layout, const LabelSlot& s) {
  // A slot's box is on the page when it starts at or after the top-left corner and ends within the
  // page's width and height.
  const auto on = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
    return l >= 0 && t >= 0 && r <= layout.pageWidth && b <= layout.pageHeight;
  };
  // Mirrored slots run right to left, so min and max restore the left and right edges before the
  // check.
  const int64_t l = std::min(s.x1, s.x2), r = std::max(s.x1, s.x2), t = s.y1, b = s.y2;
  return on(l, t, r, b) && on(layout.pageWidth - r, layout.pageHeight - b, layout.pageWidth - l, layout.pageHeight - t);
}

TEST(SlotsOnPage, KeepsTheRowsAndColumnsWhoseSlotsLieWhollyOnThePage) {
  struct Case {
    const char* name;
    PageLayout layout;
    int32_t rows, columns;  // kept
    LabelSlot first;        // the first slot walked, when any
  };
  const auto make = [](auto change) {
    PageLayout layout = DefaultLayout();
    change(layout);
    return layout;
  };
  // Worked cases: a -10 mm left margin puts column one at -1000, so only column two is kept, at
  // -1000 + 9000 + 200 = 8200. A -5 mm top margin drops row one, and row two starts at 5200.
  // Offset down 10.5 mm pushes row five's bottom to 29750 > 29700, so four rows are kept.
  const Case cases[] = {
      {"fits", DefaultLayout(), 5, 2, {500, 400, 9500, 5900}},
      {"typed beyond the page", make([](PageLayout& l) { l.rows = 12, l.columns = 5; }), 5, 2, {500, 400, 9500, 5900}},
      {"left margin below 0", make([](PageLayout& l) { l.leftMargin = -10; }), 5, 1, {8200, 400, 17200, 5900}},
      {"mirrored, left margin below 0", make([](PageLayout& l) { l.leftMargin = -10, l.mirror = true; }), 5, 1,
       {12800, 400, 3800, 5900}},
      {"top margin below 0", make([](PageLayout& l) { l.topMargin = -5; }), 4, 2, {500, 5200, 9500, 10700}},
      {"offset right", make([](PageLayout& l) { l.xOffset = 30; }), 5, 1, {3500, 400, 12500, 5900}},
      {"offset left, mirrored", make([](PageLayout& l) { l.xOffset = -30, l.mirror = true; }), 5, 1,
       {17500, 400, 8500, 5900}},
      {"offset down", make([](PageLayout& l) { l.yOffset = 10.5f; }), 4, 2, {500, 1450, 9500, 6950}},
      {"far offset", make([](PageLayout& l) { l.xOffset = 3e11f; }), 0, 0, {}},
      // Columns typed by the million come in from far left and reach the page.
      {"far offset back", make([](PageLayout& l) { l.xOffset = -3e11f, l.columns = 99999999; }), 5, 1, {}},
      {"landscape", make([](PageLayout& l) { std::swap(l.pageWidth, l.pageHeight), l.rows = 5, l.columns = 5; }), 3,
       3, {500, 400, 9500, 5900}},
      {"column order", make([](PageLayout& l) { l.rowOrder = false, l.topMargin = -5; }), 4, 2,
       {500, 5200, 9500, 10700}},
      {"a label larger than the page", make([](PageLayout& l) { l.labelWidth = 30000; }), 0, 0, {}},
      {"labels of no size stay in one place", make([](PageLayout& l) {
         // A label 0.1 hundredths across truncates to nothing, so all 99999999 x 99999999 slots
         // collapse onto the margin point and all stay on the page.
         l.labelWidth = l.labelHeight = 0.1f, l.horizontalGap = l.verticalGap = 0, l.rows = l.columns = 99999999;
       }),
       99999999, 99999999, {500, 400, 500, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SlotsOnPage returns a layout trimmed to the rows and columns on the page, together with the
    // first row and column kept of the original grid.
    const PageLayout kept = SlotsOnPage(c.layout);
    EXPECT_EQ(kept.rows, c.rows);
    EXPECT_EQ(kept.columns, c.columns);
    // With nothing kept there is no slot to check, and front() below would be invalid.
    if (c.rows == 0 || c.columns == 0) continue;
    std::vector<LabelSlot> walked;
    // Only the first 100 slots are walked, which keeps the huge grid cases cheap.
    WalkPageSlots(kept, 0, 99, [&](const LabelSlot& slot) { walked.push_back(slot); });
    if (c.first != LabelSlot{}) {
      EXPECT_EQ(walked.front(), c.first);
    }
    for (const LabelSlot& slot : walked) EXPECT_TRUE(OnPage(kept, slot)) << slot.x1 << " " << slot.y1;
    // The kept slots are the grid's own, in the grid's order.
    std::vector<LabelSlot> grid;
    WalkPageSlots(c.layout, 0, 999, [&](const LabelSlot& slot) { grid.push_back(slot); });
    const auto atGrid = [&](int64_t row, int64_t column) {
      // Row order lays out each row's columns one after another, and column order each column's
      // rows, so the flat index is row x columns + column, or column x rows + row.
      const int64_t inner = c.layout.rowOrder ? c.layout.columns : c.layout.rows;
      return grid.at(c.layout.rowOrder ? row * inner + column : column * inner + row);
    };
    if (int64_t{c.layout.rows} * c.layout.columns > 1000) continue;
    // The kept slots must be the original grid's slots, starting at the reported first row and
    // column and not shifted, so the kept range is a window onto the grid.
    EXPECT_EQ(walked.front(), atGrid(kept.firstRow, kept.firstColumn));
    // A line more at either end would leave the page.
    for (const int64_t row : {int64_t{kept.firstRow} - 1, int64_t{kept.firstRow} + kept.rows}) {
      if (row >= 0 && row < c.layout.rows) {
        EXPECT_FALSE(OnPage(c.layout, atGrid(row, kept.firstColumn))) << "row " << row;
      }
    }
    for (const int64_t column : {int64_t{kept.firstColumn} - 1, int64_t{kept.firstColumn} + kept.columns}) {
      if (column >= 0 && column < c.layout.columns) {
        EXPECT_FALSE(OnPage(c.layout, atGrid(kept.firstRow, column))) << "column " << column;
      }
    }
  }
}

// A label printer ignores the sheet's paper, grid, orientation and margins. Its page is the 40 x
// 25 mm label itself, holding one slot from 0,0 to 4000,2500.
TEST(PlanPrintSheet, ALabelPrinterGetsPagesOfTheLabelWithOneLabelEach) {
  SheetSettings sheet;
  sheet.labelPrinter = true;
  sheet.paperWidth = 210;
  sheet.paperHeight = 297;
  sheet.labelWidth = 40;
  sheet.labelHeight = 25;
  sheet.autoCompute = false;
  sheet.rows = 2;
  sheet.job.columns = 3;
  sheet.job.orientation = 1;
  sheet.job.leftMargin = sheet.job.topMargin = 5;
  SheetPlan plan = PlanPrintSheet(sheet);
  EXPECT_EQ(plan.paperWidth, 40);
  EXPECT_EQ(plan.paperHeight, 25);
  EXPECT_EQ(plan.orientation, 0);
  EXPECT_EQ(plan.layout.rows, 1);
  EXPECT_EQ(plan.layout.columns, 1);
  EXPECT_FALSE(plan.Cut());
  std::vector<LabelSlot> walked;
  WalkPageSlots(plan.layout, [&](const LabelSlot& slot) { walked.push_back(slot); });
  EXPECT_EQ(walked, (std::vector<LabelSlot>{{0, 0, 4000, 2500}}));
  // Any offset moves the one label off its page.
  sheet.job.xOffset = 0.125f;
  plan = PlanPrintSheet(sheet);
  EXPECT_FALSE(plan.HasSlots());
  sheet.job.xOffset = 0;
  // A label of zero height leaves the label printer no slot at all.
  sheet.labelHeight = 0;
  EXPECT_FALSE(PlanPrintSheet(sheet).HasSlots());
}

// The defaults: A4, 90 x 55 mm labels, gaps of 2 mm, margins of 4 and 5 mm.
SheetSettings DefaultSheet() {
  // Sizes are in millimetres here; PlanPrintSheet converts them to the layout's hundredths, as the
  // label printer's 4000 x 2500 slot above shows.
  SheetSettings sheet;
  sheet.paperWidth = 210;
  sheet.paperHeight = 297;
  sheet.labelWidth = 90;
  sheet.labelHeight = 55;
  sheet.job.horizontalGap = sheet.job.verticalGap = 2;
  sheet.job.topMargin = 4;
  sheet.job.leftMargin = 5;
  return sheet;
}

TEST(PlanPrintSheet, TypedRowsAndAutoComputedOnesAreCutAlike) {
  SheetSettings sheet = DefaultSheet();
  // Cut() is true when the layout keeps fewer rows or columns than the grid had.
  SheetPlan plan = PlanPrintSheet(sheet);
  EXPECT_EQ(plan.grid.rows, 5);
  EXPECT_EQ(plan.grid.columns, 2);
  EXPECT_FALSE(plan.Cut());
  // Auto-computed rows and columns fit the margins, not the offsets.
  sheet.job.yOffset = 10.5f;
  plan = PlanPrintSheet(sheet);
  EXPECT_EQ(plan.grid.rows, 5);
  EXPECT_EQ(plan.layout.rows, 4);
  EXPECT_TRUE(plan.Cut());
  sheet.job.yOffset = 0;
  // Typed rows and columns beyond the paper (9 x 3) are cut to the 5 x 2 that lie on it, just as
  // computed ones would be.
  sheet.autoCompute = false;
  sheet.rows = 9;
  sheet.job.columns = 3;
  plan = PlanPrintSheet(sheet);
  EXPECT_EQ(plan.layout.rows, 5);
  EXPECT_EQ(plan.layout.columns, 2);
  EXPECT_TRUE(plan.Cut());
}

// The page is exactly one label, so without printed boxes any offset pushes the outline off.
// Printed boxes are in millimetres from the label's corner, and only they must stay on the page.
TEST(SlotsOnPage, WhatALabelPrintsMustLieOnThePageNotItsOutline) {
  // A label printer's page of 40 x 25 mm holding one label.
  PageLayout page;
  page.pageWidth = 4000;
  page.pageHeight = 2500;
  page.labelWidth = 4000;
  page.labelHeight = 2500;
  page.rows = page.columns = 1;
  struct Case {
    const char* name;
    std::vector<PrintedBox> printed;
    float xOffset, yOffset;  // mm
    bool mirror;
    bool kept;
  };
  // The boxes end 5 mm from the right edge (at 35 of 40) and start 5 mm from the top, so moves up
  // to 5 mm are kept: 5.125 mm to the right puts a box end at 40.125.
  const std::vector<PrintedBox> inside = {{5, 5, 35, 12}, {5, 14, 30, 20}};
  const Case cases[] = {
      {"unmoved", inside, 0, 0, false, true},
      {"1 mm right and down", inside, 1, 1, false, true},
      {"1 mm left and up", inside, -1, -1, false, true},
      {"mirrored, 5 mm right", inside, 5, 0, true, true},
      {"a box pushed past the right edge", inside, 5.125f, 0, false, false},
      {"a box pushed past the top edge", inside, 0, -5.125f, false, false},
      // Only the part of a box within the label counts: beyond it nothing prints on the label.
      {"a box wider than the label", {{-3, 5, 45, 12}}, 0, 0, false, true},
      {"a box wider than the label, moved", {{-3, 5, 45, 12}}, 1, 0, false, false},
      {"a box wholly beside the label counts not", {{5, 5, 35, 12}, {41, 5, 50, 12}}, 4, 0, false, true},
      // Without a box inside the label its outline must lie on the page.
      {"no box", {}, 0, 0, false, true},
      {"no box, moved", {}, 0.125f, 0, false, false},
      {"only a box beside the label, moved", {{50, 5, 60, 12}}, 0.125f, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageLayout layout = page;
    // Each case starts from the same one-label page and changes only the boxes, offsets and
    // mirroring.
    layout.printed = c.printed;
    layout.xOffset = c.xOffset;
    layout.yOffset = c.yOffset;
    layout.mirror = c.mirror;
    const PageLayout kept = SlotsOnPage(layout);
    EXPECT_EQ(kept.rows > 0 && kept.columns > 0, c.kept);
  }

  // On a sheet, a column whose outline leaves the paper keeps printing
  // while its items stay on it.
  PageLayout sheet = DefaultLayout();
  // Three 70 mm columns fill the 210 mm page exactly. With no boxes, a 1 mm offset pushes the
  // third outline to 211 mm, so only two columns stay.
  sheet.columns = 3;
  sheet.leftMargin = 0;
  sheet.horizontalGap = 0;
  sheet.labelWidth = 7000;
  sheet.xOffset = 1;
  EXPECT_EQ(SlotsOnPage(sheet).columns, 2);
  // Boxes ending at 68 mm put the third column's ink at 140 + 68 + 1 = 209 mm, on the paper, so
  // all three columns stay. At 2.125 mm it reaches 210.125 mm and the third column goes again.
  sheet.printed = {{3, 2.5f, 67, 8.5f}, {28, 9.5f, 68, 35.5f}};
  EXPECT_EQ(SlotsOnPage(sheet).columns, 3);
  sheet.xOffset = 2.125f;
  EXPECT_EQ(SlotsOnPage(sheet).columns, 2);
}

TEST(PlanPrintSheet, UnderAutoComputeALabelLargerThanThePageGetsOneLineOfIt) {
  // The item from (5, 5) to (55, 35) mm lies on the paper, the label's far edge does not.
  const std::vector<PrintedBox> printed = {{5, 5, 55, 35}};
  struct Case {
    const char* name;
    std::function<void(SheetSettings&)> change;
    bool tallerThanPage, widerThanPage;
    int32_t rows, columns;  // of slots on the page
  };
  // Landscape makes the page 210 mm high, so a 250 mm label is too tall while three 90 mm columns
  // still fit the 297 mm width: 5 + 3 x 90 + 2 x 2 = 279.
  const Case cases[] = {
      {"wider", [](SheetSettings& s) { s.labelWidth = 250; }, false, true, 5, 1},
      {"higher", [](SheetSettings& s) { s.labelHeight = 320; }, true, false, 1, 2},
      {"wider and higher", [](SheetSettings& s) { s.labelWidth = 250, s.labelHeight = 320; }, true, true, 1, 1},
      {"higher than the turned page", [](SheetSettings& s) { s.labelHeight = 250, s.job.orientation = 1; }, true,
       false, 1, 3},
      {"fitting", [](SheetSettings&) {}, false, false, 5, 2},
      // Typed rows and columns are the user's: kept, the label still too wide.
      {"wider, typed", [](SheetSettings& s) { s.labelWidth = 250, s.autoCompute = false; }, false, true, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetSettings sheet = DefaultSheet();
    sheet.printed = printed;
    // The test types 5 rows and 1 column into every case. The auto-computed cases report their own
    // counts, such as 1 row by 2 columns for the tall label.
    sheet.rows = 5;
    sheet.job.columns = 1;
    c.change(sheet);
    const SheetPlan plan = PlanPrintSheet(sheet);
    EXPECT_EQ(plan.tallerThanPage, c.tallerThanPage);
    EXPECT_EQ(plan.widerThanPage, c.widerThanPage);
    EXPECT_EQ(plan.layout.rows, c.rows);
    EXPECT_EQ(plan.layout.columns, c.columns);
    // A one-line grid for an oversized label is what the plan computes, so nothing counts as cut
    // and no cause is named.
    EXPECT_FALSE(plan.Cut());
    EXPECT_EQ(plan.cause, NoSlotCause::None);
  }
}

TEST(PlanPrintSheet, WithoutALabelOnThePaperItNamesTheCause) {
  struct Case {
    const char* name;
    std::function<void(SheetSettings&)> change;
    NoSlotCause cause;
  };
  // The cases show a precedence. A label larger than the paper is named before offsets or margins,
  // and a left margin beyond the paper before an offset added to it. A label printer ignores
  // margins entirely, so a 300 mm margin still leaves its slot.
  const Case cases[] = {
      {"labels on the paper", [](SheetSettings&) {}, NoSlotCause::None},
      {"offsets", [](SheetSettings& s) { s.job.xOffset = 120; }, NoSlotCause::Offsets},
      {"offsets of a label printer", [](SheetSettings& s) { s.labelPrinter = true, s.job.yOffset = -0.125f; },
       NoSlotCause::Offsets},
      {"a label wider than the paper", [](SheetSettings& s) { s.labelWidth = 250; }, NoSlotCause::LabelLargerThanPaper},
      {"a label higher than the turned paper", [](SheetSettings& s) { s.labelHeight = 250, s.job.orientation = 1; },
       NoSlotCause::LabelLargerThanPaper},
      {"larger and moved", [](SheetSettings& s) { s.labelWidth = 250, s.job.xOffset = 5; },
       NoSlotCause::LabelLargerThanPaper},
      {"no rows typed", [](SheetSettings& s) { s.autoCompute = false, s.rows = 0; }, NoSlotCause::RowsAndColumns},
      {"a left margin beyond the paper", [](SheetSettings& s) { s.job.leftMargin = 300; }, NoSlotCause::LeftMargin},
      {"a left margin beyond the paper, grid typed",
       [](SheetSettings& s) { s.autoCompute = false, s.job.leftMargin = 215; }, NoSlotCause::LeftMargin},
      {"a left margin before the paper, grid typed",
       [](SheetSettings& s) { s.autoCompute = false, s.job.leftMargin = -100; }, NoSlotCause::LeftMargin},
      {"a mirrored left margin beyond the paper", [](SheetSettings& s) { s.job.mirror = true, s.job.leftMargin = 215; },
       NoSlotCause::LeftMargin},
      {"a top margin beyond the paper", [](SheetSettings& s) { s.job.topMargin = 300; }, NoSlotCause::TopMargin},
      {"both margins beyond the paper", [](SheetSettings& s) { s.job.topMargin = 300, s.job.leftMargin = 215; },
       NoSlotCause::Margins},
      {"a margin beyond the paper and moved", [](SheetSettings& s) { s.job.leftMargin = 215, s.job.xOffset = 5; },
       NoSlotCause::LeftMargin},
      // Without either one the label still leaves the paper.
      {"a margin and offsets together",
       [](SheetSettings& s) { s.labelWidth = 205, s.job.leftMargin = -3, s.job.xOffset = -3; }, NoSlotCause::Offsets},
      // A label printer's page has no margins.
      {"a label printer with a margin", [](SheetSettings& s) { s.labelPrinter = true, s.job.leftMargin = 300; },
       NoSlotCause::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetSettings sheet = DefaultSheet();
    // Every case starts from a 5 x 2 grid that fits, so the cause named comes from the single
    // change the case makes.
    sheet.job.columns = 2;
    sheet.rows = 5;
    c.change(sheet);
    const SheetPlan plan = PlanPrintSheet(sheet);
    // HasSlots and the cause must agree: a cause is named exactly when no slot is left.
    EXPECT_EQ(plan.HasSlots(), c.cause == NoSlotCause::None);
    EXPECT_EQ(plan.cause, c.cause);
  }
}

// The text counts printer dots of an eighth of a millimetre, and fractions of a dot are dropped:
// 8.9 dots give 1 mm and 0.8 dots give 0. Text that is not a number gives 0.
TEST(OffsetMillimetres, WholeDotsOfAnEighthOfAMillimetre) {
  EXPECT_FLOAT_EQ(OffsetMillimetres("8"), 1.0f);
  EXPECT_FLOAT_EQ(OffsetMillimetres("8.9"), 1.0f);
  EXPECT_FLOAT_EQ(OffsetMillimetres("0.8"), 0.0f);
  EXPECT_FLOAT_EQ(OffsetMillimetres("-4"), -0.5f);
  EXPECT_FLOAT_EQ(OffsetMillimetres("x"), 0.0f);
  // Far beyond any page, but a number.
  EXPECT_GT(OffsetMillimetres("2400000000000"), 1e8f);
}

}  // namespace
