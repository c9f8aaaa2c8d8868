// The row operations of a report list.
#include "goods/list_rows.h"

#include <QSignalBlocker>

#include "core/translation.h"
#include "goods/goods_writes.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {
namespace {

// The list's tag holds, as decimal text, the row that MarkCurrentRow last marked; this reads it
// back so that row's marker can be cleared.
int RememberedMarkerRow(const ListView& list) { return static_cast<int>(platform::ParseLeadingNumber(list.tag)); }

}  // namespace

// Returns the first column whose title matches exactly, or -1 when none does.
int FindColumnByTitle(ListView& list, const std::string& title) {
  platform::ProcessPendingMessages();
  for (int column = 0; column < list.ColumnCount(); ++column)
    if (list.ColumnTitle(column) == title) return column;
  return -1;
}

// A key match wins, so a user column sharing the translated title is never taken first.
int FindBuiltInColumn(ListView& list, const std::string& key, const std::string& defaultTitle) {
  const int column = list.FindColumnByKey(key);
  return column >= 0 ? column : FindColumnByTitle(list, core::TranslateText(key, defaultTitle));
}

int FindUserColumn(ListView& list, const std::string& name) {
  platform::ProcessPendingMessages();
  for (int column = 0; column < list.ColumnCount(); ++column)
    if (list.ColumnKey(column).empty() && list.ColumnTitle(column) == name) return column;
  return -1;
}

// Clears the image of the row remembered in tag, then stores the current row (-1 when none) and
// gives only that row image 0.
void MarkCurrentRow(ListView& list) {
  list.SetRowImage(RememberedMarkerRow(list), -1);
  const int current = list.CurrentRow();
  list.tag = std::to_string(current);
  if (current >= 0) list.SetRowImage(current, 0);
  list.viewport()->update();
}

void RemoveCurrentRowAndMarkLast(ListView& list) {
  const int current = list.CurrentRow();
  if (current < 0) return;
  {
    // The view moves its current row while the row goes, before the row is
    // gone; a listener marking that move would leave a second marker behind.
    const QSignalBlocker quiet(list);
    list.DeleteRow(current);
    // On a list left empty this passes -1, so no row is current.
    list.SetCurrentRow(list.RowCount() - 1);
  }
  // Runs after the blocker is gone, so only the final current row gets the marker.
  MarkCurrentRow(list);
}

void DeleteCurrentRow(DatabaseConnection& connection, ListView& list, const std::string& table,
                      const std::string& condition) {
  // Without a current row, neither the table nor the list is touched.
  if (list.CurrentRow() < 0) return;
  DeleteRows(connection, table, condition, true);
  RemoveCurrentRowAndMarkLast(list);
}

}  // namespace goods
