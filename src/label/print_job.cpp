// The print job: the marked rows of the print list printed as labels over
// pages, once per copy, and their counts recorded once the printer accepted
// the whole document.
#include "label/print_job.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/translation.h"
#include "goods/goods_writes.h"
#include "goods/list_rows.h"
#include "label/label_extents.h"
#include "label/left_print_jobs.h"
#include "label/page_plan.h"
#include "label/print_items.h"
#include "label/print_job_settings.h"
#include "label/print_messages.h"
#include "label/print_rows.h"
#include "label/print_slot.h"
#include "label/printed_barcodes.h"
#include "platform/dialogs.h"
#include "platform/message_pace.h"
#include "platform/stop_requests.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/units.h"

namespace label {

using platform::F32;

namespace {

// The window follows the job only so often: the list and the bar about
// twenty times a second, and once more at the end; the pending messages at
// the pace of every long loop (MessagePace).
class FeedbackClock {
 public:
  explicit FeedbackClock(std::chrono::milliseconds every) : every_(every) {}
  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return false;
    next_ = now + every_;
    return true;
  }

 private:
  const std::chrono::milliseconds every_;
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now() + every_;
};

// The paper and the slots of one print.
struct PrintSheet {
  float paperWidth = 0;  // mm, as portrait
  float paperHeight = 0;
  PrintJobSettings job;  // with the orientation the sheet uses
  int32_t rows = 0;      // of slots on each page
  int32_t columns = 0;
  PageLayout layout;
};

// Plans the print from the stored settings and where its labels draw;
// under auto-compute the rows computed stay in the settings.
SheetPlan PlanSheet(LabelSettings& settings, const PrintJobSettings& job, const std::vector<PrintedBox>& drawn,
                    PrintSheet& sheet) {
  PageSetup& page = settings.pageSetup;
  SheetSettings stored;
  stored.labelPrinter = SettingIs(ReadLabelSetting(kPrinterTypeKey), 1);
  stored.paperWidth = F32(SettingNumber(page.PaperWidth));
  stored.paperHeight = F32(SettingNumber(page.PaperHeight));
  stored.labelWidth = F32(SettingNumber(settings.labelSetup.LabelWidth));
  stored.labelHeight = F32(SettingNumber(settings.labelSetup.LabelHeight));
  stored.autoCompute = page.AutoCompute;
  stored.rows = page.Rows;
  stored.job = job;
  stored.printed = drawn;
  const SheetPlan plan = PlanPrintSheet(stored);
  if (!stored.labelPrinter && page.AutoCompute) page.Rows = std::max(plan.grid.rows, 1);
  sheet.paperWidth = plan.paperWidth;
  sheet.paperHeight = plan.paperHeight;
  sheet.job = job;
  sheet.job.orientation = plan.orientation;
  sheet.rows = plan.layout.rows;
  sheet.columns = plan.layout.columns;
  sheet.layout = plan.layout;
  return plan;
}

// The labels wanted: the marked rows' quantities, or the fallback; but
// never more than the rows give, so no label goes out without its goods.
// Nothing, after naming the row and setting refused, when a marked row's
// quantity is not one the job prints as it stands (PrintQuantity), or the
// rows so far ask for more than kMostJobLabels labels.
std::optional<int64_t> LabelsWanted(platform::ListView& printList, int quantityColumn, int nameColumn,
                                    int64_t fallbackQuantity, PrintOutcome& refused) {
  int64_t quantity = 0, fromRows = 0;
  for (int row = 0; row < printList.RowCount(); ++row) {
    if (!printList.RowChecked(row)) continue;
    const std::string cell = printList.CellText(row, quantityColumn);
    const std::optional<int64_t> rowQuantity = PrintQuantity(cell);
    if (!rowQuantity || __builtin_add_overflow(quantity, *rowQuantity, &quantity)) {
      ShowQuantityRefusedNotice(row + 1, printList.CellText(row, nameColumn), cell);
      refused = PrintOutcome::QuantityRefused;
      return std::nullopt;
    }
    if ((fromRows += std::max<int64_t>(*rowQuantity, 0)) > kMostJobLabels) {
      ShowTooManyLabelsNotice(row + 1, printList.CellText(row, nameColumn), cell);
      refused = PrintOutcome::TooManyLabels;
      return std::nullopt;
    }
  }
  if (quantity <= 0) quantity = fallbackQuantity;
  return std::min(quantity, fromRows);
}

// Nothing is printed when no label lies on the paper, nor when the first
// label would not be on the first page: the refusal's outcome, after its
// message. Otherwise the user hears once of what the sheet leaves out.
std::optional<PrintOutcome> RefuseOrWarn(const SheetPlan& plan, const PrintSheet& sheet, const PrintJobSettings& job) {
  if (!plan.HasSlots()) {
    ShowNoSlotNotice(plan.cause);
    return PrintOutcome::NoLabelSlot;
  }
  const int64_t perPage = static_cast<int64_t>(sheet.rows) * sheet.columns;
  if (job.startPosition > perPage) {
    ShowStartBeyondPageNotice(job.startPosition, perPage);
    return PrintOutcome::StartBeyondPage;
  }
  // A label larger than the paper prints one to a row (column), computed or typed.
  if (plan.tallerThanPage || plan.widerThanPage) ShowPaperSmallerThanLabel();
  // Rows or columns left out because their labels would not lie on the paper.
  if (plan.Cut())
    ShowPrintNotice(core::Translated("MainWinInfo35", "设置的行数或列数超出了纸张，本次只打印纸张上排得下的行和列：") + " " +
                        std::to_string(sheet.rows) + " x " + std::to_string(sheet.columns),
                    platform::MessageIcon::Warning);
  return std::nullopt;
}

// What printing the document came to, and how many labels went into it
// (none when the print service did not take it whole).
struct DocumentRun {
  PrintOutcome outcome = PrintOutcome::Printed;
  int64_t printed = 0;
};

// Every copy's pages, each with the slots from the start position to the
// last label; false when a page or copy failed. Each copy comes whole
// before the next, or, as the printer dialog may ask, each page's copies
// come together (1,1,1,2,2,2). A printer that stops printing leaves out
// the rest of the copy's pages; one that cannot start the next copy ends
// the document.
// Esc or a window's close asks whether to stop: stopped then tells that the
// user stopped, and nothing more is printed.
bool PrintCopies(platform::PrintTarget& surface, const PageLayout& layout, int copies, int64_t firstSlot,
                 int64_t lastSlot, SlotContext& context, RowCursor& cursor, PrintProgress& progress,
                 platform::StopRequests& stops, int64_t& printed, bool& stopped) {
  const int64_t perPage = static_cast<int64_t>(layout.rows) * layout.columns;
  const int64_t pages = (lastSlot + perPage - 1) / perPage;
  FeedbackClock feedback(std::chrono::milliseconds(50)), turns(platform::MessagePace::kPace);
  // Looks for the user's stop, and asks.
  const auto stopAsked = [&] { return stops.Asked() && AskStopPrinting(stops); };
  // One page of one copy; false when the printer would not take it.
  const auto printPage = [&](int64_t pageNumber) {
    const int64_t pageStart = (pageNumber - 1) * perPage;
    WalkPageSlots(layout, firstSlot - 1 - pageStart, lastSlot - 1 - pageStart, [&](const LabelSlot& slot) {
      if (stopped) return;
      progress.Step();
      PrintLabelSlot(context, slot, cursor.Next());
      ++printed;
      const bool turn = turns.Due();
      if (feedback.Due()) {
        cursor.Show();
        progress.Refresh();
        stopped = stopAsked();
      } else if (turn) {
        stopped = stopAsked();
      }
    });
    return stopped || surface.NewPage();
  };
  if (!surface.Collated()) {
    cursor.Reset();
    for (int64_t pageNumber = 1; pageNumber <= pages && !stopped; ++pageNumber) {
      const RowCursor::Position pageRows = cursor.Where();
      for (int copy = 1; copy <= copies && !stopped; ++copy) {
        stopped = stopAsked();
        if (stopped) break;
        cursor.GoTo(pageRows);
        if (!printPage(pageNumber)) return false;
      }
    }
    return stopped || surface.StartNextCopy();
  }
  bool whole = true;
  for (int copy = 1; copy <= copies && !stopped; ++copy) {
    stopped = stopAsked();
    cursor.Reset();
    for (int64_t pageNumber = 1; pageNumber <= pages && !stopped; ++pageNumber) {
      if (!printPage(pageNumber)) {
        whole = false;
        break;
      }
    }
    if (stopped) break;
    if (!surface.StartNextCopy()) return false;
  }
  return whole;
}

// Why a document did not come out: its file could not be written, the
// print service did not take it, or the printer failed.
PrintOutcome DocumentFailure(const platform::DocumentReport& report) {
  if (report.notWritten) return PrintOutcome::NotWritten;
  return report.refused ? PrintOutcome::NotAccepted : PrintOutcome::Failed;
}

// Starts the document on the sheet's paper and prints the labels into it.
// barcodesRefused tells, after naming them, of printed rows whose symbols
// cannot keep their bars apart at a resolution: the printer's, when it
// prints coarser than the one they were checked at before the document.
DocumentRun PrintDocument(platform::PrintTarget& surface, const LabelSettings& settings, const PrintSheet& sheet,
                          const PrintJobSettings& job, int64_t quantity, SlotContext& context, RowCursor& cursor,
                          PrintProgress& progress, double checkedDpi,
                          const std::function<bool(double dpi)>& barcodesRefused) {
  DocumentRun run;
  int copies = 1;
  // The paper to 0.01 mm, as its settings give it.
  const auto hundredths = [](float mm) { return static_cast<int32_t>(std::lround(static_cast<double>(mm) * 100.0)); };
  const platform::DocumentStart start = surface.StartDocument(
      settings.pageSetup.ShowPrinterDialog, hundredths(sheet.paperWidth), hundredths(sheet.paperHeight),
      sheet.job.orientation == 1 ? platform::PaperOrientation::Landscape : platform::PaperOrientation::Portrait,
      &copies);
  if (start != platform::DocumentStart::Started) {
    progress.End();
    if (start == platform::DocumentStart::Cancelled) run.outcome = PrintOutcome::Cancelled;
    else if (start == platform::DocumentStart::NoPrinter) run.outcome = PrintOutcome::NoPrinter;
    else run.outcome = DocumentFailure(surface.LastDocument());
    return run;
  }
  if (quantity > kMostJobLabels / copies) {
    surface.DiscardDocument();
    progress.End();
    ShowTooManyCopiesNotice(quantity, copies);
    run.outcome = PrintOutcome::TooManyLabels;
    return run;
  }
  // The printer is known now; nothing is drawn that its dots run together.
  if (surface.OutputDpi() < checkedDpi && barcodesRefused(surface.OutputDpi())) {
    surface.DiscardDocument();
    progress.End();
    run.outcome = PrintOutcome::BarcodeRefused;
    return run;
  }
  progress.Show(quantity * copies);
  platform::StopRequests stops;
  platform::ProcessPendingMessages();
  context.pageWidth = sheet.layout.pageWidth;
  context.pageHeight = sheet.layout.pageHeight;
  context.live = &cursor.Live();
  // The measure's lines are the print's when both break texts alike.
  if (!BreaksTextsAsMeasured(surface)) context.oneLine = nullptr;
  const int64_t firstSlot = job.startPosition < 1 ? 1 : job.startPosition;
  const int64_t lastSlot = firstSlot - 1 + quantity;
  bool stopped = false;
  bool failed =
      !PrintCopies(surface, sheet.layout, copies, firstSlot, lastSlot, context, cursor, progress, stops, run.printed,
                   stopped);
  if (stopped) {
    // Nothing of a stopped job is kept, printed or counted.
    surface.DiscardDocument();
    cursor.Show();
    progress.End();
    run.outcome = PrintOutcome::Stopped;
    run.printed = 0;
    return run;
  }
  if (!surface.EndDocument()) failed = true;
  cursor.Show();
  progress.Refresh();
  progress.End();
  if (failed) {
    const platform::DocumentReport report = surface.LastDocument();
    run.outcome = DocumentFailure(report);
    // A document for the print service comes out whole or not at all.
    if (!report.queue.empty()) run.printed = 0;
  }
  return run;
}

// The record of a job the print service holds, or of a whole PDF file
// waiting beside its path, as the goods database keeps it.
goods::PrintJobRecord JobRecord(const platform::DocumentReport& report) {
  const platform::HeldJob& job = report.heldJob;
  goods::PrintJobRecord record;
  record.server = platform::Utf8ToGbk(job.server);
  record.jobId = job.jobId;
  record.tag = platform::Utf8ToGbk(job.tag);
  record.hold = platform::Utf8ToGbk(job.hold);
  record.file = platform::Utf8ToGbk(report.heldFile);
  return record;
}

// The counts go in only for a document the printer accepted whole, with the
// record of the service's job when it holds one; the list cells of the rows
// not counted are put back.
PrintOutcome RecordCounts(PrintOutcome outcome, platform::DatabaseConnection* goodsConnection,
                          const platform::DocumentReport& report, RowCursor& cursor,
                          std::vector<goods::CountMiss>& missed) {
  if (outcome == PrintOutcome::Printed && goodsConnection) {
    const goods::PrintJobRecord job = JobRecord(report);
    std::vector<goods::StoredCounts> now;
    if (!goods::RecordPrintCounts(*goodsConnection, cursor.Counts(), &missed, report.held ? &job : nullptr, &now)) {
      outcome = report.held ? PrintOutcome::NotCounted : PrintOutcome::CountsNotRecorded;
      missed.clear();
    } else {
      if (std::any_of(missed.begin(), missed.end(),
                      [](goods::CountMiss miss) { return miss != goods::CountMiss::None; }))
        outcome = PrintOutcome::CountsNotRecorded;
      // The list shows what the goods rows hold now, also what another
      // program wrote to them meanwhile.
      cursor.ShowStored(now);
      return outcome;
    }
  }
  if (outcome == PrintOutcome::CountsNotRecorded && !missed.empty()) {
    std::vector<bool> kept(missed.size());
    for (size_t i = 0; i < missed.size(); ++i) kept[i] = missed[i] == goods::CountMiss::None;
    cursor.Restore(kept);
  } else if (outcome != PrintOutcome::Printed) {
    cursor.Restore();
  }
  return outcome;
}

// The job the print service holds prints, and a whole PDF file takes its
// path's place, once its counts are recorded (its record then goes); each
// is cancelled when they are not.
void SettleHeldJob(platform::PrintTarget& surface, PrintOutcome outcome,
                   platform::DatabaseConnection* goodsConnection) {
  const platform::DocumentReport report = surface.LastDocument();
  if (!report.held) return;
  if (outcome != PrintOutcome::Printed && outcome != PrintOutcome::CountsNotRecorded) {
    surface.CancelJob();
    return;
  }
  if (!surface.ReleaseJob() || !goodsConnection) return;
  const std::string tag = platform::Utf8ToGbk(report.heldJob.tag);
  if (report.heldFile.empty()) goods::ClearPrintJobRecord(*goodsConnection, tag);
  else goods::ClearPrintFileRecord(*goodsConnection, tag);
}

}  // namespace

