// The ground every call to the print service stands on.
#include "platform/print_service_call.h"

#include <strings.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::service_detail {

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Splits at the first slash: "lab/wide" gives {"lab", "wide"}, "lab" gives {"lab", ""}, "a/b/c"
// gives {"a", "b/c"}.
std::pair<std::string, std::string> QueueName(const std::string& queue) {
  const size_t slash = queue.find('/');
  if (slash == std::string::npos) return {queue, {}};
  return {queue.substr(0, slash), queue.substr(slash + 1)};
}

// Each thread has its own watch, set by RunWatched's worker for the length of its call, so a
// session's Progress reaches only the watch of the call on that thread.
CallWatch*& CurrentWatch() {
  thread_local CallWatch* watch = nullptr;
  return watch;
}

// Progress runs before connecting, so the connect starts the time limit afresh and a watching
// RunWatched caller sees movement; a failed connect leaves http_ null, and errno is read at once
// for TakeError.
ServiceSession::ServiceSession(const CupsLibrary& cups, int limitSeconds)
    : cups_(cups), limit_(std::chrono::seconds(limitSeconds)) {
  Progress();
  http_ = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1,
                            limitSeconds * 1000, nullptr);
  // Asked back every quarter of a second while the service is silent.
  if (http_) cups.httpSetTimeout(http_, 0.25, &ServiceSession::Stalled, this);
  else connectError_ = errno;
}

// Closed only when the connect succeeded.
ServiceSession::~ServiceSession() {
  if (http_) cups_.httpClose(http_);
}

void ServiceSession::Progress() {
  lastProgress_ = std::chrono::steady_clock::now();
  if (CallWatch* watch = CurrentWatch()) watch->Progress();
}

void ServiceSession::TakeError(ServiceAnswer& answer) const {
  if (!http_) {
    answer.unreachable = true;
    answer.reason = std::string(cups_.cupsServer()) + ": " + std::strerror(connectError_);
    return;
  }
  const ipp_status_t status = cups_.cupsLastError();
  const char* said = cups_.cupsLastErrorString();
  // The service's own message when it gave one, else the library's text for the status.
  answer.reason = said && *said ? said : cups_.ippErrorString(status);
  answer.timedOut = timedOut_;
  // A stall counts as timedOut and not as unreachable.
  answer.unreachable = status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && !timedOut_;
}

bool ServiceSession::Unanswered() const {
  const ipp_status_t status = cups_.cupsLastError();
  return timedOut_ || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
}

// Every request restarts the time limit, so the limit bounds silence per request, not the whole
// session; once timed out, later requests are refused but still freed.
ipp_t* ServiceSession::Ask(ipp_t* request, const char* resource) {
  Progress();
  if (!http_ || timedOut_) {
    cups_.ippDelete(request);
    return nullptr;
  }
  ipp_t* response = cups_.cupsDoRequest(http_, request, resource);
  // Statuses up to IPP_STATUS_OK_CONFLICTING are successes; any higher one drops the response, and
  // the caller reads why from cupsLastError.
  if (response && cups_.ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
    cups_.ippDelete(response);
    return nullptr;
  }
  return response;
}

// Returning 1 keeps the library waiting; 0 ends the wait. With 30 seconds, the wait ends at the
// first quarter-second check past 30 seconds since the last Progress.
int ServiceSession::Stalled(http_t*, void* data) {
  auto* session = static_cast<ServiceSession*>(data);
  if (std::chrono::steady_clock::now() - session->lastProgress_ < session->limit_) return 1;
  session->timedOut_ = true;
  return 0;
}

const CupsLibrary* Library(ServiceAnswer& answer) {
  const CupsLibrary* cups = LoadCupsLibrary(&answer.reason);
  if (!cups) answer.unreachable = true;
  return cups;
}

ipp_t* JobRequest(const CupsLibrary& cups, ipp_op_t operation, int jobId) {
  ipp_t* request = cups.ippNewRequest(operation);
  // The job is named by a localhost URI, whatever server the session reaches.
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
  return request;
}

ipp_t* QueueRequest(const CupsLibrary& cups, const std::string& uri, std::initializer_list<const char*> wanted) {
  ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  // Copied so ippAddStrings gets a contiguous array and a count.
  const std::vector<const char*> names(wanted);
  cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                     static_cast<int>(names.size()), nullptr, names.data());
  return request;
}

}  // namespace platform::service_detail
