#include "support/window_steps.h"

#include <algorithm>
#include <cstdio>

namespace testsupport {

namespace {

// The nanoseconds this thread has waited to run, ready but not running, as
// the kernel's scheduler counts them; 0 where it does not tell.
int64_t QueuedNs() {
  long long running = 0, queued = 0;
  if (FILE* file = std::fopen("/proc/thread-self/schedstat", "r")) {
    if (std::fscanf(file, "%lld %lld", &running, &queued) != 2) queued = 0;
    std::fclose(file);
  }
  return queued;
}

}  // namespace

WindowSteps::WindowSteps() {
  ticker_.setTimerType(Qt::PreciseTimer);
  ticker_.setInterval(1);
  QObject::connect(&ticker_, &QTimer::timeout, [this] { Turn(); });
  lastQueuedNs_ = QueuedNs();
  clock_.start();
  ticker_.start();
}

void WindowSteps::Turn() {
  const int64_t now = clock_.nsecsElapsed();
  const int64_t queued = QueuedNs();
  const double wallMs = static_cast<double>(now - lastNs_) / 1e6;
  const double queuedMs = static_cast<double>(queued - lastQueuedNs_) / 1e6;
  longestSeenMs_ = std::max(longestSeenMs_, wallMs);
  if (wallMs - queuedMs > longestMs_) {
    longestMs_ = wallMs - queuedMs;
    longestWallMs_ = wallMs;
    longestQueuedMs_ = queuedMs;
    longestEndMs_ = static_cast<double>(now) / 1e6;
  }
  lastNs_ = now;
  lastQueuedNs_ = queued;
  ++turns_;
}

void WindowSteps::Stop() {
  if (stopped_) return;
  stopped_ = true;
  ticker_.stop();
  Turn();
}

std::string WindowSteps::Longest() const {
  char text[200];
  std::snprintf(text, sizeof text,
                "longest step %.0f ms (%.0f ms as seen, %.0f ms of it waiting to run), ending %.0f ms into the watch, "
                "of %d turns in %.0f ms",
                longestMs_, longestWallMs_, longestQueuedMs_, longestEndMs_, turns_, static_cast<double>(lastNs_) / 1e6);
  return text;
}

}  // namespace testsupport
