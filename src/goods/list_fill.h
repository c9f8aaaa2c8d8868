// Filling a report list from a query: the records are read on a thread of
// their own while the window keeps repainting.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/list_view.h"
#include "platform/odbc.h"
#include "platform/system.h"

class QComboBox;
class QWidget;

namespace goods {

using platform::DatabaseConnection;
using platform::ListView;

// FillListFromQuery reads the records on a thread of its own, through a
// second connection like the given one (on the given one, here, when that
// is inside a transaction or cannot be opened twice), and lets the pending
// messages through every few hundredths of a second while the rows join the
// list, so the window repaints while a long list fills.
// The list fills tell the user, with the driver's message, when the query
// fails (the list stays empty) or stops part-way (the list keeps the rows
// read), and then return false.
bool FillListFromQuery(DatabaseConnection& connection, ListView& list, const std::string& query, int index,
                       bool keepIndex, QWidget* strip, bool hideStrip);
// How far a fill from a source outside the program may go, and what lets
// the window's messages through meanwhile.
struct FillBounds {
  std::chrono::milliseconds timeLimit{0};  // 0: none
  size_t maxRows = 0;                 // 0: none
  size_t maxBytes = 0;                // of cell text; 0: none
  const std::atomic<bool>* stopRequested = nullptr;  // set when the user stops it
  std::function<void()> pump = platform::ProcessPendingMessages;
  // Runs once the reading has ended, before any message of the fill shows.
  std::function<void()> beforeMessages;
  // Asks the source's server to end what the reading waits on, when the
  // driver's own cancel does not reach it; sent again each second until the
  // reading has ended.
  std::function<void()> interrupt;
};
// How a fill ended.
enum class FillEnd { Complete, Failed, TimedOut, Stopped, TooLarge };
// As FillListFromQuery with the first row current and the strip hidden,
// from a query prepared on its connection (PrepareQuery) and checked: it
// runs as it was prepared, so the statement checked is the one that runs.
// It runs and is read on a thread of its own while bounds.pump lets the
// window's messages through, and is stopped (SQLite interrupted, another
// driver asked to cancel) at the time limit, when the user stops it, or
// when the result grows beyond the bounds; then the list is left empty.
// records nullptr: a query that could not be prepared. A failure leaves
// the list empty, or with the rows read, and is the caller's to tell (the
// connection's LastError() tells why). The caller keeps records, and may
// end it with its connection in bounds.beforeMessages.
FillEnd FillListFromPrepared(ListView& list, platform::Recordset* records, QWidget* strip, const FillBounds& bounds);
// Tells the user that a list could not be read whole, with the driver's message.
void ReportUnreadList(const DatabaseConnection& connection);
bool FillClassList(DatabaseConnection& connection, ListView& list, const std::string& query, QComboBox* combo,
                   bool comboMode);

}  // namespace goods
