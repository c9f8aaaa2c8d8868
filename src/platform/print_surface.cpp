// The printer page of a print job over QPrinter.
#include "platform/print_surface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QRadioButton>
#include <QSet>
#include <QWidget>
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

// Where Qt's print dialog keeps the options it chose for the print service:
// a flat list of names and values under its own engine key.
constexpr auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// While Qt's printer dialog is open, it shows the document's paper and
// offers nothing that would drop, repeat or shrink pages. Left alone, its
// properties show the printer's default paper (Qt sets it there), and it
// offers page ranges, odd or even pages and pages per sheet, none of which
// the job could honour: every page it draws is a label to be counted. The
// paper, margins and orientation come from the label design; the dialog
// shows them and keeps them.
class DialogPaper : public QObject {
 public:
  DialogPaper(const QPageSize& paper, bool landscape) : paper_(paper), landscape_(landscape) {
    if (qApp) qApp->installEventFilter(this);
  }
  ~DialogPaper() override {
    if (qApp) qApp->removeEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show) {
      if (widget->inherits("QPrintPropertiesDialog")) ShowPaper(widget);
      else if (widget->inherits("QPrintDialog")) LockPageChoices(widget);
    } else if (event->type() == QEvent::EnabledChange && widget->isEnabled() && Locked(widget)) {
      // The dialog turns its choices on again when another printer is picked.
      widget->setEnabled(false);
    }
    return false;
  }

 private:
  static const QSet<QString>& PageChoices() {
    static const QSet<QString> names = {"pageSetCombo",     "printRange",     "from",          "to",
                                        "pagesRadioButton", "pagesLineEdit", "printCurrentPage", "printSelection"};
    return names;
  }

  static bool Locked(QWidget* widget) {
    QWidget* window = widget->window();
    return window && window->inherits("QPrintDialog") && PageChoices().contains(widget->objectName());
  }

  static void LockPageChoices(QWidget* dialog) {
    if (auto* all = dialog->findChild<QAbstractButton*>("printAll")) all->setChecked(true);
    if (auto* pageSet = dialog->findChild<QComboBox*>("pageSetCombo")) pageSet->setCurrentIndex(0);
    for (const QString& name : PageChoices())
      if (auto* choice = dialog->findChild<QWidget*>(name)) choice->setEnabled(false);
  }

  // The page tab shows the paper, and nothing on it can be changed.
  void ShowPaper(QWidget* dialog) const {
    QWidget* page = dialog->findChild<QWidget*>("pageSetup");
    auto* sizes = dialog->findChild<QComboBox*>("pageSizeCombo");
    auto* units = dialog->findChild<QComboBox*>("unitCombo");
    auto* width = dialog->findChild<QDoubleSpinBox*>("pageWidth");
    auto* height = dialog->findChild<QDoubleSpinBox*>("pageHeight");
    auto* portrait = dialog->findChild<QRadioButton*>("portrait");
    auto* landscape = dialog->findChild<QRadioButton*>("landscape");
    auto* perSheet = dialog->findChild<QComboBox*>("pagesPerSheetCombo");
    if (!page || !sizes || !units || !width || !height || !portrait || !landscape) return;
    // The orientation first: the sizes shown follow it.
    QRadioButton* orientation = landscape_ ? landscape : portrait;
    if (!orientation->isChecked()) orientation->click();
    if (perSheet) perSheet->setCurrentIndex(0);
    // The printer's own size when it has the paper, else a custom one.
    int index = -1, custom = -1;
    for (int i = 0; i < sizes->count(); ++i) {
      const QVariant data = sizes->itemData(i);
      if (!data.isValid()) custom = i;
      else if (index < 0 && data.value<QPageSize>().isEquivalentTo(paper_)) index = i;
    }
    if (index >= 0) {
      sizes->setCurrentIndex(index);
    } else if (custom >= 0) {
      sizes->setCurrentIndex(custom);
      QSizeF shown = paper_.size(static_cast<QPageSize::Unit>(units->currentData().value<QPageLayout::Unit>()));
      if (landscape_) shown.transpose();
      width->setValue(shown.width());
      height->setValue(shown.height());
    }
    page->setEnabled(false);
  }

  QPageSize paper_;
  bool landscape_;
};

