// The print job's walk over the marked rows of the print list and their
// counts.
#include "label/print_rows.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "goods/sql_text.h"
#include "platform/message_pace.h"
#include "platform/text.h"

namespace label {

std::optional<int64_t> PrintQuantity(const std::string& cell) {
  if (platform::IsBlank(cell)) return 0;
  const std::optional<int64_t> quantity = goods::WholeNumber(cell);
  if (!quantity || *quantity > kMostLabels || *quantity < -kMostLabels) return std::nullopt;
  return quantity;
}

int64_t CellNumber(const platform::ListView& list, int row, int column) {
  return PrintQuantity(list.CellText(row, column)).value_or(0);
}

void ForEachPrintedRow(const platform::ListView& list, int quantityColumn, int64_t quantity,
                       const std::function<void(int row, int64_t labels)>& visit) {
  int64_t left = quantity;
  platform::MessagePace pace;
  for (int row = 0; row < list.RowCount() && left > 0; ++row) {
    pace.Turn();
    if (!list.RowChecked(row)) continue;
    const int64_t wanted = CellNumber(list, row, quantityColumn);
    if (wanted <= 0) continue;
    const int64_t labels = std::min(wanted, left);
    left -= labels;
    visit(row, labels);
  }
}

RowCursor::RowCursor(platform::ListView& list, const Columns& columns, CountRowsBy countBy, int64_t quantity)
    : list_(list), columns_(columns), countBy_(countBy) {
  live_.lastPrintedColumn = columns.lastPrinted;
  live_.totalPrintedColumn = columns.totalPrinted;
  // Sized once for the rows printed: grown as rows load, a list of 100,000
  // rows would be moved whole in one long step, twice its size meanwhile.
  size_t rows = 0;
  ForEachPrintedRow(list, columns.quantity, quantity, [&rows](int, int64_t) { ++rows; });
  shown_.reserve(rows);
  counts_.reserve(rows);
  if (countBy == CountRowsBy::Id) idIndex_.reserve(rows);
}

void RowCursor::Reset() {
  row_ = 0;
  quantity_ = done_ = 0;
  nextShown_ = 0;
}

RowCursor::Position RowCursor::Where() const {
  Position position{row_, quantity_, done_, base_, current_, nextShown_};
  if (done_ > 0 && current_ < shown_.size() && shown_[current_].count != kNoCount)
    position.lastRun = counts_[shown_[current_].count].lastRun;
  return position;
}

void RowCursor::GoTo(const Position& position) {
  row_ = position.row;
  quantity_ = position.quantity;
  done_ = position.done;
  base_ = position.base;
  current_ = position.current;
  nextShown_ = position.nextShown;
  // A row begun on an earlier page goes on from its labels there.
  if (done_ > 0 && current_ < shown_.size() && shown_[current_].count != kNoCount)
    counts_[shown_[current_].count].lastRun = position.lastRun;
}

int RowCursor::Next() {
  for (; row_ < list_.RowCount(); ++row_) {
    if (!list_.RowChecked(row_)) continue;
    if (quantity_ == 0 && done_ == 0) Load();
    if (done_ < quantity_) {
      ++done_;
      Shown& shown = shown_[current_];
      shown.lastPrinted = done_;
      // Beyond 64 bits the total cannot grow: it stays, as it stays stored.
      if (__builtin_add_overflow(base_, done_, &shown.totalPrinted)) shown.totalGrows = false;
      dirtyFrom_ = std::min(dirtyFrom_, current_);
      dirtyTo_ = std::max(dirtyTo_, current_ + 1);
      live_.row = row_;
      live_.lastPrinted = shown.lastPrinted;
      live_.totalPrinted = shown.totalPrinted;
      live_.totalGrows = shown.totalGrows;
      // Counted as printed: a job cut short counts only its labels.
      if (shown.count != kNoCount) {
        ++counts_[shown.count].lastRun;
        ++counts_[shown.count].added;
      }
      return row_;
    }
    quantity_ = done_ = 0;
  }
  return -1;
}

void RowCursor::Show() {
  if (dirtyFrom_ < dirtyTo_) {
    std::vector<platform::ListView::CellChange> changes;
    changes.reserve(2 * (dirtyTo_ - dirtyFrom_));
    for (size_t i = dirtyFrom_; i < dirtyTo_; ++i) {
      const Shown& shown = shown_[i];
      if (shown.lastPrinted < 0) continue;
      changes.push_back({shown.row, columns_.lastPrinted, std::to_string(shown.lastPrinted)});
      changes.push_back({shown.row, columns_.totalPrinted,
                         shown.totalGrows ? std::to_string(shown.totalPrinted) : shown.oldTotalPrinted});
    }
    list_.SetCellTexts(changes);
    dirtyFrom_ = SIZE_MAX;
    dirtyTo_ = 0;
  }
  if (!shown_.empty() && shown_[current_].row != scrolledTo_) {
    scrolledTo_ = shown_[current_].row;
    list_.scrollTo(list_.model()->index(scrolledTo_, 0));
  }
}

void RowCursor::Restore(const std::vector<bool>& keep) {
  std::vector<platform::ListView::CellChange> changes;
  for (const Shown& shown : shown_) {
    if (!keep.empty() && shown.count < keep.size() && keep[shown.count]) continue;
    changes.push_back({shown.row, columns_.lastPrinted, shown.oldLastPrinted});
    changes.push_back({shown.row, columns_.totalPrinted, shown.oldTotalPrinted});
  }
  list_.SetCellTexts(changes);
  dirtyFrom_ = SIZE_MAX;
  dirtyTo_ = 0;
}

void RowCursor::ShowStored(const std::vector<goods::StoredCounts>& stored) {
  // Mostly the cells show what was written already: only the others change.
  std::vector<platform::ListView::CellChange> changes;
  const auto show = [this, &changes](int row, int column, const std::string& text) {
    if (list_.CellText(row, column) != text) changes.push_back({row, column, text});
  };
  for (const Shown& shown : shown_) {
    const bool found = shown.count < stored.size() && stored[shown.count].found;
    show(shown.row, columns_.lastPrinted, found ? stored[shown.count].lastRun : shown.oldLastPrinted);
    show(shown.row, columns_.totalPrinted, found ? stored[shown.count].total : shown.oldTotalPrinted);
  }
  list_.SetCellTexts(changes);
  dirtyFrom_ = SIZE_MAX;
  dirtyTo_ = 0;
}

void RowCursor::Load() {
  // Rows load in list order, and every copy loads the same ones again.
  if (nextShown_ < shown_.size() && shown_[nextShown_].row == row_) {
    current_ = nextShown_++;
  } else {
    Shown shown{row_, list_.CellText(row_, columns_.lastPrinted), list_.CellText(row_, columns_.totalPrinted)};
    shown.count = CountOf(row_);
    shown_.push_back(std::move(shown));
    current_ = shown_.size() - 1;
    nextShown_ = shown_.size();
  }
  Shown& shown = shown_[current_];
  quantity_ = CellNumber(list_, row_, columns_.quantity);
  // The total grows as the database's does (exactly, in 64 bits), or not at all.
  if (shown.lastPrinted >= 0) {
    base_ = shown.totalPrinted;
  } else {
    const std::optional<int64_t> total = goods::GrowableTotal(shown.oldTotalPrinted);
    shown.totalGrows = total.has_value();
    base_ = total.value_or(0);
  }
  // The row's last run starts again with every copy.
  if (shown.count != kNoCount) counts_[shown.count].lastRun = 0;
}

size_t RowCursor::CountOf(int row) {
  goods::PrintCount key;
  key.goodsNumber = list_.CellText(row, columns_.goodsNumber);
  // The first list row of the count names it in the closing message.
  key.listRow = row;
  if (countBy_ == CountRowsBy::Id) {
    // A row without its ID cannot be found again: reported, never guessed.
    key.rowId = list_.RowId(row);
    key.idMissing = !key.rowId;
  } else if (columns_.goodsNumber < 0) {
    // Without its goods number a row cannot be told apart from the others.
    return kNoCount;
  } else if (platform::IsBlank(key.goodsNumber)) {
    // Nor can a row whose goods number is blank: it is named instead.
    key.numberMissing = true;
  }
  // A row without its ID or goods number gets a count of its own.
  if (key.idMissing || key.numberMissing) {
    counts_.push_back(std::move(key));
    return counts_.size() - 1;
  }
  const size_t index = key.rowId ? idIndex_.try_emplace(*key.rowId, counts_.size()).first->second
                                 : numberIndex_.try_emplace(key.goodsNumber, counts_.size()).first->second;
  if (index == counts_.size()) counts_.push_back(std::move(key));
  return index;
}

}  // namespace label
