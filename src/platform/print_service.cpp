// Handing a finished PDF document to the print service through libcups:
// finding its queue, making, releasing and cancelling its job, and listing
// the jobs an earlier run left.
#include "platform/print_service.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/print_service_call.h"

namespace platform {

namespace {

using namespace service_detail;

struct DestFree {
  const CupsLibrary& cups;
  void operator()(cups_dest_t* dest) const { cups.cupsFreeDests(1, dest); }
};
struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// True when the service holds the job instead of printing it.
bool JobHeld(const CupsLibrary& cups, ServiceSession& session, int jobId) {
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
bool QueuePrintsNow(const CupsLibrary& cups, ServiceSession& session, const std::string& uri, bool member = false) {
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


// A job on the queue with these options; its id, 0 when the service made none.
int CreateLabelJob(const CupsLibrary& cups, ServiceSession& session, const std::string& queue, const PdfJob& job,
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
bool SendDocument(const CupsLibrary& cups, ServiceSession& session, const std::string& queue, int jobId, const PdfJob& job,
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
  ServiceSession session(*cups, kServiceTimeLimitSeconds);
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

// The default resolution the queue states, the lower of across and down,
// or for a class the lowest its printers state; 0 when none is stated.
double StatedDpi(const CupsLibrary& cups, ServiceSession& session, const std::string& uri, bool member = false) {
  ipp_t* response =
      session.Ask(QueueRequest(cups, uri, {"printer-resolution-default", "printer-type", "member-uris"}));
  if (!response) return 0;
  double dpi = 0;
  if (ipp_attribute_t* resolution = cups.ippFindAttribute(response, "printer-resolution-default", IPP_TAG_RESOLUTION)) {
    int down = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int across = cups.ippGetResolution(resolution, 0, &down, &units);
    const double lower = std::min(across, down);
    if (lower > 0) dpi = units == IPP_RES_PER_CM ? lower * 2.54 : lower;
  }
  ipp_attribute_t* type = cups.ippFindAttribute(response, "printer-type", IPP_TAG_ENUM);
  ipp_attribute_t* members = cups.ippFindAttribute(response, "member-uris", IPP_TAG_URI);
  if (dpi == 0 && !member && type && (cups.ippGetInteger(type, 0) & CUPS_PRINTER_CLASS) && members) {
    // A class's job goes to any of its printers.
    for (int i = 0; i < cups.ippGetCount(members); ++i)
      if (const char* memberUri = cups.ippGetString(members, i, nullptr))
        if (const double stated = StatedDpi(cups, session, memberUri, true); stated > 0)
          dpi = dpi > 0 ? std::min(dpi, stated) : stated;
  }
  cups.ippDelete(response);
  return dpi;
}

QueueResolution FindQueueResolutionNow(const std::string& queue) {
  QueueResolution found;
  const CupsLibrary* loaded = Library(found.answer);
  if (!loaded) return found;
  const CupsLibrary& cups = *loaded;
  ServiceSession session(cups, kServiceTimeLimitSeconds);
  const auto [name, instance] = QueueName(queue);
  cups_dest_t* dest = session.Http() ? cups.cupsGetNamedDest(session.Http(), name.c_str(),
                                                             instance.empty() ? nullptr : instance.c_str())
                                     : nullptr;
  if (dest) {
    // A resolution saved for the queue (lpoptions) goes with its jobs.
    const char* saved = cups.cupsGetOption("Resolution", dest->num_options, dest->options);
    if (!saved) saved = cups.cupsGetOption("printer-resolution", dest->num_options, dest->options);
    if (saved) found.dpi = ResolutionDpi(saved);
    if (found.dpi == 0)
      if (const char* uri = cups.cupsGetOption("printer-uri-supported", dest->num_options, dest->options))
        found.dpi = StatedDpi(cups, session, uri);
    cups.cupsFreeDests(1, dest);
  }
  // A queue the service does not know states none; a service that did not
  // answer about it, or stopped answering, is silent.
  if (!session.Http() || session.Unanswered()) {
    session.TakeError(found.answer);
    found.dpi = 0;
    return found;
  }
  found.answered = true;
  return found;
}

bool CancelHeldJobNow(const HeldJob& job, int limitSeconds);

ServiceAnswer SubmitPdfJobNow(const PdfJob& job, HeldJob* held) {
  ServiceAnswer answer;
  const CupsLibrary* loaded = Library(answer);
  if (!loaded) return answer;
  const CupsLibrary& cups = *loaded;
  const auto [name, instance] = QueueName(job.queue);
  ServiceSession session(cups, kServiceTimeLimitSeconds);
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
  ServiceSession session(*cups, kServiceTimeLimitSeconds);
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
  ServiceSession session(*cups, limitSeconds);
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
  ServiceSession session(*cups, kServiceTimeLimitSeconds);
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

QueueResolution FindQueueResolution(const std::string& queue) {
  auto found = std::make_shared<QueueResolution>();
  if (RunWatched([queue, found] { *found = FindQueueResolutionNow(queue); })) return *found;
  QueueResolution silent;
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
