// The printer page of a print job over QPrinter.
#include "platform/print_surface.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dialogs.h"
#include "platform/message_pace.h"
#include "platform/pdf_page_box.h"
#include "platform/qt_text.h"
#include "platform/text.h"

namespace platform {

namespace {

// Qt's PDF writer allocates and frees its page buffers for every page. With
// the C library's default thresholds the freed heap top goes back to the
// kernel after each page and is faulted in again for the next, which cost a
// quarter of a long print's time; keeping up to 64 MB lets the pages reuse it.
void KeepPageBuffers() {
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
  }();
  (void)kept;
}

double Points(int32_t hundredths) { return hundredths / 100.0 * 72.0 / 25.4; }

}  // namespace

PrintSurface::PrintSurface() : spoolOwner_(SpoolOwner(std::string())) {
  // A long print sends a glyph run per text and a call per barcode, not one
  // per character and module.
  SetCoalescing(true);
}

PrintSurface::~PrintSurface() {
  // A document not ended, or a held job that nobody let go, is not wanted.
  DiscardDocument();
}

void PrintSurface::SetPdfOutput(const std::string& path) {
  requestedQueue_.clear();
  pdfPath_ = path;
}

void PrintSurface::SetPrinterName(const std::string& name) {
  pdfPath_.clear();
  requestedQueue_ = name;
}

DocumentStart PrintSurface::FindPrinter(const std::string& named, std::string* queue) {
  const QueueLookup lookup = FindQueue(named);
  if (lookup.answered) {
    *queue = lookup.queue;
    if (!queue->empty()) return DocumentStart::Started;
    if (named.empty()) return DocumentStart::NoPrinter;
  } else if (!lookup.answer.timedOut && named.empty()) {
    return DocumentStart::Failed;
  }
  report_.queue = Utf8ToGbk(named);
  report_.refused = true;
  report_.unreachable = lookup.answer.unreachable;
  report_.timedOut = lookup.answer.timedOut;
  report_.reason = Utf8ToGbk(lookup.answer.reason);
  return DocumentStart::Failed;
}

