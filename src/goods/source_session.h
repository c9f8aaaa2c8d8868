// One session on the external data source, shared by the parameter window's
// test and the load: every step that talks to the source's server runs
// aside, within the time limit and under the window that stops it.
#pragma once

#include <QDialog>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "goods/list_fill.h"
#include "goods/parameter_window.h"
#include "platform/odbc.h"

namespace goods {

// The limits of every load from the source, as SetExternalLoadLimits set them.
const ExternalLoadLimits& LoadLimits();

// A key of the source in Settings.ini.
std::string ReadSource(const char* key, const std::string& defaultValue);
// Shows a message with the title of titleKey; false.
bool Notice(const std::string& message, const char* titleKey);

// A small window that lets the user stop a load from the source. It shows
// only once a load takes a while; while it shows it is the one window that
// takes input, so nothing else starts meanwhile.
class LoadStopper {
 public:
  explicit LoadStopper(QWidget* parent) : parent_(parent), start_(std::chrono::steady_clock::now()) {}

  // Lets the window's messages through.
  void Pump();
  const std::atomic<bool>& Stopped() const { return stopped_; }
  // Takes the window away: the load has ended.
  void Close() { window_.reset(); }

 private:
  void Show();

  QWidget* parent_;
  const std::chrono::steady_clock::time_point start_;
  std::unique_ptr<QDialog> window_;
  std::atomic<bool> stopped_ = false;
};

// What the check of a query on the source finds.
enum class QueryCheck {
  YieldsRows,
  NoRows,
  Fails,
  Writes,
  EscapedName,
  CallsRefused,
  AccountMayChange,  // the account may do more than read (PostgreSQL)
  NoTransactions,
  Ended,  // the time limit or the user's stop came first
};

// A query checked inside the session's read-only transaction.
struct CheckedQuery {
  QueryCheck check = QueryCheck::Fails;
  std::string refused;  // the function called; the name, for EscapedName; what the account may do
  // The statement prepared for the check, which is the one to run; the
  // session keeps it until it ends.
  platform::Recordset* statement = nullptr;
};

// The message that refuses a query, "" for one that may fill the list.
std::string RefusalOf(const CheckedQuery& checked);
// The message that refuses a query that calls a refused function.
std::string RefusedCallMessage(const std::string& called);

// The cancels sent to the server that are still running.
struct Cancels {
  std::mutex mutex;
  int running = 0;
};

class SourceSession {
 public:
  // limit: the time of the whole session, from now.
  SourceSession(QWidget* parent, std::chrono::milliseconds limit);
  // Ends the session, as End does.
  ~SourceSession();
  SourceSession(const SourceSession&) = delete;
  SourceSession& operator=(const SourceSession&) = delete;

  enum class Opened { Yes, Refused, Failed, Ended };
  // Checks the connection text (Refused: Message() tells why, and nothing
  // connects), then connects: Failed when the source cannot be reached
  // (the connection's LastError() tells why), Ended when the time limit or
  // the user's stop came first.
  Opened Open(const std::string& connectionText);
  // Asks a PostgreSQL server what the account may do, begins the read-only
  // transaction and checks the query without running it.
  CheckedQuery Check(const std::string& query);
  // Rolls the transaction back and ends the connection, aside; the
  // statement of Check goes with them. Nothing waits on the server after it.
  void End();

  // TimedOut or Stopped once the limit passed or the user stopped the
  // session; Complete before.
  FillEnd Ended() const { return ended_; }
  const std::string& Message() const { return message_; }
  // The connection while the session holds it; it stays readable (its
  // LastError(), RefusedFunction()) once the session has ended.
  const std::shared_ptr<platform::DatabaseConnection>& Connection() const { return kept_; }
  // The bounds of a fill that reads the checked statement: the time left,
  // the stop window, and the session's end before any message.
  FillBounds Bounds();

 private:
  // Runs step on a thread of its own while the window takes its messages.
  // At the time limit or the user's stop interrupt (when there is one) is
  // called once; the step that then goes on beyond a grace time, or one
  // without an interrupt, is left to end on its own, with the connection
  // it holds. False when the step was left so.
  // atMost: the step is left after that time whatever happens.
  bool RunAside(std::function<void()> step, const std::function<void()>& interrupt,
                std::optional<std::chrono::steady_clock::duration> atMost = std::nullopt);
  // Marks the session ended once its time passed or the user stopped it.
  bool LookForEnd();

  LoadStopper stopper_;
  const std::chrono::steady_clock::time_point deadline_;
  FillEnd ended_ = FillEnd::Complete;
  std::string message_;
  std::string connectionText_;  // as given to the driver
  int64_t backendPid_ = 0;      // PostgreSQL's process of the session, for a cancel
  std::shared_ptr<platform::DatabaseConnection> connection_;
  std::shared_ptr<platform::DatabaseConnection> kept_;
  std::unique_ptr<platform::Recordset> statement_;
  std::shared_ptr<Cancels> cancels_ = std::make_shared<Cancels>();
};

}  // namespace goods
