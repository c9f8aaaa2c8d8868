// One printed label: its text items, its barcode and its border or cut marks
// drawn in its slot.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "barcode/barcode.h"
#include "label/page_plan.h"
#include "label/print_items.h"
#include "label/print_job_settings.h"
#include "platform/list_view.h"
#include "platform/print_surface.h"

namespace label {

// The counts of the row being printed, which the list shows only now and
// then; a text item of those columns prints them.
struct LiveCounts {
  int row = -1;
  int lastPrintedColumn = -1;
  int totalPrintedColumn = -1;
  int64_t lastPrinted = 0;
  int64_t totalPrinted = 0;
  bool totalGrows = true;  // false: the total prints as the list holds it
};

// The lines the texts of each text item break into, each text broken once
// a job: captions and many values come back on label after label.
class PrintedLinesCache {
 public:
  const std::vector<std::string>& Lines(platform::ShapeSurface& surface, const PrintItem& item,
                                        const std::string& text);

 private:
  std::unordered_map<const PrintItem*, std::unordered_map<std::string, std::vector<std::string>>> items_;
};

// The list cells whose texts print as one line as they stand, row by row
// and item by item: the measure before the print breaks every text, and
// the print then breaks none of these again.
class OneLineCells {
 public:
  void Reset(int rows, size_t items);
  void Mark(int row, size_t item);
  bool Marked(int row, size_t item) const {
    const size_t at = static_cast<size_t>(row) * items_ + item;
    return row >= 0 && item < items_ && at < marks_.size() && marks_[at];
  }

 private:
  size_t items_ = 0;
  std::vector<bool> marks_;
};

// What the job needs to draw one slot.
struct SlotContext {
  platform::ShapeSurface* surface = nullptr;
  platform::ListView* printList = nullptr;
  const std::vector<PrintItem>* items = nullptr;
  const PrintJobSettings* job = nullptr;
  int32_t pageWidth = 0;     // 0.01 mm
  int32_t pageHeight = 0;
  const LiveCounts* live = nullptr;
  mutable PrintedLinesCache lines;  // of this job's items
  // Cells known to print as one line (none known: each text is broken).
  const OneLineCells* oneLine = nullptr;
};

// An item's box in 0.01 mm.
struct ItemBox {
  int32_t left, top, right, bottom;
};

// The box of an item on a label whose left and top edges are given in
// 0.01 mm, and the font it prints in.
ItemBox PrintItemBox(const PrintItem& item, int32_t labelLeft, int32_t labelTop);
platform::FontSpec PrintItemFont(const PrintItem& item);

// The barcode item's request for a label whose left and top edges are given
// in 0.01 mm.
barcode::BarcodeRequest BarcodeItemRequest(const SlotContext& context, const PrintItem& item, const std::string& data,
                                           int32_t labelLeft, int32_t labelTop);

// Draws one item of a label whose left and top edges are given in 0.01 mm:
// a text item's text or the barcode item's symbol for data text.
void DrawLabelItem(const SlotContext& context, const PrintItem& item, const std::string& text, int32_t labelLeft,
                   int32_t labelTop);

// Draws one printed slot: the row's items (none when row is -1), then the
// border or cut marks.
void PrintLabelSlot(const SlotContext& context, const LabelSlot& slot, int row);

}  // namespace label
