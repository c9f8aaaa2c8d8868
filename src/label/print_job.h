// The print job: the marked rows of the print list printed as labels, laid
// out in rows and columns over pages, once per copy, each label with its
// text items, its barcode and its border or cut marks; the print counts go
// back to the goods database in one transaction once the printer accepted
// the whole document.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "barcode/barcode.h"
#include "label/label_settings.h"
#include "label/print_items.h"
#include "platform/list_view.h"
#include "platform/odbc.h"
#include "platform/print_surface.h"

namespace label {

// The product name the documents carry.
inline constexpr const char* kDocumentName = "Stelvane";

// Border kinds.
enum BorderKind : int32_t { BorderNone = 0, BorderOutline = 1, BorderCutLines = 2, BorderCutPoints = 3 };

// The settings the job reads from Settings.ini at every print; lengths in mm.
struct PrintJobSettings {
  bool upright = true;  // false turns the page content by 180 degrees
  float xOffset = 0;    // whole printer dots of 0.125 mm, in mm
  float yOffset = 0;
  bool barcodeTurned = false;  // barcmode 1: the barcode at 180 degrees
  int32_t symbology = 12;
  bool showBarcodeText = true;
  bool barcodeTextAbove = false;
  bool addCheckDigit = true;
  int32_t orientation = 0;  // 0 portrait, 1 landscape
  int32_t fallbackQuantity = 10;
  int32_t columns = 1;
  float horizontalGap = 0;
  float verticalGap = 0;
  float topMargin = 0;
  float leftMargin = 0;
  int32_t startPosition = 1;
  bool rowOrder = true;  // slots filled row by row, else column by column
  bool mirror = false;   // columns laid out from the right paper edge leftwards
  int32_t border = BorderNone;
  float lineSpacing = 0;
  int32_t shape = 0;       // of the label outline
  int32_t cornerSize = 0;  // 0.01 mm
};

// Reads the job settings and refreshes the stored fields of settings (paper,
// label size, shape, corner size, auto-compute, printer dialog).
PrintJobSettings ReadPrintJobSettings(LabelSettings& settings);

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

// FittingGrid for the design window: a count that comes out below 1 is
// warned about and set to 1.
LabelGrid AutoComputeGrid(int32_t orientation, float paperWidth, float paperHeight, float labelWidth,
                          float labelHeight, float horizontalGap, float verticalGap, float topMargin,
                          float leftMargin);

// A label slot in 0.01 mm between its start corner (x1, y1) and its end
// corner (x2, y2); with mirrored columns x2 lies left of x1.
struct LabelSlot {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  bool operator==(const LabelSlot&) const = default;
};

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
};

// The layout of the pages of a print on this paper with labels of this size
// (mm, the paper as portrait; the job's orientation turns it) and this grid.
PageLayout MakePageLayout(float paperWidth, float paperHeight, float labelWidth, float labelHeight,
                          const PrintJobSettings& job, int32_t rows, int32_t columns);

// The part of the layout's grid whose slots lie wholly on the page after the
// margins, gaps, offsets and mirror have placed them: its rows and columns
// count the lines kept. The slots that print on a page are exactly these;
// a page turned by 180 degrees keeps them on the page.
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
};

struct SheetPlan {
  float paperWidth = 0;  // mm, as portrait: the document's paper
  float paperHeight = 0;
  int32_t orientation = 0;
  LabelGrid grid;     // the rows and columns computed or typed
  PageLayout layout;  // the slots that print on each page
  // Rows or columns of the grid lie off the page and are left out.
  bool Cut() const { return layout.rows < grid.rows || layout.columns < grid.columns; }
  bool HasSlots() const { return layout.rows > 0 && layout.columns > 0; }
};

// Lays the labels out so that every slot lies on the page. A label printer
// gets pages of the label's size with one label each; a sheet keeps the
// computed or typed rows and columns as far as their slots lie on it.
SheetPlan PlanPrintSheet(const SheetSettings& sheet);

// A stored print offset in printer dots, as the job moves the labels: whole
// dots of 0.125 mm, in mm.
float OffsetMillimetres(const std::string& storedDots);

// Calls visit for the slots first to last of a page (0-based, in the order
// the job fills them). The slots before first are passed over without being
// visited one by one, so a page of millions of tiny slots costs only the
// slots printed.
void WalkPageSlots(const PageLayout& layout, int64_t first, int64_t last,
                   const std::function<void(const LabelSlot&)>& visit);
// Every slot of a page.
void WalkPageSlots(const PageLayout& layout, const std::function<void(const LabelSlot&)>& visit);

// The counts of the row being printed, which the list shows only now and
// then; a text item of those columns prints them.
struct LiveCounts {
  int row = -1;
  int lastPrintedColumn = -1;
  int totalPrintedColumn = -1;
  int64_t lastPrinted = 0;
  int64_t totalPrinted = 0;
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
};

// The barcode item's request for a label whose left and top edges are given
// in 0.01 mm.
barcode::BarcodeRequest BarcodeItemRequest(const SlotContext& context, const PrintItem& item, const std::string& data,
                                           int32_t labelLeft, int32_t labelTop);

// Draws one printed slot: the row's items (none when row is -1), then the
// border or cut marks.
void PrintLabelSlot(const SlotContext& context, const LabelSlot& slot, int row);

// Feedback of a running job: the main window's print button and progress
// bar. Every call may be left alone.
class PrintProgress {
 public:
  virtual ~PrintProgress() = default;
  // The job starts: the print button is disabled.
  virtual void Begin() {}
  // The bar is shown with this maximum, at position 0.
  virtual void Show(int64_t maximum) {}
  // One slot was walked.
  virtual void Step() {}
  // The window may show the steps so far: called about twenty times a
  // second and once at the end.
  virtual void Refresh() {}
  // The job ended: the bar is hidden at 0 and the button enabled again.
  virtual void End() {}
};

enum class PrintOutcome {
  Printed,            // the document went to the printer and its counts were recorded
  Cancelled,          // the printer dialog was cancelled
  Failed,             // the printer could not start or stopped printing; no count changed
  NoLabelSlot,        // not even one label fits on the page; nothing was printed
  NothingToPrint,     // no marked row asks for a whole label; nothing was printed
  CountsNotRecorded,  // printed, but the goods database did not take all of the counts
};

// How the job finds the goods row of a print list row for its counts: by
// the row's value, the goods row's ID (a list filled from the goods
// database), or by the goods number cell (a list from another data source,
// whose rows carry no ID of the goods database).
enum class CountRowsBy { Id, GoodsNumber };

// Prints the marked rows of the print list onto surface and reports the
// outcome in a message. The print counts go to goodsConnection (none: they
// stay in the list only) in one transaction after the printer accepted the
// document; a document that fails records nothing, and the list cells then
// show their old counts again. A count whose goods row is gone (or whose
// goods number several rows share) is reported with its labels, and its
// row shows its old counts. settings is the program's LabelSettings,
// refreshed from Settings.ini.
//
// Only labels whose slot lies wholly on the page are printed and counted
// (PlanPrintSheet): a label printer gets pages of the label's size with one
// label each, and rows or columns that margins, offsets, mirror or typed
// counts put off the paper are left out after one warning.
PrintOutcome PrintLabels(platform::PrintTarget& surface, platform::ListView& printList,
                         platform::DatabaseConnection* goodsConnection, LabelSettings& settings,
                         PrintProgress* progress = nullptr, CountRowsBy countBy = CountRowsBy::Id);

}  // namespace label
