// Handing a finished PDF document to the print service through libcups.
#include "platform/print_service.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cups_library.h"
#include "platform/system.h"

namespace platform {

namespace {

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Options that drop, repeat, turn or shrink pages, or state the paper: the
// job's own values stand in their place.
bool PageOption(const std::string& name) {
  static const char* const kNames[] = {
      "page-set",      "page-ranges", "number-up",     "number-up-layout", "page-border",
      "fit-to-page",   "fitplot",     "print-scaling", "scaling",          "natural-scaling",
      "ppi",           "mirror",      "MirrorPrint",   "orientation-requested", "landscape",
      "booklet",       "copies",      "media",         "media-col",        "PageSize",
      "PageRegion",    "position",    "page-left",     "page-right",       "page-top",
      "page-bottom",   "multiple-document-handling",   "job-pages-per-set"};
  for (const char* known : kNames)
    if (SameName(name, known)) return true;
  return false;
}

// What the service tells about the queue itself among its saved options.
bool QueueDescription(const std::string& name) {
  return strncasecmp(name.c_str(), "printer-", 8) == 0 || strncasecmp(name.c_str(), "marker-", 7) == 0 ||
         SameName(name, "device-uri");
}

void Put(JobOptions& options, const std::string& name, const std::string& value) {
  for (auto& option : options)
    if (SameName(option.first, name.c_str())) {
      option.second = value;
      return;
    }
  options.emplace_back(name, value);
}

// Millimetres from 0.01 mm, with no trailing zeros: 7025 is "70.25".
std::string Millimetres(int32_t hundredths) {
  std::string text = std::to_string(hundredths / 100);
  const int32_t rest = hundredths % 100;
  if (rest != 0) {
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02d", static_cast<int>(rest));
    text += ".";
    text += fraction[1] == '0' ? std::string(1, fraction[0]) : std::string(fraction);
  }
  return text;
}

struct DestFree {
  const CupsLibrary& cups;
  void operator()(cups_dest_t* dest) const { cups.cupsFreeDests(1, dest); }
};
struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// One call to the service, run on a thread of its own so that no wait inside
// the library (it looks up queues and defaults on connections of its own,
// with waits of its own) can hold the caller longer than the time limit.
struct CallWatch {
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
  std::atomic<std::chrono::steady_clock::rep> lastProgress{0};

  void Progress() { lastProgress = std::chrono::steady_clock::now().time_since_epoch().count(); }
  std::chrono::steady_clock::duration Silent() const {
    return std::chrono::steady_clock::now().time_since_epoch() - std::chrono::steady_clock::duration(lastProgress.load());
  }
};

// The watch of the call running on this thread, if any.
thread_local CallWatch* currentWatch = nullptr;

// The caller gives up a little after the session's own limit would have
// ended a wait, so that a library that honours it answers first.
constexpr auto kGiveUpGrace = std::chrono::seconds(2);

// Runs call on a thread of its own while this one lets the window's pending
// messages through. False when the call went the time limit without
// progress: it is left to end alone, and whatever it would have answered is
// dropped (call must own everything it touches).
template <typename Call>
bool RunWatched(Call call, int limitSeconds = kServiceTimeLimitSeconds) {
  auto watch = std::make_shared<CallWatch>();
  watch->Progress();
  std::thread worker([watch, call = std::move(call)]() mutable {
    currentWatch = watch.get();
    call();
    currentWatch = nullptr;
    {
      const std::lock_guard<std::mutex> lock(watch->mutex);
      watch->finished = true;
    }
    watch->changed.notify_all();
  });
  const auto limit = std::chrono::seconds(limitSeconds) + kGiveUpGrace;
  for (;;) {
    ProcessPendingMessages();
    std::unique_lock<std::mutex> lock(watch->mutex);
    if (watch->changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return watch->finished; })) break;
    if (watch->Silent() > limit) {
      lock.unlock();
      worker.detach();
      return false;
    }
  }
  worker.join();
  return true;
}