QPagedPaintDevice* PrintSurface::OpenOutput(const std::string& queue, const std::string& pdfPath) {
  queue_.clear();
  std::string path;
  if (!pdfPath.empty()) {
    path = QFile::encodeName(QString::fromStdString(pdfPath)).toStdString();
  } else {
    queue_ = queue;
    if (queue_.empty()) return nullptr;  // no printer at all
    report_.queue = Utf8ToGbk(queue_);
    spool_ = SpoolFolder::Create(spoolOwner_);
    if (!spool_) {
      const int error = errno;
      report_.notWritten = true;
      report_.file = Utf8ToGbk(TemporaryFolder());
      report_.reason = Utf8ToGbk(std::strerror(error));
      return nullptr;
    }
    path = spool_->Path() + "/job.pdf";
  }
  file_ = std::make_unique<WholeFile>(path);
  if (!file_->Begin()) {
    ReportNotWritten();
    return nullptr;
  }
  writer_ = std::make_unique<QPdfWriter>(file_.get());
  writer_->setResolution(1200);  // as a high-resolution QPrinter writes PDF
  writer_->setTitle(ToQString(documentName_));
  const bool landscape = orientation_ == PaperOrientation::Landscape;
  writer_->setPageLayout(QPageLayout(
      QPageSize(QSizeF(paperWidthHundredths_ / 100.0, paperHeightHundredths_ / 100.0), QPageSize::Millimeter,
                QString(), QPageSize::ExactMatch),
      landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  return writer_.get();
}

bool PrintSurface::FindOutputDpi() {
  const QueueResolution found = FindQueueResolution(queue_);
  if (!found.answered) {
    report_.refused = true;
    report_.unreachable = found.answer.unreachable;
    report_.timedOut = found.answer.timedOut;
    report_.reason = Utf8ToGbk(found.answer.reason);
    return false;
  }
  if (found.dpi > 0) outputDpi_ = std::min(outputDpi_, found.dpi);
  return true;
}

void PrintSurface::ReportNotWritten() {
  report_.notWritten = true;
  report_.file = Utf8ToGbk(file_->Path());
  report_.reason = Utf8ToGbk(file_->Reason());
}

DocumentStart PrintSurface::StartDocument(bool showDialog, int32_t paperWidthHundredths, int32_t paperHeightHundredths,
                                          PaperOrientation orientation, int* copies) {
  if (copies) *copies = 1;
  if (painter_ || report_.held) return DocumentStart::Failed;  // one document at a time
  report_ = DocumentReport();
  outputDpi_ = kBarcodeCheckDpi;
  // Paper of no size cannot be set up; a tenth of a millimetre is the least.
  paperWidthHundredths_ = std::max(10, paperWidthHundredths);
  paperHeightHundredths_ = std::max(10, paperHeightHundredths);
  orientation_ = orientation;
  collate_ = true;
  chosenOptions_.clear();
  std::string queue;
  std::string pdfPath = pdfPath_;
  int chosenCopies = 1;
  double chosenDpi = 0;
  if (showDialog) {
    // The program's own dialog asks the service itself, within its limit.
    PrinterRequest request;
    request.queue = requestedQueue_;
    request.pdfPath = pdfPath_;
    request.texts = dialogTexts_;
    const PrinterChoice choice = Dialogs()->PrinterDialog(request);
    if (choice.serviceSilent) {
      report_.queue = Utf8ToGbk(choice.queue);
      report_.refused = true;
      report_.timedOut = true;
      return DocumentStart::Failed;
    }
    if (!choice.accepted) return DocumentStart::Cancelled;
    chosenCopies = choice.copies;
    collate_ = choice.collate;
    chosenOptions_ = choice.options;
    chosenDpi = choice.dpi;
    pdfPath = choice.pdfPath;
    queue = choice.queue;
  } else {
    queue = requestedQueue_;
  }
  // The queue named, or the default printer, as the service knows it; a
  // queue picked in the dialog came from the service's own list.
  if (pdfPath.empty() && (!showDialog || queue.empty())) {
    const std::string named = queue;
    if (const DocumentStart found = FindPrinter(named, &queue); found != DocumentStart::Started) return found;
  }
  output_ = OpenOutput(queue, pdfPath);
  // The queue is known from here: its resolution, the one the dialog
  // settled or else the one the service gives.
  bool resolved = true;
  if (output_ && !queue_.empty()) {
    if (chosenDpi > 0) outputDpi_ = std::min(outputDpi_, chosenDpi);
    else resolved = FindOutputDpi();
  }
  if (!output_ || !resolved) {
    CloseOutput();
    return DocumentStart::Failed;
  }
  KeepPageBuffers();
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(output_)) {
    painter_.reset();
    CloseOutput();
    return DocumentStart::Failed;
  }
  Bind(painter_.get(), output_->logicalDpiX(), output_->logicalDpiY());
  ResetDrawingState();
  pageOpen_ = false;
  pageClaimed_ = false;
  failed_ = false;
  pagesClaimed_ = 0;
  if (copies) *copies = chosenCopies < 1 ? 1 : chosenCopies;
  return DocumentStart::Started;
}

bool PrintSurface::Printing() const { return painter_ && output_ && !failed_ && file_ && !file_->Failed(); }

void PrintSurface::BeforeDrawing() {
  if (pageOpen_ || !painter_) return;
  if (pageClaimed_ && !output_->newPage()) failed_ = true;
  pageClaimed_ = true;
  pageOpen_ = true;
  ++pagesClaimed_;
}

bool PrintSurface::NewPage() {
  Flush();
  if (!Printing()) return false;
  if (pageOpen_) {
    pageOpen_ = false;
    return true;
  }
  // Nothing was drawn: the page still comes out, empty.
  if (pageClaimed_ && !output_->newPage()) failed_ = true;
  pageClaimed_ = true;
  ++pagesClaimed_;
  return Printing();
}

bool PrintSurface::StartNextCopy() {
  Flush();
  if (!Printing()) return false;
  pageOpen_ = false;
  return true;
}

void PrintSurface::CloseOutput() {
  writer_.reset();
  file_.reset();  // a file not committed goes
  if (!report_.held) spool_.reset();
  output_ = nullptr;
}

bool PrintSurface::Submit() {
  PdfJob job;
  job.queue = queue_;
  job.pdfPath = file_->Path();
  job.title = GbkToUtf8(documentName_);
  job.tag = spool_->Tag();
  job.chosen = chosenOptions_;
  job.paperWidthHundredths = paperWidthHundredths_;
  job.paperHeightHundredths = paperHeightHundredths_;
  job.landscape = orientation_ == PaperOrientation::Landscape;
  const ServiceAnswer answer = SubmitPdfJob(job, &report_.heldJob);
  report_.jobId = answer.jobId;
  report_.held = answer.jobId > 0;
  report_.refused = answer.jobId <= 0;
  report_.unreachable = answer.unreachable;
  report_.timedOut = answer.timedOut;
  report_.reason = Utf8ToGbk(answer.reason);
  // A job the service made but could not cancel is cancelled by the next
  // start, which finds its folder left.
  report_.jobLeft = answer.jobLeft;
  if (answer.jobLeft) spool_->LetGo();
  return answer.jobId > 0;
}

bool PrintSurface::EndDocument() {
  if (!painter_) return false;
  const bool printing = Printing();
  Unbind();
  const bool ended = painter_->end();
  painter_.reset();
  writer_.reset();
  pageOpen_ = false;
  // The file's last bytes, its page sizes and its sync take a while for a
  // long document: the window's messages pass meanwhile.
  const bool landscape = orientation_ == PaperOrientation::Landscape;
  const double width = Points(landscape ? paperHeightHundredths_ : paperWidthHundredths_);
  const double height = Points(landscape ? paperWidthHundredths_ : paperHeightHundredths_);
  bool done = printing && ended && RunLettingMessagesThrough([this, width, height] {
                if (!file_->FlushBuffer()) return false;
                // Qt states page sizes in whole points; the paper is known to
                // 0.01 mm. The exact sizes go through the same checked write.
                std::string exactSizes;
                if (ExactPageSizeUpdate(file_->TemporaryPath(), width, height, &exactSizes) &&
                    !file_->Append(exactSizes))
                  return false;
                // Nothing counts before every byte is in the file; a PDF
                // file waits whole beside its path until its counts are in.
                return queue_.empty() ? file_->Complete() : file_->Commit();
              });
  if (file_->Failed()) ReportNotWritten();
  // A job for a printer is handed over when the print service has taken it.
  if (!queue_.empty()) done = done && Submit();
  else if (done) HoldFile();
  CloseOutput();
  return done;
}

void PrintSurface::HoldFile() {
  report_.held = true;
  report_.heldJob = HeldJob();
  report_.heldJob.tag = file_->TemporaryPath();
  report_.heldFile = file_->Path();
  report_.file = Utf8ToGbk(file_->Path());
  heldFile_ = std::move(file_);
}

bool PrintSurface::DiscardDocument() {
  if (painter_) {
    Unbind();
    if (painter_->isActive()) painter_->end();
    painter_.reset();
    pageOpen_ = false;
  }
  CloseOutput();
  return CancelJob();
}

bool PrintSurface::ReleaseJob() {
  if (!report_.held) return true;
  if (heldFile_) {
    report_.held = false;
    const bool placed = heldFile_->Commit();
    if (!placed) {
      // Counted: it stays beside the path, whole, for the next start.
      report_.notReleased = true;
      report_.file = Utf8ToGbk(heldFile_->Path());
      report_.reason = Utf8ToGbk(heldFile_->Reason());
      heldFile_->LetGo();
    }
    heldFile_.reset();
    return placed;
  }
  ServiceAnswer answer;
  const bool released = ReleaseHeldJob(report_.heldJob, &answer);
  report_.held = false;
  report_.waiting = answer.waiting;
  report_.notReleased = !released;
  report_.timedOut = answer.timedOut;
  // Unreleased, the job's record lets the next start release it.
  spool_.reset();
  return released;
}

bool PrintSurface::CancelJob() {
  if (!report_.held) return true;
  if (heldFile_) {
    report_.held = false;
    heldFile_.reset();  // the path keeps what it had
    return true;
  }
  const bool cancelled = CancelHeldJob(report_.heldJob);
  report_.held = false;
  report_.jobLeft = !cancelled;
  if (!cancelled && spool_) spool_->LetGo();
  spool_.reset();
  return cancelled;
}

}  // namespace platform
