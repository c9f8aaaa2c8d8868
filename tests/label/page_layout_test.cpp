#include <gtest/gtest.h>

#include "label/print_job.h"
#include "label_test_fixture.h"

namespace {

using namespace label;

TEST(CountFittingLabels, LargestCountThatFits) {
  struct Case {
    float total, size, margin, gap;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {297, 55, 4, 2, 5},      {112, 55, 0, 2, 2},   {210, 90, 5, 2, 2},   {210, 70, 0, 0, 3},
      {297, 37.125f, 0, 0, 8}, {297, 37, 0.5f, 0, 8}, {55, 55, 0, 0, 1},   {54.99f, 55, 0, 0, -1},
      {50, 55, 0, 2, -1},      {112, 55, 0, 3, 1},   {111, 55, 0, 1, 2},   {60, 55, 4, 2, 1},
      {0, 0, 0, 1, 1},  // a label of no size still fits once
  };
  for (const Case& c : cases)
    EXPECT_EQ(CountFittingLabels(c.total, c.size, c.margin, c.gap), c.expected)
        << c.total << " " << c.size << " " << c.margin << " " << c.gap;
}

TEST(CountFittingLabels, NothingFitsWhenALabelTakesNoRoom) {
  // Size plus gap not above zero would never stop counting.
  EXPECT_EQ(CountFittingLabels(297, 0, 0, 0), -1);
  EXPECT_EQ(CountFittingLabels(297, 55, 0, -55), -1);
  EXPECT_EQ(CountFittingLabels(297, 55, 0, -60), -1);
  // A step too small to change the running rest ends the count.
  EXPECT_GT(CountFittingLabels(297, 0, 0, 1e-6f), 0);
}

class AutoComputeGridTest : public labeltest::ProgramDirTest {};

TEST_F(AutoComputeGridTest, DefaultsGiveFiveRowsAndTwoColumns) {
  const LabelGrid grid = AutoComputeGrid(0, 210, 297, 90, 55, 2, 2, 4, 5);
  EXPECT_EQ(grid.rows, 5);
  EXPECT_EQ(grid.columns, 2);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(AutoComputeGridTest, LandscapeSwapsThePaper) {
  const LabelGrid grid = AutoComputeGrid(1, 210, 297, 90, 55, 2, 2, 4, 5);
  EXPECT_EQ(grid.rows, 3);     // 210 high: 4 + 3 x 55 + 2 x 2
  EXPECT_EQ(grid.columns, 3);  // 297 wide: 5 + 3 x 90 + 2 x 2
}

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
  const LabelGrid grid = AutoComputeGrid(0, 210, 50, 90, 55, 2, 2, 4, 5);
  EXPECT_EQ(grid.rows, 1);
  EXPECT_EQ(grid.columns, 2);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(AutoComputeGridTest, AnUnknownOrientationHasNoPaper) {
  const LabelGrid grid = AutoComputeGrid(2, 210, 297, 90, 55, 2, 2, 4, 5);
  EXPECT_EQ(grid.rows, 1);
  EXPECT_EQ(grid.columns, 1);
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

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

std::vector<LabelSlot> Slots(const PageLayout& layout) {
  std::vector<LabelSlot> walked;
  WalkPageSlots(layout, [&](const LabelSlot& slot) { walked.push_back(slot); });
  return walked;
}

TEST(PageSlots, RowOrderFillsEachRowLeftToRight) {
  const std::vector<LabelSlot> walked = Slots(DefaultLayout());
  ASSERT_EQ(walked.size(), 10u);
  EXPECT_EQ(walked[0], (LabelSlot{500, 400, 9500, 5900}));
  EXPECT_EQ(walked[1], (LabelSlot{9700, 400, 18700, 5900}));
  EXPECT_EQ(walked[2], (LabelSlot{500, 6100, 9500, 11600}));
  EXPECT_EQ(walked[9], (LabelSlot{9700, 23200, 18700, 28700}));
}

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

TEST(PageSlots, APartOfThePageLiesWhereTheWholeWalkPutsIt) {
  // Rests that do not add up evenly, so each slot's place depends on the
  // truncations before it.
  PageLayout layout = DefaultLayout();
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
      for (const auto& [first, last] : std::vector<std::pair<int64_t, int64_t>>{{0, 62}, {5, 5}, {8, 9}, {17, 40}, {61, 99}}) {
        std::vector<LabelSlot> part;
        WalkPageSlots(layout, first, last, [&](const LabelSlot& slot) { part.push_back(slot); });
        const std::vector<LabelSlot> expected(whole.begin() + first, whole.begin() + std::min<int64_t>(last, 62) + 1);
        EXPECT_EQ(part, expected) << rowOrder << mirror << " " << first << "-" << last;
      }
    }
}

TEST(PageSlots, NoRowsOrColumnsGiveNoSlot) {
  PageLayout layout = DefaultLayout();
  layout.rows = 0;
  EXPECT_TRUE(Slots(layout).empty());
  layout.rows = 5;
  layout.columns = -2;
  EXPECT_TRUE(Slots(layout).empty());
}

}  // namespace
