// Page planning: how many labels fit the paper, the slots of a page in
// 0.01 mm, and the walk over them in the order the job fills them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "label/print_job_settings.h"

namespace label {

// The largest n with margin + n * size + (n - 1) * gap <= total; -1 when not
// even one label fits, and when size + gap is not positive.
int32_t CountFittingLabels(float total, float size, float margin, float gap);

struct LabelGrid {
  int32_t rows = 0;
  int32_t columns = 0;
};

// Rows and columns that fit the paper in the orientation (0 portrait, 1
// landscape, any other no paper); a count below 1 when not even one fits.
LabelGrid FittingGrid(int32_t orientation, float paperWidth, float paperHeight, float labelWidth, float labelHeight,
                      float horizontalGap, float verticalGap, float topMargin, float leftMargin);

// FittingGrid where a count that comes out below 1 is warned about and set
// to 1.
LabelGrid AutoComputeGrid(int32_t orientation, float paperWidth, float paperHeight, float labelWidth,
                          float labelHeight, float horizontalGap, float verticalGap, float topMargin,
                          float leftMargin);

// The warning that not even one label fits across or down the paper.
void ShowPaperSmallerThanLabel();

// A label slot in 0.01 mm between its start corner (x1, y1) and its end
// corner (x2, y2); with mirrored columns x2 lies left of x1.
struct LabelSlot {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  bool operator==(const LabelSlot&) const = default;
};

// Where a label draws, in mm from the label's top-left corner: from (left,
// top) to (right, bottom).
struct PrintedBox {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

// An item box edge in 0.01 mm: mm from the label's edge, which lies at
// labelEdge (0.01 mm), as the job draws it.
int32_t ItemBoxEdge(float mm, int32_t labelEdge);

// One page's layout in 0.01 mm (the page size as printed, turned for
// landscape) and the settings that place the slots.
struct PageLayout {
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  float labelWidth = 0;  // 0.01 mm
  float labelHeight = 0;
  int32_t rows = 0;
  int32_t columns = 0;
  float horizontalGap = 0;  // mm
  float verticalGap = 0;
  float topMargin = 0;
  float leftMargin = 0;
  float xOffset = 0;
  float yOffset = 0;
  bool mirror = false;
  bool rowOrder = true;
  // The grid's rows and columns before these lie off the page: the page's
  // slots start at this row and column of the grid.
  int32_t firstRow = 0;
  int32_t firstColumn = 0;
  // Where a label draws (LabelExtents). A label is on the page when the
  // parts of these boxes within the label are: its outline and cut marks
  // may be cut by the paper edge. Without a box inside the label the whole
  // label must be on it.
  std::vector<PrintedBox> printed;
};

// The layout of the pages of a print on this paper with labels of this size
// (mm, the paper as portrait; the job's orientation turns it) and this grid.
PageLayout MakePageLayout(float paperWidth, float paperHeight, float labelWidth, float labelHeight,
                          const PrintJobSettings& job, int32_t rows, int32_t columns);

// The part of the layout's grid whose labels lie on the page (what they
// print lies wholly on it) after the margins, gaps, offsets and mirror have
// placed them: its rows and columns count the lines kept. The slots that
// print on a page are exactly these; a page turned by 180 degrees keeps them
// on the page.
PageLayout SlotsOnPage(const PageLayout& layout);

// Everything that places the labels of a print on its pages, as the job
// reads it from Settings.ini and the design window from its controls.
struct SheetSettings {
  bool labelPrinter = false;  // pages of the label's size, one label each
  float paperWidth = 0;       // mm, as portrait
  float paperHeight = 0;
  float labelWidth = 0;  // mm
  float labelHeight = 0;
  bool autoCompute = true;
  int32_t rows = 0;      // typed rows, used without auto-compute
  PrintJobSettings job;  // orientation, typed columns, gaps, margins, offsets, mirror, order
  std::vector<PrintedBox> printed;  // where each label draws
};

// Why no label lies on the paper.
enum class NoSlotCause { None, Offsets, LeftMargin, TopMargin, Margins, LabelLargerThanPaper, RowsAndColumns };

struct SheetPlan {
  float paperWidth = 0;  // mm, as portrait: the document's paper
  float paperHeight = 0;
  int32_t orientation = 0;
  LabelGrid grid;     // the rows and columns computed or typed
  PageLayout layout;  // the slots that print on each page
  // Not even one row (column) of labels fits the paper: auto-compute lays
  // out one all the same, typed rows (columns) are kept, and what the labels
  // draw decides whether they print.
  bool tallerThanPage = false;
  bool widerThanPage = false;
  // Rows or columns of the grid lie off the page and are left out.
  bool Cut() const { return layout.rows < grid.rows || layout.columns < grid.columns; }
  bool HasSlots() const { return layout.rows > 0 && layout.columns > 0; }
  // None while there are slots; else the setting to look at: the offsets
  // when without them labels would lie on the paper, else the left or top
  // margin (or both) likewise, else rows or columns typed below 1, else a
  // label larger than the page, else the rows and columns.
  NoSlotCause cause = NoSlotCause::None;
};

// Lays the labels out so that what every slot draws lies on the page. A label printer
// gets pages of the label's size with one label each; a sheet keeps the
// computed or typed rows and columns as far as their slots lie on it. Under
// auto-compute a label larger than the page gets one row (column) all the
// same, as AutoComputeGrid gives it, without its warning.
SheetPlan PlanPrintSheet(const SheetSettings& sheet);

// Calls visit for the slots first to last of a page (0-based, in the order
// the job fills them). The slots before first are passed over without being
// visited one by one, so a page of millions of tiny slots costs only the
// slots printed.
void WalkPageSlots(const PageLayout& layout, int64_t first, int64_t last,
                   const std::function<void(const LabelSlot&)>& visit);
// Every slot of a page.
void WalkPageSlots(const PageLayout& layout, const std::function<void(const LabelSlot&)>& visit);

}  // namespace label