// The options Qt's dialog chose for the print service, and the sides it
// would have asked for, as Qt's own print engine sends them.
JobOptions ChosenOptions(QPrinter& printer) {
  JobOptions options;
  const QStringList list = printer.printEngine()->property(kCupsOptionsKey).toStringList();
  for (qsizetype i = 0; i + 1 < list.size(); i += 2)
    options.emplace_back(list[i].toStdString(), list[i + 1].toStdString());
  const char* sides = nullptr;
  switch (printer.duplex()) {
    case QPrinter::DuplexNone: sides = "one-sided"; break;
    case QPrinter::DuplexLongSide: sides = "two-sided-long-edge"; break;
    case QPrinter::DuplexShortSide: sides = "two-sided-short-edge"; break;
    case QPrinter::DuplexAuto:
      sides = printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge";
      break;
  }
  if (sides) options.emplace_back("sides", sides);
  return options;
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

QPrinter& PrintSurface::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void PrintSurface::SetPdfOutput(const std::string& path) {
  requestedQueue_.clear();
  pdfPath_ = path;
}

void PrintSurface::SetPrinterName(const std::string& name) {
  pdfPath_.clear();
  requestedQueue_ = name;
}

void PrintSurface::ApplyPaper(QPrinter& printer) const {
  printer.setFullPage(true);
  QPageSize size(QSizeF(paperWidthHundredths_ / 100.0, paperHeightHundredths_ / 100.0), QPageSize::Millimeter,
                 QString(), QPageSize::ExactMatch);
  printer.setPageSize(size);
  printer.setPageOrientation(orientation_ == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

DocumentStart PrintSurface::FindPrinter(bool showDialog, std::string* queue) {
  const QueueLookup lookup = FindQueue(showDialog ? std::string() : requestedQueue_);
  if (lookup.answered && !showDialog) {
    *queue = lookup.queue;
    if (!queue->empty()) return DocumentStart::Started;
    if (requestedQueue_.empty()) return DocumentStart::NoPrinter;
  } else if (lookup.answered || !lookup.answer.timedOut) {
    // The dialog offers what there is; with no service and no queue named
    // there is no printer at all.
    if (showDialog) return DocumentStart::Started;
    if (requestedQueue_.empty()) return DocumentStart::Failed;
  }
  report_.queue = Utf8ToGbk(requestedQueue_);
  report_.refused = true;
  report_.unreachable = lookup.answer.unreachable;
  report_.timedOut = lookup.answer.timedOut;
  report_.reason = Utf8ToGbk(lookup.answer.reason);
  return DocumentStart::Failed;
}

QPagedPaintDevice* PrintSurface::OpenOutput(const std::string& queue, bool dialogShown) {
  queue_.clear();
  chosenOptions_.clear();
  std::string path;
  // Without the dialog no printer is made: making one asks the service
  // without a time limit.
  QPrinter* printer = dialogShown ? &Printer() : nullptr;
  if (!dialogShown && !pdfPath_.empty()) {
    path = QFile::encodeName(QString::fromStdString(pdfPath_)).toStdString();
  } else if (printer && printer->outputFormat() != QPrinter::NativeFormat && !printer->outputFileName().isEmpty()) {
    path = QFile::encodeName(printer->outputFileName()).toStdString();  // a PDF file
  } else {
    const bool native = printer && printer->outputFormat() == QPrinter::NativeFormat;
    queue_ = printer ? (native ? printer->printerName().toStdString() : std::string()) : queue;
    if (queue_.empty()) return nullptr;  // no printer at all
    report_.queue = Utf8ToGbk(queue_);
    if (printer) chosenOptions_ = ChosenOptions(*printer);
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
  // The service first, within its time limit: Qt's printer and dialog ask
  // it without one.
  std::string queue;
  if (pdfPath_.empty()) {
    if (const DocumentStart found = FindPrinter(showDialog, &queue); found != DocumentStart::Started) return found;
  }
  int chosenCopies = 1;
  if (showDialog) {
    QPrinter& printer = Printer();
    if (!pdfPath_.empty()) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdfPath_));
    } else {
      printer.setOutputFileName(QString());  // a file of an earlier document
      // The dialog shows the queue named when Qt knows it.
      if (!requestedQueue_.empty()) printer.setPrinterName(QString::fromStdString(requestedQueue_));
    }
    ApplyPaper(printer);
    printer.setDocName(ToQString(documentName_));
    const DialogPaper paper(printer.pageLayout().pageSize(), orientation_ == PaperOrientation::Landscape);
    const PrinterChoice choice = Dialogs()->PrinterDialog(printer);
    if (choice.serviceSilent) {
      report_.queue = Utf8ToGbk(choice.queue);
      report_.refused = true;
      report_.timedOut = true;
      return DocumentStart::Failed;
    }
    if (!choice.accepted) return DocumentStart::Cancelled;
    chosenCopies = choice.copies;
    // The dialog may have changed the page; keep the label paper.
    ApplyPaper(printer);
    printer.setCopyCount(1);
  }
  output_ = OpenOutput(queue, showDialog);
  // The dialog may have chosen the queue: its resolution is known from here.
  if (!output_ || (!queue_.empty() && !FindOutputDpi())) {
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
