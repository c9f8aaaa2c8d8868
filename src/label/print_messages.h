// The print job's messages: its notices and the closing message of each
// outcome, and why a job prints nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "goods/goods_writes.h"
#include "label/label_extents.h"
#include "label/page_plan.h"
#include "label/print_outcome.h"
#include "platform/dialogs.h"
#include "platform/odbc.h"
#include "platform/print_surface.h"
#include "platform/stop_requests.h"

namespace label {

// A message box titled as the main window's notices, with an OK button.
void ShowPrintNotice(const std::string& text, platform::MessageIcon icon);

// Why nothing is printed: no label lies on the paper, for the cause given
// (not None); the text, and the notice.
std::string NoSlotText(NoSlotCause cause);
void ShowNoSlotNotice(NoSlotCause cause);
// The start position lies beyond the labels a page holds.
void ShowStartBeyondPageNotice(int64_t startPosition, int64_t perPage);
// The quantity of the list's row (from 1) with that name is not printed
// as it stands, so nothing is.
void ShowQuantityRefusedNotice(int64_t row, const std::string& name, const std::string& quantity);
// Items run past the label's edges: each named on a line of its own with
// the edges it crosses, after the row whose data made it cross.
void ShowItemsOffLabelNotice(const std::vector<ItemOverrun>& overruns);
// The list's row (from 1) with that name and quantity takes the job past
// kMostJobLabels labels, so nothing is printed.
void ShowTooManyLabelsNotice(int64_t row, const std::string& name, const std::string& quantity);
// The labels times the copies chosen in the printer dialog pass
// kMostJobLabels, so nothing is printed.
void ShowTooManyCopiesNotice(int64_t labels, int copies);
// Asks whether to stop the running job; true for Yes.
bool AskStopPrinting(platform::StopRequests& stops);

// The message that closes a job: done, cancelled, failed, no slot, or the
// labels whose counts the goods database did not take (printed labels and
// the connection's error when the whole write failed; else the counts that
// found no goods row, or several).
// A print list row's goods name (row from 0), for the rows that cannot be
// counted.
using RowNames = std::function<std::string(int row)>;

void ShowPrintOutcome(PrintOutcome outcome, int64_t printed, const std::vector<goods::PrintCount>& counts,
                      const RowNames& rowName, const std::vector<goods::CountMiss>& missed,
                      platform::DatabaseConnection* goodsConnection);

// The message that closes a job for the print service, naming the printer:
// it took no job (with the service's reason) or stopped answering; the
// counts were not written and the job was cancelled; or the labels were
// handed to it as a job (which waits in its queue, or stays held until the
// next start when the service did not let it go), with the counts that
// found no goods row, or several. False when there is no such message for
// the outcome and ShowPrintOutcome tells it.
bool ShowPrintServiceOutcome(PrintOutcome outcome, const platform::DocumentReport& report,
                             platform::DatabaseConnection* goodsConnection,
                             const std::vector<goods::PrintCount>& counts, const RowNames& rowName,
                             const std::vector<goods::CountMiss>& missed);

}  // namespace label
