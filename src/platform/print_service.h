// Handing a finished PDF document to the print service (CUPS) through its
// own library, and the options a label job carries there. The service makes
// the job held; the program lets it print once its counts are recorded, or
// cancels it. Its answer says why when it took none. Every call has a time
// limit.
#pragma once

#include <cstdint>
#include <memory>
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

// How long a call to the print service may go on without progress before
// it is given up, in seconds; meanwhile the window's pending messages are
// let through.
inline constexpr int kServiceTimeLimitSeconds = 30;

// What the print service answered.
struct ServiceAnswer {
  int jobId = 0;             // the job it made; 0 when it took none
  bool waiting = false;      // the job will not print now: held, or no printer of its queue prints now
  bool unreachable = false;  // no service answered
  bool timedOut = false;     // the service stopped answering: the time limit passed
  bool jobLeft = false;      // a job it made could not be cancelled: it waits held for the next start
  std::string reason;        // UTF-8: why no job was made, as the service says it
};

// The queue a print goes to, as the service knows it.
struct QueueLookup {
  bool answered = false;  // the service answered (else answer says why not)
  std::string queue;      // UTF-8: the queue, "name" or "name/instance"; "" when there is none
  ServiceAnswer answer;   // why the service did not answer, or why there is no such queue
};

// The queue of that name, or with "" the default printer (as the user's
// own settings or the service name it); never another.
QueueLookup FindQueue(const std::string& queue);

// The resolution a queue prints at unless a job asks for another.
struct QueueResolution {
  bool answered = false;  // the service answered (else answer says why not)
  double dpi = 0;         // its default, the lower of across and down; 0 when it states none
  ServiceAnswer answer;   // why the service did not answer
};

// The resolution saved for the queue (lpoptions, as its jobs carry it), or
// else the queue's default resolution as the service states it
// (printer-resolution-default, from the printer's driver; a driver that
// names none is stated as 300 dpi), or for a class the lowest of its
// printers'. A queue it does not know, or that states none, answers 0.
QueueResolution FindQueueResolution(const std::string& queue);

// The dots per inch a resolution names ("203dpi", "300x600dpi", "80dpcm"):
// the lower of across and down; 0 when it names none.
double ResolutionDpi(const std::string& resolution);

// One of the printer's own options (its driver's), as the dialog offers it.
struct PrinterOption {
  std::string name;   // as the job carries it, "Darkness"
  std::string text;   // UTF-8: as the driver shows it
  std::vector<std::pair<std::string, std::string>> choices;  // value, text (UTF-8)
  std::string standing;  // the value a job gets unless another is chosen: the saved one, else the driver's
};

// One queue as the printer dialog shows it.
struct QueueInfo {
  std::string name;      // UTF-8: "name" or "name/instance"
  std::string info;      // UTF-8: its description
  std::string location;  // UTF-8
  int state = 3;         // 3 idle, 4 printing, 5 stopped
  std::string stateMessage;  // UTF-8: what the service says of its state
  bool accepting = true;     // it takes jobs
  bool isDefault = false;
  std::string ownResolution;              // its default, "203dpi"; "" when it states none
  std::string savedResolution;            // the one saved for it (lpoptions); ""
  std::vector<std::string> resolutions;   // those it offers
  bool twoSided = false;                  // it offers printing on both sides
  std::vector<PrinterOption> options;     // its driver's own, but for the paper, pages and resolution
};

struct QueueList {
  bool answered = false;
  std::vector<QueueInfo> queues;
  ServiceAnswer answer;  // why the service did not answer
};

// The queues, with the options saved for them, asked on a thread of its own
// that the caller never waits on: Look tells at once whether the service
// has answered, or has gone its time limit without progress.
class QueueListing {
 public:
  enum class State { Asking, Answered, Silent };
  QueueListing();
  ~QueueListing();
  QueueListing(const QueueListing&) = delete;
  QueueListing& operator=(const QueueListing&) = delete;

  State Look() const;
  // Once answered.
  const QueueList& Result() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

// The job attribute that carries the name of the spool folder a job was
// written in, so that the next start can tell a job of this program.
inline constexpr const char* kJobTagAttribute = "stelvane-spool";

// One label job for the service.
struct PdfJob {
  std::string queue;  // UTF-8: "name" or "name/instance"
  std::string pdfPath;
  std::string title;       // UTF-8
  std::string tag;         // the spool folder's name
  JobOptions chosen;       // in the printer dialog
  int32_t paperWidthHundredths = 0;
  int32_t paperHeightHundredths = 0;
  bool landscape = false;
};

// A job that the service holds until the program lets it go.
struct HeldJob {
  std::string server;    // the service it is on, as the library names it
  int jobId = 0;
  std::string tag;       // the spool folder's name it carries
  std::string hold;      // the job-hold-until asked for in the dialog or the queue's options; "" prints at once
  std::string queueUri;  // its queue's URI; "" when not known
};

// Sends the document to the queue as one job with LabelJobOptions (the
// saved defaults read from the service), held (job-hold-until indefinite)
// and tagged, so that nothing prints before the program lets it go. A job
// the service made but did not get whole is cancelled, and counts as none.
// held describes a job that was made.
ServiceAnswer SubmitPdfJob(const PdfJob& job, HeldJob* held);

// Lets a held job print, or keeps it held when its hold asks for that; the
// answer's waiting says that it will not print now (held, its queue paused,
// or a class none of whose printers prints now). False, with the answer
// saying why, when the service did not do it.
bool ReleaseHeldJob(const HeldJob& job, ServiceAnswer* answer);

// Cancels a held job. True when the service cancelled it or has it no more.
bool CancelHeldJob(const HeldJob& job, int limitSeconds = kServiceTimeLimitSeconds);

// A job of this user that has not ended and carries a tag.
struct TaggedJob {
  int jobId = 0;
  bool held = false;
  std::string tag;
};
// The service this program talks to, as the library names it.
std::string ServiceName();
// This user's jobs on the service that have not ended and carry a tag.
// False when the service could not be asked.
bool ListTaggedJobs(std::vector<TaggedJob>* jobs);

}  // namespace platform
