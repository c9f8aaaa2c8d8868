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
  if (known == measured_.end()) known = measured_.insert(measured_.end(), MeasuredItem{&item, {}});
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

  platform::ExtentSurface::Extent ink = DrawnInk(item, text);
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

platform::ExtentSurface::Extent LabelExtents::DrawnInk(const PrintItem& item, const std::string& text) {
  surface_.Clear();
  // EAN-13 of digits alone, its check digit as given: the digits choose only
  // which modules between the guards are dark and which glyph each text
  // place shows, while the guards and the text places follow from the count
  // of digits. One drawing per count gives the bars' ink and the places;
  // each symbol adds its digits' ink there.
  if (!IsBarcodeItem(item.Number) || job_.symbology != 12 || job_.addCheckDigit || !platform::IsAsciiDigits(text)) {
    DrawLabelItem(context_, item, text, 0, 0);
    return surface_.Drawn();
  }
  auto layout = std::find_if(digitLayouts_.begin(), digitLayouts_.end(),
                             [&text](const DigitLayout& l) { return l.digits == text.size(); });
  if (layout == digitLayouts_.end()) {
    DigitLayout fresh;
    fresh.digits = text.size();
    surface_.KeepWrites(&fresh.writes);
    DrawLabelItem(context_, item, text, 0, 0);
    surface_.KeepWrites(nullptr);
    fresh.bars = surface_.Drawn();
    std::string written;
    bool oneByOne = true;
    for (const auto& write : fresh.writes) {
      written += write.text;
      oneByOne = oneByOne && write.text.size() == 1;
    }
    fresh.usable = oneByOne && (fresh.writes.empty() || written == text);
    layout = digitLayouts_.insert(digitLayouts_.end(), std::move(fresh));
  }
  surface_.Clear();
  if (!layout->usable) {
    DrawLabelItem(context_, item, text, 0, 0);
    return surface_.Drawn();
  }
  std::string digit(1, '0');
  for (size_t i = 0; i < layout->writes.size(); ++i) {
    digit[0] = text[i];
    surface_.IncludeText(layout->writes[i], digit);
  }
  platform::ExtentSurface::Extent ink = layout->bars;
  ink.Unite(surface_.Drawn());
  return ink;
}

void LabelExtents::MeasureCell(int row, size_t index, const PrintItem& item, const std::string& text,
                               const std::string& rowName) {
  Measure(item, text, row + 1, rowName);
  if (IsBarcodeItem(item.Number)) return;
  const std::vector<std::string>& lines = context_.lines.Lines(surface_, item, text);
  if (lines.size() == 1 && lines.front() == text) oneLine_.Mark(row, index);
}

bool BreaksTextsAsMeasured(platform::ShapeSurface& surface) {
  // The measure breaks on a painter surface at this resolution.
  const auto* measure = dynamic_cast<const platform::PainterSurface*>(&surface.TextMeasure());
  return measure && measure->DpiX() == platform::kTextMeasureDpi && measure->DpiY() == platform::kTextMeasureDpi;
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
               core::Translated("MainWinInfo17", "行[") + platform::ShownCellText(overrun.rowName) + "] ";
    lines += platform::ShownCellText(overrun.name) + core::NameSeparator() + EdgeNames(overrun.edges);
  }
  return lines;
}

void MeasurePrintedLabels(LabelExtents& extents, const platform::ListView& printList,
                          const RowCursor::Columns& columns, const std::vector<PrintItem>& items, int64_t quantity,
                          int nameColumn) {
  extents.ResetOneLine(printList.RowCount(), items.size());
  ForEachPrintedRow(printList, columns.quantity, quantity, [&](int row, int64_t labels) {
    const std::optional<int64_t> total = goods::GrowableTotal(printList.CellText(row, columns.totalPrinted));
    const int64_t number = row + 1;
    const std::string name = nameColumn < 0 ? std::string() : printList.CellText(row, nameColumn);
    for (size_t k = 0; k < items.size(); ++k) {
      const PrintItem& item = items[k];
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
        extents.MeasureCell(row, k, item, printList.CellText(row, column), name);
      }
    }
  });
}

}  // namespace label
