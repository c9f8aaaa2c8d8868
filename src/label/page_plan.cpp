// Page planning: the labels that fit the paper, the slots of a page whose
// print lies wholly on it, and the walk over them in the order the job fills
// them.
#include "label/page_plan.h"

#include <algorithm>

#include "core/translation.h"
#include "label/print_messages.h"
#include "platform/dialogs.h"
#include "platform/units.h"

namespace label {

using platform::F32;
using platform::Trunc;
using platform::TruncF;

namespace {

// One axis of the slot grid: the start and end edge of the slot at index,
// advanced as the job advances them, so every slot lies where a walk from
// the first one would put it.
class SlotAxis {
 public:
  SlotAxis(int32_t start, double size, double step) : start_(start), size_(size), step_(step) { Seek(0); }

  void Seek(int64_t index) {
    index_ = 0;
    from_ = start_;
    to_ = TruncF(from_ + size_);
    while (index_ < index) Advance();
  }
  void Advance() {
    from_ = TruncF(to_ + step_);
    to_ = TruncF(from_ + size_);
    ++index_;
  }
  int64_t index() const { return index_; }
  int32_t from() const { return from_; }
  int32_t to() const { return to_; }

 private:
  int32_t start_;
  double size_, step_;
  int64_t index_ = 0;
  int32_t from_ = 0, to_ = 0;
};

// The two axes of a layout's grid, at its first row and column.
struct GridAxes {
  SlotAxis across, down;
};

GridAxes MakeGridAxes(const PageLayout& layout) {
  const double d = layout.mirror ? -1.0 : 1.0;
  const double leftMargin = static_cast<double>(layout.leftMargin) * 100.0;
  const int32_t columnStart = layout.mirror ? TruncF(layout.pageWidth - leftMargin) : TruncF(leftMargin);
  const int32_t rowStart = TruncF(static_cast<double>(layout.topMargin) * 100.0);
  return {SlotAxis(TruncF(columnStart + static_cast<double>(layout.xOffset) * 100.0), d * layout.labelWidth,
                   d * layout.horizontalGap * 100.0),
          SlotAxis(TruncF(rowStart + static_cast<double>(layout.yOffset) * 100.0), layout.labelHeight,
                   static_cast<double>(layout.verticalGap) * 100.0)};
}

// Lines walked at most to find the page: more would only come from labels
// of hundredths of a millimetre creeping in from far off the page.
constexpr int64_t kMostLinesWalked = 10000000;

struct LineRange {
  int64_t first = 0;
  int64_t count = 0;
};

// The edges of the printed boxes along one axis, in mm from the label's edge.
struct PrintedSpan {
  float from = 0;
  float to = 0;
};

// Whether what a label prints along one axis lies between 0 and extent. The
// label lies from low to high, its boxes are measured from base; only their
// parts within the label count, and without any the whole label does.
bool PrintedWithin(int32_t base, int32_t low, int32_t high, const std::vector<PrintedSpan>& spans, int32_t extent) {
  int64_t from = INT64_MAX, to = INT64_MIN;
  for (const PrintedSpan& span : spans) {
    const int32_t a = ItemBoxEdge(span.from, base), b = ItemBoxEdge(span.to, base);
    const int64_t boxFrom = std::max(std::min(a, b), low), boxTo = std::min(std::max(a, b), high);
    if (boxFrom > boxTo) continue;
    from = std::min(from, boxFrom);
    to = std::max(to, boxTo);
  }
  if (from > to) {
    from = low;
    to = high;
  }
  return from >= 0 && to <= extent;
}

// The lines of one axis (count of them from the axis's first) whose labels
// print wholly between 0 and extent; their boxes are measured from the
// line's lower edge, or from its start edge when fromStart. Each line starts
// where the one before it ends plus the step, so the lines move one way
// only, or stay where they are: those on the page follow each other.
LineRange LinesOnPage(SlotAxis axis, int64_t count, int32_t extent, const std::vector<PrintedSpan>& spans,
                      bool fromStart) {
  LineRange range;
  const auto lowest = [&axis] { return std::min(axis.from(), axis.to()); };
  const auto highest = [&axis] { return std::max(axis.from(), axis.to()); };
  int32_t previousEnd = axis.to();
  for (int64_t line = 0; line < count && line < kMostLinesWalked; ++line) {
    if (line > 0) axis.Advance();
    const bool on = PrintedWithin(fromStart ? axis.from() : lowest(), lowest(), highest(), spans, extent);
    if (on) {
      if (range.count == 0) range.first = line;
      ++range.count;
    } else if (range.count > 0) {
      break;
    }
    if (line == 0) continue;
    const int64_t moved = static_cast<int64_t>(axis.to()) - previousEnd;
    previousEnd = axis.to();
    // Lines that no longer move: every later one lies here too.
    if (moved == 0) {
      if (on) range.count = count - range.first;
      break;
    }
    // Past the page in the way the lines move: none comes back, as what a
    // label prints lies within it.
    if ((moved > 0 && lowest() > extent) || (moved < 0 && highest() < 0)) break;
  }
  return range;
}

// Whether two ranges, each given by its ends in any order, share a point.
bool Overlap(double a1, double a2, double b1, double b2) {
  return std::max(std::min(a1, a2), std::min(b1, b2)) <= std::min(std::max(a1, a2), std::max(b1, b2));
}

// The plan without the cause of a page without slots.
SheetPlan LayOutSheet(const SheetSettings& sheet) {
  SheetPlan plan;
  PrintJobSettings job = sheet.job;
  if (sheet.labelPrinter) {
    plan.paperWidth = sheet.labelWidth;
    plan.paperHeight = sheet.labelHeight;
    job.orientation = 0;
    job.horizontalGap = job.verticalGap = job.topMargin = job.leftMargin = 0;
    // A label of no size makes no page.
    const bool sized = sheet.labelWidth > 0 && sheet.labelHeight > 0;
    plan.grid = {sized ? 1 : 0, sized ? 1 : 0};
  } else {
    plan.paperWidth = sheet.paperWidth;
    plan.paperHeight = sheet.paperHeight;
    const LabelGrid fitting =
        FittingGrid(job.orientation, sheet.paperWidth, sheet.paperHeight, sheet.labelWidth, sheet.labelHeight,
                    job.horizontalGap, job.verticalGap, job.topMargin, job.leftMargin);
    plan.tallerThanPage = fitting.rows < 1;
    plan.widerThanPage = fitting.columns < 1;
    // Where not even one fits, one is laid out all the same.
    if (sheet.autoCompute)
      plan.grid = {std::max(fitting.rows, 1), std::max(fitting.columns, 1)};
    else
      plan.grid = {sheet.rows, job.columns};
  }
  plan.orientation = job.orientation;
  PageLayout layout = MakePageLayout(plan.paperWidth, plan.paperHeight, sheet.labelWidth, sheet.labelHeight, job,
                                     plan.grid.rows, plan.grid.columns);
  layout.printed = sheet.printed;
  plan.layout = SlotsOnPage(layout);
  return plan;
}

// Whether the labels would lie on the paper with the sheet changed.
bool SlotsWith(const SheetSettings& sheet, const std::function<void(SheetSettings&)>& change) {
  SheetSettings changed = sheet;
  change(changed);
  return LayOutSheet(changed).HasSlots();
}

NoSlotCause WhyNoSlot(const SheetSettings& sheet, const SheetPlan& plan) {
  // A setting is the cause when the labels would lie on the paper without it.
  const PrintJobSettings& job = sheet.job;
  const bool moved = job.xOffset != 0 || job.yOffset != 0;
  const bool left = !sheet.labelPrinter && job.leftMargin != 0, top = !sheet.labelPrinter && job.topMargin != 0;
  const auto unmoved = [](SheetSettings& s) { s.job.xOffset = s.job.yOffset = 0; };
  const auto noLeft = [](SheetSettings& s) { s.job.leftMargin = 0; };
  const auto noTop = [](SheetSettings& s) { s.job.topMargin = 0; };
  if (moved && SlotsWith(sheet, unmoved)) return NoSlotCause::Offsets;
  if (left && SlotsWith(sheet, noLeft)) return NoSlotCause::LeftMargin;
  if (top && SlotsWith(sheet, noTop)) return NoSlotCause::TopMargin;
  if (left && top && SlotsWith(sheet, [&](SheetSettings& s) { noLeft(s), noTop(s); }))
    return NoSlotCause::Margins;
  if (moved && (left || top) && SlotsWith(sheet, [&](SheetSettings& s) { unmoved(s), noLeft(s), noTop(s); }))
    return NoSlotCause::Offsets;
  if (plan.grid.rows < 1 || plan.grid.columns < 1) return NoSlotCause::RowsAndColumns;
  // The page as laid out; an unknown orientation has no paper to fit.
  float across = 0, down = 0;
  if (plan.orientation == 0) {
    across = plan.paperWidth;
    down = plan.paperHeight;
  } else if (plan.orientation == 1) {
    across = plan.paperHeight;
    down = plan.paperWidth;
  }
  if (static_cast<double>(across) - sheet.labelWidth < -1e-7 || static_cast<double>(down) - sheet.labelHeight < -1e-7)
    return NoSlotCause::LabelLargerThanPaper;
  return NoSlotCause::RowsAndColumns;
}

}  // namespace

int32_t ItemBoxEdge(float mm, int32_t labelEdge) {
  const float edgeMm = F32(static_cast<double>(labelEdge) / 100.0);
  return Trunc(F32(static_cast<double>(F32(static_cast<double>(mm) + edgeMm)) * 100.0));
}

int32_t CountFittingLabels(float total, float size, float margin, float gap) {
  const double step = static_cast<double>(size) + gap;
  if ((static_cast<double>(total) - margin) - size < -1e-7) return -1;
  // Labels that take no room would count forever.
  if (step <= 0) return -1;
  int32_t n = 1;
  float rest = F32(static_cast<double>(total) - margin - size - gap);
  while (static_cast<double>(rest) - step >= -1e-7) {
    const float next = F32(static_cast<double>(rest) - size - gap);
    if (!(next < rest)) break;  // a step too small for the float to tell
    ++n;
    rest = next;
  }
  if (rest >= size) ++n;
  return n;
}

LabelGrid FittingGrid(int32_t orientation, float paperWidth, float paperHeight, float labelWidth, float labelHeight,
                      float horizontalGap, float verticalGap, float topMargin, float leftMargin) {
  float pageWidth = 0, pageHeight = 0;
  if (orientation == 0) {
    pageWidth = paperWidth;
    pageHeight = paperHeight;
  } else if (orientation == 1) {
    pageWidth = paperHeight;
    pageHeight = paperWidth;
  }
  LabelGrid grid;
  grid.rows = CountFittingLabels(pageHeight, labelHeight, topMargin, verticalGap);
  grid.columns = CountFittingLabels(pageWidth, labelWidth, leftMargin, horizontalGap);
  return grid;
}

LabelGrid AutoComputeGrid(int32_t orientation, float paperWidth, float paperHeight, float labelWidth,
                          float labelHeight, float horizontalGap, float verticalGap, float topMargin,
                          float leftMargin) {
  LabelGrid grid = FittingGrid(orientation, paperWidth, paperHeight, labelWidth, labelHeight, horizontalGap,
                               verticalGap, topMargin, leftMargin);
  if (grid.rows <= 0) {
    ShowPaperSmallerThanLabel();
    grid.rows = 1;
  }
  if (grid.columns <= 0) {
    ShowPaperSmallerThanLabel();
    grid.columns = 1;
  }
  return grid;
}

void ShowPaperSmallerThanLabel() {
  platform::ShowMessage(core::Translated("ProjectWinInfo10", "警告：纸张尺寸小于标签尺寸！"),
                        core::Translated("ProjectWinInfoa", "提示"), platform::MessageButtons::Ok,
                        platform::MessageIcon::Warning);
}

PageLayout MakePageLayout(float paperWidth, float paperHeight, float labelWidth, float labelHeight,
                          const PrintJobSettings& job, int32_t rows, int32_t columns) {
  PageLayout layout;
  layout.pageWidth = TruncF(static_cast<double>(paperWidth) * 100.0);
  layout.pageHeight = TruncF(static_cast<double>(paperHeight) * 100.0);
  if (job.orientation == 1) std::swap(layout.pageWidth, layout.pageHeight);
  layout.labelWidth = F32(static_cast<double>(labelWidth) * 100.0);
  layout.labelHeight = F32(static_cast<double>(labelHeight) * 100.0);
  layout.rows = rows;
  layout.columns = columns;
  layout.horizontalGap = job.horizontalGap;
  layout.verticalGap = job.verticalGap;
  layout.topMargin = job.topMargin;
  layout.leftMargin = job.leftMargin;
  layout.xOffset = job.xOffset;
  layout.yOffset = job.yOffset;
  layout.mirror = job.mirror;
  layout.rowOrder = job.rowOrder;
  return layout;
}

PageLayout SlotsOnPage(const PageLayout& layout) {
  PageLayout kept = layout;
  kept.rows = kept.columns = 0;
  if (layout.rows < 1 || layout.columns < 1) return kept;
  // The boxes that reach into the label, each axis's edges apart.
  std::vector<PrintedSpan> across, down;
  const double labelWidthMm = layout.labelWidth / 100.0, labelHeightMm = layout.labelHeight / 100.0;
  for (const PrintedBox& box : layout.printed) {
    if (!Overlap(box.left, box.right, 0, labelWidthMm) || !Overlap(box.top, box.bottom, 0, labelHeightMm)) continue;
    across.push_back({box.left, box.right});
    down.push_back({box.top, box.bottom});
  }
  GridAxes axes = MakeGridAxes(layout);
  axes.across.Seek(layout.firstColumn);
  axes.down.Seek(layout.firstRow);
  // The job measures the boxes from a label's left edge and its start row edge.
  const LineRange columns = LinesOnPage(axes.across, layout.columns, layout.pageWidth, across, false);
  const LineRange rows = LinesOnPage(axes.down, layout.rows, layout.pageHeight, down, true);
  if (columns.count == 0 || rows.count == 0) return kept;
  kept.firstColumn = static_cast<int32_t>(layout.firstColumn + columns.first);
  kept.firstRow = static_cast<int32_t>(layout.firstRow + rows.first);
  kept.columns = static_cast<int32_t>(columns.count);
  kept.rows = static_cast<int32_t>(rows.count);
  return kept;
}

SheetPlan PlanPrintSheet(const SheetSettings& sheet) {
  SheetPlan plan = LayOutSheet(sheet);
  if (!plan.HasSlots()) plan.cause = WhyNoSlot(sheet, plan);
  return plan;
}

void WalkPageSlots(const PageLayout& layout, int64_t first, int64_t last,
                   const std::function<void(const LabelSlot&)>& visit) {
  if (layout.rows < 1 || layout.columns < 1) return;
  last = std::min(last, static_cast<int64_t>(layout.rows) * layout.columns - 1);
  first = std::max<int64_t>(first, 0);
  if (first > last) return;
  GridAxes axes = MakeGridAxes(layout);
  SlotAxis& across = axes.across;
  SlotAxis& down = axes.down;
  // Row order fills a row across before moving down; column order the other way.
  SlotAxis& inner = layout.rowOrder ? across : down;
  SlotAxis& outer = layout.rowOrder ? down : across;
  const int64_t innerCount = layout.rowOrder ? layout.columns : layout.rows;
  const int64_t innerFirst = layout.rowOrder ? layout.firstColumn : layout.firstRow;
  const int64_t outerFirst = layout.rowOrder ? layout.firstRow : layout.firstColumn;
  outer.Seek(outerFirst + first / innerCount);
  inner.Seek(innerFirst + first % innerCount);
  for (int64_t slot = first;; ++slot) {
    visit(LabelSlot{across.from(), down.from(), across.to(), down.to()});
    if (slot == last) break;
    if (inner.index() + 1 < innerFirst + innerCount) {
      inner.Advance();
    } else {
      inner.Seek(innerFirst);
      outer.Advance();
    }
  }
}

void WalkPageSlots(const PageLayout& layout, const std::function<void(const LabelSlot&)>& visit) {
  WalkPageSlots(layout, 0, static_cast<int64_t>(std::max(layout.rows, 0)) * std::max(layout.columns, 0) - 1, visit);
}

}  // namespace label
