// The print job: the marked rows of the print list printed as labels, laid
// out in rows and columns over pages, once per copy, each label with its
// text items, its barcode and its border or cut marks; the print counts go
// back to the goods database in one transaction once the printer accepted
// the whole document.
#pragma once

#include <cstdint>

#include "label/label_settings.h"
#include "label/print_outcome.h"
#include "label/print_rows.h"
#include "platform/list_view.h"
#include "platform/odbc.h"
#include "platform/print_surface.h"

namespace label {

// The product name the documents carry.
inline constexpr const char* kDocumentName = "Stelvane";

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
  // After the closing message: the counts found marked rows whose goods
  // rows are gone, so the list no longer shows the database.
  virtual void RowsGone() {}
};

// Prints the marked rows of the print list onto surface and reports the
// outcome in a message. The print counts go to goodsConnection (none: they
// stay in the list only) in one transaction after the printer accepted the
// document; a document that fails records nothing, and the list cells then
// show their old counts again. A job for the print service waits held until
// its counts are written, together with a record of the job, and is then
// let go; counts that cannot be written cancel it, and nothing prints. A
// count whose goods row is gone (or whose goods number several rows share)
// is reported with its labels, and its row shows its old counts. settings is the program's LabelSettings,
// refreshed from Settings.ini.
//
// A job prints at most kMostJobLabels labels, all copies together; a larger
// one is refused before anything prints. While it prints, Esc or closing a
// window asks whether to stop: a stopped job keeps, prints and counts
// nothing (its PDF file removed, no job handed to the print service).
//
// Only labels whose slot lies wholly on the page are printed and counted
// (PlanPrintSheet): a label printer gets pages of the label's size with one
// label each, and rows or columns that margins, offsets, mirror or typed
// counts put off the paper are left out after one warning.
PrintOutcome PrintLabels(platform::PrintTarget& surface, platform::ListView& printList,
                         platform::DatabaseConnection* goodsConnection, LabelSettings& settings,
                         PrintProgress* progress = nullptr, CountRowsBy countBy = CountRowsBy::Id);

}  // namespace label
