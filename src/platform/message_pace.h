// Pacing of the window messages a long loop lets through.
#pragma once

#include <chrono>
#include <future>
#include <type_traits>
#include <utility>

#include "platform/system.h"

namespace platform {

// Lets pending window messages through about forty times a second while a
// long loop runs, so a slow step on a busy machine still leaves the window
// well within a tenth of a second; Turn is cheap enough to call at every
// step, and a turn with no messages waiting costs next to nothing.
class MessagePace {
 public:
  static constexpr std::chrono::milliseconds kPace{25};

  void Turn() {
    if (std::chrono::steady_clock::now() < next_) return;
    ProcessPendingMessages();
    next_ = std::chrono::steady_clock::now() + kPace;
  }

 private:
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now() + kPace;
};

// Runs work that may wait on the disk or a database (a sync, a commit, a
// lock another program holds) on a thread of its own while the window's
// messages pass, and returns its result. The window thread touches nothing
// of the work's meanwhile: user input is held off. Off the window thread
// the work simply runs.
template <typename Work>
std::invoke_result_t<Work> RunLettingMessagesThrough(Work&& work) {
  if (!OnWindowThread()) return work();
  std::future<std::invoke_result_t<Work>> done = std::async(std::launch::async, [&work] {
    // The work's thread takes its memory from a heap of its own: what the
    // window thread freed (a long print's caches) goes back first, so the
    // two do not add up. Given back here, it costs the window no step.
    ReleaseFreedMemory();
    return work();
  });
  // The window's last turn may be a whole pace back: it takes one at once.
  ProcessPendingMessages();
  while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) ProcessPendingMessages();
  return done.get();
}

}  // namespace platform
