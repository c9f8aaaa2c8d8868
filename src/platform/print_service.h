// Handing a finished PDF document to the print service (CUPS) through its
// own library, and the options a label job carries there. A job is printed
// when the service has taken it and given it a job id; its answer says why
// when it took none.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Option names and values as the service knows them (UTF-8).
using JobOptions = std::vector<std::pair<std::string, std::string>>;

// The options of a label job: the queue's saved defaults (lpoptions), then
// those chosen in the printer dialog (what tunes the printer, such as
// darkness, speed, media type, resolution or tray, passes as chosen), with
// everything that would drop, repeat, turn or shrink a page replaced, so
// that each page the job drew comes out once, at its size, unscaled. The
// paper is the document's own, in 0.01 mm as portrait, with its
// orientation; every copy is a page of the document already.
JobOptions LabelJobOptions(const JobOptions& saved, const JobOptions& chosen, int32_t paperWidthHundredths,
                           int32_t paperHeightHundredths, bool landscape);

// What the print service answered to a document.
struct ServiceAnswer {
  int jobId = 0;             // the job it made; 0 when it took none
  bool waiting = false;      // the queue is paused or holds the job: it waits there
  bool unreachable = false;  // no service answered
  std::string reason;        // UTF-8: why no job was made, as the service says it
};

// One label job for the service.
struct PdfJob {
  std::string queue;  // UTF-8: "name" or "name/instance"
  std::string pdfPath;
  std::string title;       // UTF-8
  JobOptions chosen;       // in the printer dialog
  int32_t paperWidthHundredths = 0;
  int32_t paperHeightHundredths = 0;
  bool landscape = false;
};

// Sends the document to the queue as one job with LabelJobOptions (the
// saved defaults read from the service). A job the service made but did
// not get whole is cancelled, and counts as none.
ServiceAnswer SubmitPdfJob(const PdfJob& job);

}  // namespace platform
