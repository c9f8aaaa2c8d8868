// Where the items of a label draw, measured by drawing them.
#include "label/label_extents.h"

#include <algorithm>

#include "core/translation.h"
#include "goods/goods_writes.h"
#include "platform/text.h"
#include "platform/units.h"

namespace label {

using platform::F32;
using platform::TruncF;

namespace {

// Ink this little past an edge still counts as on the label: many glyphs
// reach a little left of the point they are written at, so text written at
// the label's very edge would cross it, by less than one dot of a 254 dpi
// printer.
constexpr double kEdgeToleranceMm = 0.1;

int32_t Hundredths(float mm) { return TruncF(static_cast<double>(F32(static_cast<double>(mm) * 100.0))); }

std::string EdgeNames(int32_t edges) {
  struct Name {
    int32_t edge;
    const char* key;
    const char* text;
  };
  static const Name names[] = {{EdgeLeft, "MainWinInfo81", "左边"},
                               {EdgeRight, "MainWinInfo82", "右边"},
                               {EdgeTop, "MainWinInfo83", "顶边"},
                               {EdgeBottom, "MainWinInfo84", "底边"}};
  std::string text;
  for (const Name& name : names)
    if (edges & name.edge) text += (text.empty() ? "" : core::ListSeparator()) + core::Translated(name.key, name.text);
  return text;
}

}  // namespace

LabelExtents::LabelExtents(float labelWidth, float labelHeight, const PrintJobSettings& job)
    : job_(job), labelWidth_(labelWidth), labelHeight_(labelHeight) {
  // The page is the label: turned, the label stays where it is.
  context_.surface = &surface_;
  context_.job = &job_;
  context_.pageWidth = Hundredths(labelWidth);
  context_.pageHeight = Hundredths(labelHeight);
  widthPixels_ = surface_.DeviceX(context_.pageWidth);
  heightPixels_ = surface_.DeviceY(context_.pageHeight);
}

void LabelExtents::Measure(const PrintItem& item, const std::string& text, int64_t row, const std::string& rowName) {
  auto known = std::find_if(measured_.begin(), measured_.end(), [&item](const auto& m) { return m.item == &item; });
  if (known == measured_.end()) known = measured_.insert(measured_.end(), {&item});
  if (row > 0 && row != known->lastRow) {
    known->lastRow = row;
    ++known->rows;
  }
  // Kept small: a print of many rows repeats few texts per item.
  if (known->edges.size() >= 4096) known->edges.clear();
  const auto [cached, added] = known->edges.try_emplace(text, 0);
  if (!added) {
    if (row > 0 && cached->second == 0) known->rowWithin = true;
    return;
  }
  const size_t index = static_cast<size_t>(known - measured_.begin());

  surface_.Clear();
  DrawLabelItem(context_, item, text, 0, 0);
  platform::ExtentSurface::Extent ink = surface_.Drawn();
  if (ink.empty) {
    if (row > 0) known->rowWithin = true;
    return;
  }
  // A turned page draws the label upside down: back to the label as designed.
  if (!job_.upright)
    ink = {widthPixels_ - ink.right, heightPixels_ - ink.bottom, widthPixels_ - ink.left, heightPixels_ - ink.top,
           false};
  const double tolerance = kEdgeToleranceMm / 25.4 * surface_.Dpi();
  int32_t edges = 0;
  if (ink.left < -tolerance) edges |= EdgeLeft;
  if (ink.right > widthPixels_ + tolerance) edges |= EdgeRight;
  if (ink.top < -tolerance) edges |= EdgeTop;
  if (ink.bottom > heightPixels_ + tolerance) edges |= EdgeBottom;
  cached->second = edges;
  if (edges != 0) {
    auto overrun = std::find_if(overruns_.begin(), overruns_.end(),
                                [&item](const ItemOverrun& o) { return o.name == item.DisplayName; });
    if (overrun == overruns_.end()) {
      overruns_.push_back({item.DisplayName, edges, row, rowName});
      overrunItems_.push_back(index);
    } else {
      overrun->edges |= edges;
    }
  } else if (row > 0) {
    known->rowWithin = true;
  }
  drawn_.Unite(ink);
}

std::vector<ItemOverrun> LabelExtents::Overruns() const {
  std::vector<ItemOverrun> overruns = overruns_;
  // What crosses with every row's data crosses by the design: no row is named.
  for (size_t i = 0; i < overruns.size(); ++i) {
    const MeasuredItem& item = measured_[overrunItems_[i]];
    if (item.rows >= 2 && !item.rowWithin) {
      overruns[i].row = 0;
      overruns[i].rowName.clear();
    }
  }
  return overruns;
}

std::vector<PrintedBox> LabelExtents::Drawn() const {
  if (drawn_.empty) return {};
  // Cut to the label in mm: its edge in pixels may lie a fraction beyond it.
  const auto mm = [this](double pixels, float size) {
    return std::clamp(F32(pixels * 25.4 / surface_.Dpi()), 0.0f, std::max(size, 0.0f));
  };
  if (drawn_.right < 0 || drawn_.left > widthPixels_ || drawn_.bottom < 0 || drawn_.top > heightPixels_) return {};
  return {{mm(drawn_.left, labelWidth_), mm(drawn_.top, labelHeight_), mm(drawn_.right, labelWidth_),
           mm(drawn_.bottom, labelHeight_)}};
}

std::string OverrunLines(const std::vector<ItemOverrun>& overruns) {
  std::string lines;
  for (const ItemOverrun& overrun : overruns) {
    lines += "\r\n";
    if (overrun.row > 0)
      lines += core::Translated("MainWinInfo16", "第") + std::to_string(overrun.row) +
               core::Translated("MainWinInfo17", "行[") + overrun.rowName + "] ";
    lines += overrun.name + core::NameSeparator() + EdgeNames(overrun.edges);
  }
  return lines;
}

void MeasurePrintedLabels(LabelExtents& extents, const platform::ListView& printList,
                          const RowCursor::Columns& columns, const std::vector<PrintItem>& items, int64_t quantity,
                          int nameColumn) {
  int64_t left = quantity;
  for (int row = 0; row < printList.RowCount() && left > 0; ++row) {
    if (!printList.RowChecked(row)) continue;
    const int64_t wanted = CellNumber(printList, row, columns.quantity);
    if (wanted <= 0) continue;
    const int64_t labels = std::min(wanted, left);
    left -= labels;
    const std::optional<int64_t> total = goods::GrowableTotal(printList.CellText(row, columns.totalPrinted));
    const int64_t number = row + 1;
    const std::string name = nameColumn < 0 ? std::string() : printList.CellText(row, nameColumn);
    for (const PrintItem& item : items) {
      const int column = item.ColumnIndex;
      if (column < 0) {
        extents.Measure(item, "");
      } else if (column == columns.lastPrinted) {
        // The counts grow label by label: the row's first and last label.
        extents.Measure(item, "1", number, name);
        extents.Measure(item, std::to_string(labels), number, name);
      } else if (column == columns.totalPrinted && total && *total <= INT64_MAX - labels) {
        extents.Measure(item, std::to_string(*total + 1), number, name);
        extents.Measure(item, std::to_string(*total + labels), number, name);
      } else {
        extents.Measure(item, printList.CellText(row, column), number, name);
      }
    }
  }
}

}  // namespace label