// One connection to the service whose every wait ends after the time limit
// without progress.
class Session {
 public:
  Session(const CupsLibrary& cups, int limitSeconds) : cups_(cups), limit_(std::chrono::seconds(limitSeconds)) {
    Progress();
    http_ = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1,
                              limitSeconds * 1000, nullptr);
    // Asked back every quarter of a second while the service is silent.
    if (http_) cups.httpSetTimeout(http_, 0.25, &Session::Stalled, this);
    else connectError_ = errno;
  }
  ~Session() {
    if (http_) cups_.httpClose(http_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  http_t* Http() const { return http_; }
  bool TimedOut() const { return timedOut_; }
  // The service moved on: the time limit starts again.
  void Progress() {
    lastProgress_ = std::chrono::steady_clock::now();
    if (currentWatch) currentWatch->Progress();
  }

  // Why the session failed, into answer: no connection, the time limit, or
  // the service's last word.
  void TakeError(ServiceAnswer& answer) const {
    if (!http_) {
      answer.unreachable = true;
      answer.reason = std::string(cups_.cupsServer()) + ": " + std::strerror(connectError_);
      return;
    }
    const ipp_status_t status = cups_.cupsLastError();
    const char* said = cups_.cupsLastErrorString();
    answer.reason = said && *said ? said : cups_.ippErrorString(status);
    answer.timedOut = timedOut_;
    answer.unreachable = status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && !timedOut_;
  }

  // True when the last request got no answer from the service (it stopped
  // answering, or the connection broke): it may have done what was asked.
  bool Unanswered() const {
    const ipp_status_t status = cups_.cupsLastError();
    return timedOut_ || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
  }

  // Sends a request (which it frees); the response, or nullptr (the
  // library's last error then says why). The caller frees the response.
  ipp_t* Ask(ipp_t* request, const char* resource = "/") {
    Progress();
    if (!http_ || timedOut_) {
      cups_.ippDelete(request);
      return nullptr;
    }
    ipp_t* response = cups_.cupsDoRequest(http_, request, resource);
    if (response && cups_.ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
      cups_.ippDelete(response);
      return nullptr;
    }
    return response;
  }

 private:
  static int Stalled(http_t*, void* data) {
    auto* session = static_cast<Session*>(data);
    if (std::chrono::steady_clock::now() - session->lastProgress_ < session->limit_) return 1;
    session->timedOut_ = true;
    return 0;
  }

  const CupsLibrary& cups_;
  std::chrono::steady_clock::duration limit_;
  std::chrono::steady_clock::time_point lastProgress_;
  http_t* http_ = nullptr;
  int connectError_ = 0;
  bool timedOut_ = false;
};

// The library, or nullptr with answer saying why.
const CupsLibrary* Library(ServiceAnswer& answer) {
  const CupsLibrary* cups = LoadCupsLibrary(&answer.reason);
  if (!cups) answer.unreachable = true;
  return cups;
}

// A request about one job, as this user.
ipp_t* JobRequest(const CupsLibrary& cups, ipp_op_t operation, int jobId) {
  ipp_t* request = cups.ippNewRequest(operation);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
  return request;
}

// A request about one queue, asking for some of its attributes.
ipp_t* QueueRequest(const CupsLibrary& cups, const std::string& uri, std::initializer_list<const char*> wanted) {
  ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  const std::vector<const char*> names(wanted);
  cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                     static_cast<int>(names.size()), nullptr, names.data());
  return request;
}

