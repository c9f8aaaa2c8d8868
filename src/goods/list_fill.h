// Filling a report list from a query: the records are read on a thread of
// their own while the window keeps repainting.
#pragma once

#include <memory>
#include <string>

#include "platform/list_view.h"
#include "platform/odbc.h"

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
// As FillListFromQuery with the first row current and the strip hidden,
// from a query prepared on the connection (PrepareQuery) and checked: it
// runs once the pending messages went through, on the connection, as it
// was prepared, so the statement checked is the one that runs. records
// nullptr: a query that could not be prepared. A failure leaves the list
// empty, or with the rows read, and is the caller's to tell (false;
// connection.LastError() tells why).
bool FillListFromPrepared(DatabaseConnection& connection, ListView& list, std::unique_ptr<platform::Recordset> records,
                          QWidget* strip);
// Tells the user that a list could not be read whole, with the driver's message.
void ReportUnreadList(const DatabaseConnection& connection);
bool FillClassList(DatabaseConnection& connection, ListView& list, const std::string& query, QComboBox* combo,
                   bool comboMode);

}  // namespace goods
