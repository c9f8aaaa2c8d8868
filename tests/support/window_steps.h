// The steps of the window thread while something runs: a timer asks for a
// turn every millisecond, and the time between two of its turns is one step
// the window's messages waited for. A busy machine stretches a step by the
// time the thread was ready but not running; the kernel counts that time
// for each thread, and it is left out, so a bound on one step holds on a
// loaded machine without bounding the run's wall-clock time. One long step
// shows, however many short ones surround it.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <string>

namespace testsupport {

// The most one step may take: ten times the window's pace (MessagePace),
// so that only a step that holds the window trips it, also in a sanitized
// build.
constexpr double kMostWindowStepMs = 250.0;

class WindowSteps {
 public:
  // Watches from now on; call it on the window thread.
  WindowSteps();
  // Ends the watch, the step running now included.
  void Stop();
  // The longest step, less the time the thread was ready but not running.
  double LongestMs() const { return longestMs_; }
  // The longest step as seen, the time spent waiting to run included.
  double LongestSeenMs() const { return longestSeenMs_; }
  // The longest step as seen and what was left out of it, for a message.
  std::string Longest() const;
  int Turns() const { return turns_; }

 private:
  void Turn();

  QTimer ticker_;
  QElapsedTimer clock_;
  int64_t lastNs_ = 0;
  int64_t lastQueuedNs_ = 0;
  double longestMs_ = 0, longestWallMs_ = 0, longestQueuedMs_ = 0, longestEndMs_ = 0, longestSeenMs_ = 0;
  int turns_ = 0;
  bool stopped_ = false;
};

}  // namespace testsupport