// True when the service holds the job instead of printing it.
bool JobHeld(const CupsLibrary& cups, Session& session, int jobId) {
  ipp_t* request = JobRequest(cups, IPP_OP_GET_JOB_ATTRIBUTES, jobId);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
  ipp_t* response = session.Ask(request);
  bool held = false;
  if (response) {
    if (ipp_attribute_t* state = cups.ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
      held = cups.ippGetInteger(state, 0) == IPP_JSTATE_HELD;
    cups.ippDelete(response);
  }
  return held;
}

// The queue's state, and its printers' when it is a class: false when it is
// paused, or when it is a class and none of its printers prints now. True
// when the service does not tell.
bool QueuePrintsNow(const CupsLibrary& cups, Session& session, const std::string& uri, bool member = false) {
  ipp_t* response = session.Ask(QueueRequest(cups, uri, {"printer-state", "printer-type", "member-uris"}));
  if (!response) return true;
  bool prints = true;
  if (ipp_attribute_t* state = cups.ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
    prints = cups.ippGetInteger(state, 0) != IPP_PSTATE_STOPPED;
  ipp_attribute_t* type = cups.ippFindAttribute(response, "printer-type", IPP_TAG_ENUM);
  ipp_attribute_t* members = cups.ippFindAttribute(response, "member-uris", IPP_TAG_URI);
  if (prints && !member && type && (cups.ippGetInteger(type, 0) & CUPS_PRINTER_CLASS) && members) {
    prints = false;
    for (int i = 0; i < cups.ippGetCount(members) && !prints; ++i)
      if (const char* memberUri = cups.ippGetString(members, i, nullptr))
        prints = QueuePrintsNow(cups, session, memberUri, true);
  }
  cups.ippDelete(response);
  return prints;
}

}  // namespace

JobOptions LabelJobOptions(const JobOptions& saved, const JobOptions& chosen, int32_t paperWidthHundredths,
                           int32_t paperHeightHundredths, bool landscape) {
  JobOptions options;
  for (const JobOptions* source : {&saved, &chosen})
    for (const auto& [name, value] : *source)
      if (!name.empty() && !PageOption(name) && !QueueDescription(name)) Put(options, name, value);
  // The paper and orientation the pages were drawn for, each page once, as
  // drawn: these replace the queue's own defaults too.
  Put(options, "media", "Custom." + Millimetres(paperWidthHundredths) + "x" + Millimetres(paperHeightHundredths) + "mm");
  Put(options, "orientation-requested", landscape ? "4" : "3");
  Put(options, "page-set", "all");
  Put(options, "page-ranges", "1-2147483647");
  Put(options, "number-up", "1");
  Put(options, "fit-to-page", "false");
  Put(options, "print-scaling", "none");
  Put(options, "mirror", "false");
  Put(options, "copies", "1");
  return options;
}

namespace {

// The value of an option, "" when it has none.
std::string OptionValue(const JobOptions& options, const char* name) {
  for (const auto& [optionName, value] : options)
    if (SameName(optionName, name)) return value;
  return {};
}

// Splits "name/instance".
std::pair<std::string, std::string> QueueName(const std::string& queue) {
  const size_t slash = queue.find('/');
  if (slash == std::string::npos) return {queue, {}};
  return {queue.substr(0, slash), queue.substr(slash + 1)};
}

// A job on the queue with these options; its id, 0 when the service made none.
int CreateLabelJob(const CupsLibrary& cups, Session& session, const std::string& queue, const PdfJob& job,
                   const JobOptions& options) {
  int count = 0;
  cups_option_t* list = nullptr;
  for (const auto& [optionName, value] : options) count = cups.cupsAddOption(optionName.c_str(), value.c_str(), count, &list);
  session.Progress();
  const int jobId = cups.cupsCreateJob(session.Http(), queue.c_str(), job.title.c_str(), count, list);
  cups.cupsFreeOptions(count, list);
  return std::max(jobId, 0);
}

// Sends the document to the job; false, with answer saying why, when the
// service did not get it whole.
bool SendDocument(const CupsLibrary& cups, Session& session, const std::string& queue, int jobId, const PdfJob& job,
                  std::FILE* file, ServiceAnswer& answer) {
  session.Progress();
  bool sent = cups.cupsStartDocument(session.Http(), queue.c_str(), jobId, job.title.c_str(), CUPS_FORMAT_PDF, 1) ==
              HTTP_STATUS_CONTINUE;
  std::vector<char> buffer(1 << 16);
  bool readFailed = false;
  while (sent && !session.TimedOut()) {
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
    if (n > 0 && cups.cupsWriteRequestData(session.Http(), buffer.data(), n) != HTTP_STATUS_CONTINUE) sent = false;
    session.Progress();
    if (n < buffer.size()) {
      readFailed = std::ferror(file) != 0;
      break;
    }
  }
  const int readError = errno;
  const ipp_status_t finished =
      session.TimedOut() ? IPP_STATUS_ERROR_INTERNAL : cups.cupsFinishDocument(session.Http(), queue.c_str());
  if (sent && !readFailed && !session.TimedOut() && finished <= IPP_STATUS_OK_CONFLICTING) return true;
  session.TakeError(answer);
  if (readFailed) answer.reason = job.pdfPath + ": " + std::strerror(readError);
  return false;
}

// A service that stopped answering is given a few seconds to cancel the job.
constexpr int kCancelAfterTimeoutSeconds = 5;

QueueLookup FindQueueNow(const std::string& queue) {
  QueueLookup lookup;
  const CupsLibrary* cups = Library(lookup.answer);
  if (!cups) return lookup;
  Session session(*cups, kServiceTimeLimitSeconds);
  const auto [name, instance] = QueueName(queue);
  cups_dest_t* dest = session.Http() ? cups->cupsGetNamedDest(session.Http(), name.empty() ? nullptr : name.c_str(),
                                                               instance.empty() ? nullptr : instance.c_str())
                                     : nullptr;
  if (dest) {
    lookup.answered = true;
    lookup.queue = dest->name;
    if (dest->instance) lookup.queue += std::string("/") + dest->instance;
    cups->cupsFreeDests(1, dest);
    return lookup;
  }
  session.TakeError(lookup.answer);
  lookup.answered = session.Http() && !session.TimedOut() && cups->cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
  return lookup;
}

bool CancelHeldJobNow(const HeldJob& job, int limitSeconds);

ServiceAnswer SubmitPdfJobNow(const PdfJob& job, HeldJob* held) {
  ServiceAnswer answer;
  const CupsLibrary* loaded = Library(answer);
  if (!loaded) return answer;
  const CupsLibrary& cups = *loaded;
  const auto [name, instance] = QueueName(job.queue);
  Session session(cups, kServiceTimeLimitSeconds);
  cups_dest_t* found = session.Http() ? cups.cupsGetNamedDest(session.Http(), name.c_str(),
                                                              instance.empty() ? nullptr : instance.c_str())
                                      : nullptr;
  std::unique_ptr<cups_dest_t, DestFree> dest(found, DestFree{cups});
  if (!dest) {
    session.TakeError(answer);
    return answer;
  }
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(job.pdfPath.c_str(), "rb"));
  if (!file) {
    answer.reason = job.pdfPath + ": " + std::strerror(errno);
    return answer;
  }
  JobOptions saved;
  for (int i = 0; i < dest->num_options; ++i) saved.emplace_back(dest->options[i].name, dest->options[i].value);
  JobOptions options =
      LabelJobOptions(saved, job.chosen, job.paperWidthHundredths, job.paperHeightHundredths, job.landscape);
  // The hold the user asked for waits until the counts are recorded.
  const std::string hold = OptionValue(options, "job-hold-until");
  Put(options, "job-hold-until", "indefinite");
  Put(options, kJobTagAttribute, job.tag);
  const int jobId = CreateLabelJob(cups, session, name, job, options);
  if (jobId == 0) {
    session.TakeError(answer);
    // A job made without its answer reaching the program is cancelled by
    // the next start, which finds it by its tag.
    answer.jobLeft = session.Unanswered();
    return answer;
  }
  HeldJob made;
  made.server = cups.cupsServer();
  made.jobId = jobId;
  made.tag = job.tag;
  made.hold = hold;
  if (const char* uri = cups.cupsGetOption("printer-uri-supported", dest->num_options, dest->options))
    made.queueUri = uri;
  if (!SendDocument(cups, session, name, jobId, job, file.get(), answer)) {
    answer.jobLeft = !CancelHeldJobNow(made, answer.timedOut ? kCancelAfterTimeoutSeconds : kServiceTimeLimitSeconds);
    return answer;
  }
  answer.jobId = jobId;
  if (held) *held = made;
  return answer;
}

bool ReleaseHeldJobNow(const HeldJob& job, ServiceAnswer* answer) {
  answer->jobId = job.jobId;
  const CupsLibrary* cups = Library(*answer);
  if (!cups) return false;
  if (job.server != cups->cupsServer()) {
    answer->unreachable = true;
    answer->reason = job.server;
    return false;
  }
  Session session(*cups, kServiceTimeLimitSeconds);
  const bool printNow = job.hold.empty() || job.hold == "no-hold";
  ipp_t* request = JobRequest(*cups, printNow ? IPP_OP_RELEASE_JOB : IPP_OP_SET_JOB_ATTRIBUTES, job.jobId);
  if (!printNow) cups->ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, job.hold.c_str());
  ipp_t* response = session.Ask(request, "/jobs");
  if (!response) {
    session.TakeError(*answer);
    return false;
  }
  cups->ippDelete(response);
  answer->waiting = JobHeld(*cups, session, job.jobId) ||
                    (!job.queueUri.empty() && !QueuePrintsNow(*cups, session, job.queueUri));
  return true;
}

