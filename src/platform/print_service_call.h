// The ground every call to the print service stands on: a thread of its own
// with a time limit (RunWatched), one connection whose waits end at that
// limit (ServiceSession), and the requests the calls share. Used only by
// the print service's own files.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/cups_library.h"
#include "platform/print_service.h"
#include "platform/system.h"

namespace platform::service_detail {

bool SameName(const std::string& a, const char* b);

// Splits "name/instance".
std::pair<std::string, std::string> QueueName(const std::string& queue);

// The progress of one call running on a thread of its own.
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
CallWatch*& CurrentWatch();

// The caller gives up a little after the session's own limit would have
// ended a wait, so that a library that honours it answers first.
inline constexpr auto kGiveUpGrace = std::chrono::seconds(2);

// Runs call on a thread of its own, so that no wait inside the library (it
// looks up queues and defaults on connections of its own, with waits of its
// own) can hold the caller longer than the time limit, while this thread
// lets the window's pending messages through. False when the call went the
// time limit without progress: it is left to end alone, and whatever it
// would have answered is dropped (call must own everything it touches).
template <typename Call>
bool RunWatched(Call call, int limitSeconds = kServiceTimeLimitSeconds) {
  auto watch = std::make_shared<CallWatch>();
  watch->Progress();
  std::thread worker([watch, call = std::move(call)]() mutable {
    CurrentWatch() = watch.get();
    call();
    CurrentWatch() = nullptr;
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
class ServiceSession {
 public:
  ServiceSession(const CupsLibrary& cups, int limitSeconds);
  ~ServiceSession();
  ServiceSession(const ServiceSession&) = delete;
  ServiceSession& operator=(const ServiceSession&) = delete;

  http_t* Http() const { return http_; }
  bool TimedOut() const { return timedOut_; }
  // The service moved on: the time limit starts again.
  void Progress();
  // Why the session failed, into answer: no connection, the time limit, or
  // the service's last word.
  void TakeError(ServiceAnswer& answer) const;
  // True when the last request got no answer from the service (it stopped
  // answering, or the connection broke): it may have done what was asked.
  bool Unanswered() const;
  // Sends a request (which it frees); the response, or nullptr (the
  // library's last error then says why). The caller frees the response.
  ipp_t* Ask(ipp_t* request, const char* resource = "/");

 private:
  static int Stalled(http_t*, void* data);

  const CupsLibrary& cups_;
  std::chrono::steady_clock::duration limit_;
  std::chrono::steady_clock::time_point lastProgress_;
  http_t* http_ = nullptr;
  int connectError_ = 0;
  bool timedOut_ = false;
};

// The library, or nullptr with answer saying why.
const CupsLibrary* Library(ServiceAnswer& answer);

// Sets an option, replacing one of that name (names compare without case).
void Put(JobOptions& options, const std::string& name, const std::string& value);
// The value of an option, "" when it has none.
std::string OptionValue(const JobOptions& options, const char* name);

// Options that drop, repeat, turn or shrink pages, or state the paper: a
// label job carries its own values in their place.
bool PageOption(const std::string& name);

// A request about one job, as this user.
ipp_t* JobRequest(const CupsLibrary& cups, ipp_op_t operation, int jobId);

// A request about one queue, asking for some of its attributes.
ipp_t* QueueRequest(const CupsLibrary& cups, const std::string& uri, std::initializer_list<const char*> wanted);

}  // namespace platform::service_detail
