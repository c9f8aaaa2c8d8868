// The print job's walk over the marked rows of the print list: which row
// each printed slot takes, the counts the list shows while the job runs, and
// the counts that go to the goods database at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "goods/goods_writes.h"
#include "label/print_slot.h"
#include "platform/list_view.h"

namespace label {

// How the job finds the goods row of a print list row for its counts: by
// the row's value, the goods row's ID (a list filled from the goods
// database), or by the goods number cell (a list from another data source,
// whose rows carry no ID of the goods database).
enum class CountRowsBy { Id, GoodsNumber };

// The largest quantity a cell may hold: beyond it the job's slot and page
// numbers would not stay exact.
inline constexpr int64_t kMostLabels = INT64_MAX / 4;
// The most labels one job prints, all copies together: a job a printer (or
// a PDF file) can finish in reasonable time. A larger one is refused before
// anything prints.
inline constexpr int64_t kMostJobLabels = 10'000'000;
// A quantity cell as the job prints it: 0 when blank, else a whole number
// by the list's rule (goods::WholeNumber), at most kMostLabels either way;
// nothing for any other text, which the job refuses rather than print
// another number.
std::optional<int64_t> PrintQuantity(const std::string& cell);
// A quantity cell as a whole number: PrintQuantity, 0 for a refused one.
int64_t CellNumber(const platform::ListView& list, int row, int column);
// The rows a job of quantity labels prints: visit(row, labels) for each
// marked row that gets labels, in list order, with how many it gets; window
// messages pass meanwhile.
void ForEachPrintedRow(const platform::ListView& list, int quantityColumn, int64_t quantity,
                       const std::function<void(int row, int64_t labels)>& visit);

// The walk over the marked rows: each row fills as many printed slots as its
// quantity. The counts of a loaded row are kept for the database, which gets
// them all at the end of the job, one per goods row, with the labels
// actually printed. The list shows the
// labels printed so far only when Show is called, a few times a second, so
// a long job does not spend its time repainting; the slots read the counts
// of the row being printed from Live. Restore puts the cells back as they
// were.
class RowCursor {
 public:
  struct Columns {
    int quantity = -1;
    int lastPrinted = -1;
    int totalPrinted = -1;
    int goodsNumber = -1;
  };

  // quantity: the labels the job prints in all.
  RowCursor(platform::ListView& list, const Columns& columns, CountRowsBy countBy, int64_t quantity);

  void Reset();

  // Where the walk stands, to walk the same labels again (each page's
  // copies printed together); the labels walked again are counted again,
  // and a row's last run stays the labels of one copy.
  struct Position {
    int row = 0;
    int64_t quantity = 0, done = 0, base = 0;
    size_t current = 0, nextShown = 0;
    int64_t lastRun = 0;  // of the row being walked
  };
  Position Where() const;
  void GoTo(const Position& position);

  // The row of the next printed slot, -1 when no marked row is left.
  int Next();

  const LiveCounts& Live() const { return live_; }

  // Brings the list up to the job: the counts of the rows printed since the
  // last call, and the row being printed scrolled into view.
  void Show();

  // The counts to record, one per goods row.
  const std::vector<goods::PrintCount>& Counts() const { return counts_; }

  // Puts back the cells of the rows whose counts were not recorded (all when
  // keep is empty; else those whose count is not kept).
  void Restore(const std::vector<bool>& keep = {});
  // Shows the counts the goods rows hold (one entry per count); a row whose
  // goods row was not found gets its cells back.
  void ShowStored(const std::vector<goods::StoredCounts>& stored);

 private:
  static constexpr size_t kNoCount = SIZE_MAX;

  struct Shown {
    int row;
    std::string oldLastPrinted, oldTotalPrinted;
    size_t count = kNoCount;    // its entry in counts_
    int64_t lastPrinted = -1;   // -1: nothing printed yet, the cells unchanged
    int64_t totalPrinted = 0;
    bool totalGrows = true;     // false: the old total stays shown, as it stays stored
  };

  void Load();

  // The entry in counts_ of the row's goods row, made on its first load.
  size_t CountOf(int row);

  platform::ListView& list_;
  Columns columns_;
  CountRowsBy countBy_;
  int row_ = 0;
  int64_t quantity_ = 0;
  int64_t done_ = 0;
  int64_t base_ = 0;  // the row's total when it was loaded
  std::vector<goods::PrintCount> counts_;
  // Where the count of a goods row is, by its ID or else its goods number.
  std::unordered_map<int64_t, size_t> idIndex_;
  std::map<std::string, size_t> numberIndex_;
  std::vector<Shown> shown_;
  size_t current_ = 0;    // the loaded row's entry in shown_
  size_t nextShown_ = 0;  // where the next load looks, so a copy finds its rows again
  size_t dirtyFrom_ = SIZE_MAX, dirtyTo_ = 0;
  int scrolledTo_ = -1;
  LiveCounts live_;
};

}  // namespace label