bool CancelHeldJobNow(const HeldJob& job, int limitSeconds) {
  ServiceAnswer answer;
  const CupsLibrary* cups = Library(answer);
  if (!cups || job.server != cups->cupsServer()) return false;
  Session session(*cups, limitSeconds);
  if (ipp_t* response = session.Ask(JobRequest(*cups, IPP_OP_CANCEL_JOB, job.jobId), "/jobs")) {
    cups->ippDelete(response);
    return true;
  }
  // A job the service no longer has needs no cancelling.
  return session.Http() && !session.TimedOut() && cups->cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
}

bool ListTaggedJobsNow(std::vector<TaggedJob>* jobs) {
  ServiceAnswer answer;
  const CupsLibrary* cups = Library(answer);
  if (!cups) return false;
  Session session(*cups, kServiceTimeLimitSeconds);
  ipp_t* request = cups->ippNewRequest(IPP_OP_GET_JOBS);
  cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
  cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups->cupsUser());
  cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  cups->ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  const char* const wanted[] = {"job-id", "job-state", kJobTagAttribute};
  cups->ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
  ipp_t* response = session.Ask(request);
  if (!response) return false;
  // Each job's attributes, between the separators of its group.
  TaggedJob job;
  const auto take = [&] {
    if (job.jobId > 0 && !job.tag.empty()) jobs->push_back(job);
    job = TaggedJob();
  };
  for (ipp_attribute_t* attribute = cups->ippFirstAttribute(response); attribute;
       attribute = cups->ippNextAttribute(response)) {
    const char* name = cups->ippGetName(attribute);
    if (!name) take();
    else if (std::strcmp(name, "job-id") == 0) job.jobId = cups->ippGetInteger(attribute, 0);
    else if (std::strcmp(name, "job-state") == 0) job.held = cups->ippGetInteger(attribute, 0) == IPP_JSTATE_HELD;
    else if (std::strcmp(name, kJobTagAttribute) == 0) {
      const char* tag = cups->ippGetString(attribute, 0, nullptr);
      job.tag = tag ? tag : "";
    }
  }
  take();
  cups->ippDelete(response);
  return true;
}

}  // namespace

