// The printer page of a print job. PrintTarget is what the print job draws
// on (tests record it); PrintSurface is the real one over Qt's PDF writer: custom
// paper in exact millimetres, full page, zero margins, the printer's own
// copy count set to 1 since the job draws every copy itself. A page opens
// with its first drawing, so no blank page trails.
//
// Every document is written as a PDF through a WholeFile: into the PDF file
// chosen, or into a spool file of its own for a printer, so that a write
// that fails ends it with nothing handed over and no partial file left. A
// PDF file, once whole, waits beside its path as a held job waits: the print
// job records its counts and then puts it in place (ReleaseJob) or drops it
// (CancelJob). A
// document for a printer is handed to the print service whole when it ends, as a job the service holds until the
// print job lets it go (ReleaseJob) or cancels it. It goes to the printer
// chosen in the dialog, the one named, or the default printer, never to
// another. The options that would drop, repeat or shrink pages never go
// with it, so every page drawn comes out once, at its size.
#pragma once

#include <memory>
#include <string>

class QPagedPaintDevice;
class QPdfWriter;

#include "platform/dialogs.h"
#include "platform/painter_surface.h"
#include "platform/print_service.h"
#include "platform/print_spool.h"
#include "platform/whole_file.h"

namespace platform {

enum class PaperOrientation : int32_t { Portrait = 0, Landscape = 1 };

// How a document start ended: NoPrinter when no printer was named, no
// dialog shown and the print service has no default printer.
enum class DocumentStart { Started, Cancelled, Failed, NoPrinter };

// Where the last document went and what became of it there.
struct DocumentReport {
  std::string queue;          // the print service's queue (GBK); empty for a file
  int jobId = 0;              // the job the service made; 0 when it took none
  bool held = false;          // the service holds the job until ReleaseJob or CancelJob
  HeldJob heldJob;            // how the service finds that job again; for a PDF file, its tag is the whole new file
  std::string heldFile;       // a PDF file (local bytes) that this new file replaces at ReleaseJob; "" for a job
  bool waiting = false;       // the released job waits in the queue (paused, or held)
  bool notReleased = false;   // the service did not let the job go: it waits held for the next start
  bool refused = false;       // the service took no job for the document
  bool unreachable = false;   // no service answered
  bool timedOut = false;      // the service stopped answering
  bool jobLeft = false;       // a job the service made was not cancelled: it waits held for the next start
  bool notWritten = false;    // the document's file could not be written whole: nothing was handed over
  std::string file;           // that file (GBK)
  std::string reason;         // why the service took no job, as it says, or why the file was not written (GBK)
};

// Barcodes are checked for this resolution where the output knows no other.
inline constexpr double kBarcodeCheckDpi = 600;

class PrintTarget : public virtual ShapeSurface {
 public:
  // The name the document carries in the print queue (GBK).
  virtual void SetDocumentName(const std::string& name) = 0;
  // The resolution whose dots a barcode's narrowest bar is measured in: a
  // PDF's 600 dpi, the common office printer's, or once a document has
  // started on a printer that prints coarser, its own.
  virtual double OutputDpi() const { return kBarcodeCheckDpi; }
  // False when the printer dialog asked for each page's copies together
  // (1,1,1,2,2,2) instead of each copy whole before the next.
  virtual bool Collated() const { return true; }
  // The printer dialog's texts, as the window that prints translates them.
  virtual void SetDialogTexts(const PrinterDialogTexts& texts) {}
  // The goods database whose counts the jobs for the print service go with
  // (SpoolOwner): their spool folders carry it.
  virtual void SetSpoolOwner(const std::string& owner) {}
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
  // The job that the print service holds (LastDocument().held) prints, or
  // stays held as the user asked; false when the service did not do it. A
  // whole PDF file takes its path's place; false when it could not (it
  // stays beside the path for the next start).
  virtual bool ReleaseJob() { return true; }
  // The job that the print service holds is cancelled: nothing of it
  // prints; a whole PDF file is removed, the path keeping what it had. False
  // when the service did not do it (the next start does).
  virtual bool CancelJob() { return true; }
  // Nothing of the document comes out: a document still open ends without
  // its file (a PDF file that stood at its path stays as it was), and a job
  // that the service holds is cancelled. False when that job's cancel was
  // not confirmed (the next start cancels it).
  virtual bool DiscardDocument() { return CancelJob(); }
};

class PrintSurface : public PainterSurface, public PrintTarget {
 public:
  PrintSurface();
  ~PrintSurface() override;

