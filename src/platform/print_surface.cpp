// The printer page of a print job over QPrinter.
#include "platform/print_surface.h"

#include <QPageLayout>
#include <QPageSize>
#include <malloc.h>

#include "platform/dialogs.h"
#include "platform/qt_text.h"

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

}  // namespace

PrintSurface::PrintSurface() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // A long print sends a glyph run per text and a call per barcode, not one
  // per character and module.
  SetCoalescing(true);
}

PrintSurface::~PrintSurface() {
  Unbind();
  if (painter_ && painter_->isActive()) painter_->end();
}

void PrintSurface::SetPdfOutput(const std::string& path) {
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setOutputFileName(QString::fromStdString(path));
}

void PrintSurface::ApplyPaper() {
  printer_->setFullPage(true);
  QPageSize size(QSizeF(paperWidthTenths_ / 10.0, paperHeightTenths_ / 10.0), QPageSize::Millimeter, QString(),
                 QPageSize::ExactMatch);
  printer_->setPageSize(size);
  printer_->setPageOrientation(orientation_ == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
  printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

DocumentStart PrintSurface::StartDocument(bool showDialog, int32_t paperWidthTenths, int32_t paperHeightTenths,
                                          PaperOrientation orientation, int* copies) {
  if (copies) *copies = 1;
  if (painter_) return DocumentStart::Failed;  // one document at a time
  // Paper of no size cannot be set up; a tenth of a millimetre is the least.
  paperWidthTenths_ = std::max(1, paperWidthTenths);
  paperHeightTenths_ = std::max(1, paperHeightTenths);
  orientation_ = orientation;
  ApplyPaper();
  printer_->setDocName(ToQString(documentName_));
  int chosenCopies = 1;
  if (showDialog) {
    if (!Dialogs()->PrinterDialog(*printer_, &chosenCopies)) return DocumentStart::Cancelled;
    // The dialog may have changed the page; keep the label paper.
    ApplyPaper();
  }
  printer_->setCopyCount(1);
  KeepPageBuffers();
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    painter_.reset();
    return DocumentStart::Failed;
  }
  Bind(painter_.get(), printer_->logicalDpiX(), printer_->logicalDpiY());
  ResetDrawingState();
  pageOpen_ = false;
  pageClaimed_ = false;
  failed_ = false;
  pagesClaimed_ = 0;
  if (copies) *copies = chosenCopies < 1 ? 1 : chosenCopies;
  return DocumentStart::Started;
}

bool PrintSurface::Printing() const {
  return painter_ && !failed_ && printer_->printerState() != QPrinter::Error &&
         printer_->printerState() != QPrinter::Aborted;
}

void PrintSurface::BeforeDrawing() {
  if (pageOpen_ || !painter_) return;
  if (pageClaimed_ && !printer_->newPage()) failed_ = true;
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
  if (pageClaimed_ && !printer_->newPage()) failed_ = true;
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

bool PrintSurface::EndDocument() {
  if (!painter_) return false;
  const bool printing = Printing();
  Unbind();
  const bool ended = painter_->end();
  painter_.reset();
  pageOpen_ = false;
  return printing && ended && printer_->printerState() != QPrinter::Error;
}

}  // namespace platform