PrintOutcome PrintLabels(platform::PrintTarget& surface, platform::ListView& printList,
                         platform::DatabaseConnection* goodsConnection, LabelSettings& settings,
                         PrintProgress* progress, CountRowsBy countBy) {
  PrintProgress silent;
  if (!progress) progress = &silent;
  platform::ProcessPendingMessages();
  const PrintJobSettings job = ReadPrintJobSettings(settings);
  RowCursor::Columns columns;
  // By what they are: a user column may bear the same title.
  columns.quantity = goods::FindBuiltInColumn(printList, "MainWinListVewe1", platform::Gbk("打印数量"));
  columns.lastPrinted = goods::FindBuiltInColumn(printList, "MainWinListVewe11", platform::Gbk("最近印数"));
  columns.totalPrinted = goods::FindBuiltInColumn(printList, "MainWinListVewe12", platform::Gbk("共计印数"));
  columns.goodsNumber = goods::FindBuiltInColumn(printList, "MainWinListVewe13", platform::Gbk("商品编号"));
  const int nameColumn = goods::FindBuiltInColumn(printList, "MainWinListVewe3", platform::Gbk("品名"));

  PrintOutcome refused = PrintOutcome::QuantityRefused;
  const std::optional<int64_t> wanted =
      LabelsWanted(printList, columns.quantity, nameColumn, job.fallbackQuantity, refused);
  if (!wanted) return refused;
  const int64_t quantity = *wanted;
  if (quantity <= 0) {
    ShowPrintNotice(core::Translated("MainWinInfo33", "没有可打印的标签：选中商品的打印数量都不足一张。"),
                    platform::MessageIcon::Warning);
    return PrintOutcome::NothingToPrint;
  }
  const std::vector<PrintItem> items = LoadPrintItems(printList);
  // No label carries a code other than its row's: rows whose barcode data
  // the symbology cannot encode exactly, or not readably in its box, stop
  // the print, and so does a symbology the program does not have.
  if (RefuseUnknownSymbology(items, job)) return PrintOutcome::BarcodeRefused;
  const auto barcodesRefused = [&](double dpi) {
    const std::vector<RefusedBarcode> refused =
        UnencodableBarcodes(printList, columns, nameColumn, items, job, quantity, dpi);
    if (refused.empty()) return false;
    ShowUnencodableBarcodesNotice(refused, job.symbology);
    return true;
  };
  const double checkedDpi = surface.OutputDpi();
  if (barcodesRefused(checkedDpi)) return PrintOutcome::BarcodeRefused;
  // No label goes out cut: items that run past the label's edges stop the print.
  std::vector<PrintedBox> drawn;
  OneLineCells oneLine;
  {
    LabelExtents extents(F32(SettingNumber(settings.labelSetup.LabelWidth)),
                         F32(SettingNumber(settings.labelSetup.LabelHeight)), job);
    {
      // A long list takes a while to measure: the print shows from here on.
      platform::WaitCursor waitCursor;
      progress->Begin();
      progress->Show(quantity);
      platform::ProcessPendingMessages();
      MeasurePrintedLabels(extents, printList, columns, items, quantity, nameColumn);
    }
    if (!extents.Overruns().empty()) {
      progress->End();
      ShowItemsOffLabelNotice(extents.Overruns());
      return PrintOutcome::ItemsOffLabel;
    }
    drawn = extents.Drawn();
    // The measure's caches go before the print; what it found stays.
    oneLine = extents.TakeOneLine();
  }
  PrintSheet sheet;
  const SheetPlan plan = PlanSheet(settings, job, drawn, sheet);
  if (const std::optional<PrintOutcome> refused = RefuseOrWarn(plan, sheet, job)) {
    progress->End();
    return *refused;
  }

  platform::ProcessPendingMessages();
  RowCursor cursor(printList, columns, countBy, quantity);
  std::vector<goods::CountMiss> missed;
  DocumentRun run;
  {
    platform::WaitCursor waitCursor;
    // A PDF file an earlier print counted and left beside its path comes
    // out before this print's file clears the new files of dead writers.
    if (goodsConnection) FinishLeftPrintFiles(*goodsConnection);
    surface.SetDocumentName(kDocumentName);
    surface.SetDialogTexts(PrinterDialogTexts());
    surface.SetSpoolOwner(PrintSpoolOwner());
    SlotContext context;
    context.surface = &surface;
    context.printList = &printList;
    context.items = &items;
    context.job = &job;
    context.oneLine = &oneLine;
    run = PrintDocument(surface, settings, sheet, job, quantity, context, cursor, *progress, checkedDpi,
                        barcodesRefused);
    run.outcome = RecordCounts(run.outcome, goodsConnection, surface.LastDocument(), cursor, missed);
    SettleHeldJob(surface, run.outcome, goodsConnection);
  }

  const RowNames rowName = [&printList, nameColumn](int row) { return printList.CellText(row, nameColumn); };
  if (!ShowPrintServiceOutcome(run.outcome, surface.LastDocument(), goodsConnection, cursor.Counts(), rowName, missed))
    ShowPrintOutcome(run.outcome, run.printed, cursor.Counts(), rowName, missed, goodsConnection);
  if (std::find(missed.begin(), missed.end(), goods::CountMiss::NoRow) != missed.end()) progress->RowsGone();
  return run.outcome;
}

}  // namespace label
