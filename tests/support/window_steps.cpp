#include "support/window_steps.h"

#include <dlfcn.h>
#include <sql.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace testsupport {

namespace {

std::atomic<WindowSteps*> active{nullptr};
// Watched calls under way: a watch ends only once none of them still uses it.
std::atomic<int> callsUnderWay{0};
thread_local int unwatched = 0;
// Each thread's own number: a thread's id may come again once it ended.
std::atomic<uint64_t> threadsSeen{0};
thread_local const uint64_t threadNumber = ++threadsSeen;

// The real function of that name, the one this file's stands in front of.
template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Runs the real call, seen by the watch there is.
template <typename Run>
auto Watched(WorkCall kind, const Run& run) {
  ++callsUnderWay;
  WindowSteps* watch = unwatched ? nullptr : WindowSteps::Active();
  const int before = watch ? watch->Begin() : 0;
  const auto result = run();
  if (watch) watch->End(kind, before);
  --callsUnderWay;
  return result;
}

const char* KindName(WorkCall kind) {
  switch (kind) {
    case WorkCall::Statement: return "statements";
    case WorkCall::Fetch: return "fetches";
    case WorkCall::Commit: return "commits";
    case WorkCall::Sync: return "syncs";
  }
  return "";
}

}  // namespace

WindowSteps::WindowSteps() : windowThread_(std::this_thread::get_id()) {
  ticker_.setTimerType(Qt::PreciseTimer);
  ticker_.setInterval(1);
  QObject::connect(&ticker_, &QTimer::timeout, [this] { Turn(); });
  clock_.start();
  ticker_.start();
  active = this;
}

WindowSteps::~WindowSteps() {
  Stop();
  while (callsUnderWay.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

WindowSteps* WindowSteps::Active() { return active.load(); }

WindowSteps::Unwatched::Unwatched() { ++unwatched; }

WindowSteps::Unwatched::~Unwatched() { --unwatched; }

void WindowSteps::Turn() {
  const int64_t now = clock_.nsecsElapsed();
  longestWaitMs_ = std::max(longestWaitMs_, static_cast<double>(now - lastNs_) / 1e6);
  lastNs_ = now;
  ++turns_;
}

void WindowSteps::Stop() {
  if (stopped_) return;
  stopped_ = true;
  WindowSteps* self = this;
  active.compare_exchange_strong(self, nullptr);
  ticker_.stop();
  const int64_t now = clock_.nsecsElapsed();
  longestWaitMs_ = std::max(longestWaitMs_, static_cast<double>(now - lastNs_) / 1e6);
}

void WindowSteps::End(WorkCall kind, int turnsBefore) {
  const int turnsAfter = turns_.load();
  const std::lock_guard<std::mutex> lock(mutex_);
  ThreadCalls& calls = threads_[threadNumber];
  calls.window = std::this_thread::get_id() == windowThread_;
  ++calls.counts[static_cast<int>(kind)];
  if (calls.firstTurn < 0) calls.firstTurn = turnsBefore;
  calls.lastTurn = turnsAfter;
}

int WindowSteps::OnWindowThread(WorkCall kind) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  int count = 0;
  for (const auto& [thread, calls] : threads_)
    if (calls.window) count += calls.counts[static_cast<int>(kind)];
  return count;
}

int WindowSteps::Aside(WorkCall kind) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  int count = 0;
  for (const auto& [thread, calls] : threads_)
    if (!calls.window) count += calls.counts[static_cast<int>(kind)];
  return count;
}

int WindowSteps::TurnsWhileAside(WorkCall kind) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  int turns = 0;
  for (const auto& [thread, calls] : threads_)
    if (!calls.window && calls.counts[static_cast<int>(kind)] > 0) turns += calls.lastTurn - calls.firstTurn;
  return turns;
}

std::string WindowSteps::Describe() const {
  std::string text = "window turns " + std::to_string(Turns()) + ";";
  for (const WorkCall kind : {WorkCall::Statement, WorkCall::Fetch, WorkCall::Commit, WorkCall::Sync})
    text += std::string(" ") + KindName(kind) + " " + std::to_string(OnWindowThread(kind)) + " on the window thread, " +
            std::to_string(Aside(kind)) + " aside, " + std::to_string(TurnsWhileAside(kind)) + " turns meanwhile;";
  return text;
}

}  // namespace testsupport

// The calls the watch sees. The program's own code calls these, so they
// stand in front of the driver manager's and the C library's in every
// program that links this file; they pass each call on unchanged.
extern "C" {

SQLRETURN SQL_API SQLExecDirect(SQLHSTMT statement, SQLCHAR* text, SQLINTEGER length) {
  static const auto real = testsupport::Real<SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLINTEGER)>("SQLExecDirect");
  return testsupport::Watched(testsupport::WorkCall::Statement, [&] { return real(statement, text, length); });
}

SQLRETURN SQL_API SQLExecute(SQLHSTMT statement) {
  static const auto real = testsupport::Real<SQLRETURN (*)(SQLHSTMT)>("SQLExecute");
  return testsupport::Watched(testsupport::WorkCall::Statement, [&] { return real(statement); });
}

SQLRETURN SQL_API SQLFetch(SQLHSTMT statement) {
  static const auto real = testsupport::Real<SQLRETURN (*)(SQLHSTMT)>("SQLFetch");
  return testsupport::Watched(testsupport::WorkCall::Fetch, [&] { return real(statement); });
}

SQLRETURN SQL_API SQLEndTran(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT completion) {
  static const auto real = testsupport::Real<SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT)>("SQLEndTran");
  return testsupport::Watched(testsupport::WorkCall::Commit, [&] { return real(type, handle, completion); });
}

int fsync(int fd) {
  static const auto real = testsupport::Real<int (*)(int)>("fsync");
  return testsupport::Watched(testsupport::WorkCall::Sync, [&] { return real(fd); });
}

int fdatasync(int fd) {
  static const auto real = testsupport::Real<int (*)(int)>("fdatasync");
  return testsupport::Watched(testsupport::WorkCall::Sync, [&] { return real(fd); });
}

}  // extern "C"
