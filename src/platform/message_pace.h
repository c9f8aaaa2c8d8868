// Pacing of the window messages a long loop lets through.
#pragma once

#include <chrono>

#include "platform/system.h"

namespace platform {

// Lets pending window messages through about twenty times a second while a
// long loop runs; Turn is cheap enough to call at every step.
class MessagePace {
 public:
  void Turn() {
    if (std::chrono::steady_clock::now() < next_) return;
    ProcessPendingMessages();
    next_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
  }

 private:
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
};

}  // namespace platform