std::string ServiceName() {
  ServiceAnswer ignored;
  const CupsLibrary* cups = Library(ignored);
  return cups ? cups->cupsServer() : std::string();
}

QueueLookup FindQueue(const std::string& queue) {
  auto lookup = std::make_shared<QueueLookup>();
  if (RunWatched([queue, lookup] { *lookup = FindQueueNow(queue); })) return *lookup;
  QueueLookup silent;
  silent.answer.timedOut = true;
  return silent;
}

ServiceAnswer SubmitPdfJob(const PdfJob& job, HeldJob* held) {
  struct Submission {
    ServiceAnswer answer;
    HeldJob held;
  };
  auto submission = std::make_shared<Submission>();
  if (RunWatched([job, submission] { submission->answer = SubmitPdfJobNow(job, &submission->held); })) {
    if (held && submission->answer.jobId > 0) *held = submission->held;
    return submission->answer;
  }
  // The service may have made the job: the next start cancels it by its tag.
  ServiceAnswer silent;
  silent.timedOut = true;
  silent.jobLeft = true;
  return silent;
}

bool ReleaseHeldJob(const HeldJob& job, ServiceAnswer* answer) {
  ServiceAnswer ignored;
  if (!answer) answer = &ignored;
  struct Release {
    ServiceAnswer answer;
    bool released = false;
  };
  auto release = std::make_shared<Release>();
  if (RunWatched([job, release] { release->released = ReleaseHeldJobNow(job, &release->answer); })) {
    *answer = release->answer;
    return release->released;
  }
  *answer = ServiceAnswer();
  answer->jobId = job.jobId;
  answer->timedOut = true;
  return false;
}

bool CancelHeldJob(const HeldJob& job, int limitSeconds) {
  auto cancelled = std::make_shared<bool>(false);
  return RunWatched([job, limitSeconds, cancelled] { *cancelled = CancelHeldJobNow(job, limitSeconds); },
                    limitSeconds) &&
         *cancelled;
}

bool ListTaggedJobs(std::vector<TaggedJob>* jobs) {
  jobs->clear();
  struct Listing {
    std::vector<TaggedJob> jobs;
    bool listed = false;
  };
  auto listing = std::make_shared<Listing>();
  if (!RunWatched([listing] { listing->listed = ListTaggedJobsNow(&listing->jobs); }) || !listing->listed) return false;
  *jobs = std::move(listing->jobs);
  return true;
}

}  // namespace platform
