// The printer page of a print job. PrintTarget is what the print job draws
// on (tests record it); PrintSurface is the real one over QPrinter: custom
// paper in exact millimetres, full page, zero margins, the printer's own
// copy count set to 1 since the job draws every copy itself. A page opens
// with its first drawing, so no blank page trails.
//
// A document for a printer is written as a PDF of its own and handed to the
// print service whole when it ends; it is printed when the service has taken
// it as a job. The options that would drop, repeat or shrink pages never go
// with it, so every page drawn comes out once, at its size.
#pragma once

#include <QPrinter>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "platform/painter_surface.h"
#include "platform/print_service.h"

namespace platform {

enum class PaperOrientation : int32_t { Portrait = 0, Landscape = 1 };

// How a document start ended.
enum class DocumentStart { Started, Cancelled, Failed };

// Where the last document went and what became of it there.
struct DocumentReport {
  std::string queue;        // the print service's queue (GBK); empty for a file
  int jobId = 0;            // the job the service made; 0 when it took none
  bool waiting = false;     // the job waits in the queue (paused, or held)
  bool refused = false;     // the service took no job for the finished document
  bool unreachable = false; // no service answered
  std::string reason;       // why the service took no job, as it says (GBK)
};

class PrintTarget : public virtual ShapeSurface {
 public:
  // The name the document carries in the print queue (GBK).
  virtual void SetDocumentName(const std::string& name) = 0;
  // Starts a document on paper of the given size in 0.01 mm (as portrait;
  // the orientation turns it), with the printer dialog first when asked.
  // copies receives the count chosen in the dialog (1 without it). Every
  // document starts in 0.01 mm with a solid black pen of width 1, a solid
  // white brush, black text and the default font.
  virtual DocumentStart StartDocument(bool showDialog, int32_t paperWidthHundredths, int32_t paperHeightHundredths,
                                      PaperOrientation orientation, int* copies) = 0;
  // Closes the open page, or emits one empty page when none is open. False
  // when the document is no longer printing.
  virtual bool NewPage() = 0;
  // The next copy of the document begins. False when the document is no
  // longer printing.
  virtual bool StartNextCopy() = 0;
  // Closes the open page and the document. False when the device failed,
  // or the print service took no job for it.
  virtual bool EndDocument() = 0;
  // What became of the last document that ended.
  virtual DocumentReport LastDocument() const { return {}; }
};

class PrintSurface : public PainterSurface, public PrintTarget {
 public:
  PrintSurface();
  ~PrintSurface() override;

  // Prints into this PDF file (a UTF-8 path) instead of a printer.
  void SetPdfOutput(const std::string& path);
  // Prints to this queue of the print service (UTF-8), unless the printer
  // dialog chooses another; without either, to the default printer.
  void SetPrinterName(const std::string& name);

  void SetDocumentName(const std::string& name) override { documentName_ = name; }
  DocumentStart StartDocument(bool showDialog, int32_t paperWidthHundredths, int32_t paperHeightHundredths,
                              PaperOrientation orientation, int* copies) override;
  bool NewPage() override;
  bool StartNextCopy() override;
  bool EndDocument() override;
  DocumentReport LastDocument() const override { return report_; }

  // Pages emitted so far in this document.
  int PageCount() const { return pagesClaimed_; }

  // What the printer dialog shows and sets: a queue and its options, or a
  // PDF file.
  QPrinter& Printer() { return *printer_; }

 protected:
  void BeforeDrawing() override;

 private:
  // Custom paper, orientation, full page, no margins.
  void ApplyPaper(QPrinter& printer) const;
  // The device the pages go to: the PDF file chosen, or a PDF of the job
  // for the print service. Null when there is neither.
  QPrinter* OpenOutput();
  // Lets the document's device go, with the job's PDF and its folder.
  void CloseOutput();
  bool Printing() const;
  // Hands the finished job to the service; true when it took it.
  bool Submit();

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPrinter> jobPdf_;       // the job for the print service
  std::unique_ptr<QTemporaryDir> spool_;   // where it is written
  QPrinter* output_ = nullptr;             // printer_ or jobPdf_
  std::string requestedQueue_;             // SetPrinterName's (UTF-8)
  std::string queue_;                      // the document's queue (UTF-8)
  JobOptions chosenOptions_;               // in the printer dialog
  DocumentReport report_;
  std::string documentName_;
  int32_t paperWidthHundredths_ = 21000;
  int32_t paperHeightHundredths_ = 29700;
  PaperOrientation orientation_ = PaperOrientation::Portrait;
  std::unique_ptr<QPainter> painter_;
  bool pageOpen_ = false;
  bool pageClaimed_ = false;  // the printer's current page already stands for a page
  bool failed_ = false;       // the device refused a new page
  int pagesClaimed_ = 0;
};

}  // namespace platform
