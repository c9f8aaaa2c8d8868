// The window thread's turns while some work runs, and where that work's
// calls ran: a timer asks for a turn every millisecond and counts the turns
// it gets; every database call the program makes (a statement run, a row
// fetched, a commit) and every disk sync of its own is seen with the thread
// it ran on and the window's turns before and after it.
//
// A test that work goes aside asserts by it that the work's calls ran on a
// thread other than the window's and that the window turned while they
// ran: neither depends on how fast the machine is or how busy. How long the
// window waited is kept for the benchmarks (LongestWaitMs), never for a
// test's verdict.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

enum class WorkCall { Statement, Fetch, Commit, Sync };

class WindowSteps {
 public:
  // Watches from now on; make it on the window thread. One watch at a time.
  WindowSteps();
  ~WindowSteps();
  WindowSteps(const WindowSteps&) = delete;
  WindowSteps& operator=(const WindowSteps&) = delete;
  // Ends the watch.
  void Stop();

  int Turns() const { return turns_.load(); }
  // The longest time between two turns as the user sees it, the end of the
  // watch included: for the benchmarks and the print tool's report.
  double LongestWaitMs() const { return longestWaitMs_; }

  // Calls of that kind made on the window thread, and on other threads.
  int OnWindowThread(WorkCall kind) const;
  int Aside(WorkCall kind) const;
  // The window's turns while the threads that made calls of that kind
  // aside were at work: each from the start of its first call to the end
  // of its last one, whatever kind.
  int TurnsWhileAside(WorkCall kind) const;
  // What was seen, for a message.
  std::string Describe() const;

  // While one lives, the calls of its thread are not watched: a test's own
  // calls that stand for another program's.
  class Unwatched {
   public:
    Unwatched();
    ~Unwatched();
    Unwatched(const Unwatched&) = delete;
    Unwatched& operator=(const Unwatched&) = delete;
  };

  // Called around each watched call, from any thread.
  static WindowSteps* Active();
  int Begin() const { return turns_.load(); }
  void End(WorkCall kind, int turnsBefore);

 private:
  void Turn();

  QTimer ticker_;
  QElapsedTimer clock_;
  int64_t lastNs_ = 0;
  double longestWaitMs_ = 0;
  std::atomic<int> turns_ = 0;
  std::thread::id windowThread_;
  // What each thread called, and the window's turns from the start of its
  // first call to the end of its last: a few numbers a thread, however
  // many calls it makes.
  struct ThreadCalls {
    int counts[4] = {};
    int firstTurn = -1;
    int lastTurn = -1;
    bool window = false;
  };
  mutable std::mutex mutex_;
  std::map<uint64_t, ThreadCalls> threads_;  // by a number no later thread takes again
  bool stopped_ = false;
};

}  // namespace testsupport
