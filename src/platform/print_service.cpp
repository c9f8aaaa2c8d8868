// Handing a finished PDF document to the print service through libcups.
#include "platform/print_service.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/cups_library.h"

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
struct HttpClose {
  const CupsLibrary& cups;
  void operator()(http_t* http) const { cups.httpClose(http); }
};
struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The service's last word, and whether it was that no service answered.
void TakeError(const CupsLibrary& cups, ServiceAnswer& answer) {
  const ipp_status_t status = cups.cupsLastError();
  const char* said = cups.cupsLastErrorString();
  answer.reason = said && *said ? said : cups.ippErrorString(status);
  answer.unreachable = status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

// True when the service holds the job instead of printing it.
bool JobHeld(const CupsLibrary& cups, http_t* http, int jobId) {
  ipp_t* request = cups.ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
  ipp_t* response = cups.cupsDoRequest(http, request, "/");
  bool held = false;
  if (response) {
    if (ipp_attribute_t* state = cups.ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
      held = cups.ippGetInteger(state, 0) == IPP_JSTATE_HELD;
    cups.ippDelete(response);
  }
  return held;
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

// A job on the queue with the label's options; its id, 0 when the service
// made none.
int CreateLabelJob(const CupsLibrary& cups, http_t* http, const std::string& queue, const cups_dest_t& dest,
                   const PdfJob& job) {
  JobOptions saved;
  for (int i = 0; i < dest.num_options; ++i) saved.emplace_back(dest.options[i].name, dest.options[i].value);
  const JobOptions options = LabelJobOptions(saved, job.chosen, job.paperWidthHundredths, job.paperHeightHundredths,
                                             job.landscape);
  int count = 0;
  cups_option_t* list = nullptr;
  for (const auto& [optionName, value] : options) count = cups.cupsAddOption(optionName.c_str(), value.c_str(), count, &list);
  const int jobId = cups.cupsCreateJob(http, queue.c_str(), job.title.c_str(), count, list);
  cups.cupsFreeOptions(count, list);
  return std::max(jobId, 0);
}

// Sends the document to the job. A job that does not get it whole is
// cancelled, and answer says why.
bool SendDocument(const CupsLibrary& cups, http_t* http, const std::string& queue, int jobId, const PdfJob& job,
                  std::FILE* file, ServiceAnswer& answer) {
  bool sent =
      cups.cupsStartDocument(http, queue.c_str(), jobId, job.title.c_str(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
  std::vector<char> buffer(1 << 16);
  bool readFailed = false;
  while (sent) {
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
    if (n > 0 && cups.cupsWriteRequestData(http, buffer.data(), n) != HTTP_STATUS_CONTINUE) sent = false;
    if (n < buffer.size()) {
      readFailed = std::ferror(file) != 0;
      break;
    }
  }
  const int readError = errno;
  const ipp_status_t finished = cups.cupsFinishDocument(http, queue.c_str());
  if (sent && !readFailed && finished <= IPP_STATUS_OK_CONFLICTING) return true;
  TakeError(cups, answer);
  if (readFailed) answer.reason = job.pdfPath + ": " + std::strerror(readError);
  cups.cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), jobId, 0);
  return false;
}

}  // namespace

ServiceAnswer SubmitPdfJob(const PdfJob& job) {
  ServiceAnswer answer;
  const CupsLibrary* loaded = LoadCupsLibrary(&answer.reason);
  if (!loaded) {
    answer.unreachable = true;
    return answer;
  }
  const CupsLibrary& cups = *loaded;
  std::string name = job.queue, instance;
  if (const size_t slash = name.find('/'); slash != std::string::npos) {
    instance = name.substr(slash + 1);
    name.resize(slash);
  }
  // The service this program's print list comes from.
  std::unique_ptr<http_t, HttpClose> http(
      cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1, 30000, nullptr),
      HttpClose{cups});
  if (!http) {
    answer.unreachable = true;
    answer.reason = std::string(cups.cupsServer()) + ": " + std::strerror(errno);
    return answer;
  }
  std::unique_ptr<cups_dest_t, DestFree> dest(
      cups.cupsGetNamedDest(http.get(), name.c_str(), instance.empty() ? nullptr : instance.c_str()), DestFree{cups});
  if (!dest) {
    TakeError(cups, answer);
    return answer;
  }
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(job.pdfPath.c_str(), "rb"));
  if (!file) {
    answer.reason = job.pdfPath + ": " + std::strerror(errno);
    return answer;
  }
  const int jobId = CreateLabelJob(cups, http.get(), name, *dest, job);
  if (jobId == 0) {
    TakeError(cups, answer);
    return answer;
  }
  if (!SendDocument(cups, http.get(), name, jobId, job, file.get(), answer)) return answer;
  answer.jobId = jobId;
  const char* state = cups.cupsGetOption("printer-state", dest->num_options, dest->options);
  answer.waiting = (state && std::atoi(state) == IPP_PSTATE_STOPPED) || JobHeld(cups, http.get(), jobId);
  return answer;
}

}  // namespace platform
