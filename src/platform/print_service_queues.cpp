// The queues the printer dialog offers, with their state, location,
// resolutions and the options saved for them, asked on a thread the window
// never waits on.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/print_service.h"
#include "platform/print_service_call.h"

namespace platform {

namespace {

using namespace service_detail;

// Equal axes give one number, e.g. 300 and 300 per inch give "300dpi"; unequal give "300x600dpi";
// any unit other than per centimetre is written as dpi.
std::string ResolutionText(int across, int down, ipp_res_t units) {
  const char* unit = units == IPP_RES_PER_CM ? "dpcm" : "dpi";
  if (across == down) return std::to_string(across) + unit;
  return std::to_string(across) + "x" + std::to_string(down) + unit;
}

// Reads from the options merged into the destination; a missing option gives an empty string.
std::string Option(const cups_dest_t& dest, const CupsLibrary& cups, const char* name) {
  const char* value = cups.cupsGetOption(name, dest.num_options, dest.options);
  return value ? value : "";
}

// What the queue states of its resolutions and sides.
void AskQueue(const CupsLibrary& cups, ServiceSession& session, const std::string& uri, QueueInfo& queue) {
  // One request for four attributes; with no response the queue keeps what it already had.
  ipp_t* response = session.Ask(QueueRequest(
      cups, uri, {"printer-resolution-default", "printer-resolution-supported", "sides-supported", "printer-state-message"}));
  if (!response) return;
  // Shared by every ippGetResolution call below, each of which sets it again.
  int down = 0;
  ipp_res_t units = IPP_RES_PER_INCH;
  if (ipp_attribute_t* own = cups.ippFindAttribute(response, "printer-resolution-default", IPP_TAG_RESOLUTION)) {
    const int across = cups.ippGetResolution(own, 0, &down, &units);
    if (across > 0 && down > 0) queue.ownResolution = ResolutionText(across, down, units);
  }
  if (ipp_attribute_t* offered = cups.ippFindAttribute(response, "printer-resolution-supported", IPP_TAG_RESOLUTION))
    for (int i = 0; i < cups.ippGetCount(offered); ++i) {
      const int across = cups.ippGetResolution(offered, i, &down, &units);
      if (across > 0 && down > 0) queue.resolutions.push_back(ResolutionText(across, down, units));
    }
  if (ipp_attribute_t* sides = cups.ippFindAttribute(response, "sides-supported", IPP_TAG_KEYWORD))
    for (int i = 0; i < cups.ippGetCount(sides); ++i)
      if (const char* side = cups.ippGetString(sides, i, nullptr); side && std::strncmp(side, "two-sided", 9) == 0)
        queue.twoSided = true;
  if (ipp_attribute_t* message = cups.ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
    if (const char* text = cups.ippGetString(message, 0, nullptr)) queue.stateMessage = text;
  cups.ippDelete(response);
}

// The driver's own options, from the queue's PPD, with the values saved for
// the queue; none for a queue without a driver.
void ReadDriverOptions(const CupsLibrary& cups, ServiceSession& session, const cups_dest_t& dest, QueueInfo& queue) {
  // Progress is marked before each blocking step so the watcher sees the call is still alive.
  char path[1024] = "";
  time_t modified = 0;
  session.Progress();
  if (cups.cupsGetPPD3(session.Http(), dest.name, &modified, path, sizeof path) != HTTP_STATUS_OK) return;
  session.Progress();
  ppd_file_t* ppd = cups.ppdOpenFile(path);
  ::unlink(path);
  if (!ppd) return;
  // The lambda takes itself as self because it cannot name itself; this is how it walks subgroups
  // depth-first.
  const auto take = [&](const ppd_group_t& group, auto& self) -> void {
    for (int i = 0; i < group.num_options; ++i) {
      const ppd_option_t& found = group.options[i];
      const std::string name = found.keyword;
      // The paper, pages, sides and resolution have places of their own.
      if (PageOption(name) || SameName(name, "Resolution") || SameName(name, "Duplex") || found.num_choices < 1 ||
          (found.ui != PPD_UI_PICKONE && found.ui != PPD_UI_BOOLEAN))
        continue;
      PrinterOption option;
      option.name = name;
      // An empty display text falls back to the keyword, for the option and for each of its
      // choices alike.
      option.text = *found.text ? found.text : found.keyword;
      for (int c = 0; c < found.num_choices; ++c)
        option.choices.emplace_back(found.choices[c].choice,
                                    *found.choices[c].text ? found.choices[c].text : found.choices[c].choice);
      const char* saved = cups.cupsGetOption(found.keyword, dest.num_options, dest.options);
      // The value saved for the queue wins, else the PPD's default choice.
      option.standing = saved ? saved : found.defchoice;
      queue.options.push_back(std::move(option));
    }
    for (int i = 0; i < group.num_subgroups; ++i) self(group.subgroups[i], self);
  };
  for (int i = 0; i < ppd->num_groups; ++i) take(ppd->groups[i], take);
  cups.ppdClose(ppd);
}

QueueList ListQueuesNow() {
  QueueList list;
  const CupsLibrary* loaded = Library(list.answer);
  if (!loaded) return list;
  const CupsLibrary& cups = *loaded;
  ServiceSession session(cups, kServiceTimeLimitSeconds);
  if (!session.Http()) {
    session.TakeError(list.answer);
    return list;
  }
  // The library merges the options saved for each queue (lpoptions, the
  // user's and the system's) into its destinations.
  cups_dest_t* dests = nullptr;
  session.Progress();
  const int count = cups.cupsGetDests2(session.Http(), &dests);
  // No queues with no answer is an error; no queues with an answer is an empty list that counts as
  // answered.
  if (count == 0 && session.Unanswered()) {
    session.TakeError(list.answer);
    cups.cupsFreeDests(count, dests);
    return list;
  }
  // The loop stops once the time limit passes, and the partial list is then dropped below.
  for (int i = 0; i < count && !session.TimedOut(); ++i) {
    const cups_dest_t& dest = dests[i];
    QueueInfo queue;
    queue.name = dest.name;
    // An instance is shown as "queue/instance".
    if (dest.instance) queue.name += std::string("/") + dest.instance;
    queue.isDefault = dest.is_default != 0;
    queue.info = Option(dest, cups, "printer-info");
    queue.location = Option(dest, cups, "printer-location");
    const std::string state = Option(dest, cups, "printer-state");
    if (!state.empty()) queue.state = std::atoi(state.c_str());
    // Only an explicit "false" marks the queue as not accepting; a missing value counts as
    // accepting.
    queue.accepting = Option(dest, cups, "printer-is-accepting-jobs") != "false";
    queue.savedResolution = Option(dest, cups, "Resolution");
    // A driver Resolution choice wins over the IPP printer-resolution default.
    if (queue.savedResolution.empty()) queue.savedResolution = Option(dest, cups, "printer-resolution");
    if (const std::string uri = Option(dest, cups, "printer-uri-supported"); !uri.empty())
      AskQueue(cups, session, uri, queue);
    if (!session.TimedOut()) ReadDriverOptions(cups, session, dest, queue);
    session.Progress();
    list.queues.push_back(std::move(queue));
  }
  cups.cupsFreeDests(count, dests);
  if (session.TimedOut()) {
    session.TakeError(list.answer);
    list.queues.clear();
    return list;
  }
  list.answered = true;
  return list;
}

}  // namespace

double ResolutionDpi(const std::string& resolution) {
  int across = 0, down = 0, used = 0;
  char unit[8] = {};
  // %n must equal the length so the whole text is consumed: "300x600dpi" matches here with used
  // 10, while "300dpi" fails at the 'x' and is tried by the single form.
  if (std::sscanf(resolution.c_str(), "%dx%d%7[a-z]%n", &across, &down, unit, &used) == 3 &&
      used == static_cast<int>(resolution.size())) {
  } else if (std::sscanf(resolution.c_str(), "%d%7[a-z]%n", &across, unit, &used) == 2 &&
             used == static_cast<int>(resolution.size())) {
    down = across;
  } else {
    return 0;
  }
  if (across <= 0 || down <= 0) return 0;
  // The coarser axis decides, so "300x600dpi" gives 300.
  const double lower = std::min(across, down);
  if (std::strcmp(unit, "dpi") == 0) return lower;
  // Dots per centimetre are turned into per inch: 118dpcm gives 299.72.
  if (std::strcmp(unit, "dpcm") == 0 || std::strcmp(unit, "dpc") == 0) return lower * 2.54;
  return 0;
}

// Owned jointly by the listing and its thread; watch.mutex guards result and finished.
struct QueueListing::Shared {
  CallWatch watch;
  QueueList result;
};

QueueListing::QueueListing() : shared_(std::make_shared<Shared>()) {
  // Marked before the thread starts so silence is measured from construction.
  shared_->watch.Progress();
  // Left to end alone when the dialog goes first: it owns what it touches.
  std::thread([shared = shared_] {
    // Points this thread's CurrentWatch at the listing's watch for the length of the call, then
    // clears it.
    CurrentWatch() = &shared->watch;
    QueueList result = ListQueuesNow();
    CurrentWatch() = nullptr;
    // The result and the finished flag are set together under the lock that Look takes.
    const std::lock_guard<std::mutex> lock(shared->watch.mutex);
    shared->result = std::move(result);
    shared->watch.finished = true;
  }).detach();
}

QueueListing::~QueueListing() = default;

QueueListing::State QueueListing::Look() const {
  const std::lock_guard<std::mutex> lock(shared_->watch.mutex);
  if (shared_->watch.finished) return State::Answered;
  // Silent once no progress has come for longer than the service time limit plus kGiveUpGrace.
  if (shared_->watch.Silent() > std::chrono::seconds(kServiceTimeLimitSeconds) + kGiveUpGrace) return State::Silent;
  return State::Asking;
}

// Read without the lock, so it is meant only for after Look has said Answered; from then on the
// thread no longer writes it.
const QueueList& QueueListing::Result() const { return shared_->result; }

}  // namespace platform