  // Prints into this PDF file (a UTF-8 path) instead of a printer.
  void SetPdfOutput(const std::string& path);
  // Prints to this queue of the print service (UTF-8), unless the printer
  // dialog chooses another; without either, to the default printer. A name
  // the service does not know prints nothing.
  void SetPrinterName(const std::string& name);

  void SetDocumentName(const std::string& name) override { documentName_ = name; }
  // The queue's default resolution, asked when the document starts, where
  // it is under 600 dpi.
  double OutputDpi() const override { return outputDpi_; }
  bool Collated() const override { return collate_; }
  void SetDialogTexts(const PrinterDialogTexts& texts) override { dialogTexts_ = texts; }
  DocumentStart StartDocument(bool showDialog, int32_t paperWidthHundredths, int32_t paperHeightHundredths,
                              PaperOrientation orientation, int* copies) override;
  bool NewPage() override;
  bool StartNextCopy() override;
  bool EndDocument() override;
  DocumentReport LastDocument() const override { return report_; }
  bool ReleaseJob() override;
  bool CancelJob() override;
  bool DiscardDocument() override;

  void SetSpoolOwner(const std::string& owner) override { spoolOwner_ = owner; }

  // Pages emitted so far in this document.
  int PageCount() const { return pagesClaimed_; }

 protected:
  void BeforeDrawing() override;

 private:
  // Asks the service, within its time limit, for the queue of that name,
  // or with "" the default printer.
  DocumentStart FindPrinter(const std::string& named, std::string* queue);
  // The device the pages go to: the PDF file (UTF-8) when one is given,
  // else a PDF of the job for the queue. Null when there is neither, or the
  // file cannot be made.
  QPagedPaintDevice* OpenOutput(const std::string& queue, const std::string& pdfPath);
  // Lets the document's device go, with the job's PDF and, unless the
  // service holds the job, its folder; a file not committed goes.
  void CloseOutput();
  // Asks the service, within its time limit, for the resolution of the
  // document's queue; false, with the report saying why, when it did not
  // answer.
  bool FindOutputDpi();
  // The file's failure, into the report.
  void ReportNotWritten();
  bool Printing() const;
  // Hands the finished job to the service; true when it took it.
  bool Submit();
  // Keeps the whole PDF file beside its path, held until ReleaseJob or
  // CancelJob.
  void HoldFile();

  std::unique_ptr<WholeFile> file_;        // the document's PDF file, or the job's for the print service
  std::unique_ptr<QPdfWriter> writer_;     // writes it
  std::unique_ptr<WholeFile> heldFile_;    // a whole PDF file waiting for its counts
  std::unique_ptr<SpoolFolder> spool_;     // where the job's is written, until the service's job is settled
  QPagedPaintDevice* output_ = nullptr;    // writer_
  std::string spoolOwner_;
  std::string pdfPath_;                    // SetPdfOutput's (UTF-8)
  std::string requestedQueue_;             // SetPrinterName's (UTF-8)
  std::string queue_;                      // the document's queue (UTF-8)
  JobOptions chosenOptions_;               // in the printer dialog
  double outputDpi_ = kBarcodeCheckDpi;    // the document's
  bool collate_ = true;                    // the document's copies each whole
  PrinterDialogTexts dialogTexts_;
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
