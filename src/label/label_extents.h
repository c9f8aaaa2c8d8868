// Where the items of a label draw: each item is drawn as the print job
// draws it, onto a surface that keeps only where its ink goes, so the rule
// about what lies on the label and the drawing cannot disagree. The print
// job refuses a print whose items run past the label's edges, and lays the
// labels out so that what they draw lies on the paper; the design window
// warns of such items at OK.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "label/page_plan.h"
#include "label/print_items.h"
#include "label/print_job_settings.h"
#include "label/print_rows.h"
#include "label/print_slot.h"
#include "platform/extent_surface.h"
#include "platform/list_view.h"

namespace label {

// The edges of a label, as flags, named as the label is designed (upright).
enum LabelEdge : int32_t { EdgeLeft = 1, EdgeRight = 2, EdgeTop = 4, EdgeBottom = 8 };

// An item whose drawing runs past the label's edges.
struct ItemOverrun {
  std::string name;  // its shown name, GBK
  int32_t edges = 0;  // LabelEdge flags
  // The first print list row (from 1) whose data ran past them, and its
  // goods name; 0 when no row's data did (the design's stand-in texts, or
  // an item that crosses with the data of every row, two or more).
  int64_t row = 0;
  std::string rowName;
  bool operator==(const ItemOverrun&) const = default;
};

class LabelExtents {
 public:
  // Labels of width x height mm drawn with the job's settings (barcode
  // options, line spacing, turned page).
  LabelExtents(float labelWidth, float labelHeight, const PrintJobSettings& job);
  LabelExtents(const LabelExtents&) = delete;
  LabelExtents& operator=(const LabelExtents&) = delete;

  // Draws the item with this text (a text item's text, the barcode's data)
  // on a label and keeps where its ink went. A text measured before for the
  // item is not drawn again. row (from 1) and rowName name the print list
  // row the text comes from, if any.
  void Measure(const PrintItem& item, const std::string& text, int64_t row = 0, const std::string& rowName = {});

  // Measure for the text of a list cell (row from 0, named rowName), the
  // item's at index of the items:
  // a text item's text that prints as one line as it stands is marked so in
  // OneLine, so the print need not break it again.
  void MeasureCell(int row, size_t index, const PrintItem& item, const std::string& text,
                   const std::string& rowName);
  void ResetOneLine(int rows, size_t items) { oneLine_.Reset(rows, items); }
  const OneLineCells& OneLine() const { return oneLine_; }
  OneLineCells TakeOneLine() { return std::move(oneLine_); }

  // The items whose ink ran past the label's edges, in the order first
  // found, each once with every edge it crossed.
  std::vector<ItemOverrun> Overruns() const;

  // Where the ink of every item measured lies, in mm from the label's
  // top-left corner as designed, cut to the label: one box, none when
  // nothing was drawn.
  std::vector<PrintedBox> Drawn() const;

 private:
  // Where the item's ink goes with this text, in pixels as drawn.
  platform::ExtentSurface::Extent DrawnInk(const PrintItem& item, const std::string& text);

  // An EAN-13 symbol of so many digits: the ink of its bars and where its
  // digits are written; usable false when its texts are not its digits one
  // by one.
  struct DigitLayout {
    size_t digits = 0;
    platform::ExtentSurface::Extent bars;
    std::vector<platform::ExtentSurface::TextWrite> writes;
    bool usable = false;
  };

  platform::ExtentSurface surface_;
  PrintJobSettings job_;
  SlotContext context_;
  float labelWidth_ = 0;  // mm
  float labelHeight_ = 0;
  int32_t widthPixels_ = 0;  // the label's, on the surface
  int32_t heightPixels_ = 0;
  struct MeasuredItem {
    const PrintItem* item;
    std::unordered_map<std::string, int32_t> edges;  // by text: the edges it crossed
    int64_t lastRow = 0;     // the rows whose texts were measured: the last, how many
    int64_t rows = 0;
    bool rowWithin = false;  // a row's text lay on the label
  };
  std::vector<MeasuredItem> measured_;
  std::vector<ItemOverrun> overruns_;
  OneLineCells oneLine_;
  std::vector<DigitLayout> digitLayouts_;
  std::vector<size_t> overrunItems_;  // each overrun's entry in measured_
  platform::ExtentSurface::Extent drawn_;  // in pixels, as designed
};

// Whether texts are broken into lines on surface as the measure breaks
// them, so the print may take the measure's lines.
bool BreaksTextsAsMeasured(platform::ShapeSurface& surface);

// Each item on a line of its own after a line break, with the edges it
// crosses, after the row whose data made it cross: "第5行[橄榄油] 品名：右边、底边"
// (GBK, translated).
std::string OverrunLines(const std::vector<ItemOverrun>& overruns);

// What the labels of a print draw: every item measured with each text the
// rows that print give it. The marked rows print in list order, each as
// many labels as its quantity, until quantity labels are printed; the print
// counts a text item shows are measured for a row's first and last label.
// An item that crosses an edge is named with the first row whose text made
// it cross (and the row's goods name, from nameColumn).
void MeasurePrintedLabels(LabelExtents& extents, const platform::ListView& printList,
                          const RowCursor::Columns& columns, const std::vector<PrintItem>& items, int64_t quantity,
                          int nameColumn = -1);

}  // namespace label
