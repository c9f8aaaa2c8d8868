// Printing the goods of the current program directory into a PDF file as the
// print page would: the print list, user columns included, filled by the
// print page's own fill from the goods database with every row marked at
// one quantity, then the real print job on a PDF print surface
// with no printer dialog, whatever Settings.ini says, as the program prints
// with the dialog off. Every message is answered and
// recorded, from the list fill on; a list that cannot be read whole is not
// printed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "label/print_job.h"
#include "platform/list_view.h"
#include "support/window_steps.h"

namespace testsupport {

// Adds the print page's columns, titled through the language file and
// aligned as the print page aligns them.
void AddPrintPageColumns(platform::ListView& list);

// The print list's column of the language key, its built-in title (UTF-8)
// standing in for a missing key; -1 when the list has none.
int PrintListColumn(platform::ListView& list, const char* key, const char* title);

// The last and total print counts each row of the print list shows, as
// "last/total".
std::vector<std::string> ShownPrintCounts(platform::ListView& list);

struct PdfPrintResult {
  bool opened = false;    // the goods database could be opened
  bool listRead = false;  // the print list was read whole (else nothing is printed)
  label::PrintOutcome outcome = label::PrintOutcome::Failed;
  int rows = 0;        // goods rows in the print list
  int64_t labels = 0;  // labels asked for
  std::vector<std::string> barcodes;  // the barcode cells in list order
  std::vector<std::string> messages;  // the messages shown, GBK
  std::string error;                  // why the database did not open, GBK
  int jobId = 0;                      // the print service's job, when printing to a queue
  // The longest the event loop waited for a turn while the job ran: a timer
  // asks to run every millisecond, and this is the longest gap between runs.
  double longestWaitMs = 0;
  // The window's turns and the job's calls while it ran: where its database
  // calls and disk syncs ran.
  std::shared_ptr<const WindowSteps> steps;
};

// Where a print into a PDF file stops itself (SIGSTOP), for a test to kill
// it there: once its file is whole beside the path, before its counts are
// written; once they are written, before the file takes the path's place;
// or once it has, before the record of it goes.
enum class PrintPause { None, FileWhole, CountsWritten, FilePlaced };

// coalescing false: the PDF gets every character and module as its own
// drawing call, as a reference for the pages drawn with fewer calls.
// showList: the print list is shown, 1,000 x 600 pixels, while the job runs.
// printer: a queue of the print service to print to instead of the file.
// external: the list is filled from the external source stored in
// Settings.ini, as 外部数据 fills it, and the rows are counted by their
// goods numbers; a load that shows a message (refused, failed, stopped)
// counts as a list not read.
PdfPrintResult PrintGoodsToPdf(const std::string& pdfPath, int quantity, bool coalescing = true, bool showList = false,
                               const std::string& printer = "", bool external = false,
                               PrintPause pause = PrintPause::None);

}  // namespace testsupport
