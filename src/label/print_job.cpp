// The print job: the marked rows of the print list printed as labels over pages.
#include "label/print_job.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "barcode/barcode.h"
#include "core/translation.h"
#include "goods/goods_database.h"
#include "label/label_drawing.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/units.h"

namespace label {

using platform::F32;
using platform::Trunc;

namespace {

// A computed coordinate: held as a 32-bit float, then truncated toward zero.
int32_t TruncF(double v) { return Trunc(F32(v)); }

float MmSetting(const SettingKey& key) { return F32(SettingNumber(ReadLabelSetting(key))); }

float OffsetSetting(const SettingKey& key) { return OffsetMillimetres(ReadLabelSetting(key, kPrintJobOffsetDefault)); }

// An item box edge: mm from the label's edge, the edge in 0.01 mm.
int32_t BoxEdge(float mm, int32_t labelEdge) {
  const float edgeMm = F32(static_cast<double>(labelEdge) / 100.0);
  return Trunc(F32(static_cast<double>(F32(static_cast<double>(mm) + edgeMm)) * 100.0));
}

// A cell as a whole number: its leading number truncated toward zero.
int64_t CellNumber(const platform::ListView& list, int row, int column) {
  return Trunc(platform::ParseLeadingNumber(list.CellText(row, column)));
}

std::string Translated(const char* key, const char* chinese) { return core::TranslateText(key, platform::Gbk(chinese)); }

void ShowNotice(const std::string& text, platform::MessageIcon icon) {
  platform::ShowMessage(text, Translated("MainWinInfoa", "提示"), platform::MessageButtons::Ok, icon);
}

platform::FontSpec ItemFont(const PrintItem& item) {
  platform::FontSpec font;
  font.faceName = item.FontName;
  font.points = item.FontSize;
  font.weight = item.Weight;
  font.italic = item.Italic > 0;
  font.underline = item.Underline > 0;
  font.strikeOut = item.StrikeOut > 0;
  return font;
}

struct ItemBox {
  int32_t left, top, right, bottom;
};

ItemBox MakeItemBox(const PrintItem& item, int32_t labelLeft, int32_t labelTop) {
  // The label's signed edges, as the border uses them.
  return {BoxEdge(item.X, labelLeft), BoxEdge(item.Y, labelTop),
          BoxEdge(F32(static_cast<double>(item.X) + item.Width), labelLeft),
          BoxEdge(F32(static_cast<double>(item.Y) + item.Height), labelTop)};
}

void DrawTextItem(const SlotContext& context, const PrintItem& item, const std::string& text, int32_t labelLeft,
                  int32_t labelTop) {
  platform::ShapeSurface& surface = *context.surface;
  const ItemBox box = MakeItemBox(item, labelLeft, labelTop);
  using platform::Axis;
  const int32_t px1 = surface.ConvertUnits(box.left, Axis::Horizontal, true);
  const int32_t px2 = surface.ConvertUnits(box.right, Axis::Horizontal, true);
  const int32_t py1 = surface.ConvertUnits(box.top, Axis::Vertical, true);
  const int32_t pageWidth = surface.ConvertUnits(context.pageWidth, Axis::Horizontal, true);
  const int32_t pageHeight = surface.ConvertUnits(context.pageHeight, Axis::Vertical, true);
  const int32_t gap =
      surface.ConvertUnits(TruncF(static_cast<double>(context.job->lineSpacing) * 100.0), Axis::Vertical, true);

  surface.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
  surface.SetBrush(platform::BrushHollow, platform::kBlack);
  surface.SetDrawingUnit(platform::DrawingUnit::Pixels);
  surface.SetFontEscapement(0);
  surface.SetFont(ItemFont(item));
  surface.SetTextColour(platform::kBlack);

  const int64_t boxWidth = std::llabs(static_cast<int64_t>(px2) - px1);
  const std::vector<std::string> pieces = CutTextToWidth(surface, text, boxWidth);
  for (size_t k = 0; k < pieces.size(); ++k) {
    const int32_t width = surface.TextWidth(pieces[k]);
    const int32_t height = surface.TextHeight(pieces[k]);
    const double y = py1 + static_cast<double>(k) * (static_cast<double>(height) + gap);
    if (context.job->upright)
      DrawRotatedText(surface, pieces[k], 0, px1, Trunc(y));
    else
      DrawRotatedText(surface, pieces[k], 180, Trunc(static_cast<double>(pageWidth) - px1 - width),
                      Trunc(pageHeight - y - height));
  }
  surface.SetDrawingUnit(platform::DrawingUnit::Hundredths);
  surface.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
}

void DrawBarcodeItem(const SlotContext& context, const PrintItem& item, const std::string& data, int32_t labelLeft,
                     int32_t labelTop) {
  platform::ShapeSurface& surface = *context.surface;
  surface.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
  surface.SetBrush(platform::BrushSolid, platform::kBlack);
  surface.SetTextColour(platform::kBlack);
  surface.SetFontEscapement(0);
  surface.SetFont(ItemFont(item));
  barcode::DrawBarcode(BarcodeItemRequest(context, item, data, labelLeft, labelTop));
}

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

  RowCursor(platform::ListView& list, const Columns& columns, CountRowsBy countBy)
      : list_(list), columns_(columns), countBy_(countBy) {
    live_.lastPrintedColumn = columns.lastPrinted;
    live_.totalPrintedColumn = columns.totalPrinted;
  }

  void Reset() {
    row_ = 0;
    quantity_ = done_ = 0;
    nextShown_ = 0;
  }

  // The row of the next printed slot, -1 when no marked row is left.
  int Next() {
    for (; row_ < list_.RowCount(); ++row_) {
      if (!list_.RowChecked(row_)) continue;
      if (quantity_ == 0 && done_ == 0) Load();
      if (done_ < quantity_) {
        ++done_;
        Shown& shown = shown_[current_];
        shown.lastPrinted = done_;
        shown.totalPrinted = base_ + done_;
        dirtyFrom_ = std::min(dirtyFrom_, current_);
        dirtyTo_ = std::max(dirtyTo_, current_ + 1);
        live_.row = row_;
        live_.lastPrinted = shown.lastPrinted;
        live_.totalPrinted = shown.totalPrinted;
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

  const LiveCounts& Live() const { return live_; }

  // Brings the list up to the job: the counts of the rows printed since the
  // last call, and the row being printed scrolled into view.
  void Show() {
    if (dirtyFrom_ < dirtyTo_) {
      std::vector<platform::ListView::CellChange> changes;
      changes.reserve(2 * (dirtyTo_ - dirtyFrom_));
      for (size_t i = dirtyFrom_; i < dirtyTo_; ++i) {
        const Shown& shown = shown_[i];
        if (shown.lastPrinted < 0) continue;
        changes.push_back({shown.row, columns_.lastPrinted, std::to_string(shown.lastPrinted)});
        changes.push_back({shown.row, columns_.totalPrinted, std::to_string(shown.totalPrinted)});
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

  // The counts to record, one per goods row.
  const std::vector<goods::PrintCount>& Counts() const { return counts_; }

  // Puts back the cells of the rows whose counts were not recorded (all when
  // keep is empty; else those whose count is not kept).
  void Restore(const std::vector<bool>& keep = {}) {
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

 private:
  static constexpr size_t kNoCount = SIZE_MAX;

  struct Shown {
    int row;
    std::string oldLastPrinted, oldTotalPrinted;
    size_t count = kNoCount;    // its entry in counts_
    int64_t lastPrinted = -1;   // -1: nothing printed yet, the cells unchanged
    int64_t totalPrinted = 0;
  };

  void Load() {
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
    const Shown& shown = shown_[current_];
    quantity_ = CellNumber(list_, row_, columns_.quantity);
    base_ = shown.lastPrinted >= 0 ? shown.totalPrinted : Trunc(platform::ParseLeadingNumber(shown.oldTotalPrinted));
    // The row's last run starts again with every copy.
    if (shown.count != kNoCount) counts_[shown.count].lastRun = 0;
  }

  // The entry in counts_ of the row's goods row, made on its first load.
  size_t CountOf(int row) {
    goods::PrintCount key;
    key.goodsNumber = list_.CellText(row, columns_.goodsNumber);
    if (countBy_ == CountRowsBy::Id) {
      // A row without its ID cannot be found again: reported, never guessed.
      const int64_t id = list_.RowValue(row);
      key.rowId = id > 0 ? id : -1;
    } else if (columns_.goodsNumber < 0) {
      // Without its goods number a row cannot be told apart from the others.
      return kNoCount;
    }
    const std::string index = key.rowId > 0 ? "#" + std::to_string(key.rowId) : "n" + key.goodsNumber;
    auto [at, added] = countIndex_.try_emplace(key.rowId < 0 ? "row" + std::to_string(row) : index, counts_.size());
    if (added) counts_.push_back(std::move(key));
    return at->second;
  }

  platform::ListView& list_;
  Columns columns_;
  CountRowsBy countBy_;
  int row_ = 0;
  int64_t quantity_ = 0;
  int64_t done_ = 0;
  int64_t base_ = 0;  // the row's total when it was loaded
  std::vector<goods::PrintCount> counts_;
  std::map<std::string, size_t> countIndex_;
  std::vector<Shown> shown_;
  size_t current_ = 0;    // the loaded row's entry in shown_
  size_t nextShown_ = 0;  // where the next load looks, so a copy finds its rows again
  size_t dirtyFrom_ = SIZE_MAX, dirtyTo_ = 0;
  int scrolledTo_ = -1;
  LiveCounts live_;
};

// The window follows the job only so often: the list, the bar and the
// pending messages about twenty times a second, and once more at the end.
class FeedbackClock {
 public:
  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return false;
    next_ = now + std::chrono::milliseconds(50);
    return true;
  }

 private:
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
};

// One axis of the slot grid: the start and end edge of the slot at index,
// advanced as the job advances them, so every slot lies where a walk from
// the first one would put it.
class SlotAxis {
 public:
  SlotAxis(int32_t start, double size, double step) : start_(start), size_(size), step_(step) { Seek(0); }

  void Seek(int64_t index) {
    index_ = 0;
    from_ = start_;
    to_ = TruncF(from_ + size_);
    while (index_ < index) Advance();
  }
  void Advance() {
    from_ = TruncF(to_ + step_);
    to_ = TruncF(from_ + size_);
    ++index_;
  }
  int64_t index() const { return index_; }
  int32_t from() const { return from_; }
  int32_t to() const { return to_; }

 private:
  int32_t start_;
  double size_, step_;
  int64_t index_ = 0;
  int32_t from_ = 0, to_ = 0;
};

// The two axes of a layout's grid, at its first row and column.
struct GridAxes {
  SlotAxis across, down;
};

GridAxes MakeGridAxes(const PageLayout& layout) {
  const double d = layout.mirror ? -1.0 : 1.0;
  const double leftMargin = static_cast<double>(layout.leftMargin) * 100.0;
  const int32_t columnStart = layout.mirror ? TruncF(layout.pageWidth - leftMargin) : TruncF(leftMargin);
  const int32_t rowStart = TruncF(static_cast<double>(layout.topMargin) * 100.0);
  return {SlotAxis(TruncF(columnStart + static_cast<double>(layout.xOffset) * 100.0), d * layout.labelWidth,
                   d * layout.horizontalGap * 100.0),
          SlotAxis(TruncF(rowStart + static_cast<double>(layout.yOffset) * 100.0), layout.labelHeight,
                   static_cast<double>(layout.verticalGap) * 100.0)};
}

// Lines walked at most to find the page: more would only come from labels
// of hundredths of a millimetre creeping in from far off the page.
constexpr int64_t kMostLinesWalked = 10000000;

struct LineRange {
  int64_t first = 0;
  int64_t count = 0;
};

// The lines of one axis (count of them from the axis's first) that lie
// wholly between 0 and extent. Each line starts where the one before it
// ends plus the step, so the lines move one way only, or stay where they
// are: those on the page follow each other.
LineRange LinesOnPage(SlotAxis axis, int64_t count, int32_t extent) {
  LineRange range;
  const auto lowest = [&axis] { return std::min(axis.from(), axis.to()); };
  const auto highest = [&axis] { return std::max(axis.from(), axis.to()); };
  int32_t previousEnd = axis.to();
  for (int64_t line = 0; line < count && line < kMostLinesWalked; ++line) {
    if (line > 0) axis.Advance();
    const bool on = lowest() >= 0 && highest() <= extent;
    if (on) {
      if (range.count == 0) range.first = line;
      ++range.count;
    } else if (range.count > 0) {
      break;
    }
    if (line == 0) continue;
    const int64_t moved = static_cast<int64_t>(axis.to()) - previousEnd;
    previousEnd = axis.to();
    // Lines that no longer move: every later one lies here too.
    if (moved == 0) {
      if (on) range.count = count - range.first;
      break;
    }
    // Past the page in the way the lines move: none comes back.
    if ((moved > 0 && lowest() > extent) || (moved < 0 && highest() < 0)) break;
  }
  return range;
}

}  // namespace

PrintJobSettings ReadPrintJobSettings(LabelSettings& settings) {
  PageSetup& page = settings.pageSetup;
  LabelSetup& label = settings.labelSetup;
  label.LabelWidth = ReadLabelSetting(kLabelWidthKey);
  label.LabelHeight = ReadLabelSetting(kLabelHeightKey);
  label.Shape = SettingInteger(ReadLabelSetting(kShapeKey));
  label.CornerSize = SettingInteger(ReadLabelSetting(kCornerSizeKey));
  page.PaperWidth = ReadLabelSetting(kPaperWidthKey, kPrintJobPaperWidthDefault);
  page.PaperHeight = ReadLabelSetting(kPaperHeightKey, kPrintJobPaperHeightDefault);
  page.AutoCompute = ReadLabelSetting(kAutoComputeKey) != "0";
  page.ShowPrinterDialog = ReadLabelSetting(kPrinterDialogKey) != "0";

  PrintJobSettings job;
  const std::string direction = ReadLabelSetting(kDirectionKey);
  job.upright = !direction.empty() && direction[0] == 'T';
  job.xOffset = OffsetSetting(kXOffsetKey);
  job.yOffset = OffsetSetting(kYOffsetKey);
  job.barcodeTurned = SettingIs(ReadLabelSetting(kBarcodeRotationKey), 1);
  job.symbology = SettingInteger(ReadLabelSetting(kSymbologyKey));
  job.showBarcodeText = SettingIs(ReadLabelSetting(kShowTextKey), 0);
  job.barcodeTextAbove = !SettingIs(ReadLabelSetting(kTextSideKey), 0);
  job.addCheckDigit = !SettingIs(ReadLabelSetting(kCheckDigitKey), 0);
  job.orientation = SettingInteger(ReadLabelSetting(kOrientationKey));
  job.fallbackQuantity = SettingInteger(ReadLabelSetting(kFallbackQuantityKey));
  job.columns = SettingInteger(ReadLabelSetting(kColumnsKey));
  job.horizontalGap = MmSetting(kHorizontalGapKey);
  job.verticalGap = MmSetting(kVerticalGapKey);
  job.topMargin = MmSetting(kTopMarginKey);
  job.leftMargin = MmSetting(kLeftMarginKey);
  job.startPosition = SettingInteger(ReadLabelSetting(kStartPositionKey));
  job.rowOrder = SettingIs(ReadLabelSetting(kSlotOrderKey), 0);
  job.mirror = SettingIs(ReadLabelSetting(kMirrorKey), 1);
  job.border = SettingInteger(ReadLabelSetting(kBorderKey));
  job.lineSpacing = MmSetting(kLineSpacingKey);
  job.shape = label.Shape;
  job.cornerSize = label.CornerSize;
  return job;
}

int32_t CountFittingLabels(float total, float size, float margin, float gap) {
  const double step = static_cast<double>(size) + gap;
  if ((static_cast<double>(total) - margin) - size < -1e-7) return -1;
  // Labels that take no room would count forever.
  if (step <= 0) return -1;
  int32_t n = 1;
  float rest = F32(static_cast<double>(total) - margin - size - gap);
  while (static_cast<double>(rest) - step >= -1e-7) {
    const float next = F32(static_cast<double>(rest) - size - gap);
    if (!(next < rest)) break;  // a step too small for the float to tell
    ++n;
    rest = next;
  }
  if (rest >= size) ++n;
  return n;
}

LabelGrid FittingGrid(int32_t orientation, float paperWidth, float paperHeight, float labelWidth, float labelHeight,
                      float horizontalGap, float verticalGap, float topMargin, float leftMargin) {
  float pageWidth = 0, pageHeight = 0;
  if (orientation == 0) {
    pageWidth = paperWidth;
    pageHeight = paperHeight;
  } else if (orientation == 1) {
    pageWidth = paperHeight;
    pageHeight = paperWidth;
  }
  LabelGrid grid;
  grid.rows = CountFittingLabels(pageHeight, labelHeight, topMargin, verticalGap);
  grid.columns = CountFittingLabels(pageWidth, labelWidth, leftMargin, horizontalGap);
  return grid;
}

LabelGrid AutoComputeGrid(int32_t orientation, float paperWidth, float paperHeight, float labelWidth,
                          float labelHeight, float horizontalGap, float verticalGap, float topMargin,
                          float leftMargin) {
  LabelGrid grid = FittingGrid(orientation, paperWidth, paperHeight, labelWidth, labelHeight, horizontalGap,
                               verticalGap, topMargin, leftMargin);
  const auto warn = [] {
    platform::ShowMessage(Translated("ProjectWinInfo10", "警告：纸张尺寸小于标签尺寸！"),
                          Translated("ProjectWinInfoa", "提示"), platform::MessageButtons::Ok,
                          platform::MessageIcon::Warning);
  };
  if (grid.rows <= 0) {
    warn();
    grid.rows = 1;
  }
  if (grid.columns <= 0) {
    warn();
    grid.columns = 1;
  }
  return grid;
}

PageLayout MakePageLayout(float paperWidth, float paperHeight, float labelWidth, float labelHeight,
                          const PrintJobSettings& job, int32_t rows, int32_t columns) {
  PageLayout layout;
  layout.pageWidth = TruncF(static_cast<double>(paperWidth) * 100.0);
  layout.pageHeight = TruncF(static_cast<double>(paperHeight) * 100.0);
  if (job.orientation == 1) std::swap(layout.pageWidth, layout.pageHeight);
  layout.labelWidth = F32(static_cast<double>(labelWidth) * 100.0);
  layout.labelHeight = F32(static_cast<double>(labelHeight) * 100.0);
  layout.rows = rows;
  layout.columns = columns;
  layout.horizontalGap = job.horizontalGap;
  layout.verticalGap = job.verticalGap;
  layout.topMargin = job.topMargin;
  layout.leftMargin = job.leftMargin;
  layout.xOffset = job.xOffset;
  layout.yOffset = job.yOffset;
  layout.mirror = job.mirror;
  layout.rowOrder = job.rowOrder;
  return layout;
}

PageLayout SlotsOnPage(const PageLayout& layout) {
  PageLayout kept = layout;
  kept.rows = kept.columns = 0;
  if (layout.rows < 1 || layout.columns < 1) return kept;
  GridAxes axes = MakeGridAxes(layout);
  axes.across.Seek(layout.firstColumn);
  axes.down.Seek(layout.firstRow);
  const LineRange columns = LinesOnPage(axes.across, layout.columns, layout.pageWidth);
  const LineRange rows = LinesOnPage(axes.down, layout.rows, layout.pageHeight);
  if (columns.count == 0 || rows.count == 0) return kept;
  kept.firstColumn = static_cast<int32_t>(layout.firstColumn + columns.first);
  kept.firstRow = static_cast<int32_t>(layout.firstRow + rows.first);
  kept.columns = static_cast<int32_t>(columns.count);
  kept.rows = static_cast<int32_t>(rows.count);
  return kept;
}

SheetPlan PlanPrintSheet(const SheetSettings& sheet) {
  SheetPlan plan;
  PrintJobSettings job = sheet.job;
  if (sheet.labelPrinter) {
    plan.paperWidth = sheet.labelWidth;
    plan.paperHeight = sheet.labelHeight;
    job.orientation = 0;
    job.horizontalGap = job.verticalGap = job.topMargin = job.leftMargin = 0;
    // A label of no size makes no page.
    const bool sized = sheet.labelWidth > 0 && sheet.labelHeight > 0;
    plan.grid = {sized ? 1 : 0, sized ? 1 : 0};
  } else {
    plan.paperWidth = sheet.paperWidth;
    plan.paperHeight = sheet.paperHeight;
    if (sheet.autoCompute)
      plan.grid = FittingGrid(job.orientation, sheet.paperWidth, sheet.paperHeight, sheet.labelWidth,
                              sheet.labelHeight, job.horizontalGap, job.verticalGap, job.topMargin, job.leftMargin);
    else
      plan.grid = {sheet.rows, job.columns};
  }
  plan.orientation = job.orientation;
  plan.layout = SlotsOnPage(MakePageLayout(plan.paperWidth, plan.paperHeight, sheet.labelWidth, sheet.labelHeight,
                                           job, plan.grid.rows, plan.grid.columns));
  return plan;
}

float OffsetMillimetres(const std::string& storedDots) {
  const float dots = static_cast<float>(SettingInteger(storedDots));
  return F32(static_cast<double>(DotsToTenthsMm(dots)) * 0.1);
}

void WalkPageSlots(const PageLayout& layout, int64_t first, int64_t last,
                   const std::function<void(const LabelSlot&)>& visit) {
  if (layout.rows < 1 || layout.columns < 1) return;
  last = std::min(last, static_cast<int64_t>(layout.rows) * layout.columns - 1);
  first = std::max<int64_t>(first, 0);
  if (first > last) return;
  GridAxes axes = MakeGridAxes(layout);
  SlotAxis& across = axes.across;
  SlotAxis& down = axes.down;
  // Row order fills a row across before moving down; column order the other way.
  SlotAxis& inner = layout.rowOrder ? across : down;
  SlotAxis& outer = layout.rowOrder ? down : across;
  const int64_t innerCount = layout.rowOrder ? layout.columns : layout.rows;
  const int64_t innerFirst = layout.rowOrder ? layout.firstColumn : layout.firstRow;
  const int64_t outerFirst = layout.rowOrder ? layout.firstRow : layout.firstColumn;
  outer.Seek(outerFirst + first / innerCount);
  inner.Seek(innerFirst + first % innerCount);
  for (int64_t slot = first;; ++slot) {
    visit(LabelSlot{across.from(), down.from(), across.to(), down.to()});
    if (slot == last) break;
    if (inner.index() + 1 < innerFirst + innerCount) {
      inner.Advance();
    } else {
      inner.Seek(innerFirst);
      outer.Advance();
    }
  }
}

void WalkPageSlots(const PageLayout& layout, const std::function<void(const LabelSlot&)>& visit) {
  WalkPageSlots(layout, 0, static_cast<int64_t>(std::max(layout.rows, 0)) * std::max(layout.columns, 0) - 1, visit);
}

barcode::BarcodeRequest BarcodeItemRequest(const SlotContext& context, const PrintItem& item, const std::string& data,
                                           int32_t labelLeft, int32_t labelTop) {
  const PrintJobSettings& job = *context.job;
  ItemBox box = MakeItemBox(item, labelLeft, labelTop);
  int32_t rotation = job.barcodeTurned ? 180 : 0;
  if (!job.upright) {
    rotation = rotation == 0 ? 180 : 0;
    const double width = static_cast<double>(item.Width) * 100.0;
    const double height = static_cast<double>(item.Height) * 100.0;
    box = {TruncF(static_cast<double>(context.pageWidth) - box.left - width),
           TruncF(static_cast<double>(context.pageHeight) - box.top - height),
           TruncF(static_cast<double>(context.pageWidth) - box.left),
           TruncF(static_cast<double>(context.pageHeight) - box.top)};
  }

  barcode::BarcodeRequest request;
  request.surface = context.surface;
  request.data = data;
  request.symbology = job.symbology;
  request.addCheckDigit = job.addCheckDigit ? 1 : 0;
  request.rotation = rotation;
  request.textFontSize = item.FontSize;
  request.showText = job.showBarcodeText ? 1 : 0;
  request.textSide = job.barcodeTextAbove ? barcode::TextAbove : barcode::TextBelow;
  SetLabelBarcodeStyle(request);
  request.box = {box.left, box.top, box.right, box.bottom};
  request.scale = 1.0f;
  return request;
}

namespace {

// A cell of the slot's row; the counts of the row being printed are ahead
// of what the list shows.
std::string SlotCellText(const SlotContext& context, int row, int column) {
  if (const LiveCounts* live = context.live; live && live->row == row && column >= 0) {
    if (column == live->lastPrintedColumn) return std::to_string(live->lastPrinted);
    if (column == live->totalPrintedColumn) return std::to_string(live->totalPrinted);
  }
  return context.printList->CellText(row, column);
}

}  // namespace

void PrintLabelSlot(const SlotContext& context, const LabelSlot& slot, int row) {
  platform::ShapeSurface& surface = *context.surface;
  const PrintJobSettings& job = *context.job;
  const int32_t left = std::min(slot.x1, slot.x2);
  const int32_t top = slot.y1;
  if (row >= 0) {
    for (const PrintItem& item : *context.items) {
      const std::string cell = SlotCellText(context, row, item.ColumnIndex);
      if (IsBarcodeItem(item.Number))
        DrawBarcodeItem(context, item, cell, left, top);
      else
        DrawTextItem(context, item, cell, left, top);
    }
  }
  surface.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
  surface.SetBrush(platform::BrushHollow, platform::kBlack);
  const int64_t width = std::llabs(static_cast<int64_t>(slot.x2) - slot.x1);
  const int64_t height = std::llabs(static_cast<int64_t>(slot.y2) - slot.y1);
  int64_t l = left, t = top, r = left + width, b = top + height;
  if (!job.upright) {
    l = context.pageWidth - left - width;
    t = context.pageHeight - top - height;
    r = context.pageWidth - left;
    b = context.pageHeight - top;
  }
  const auto clamp = [](int64_t v) { return Trunc(static_cast<double>(v)); };
  switch (job.border) {
    case BorderOutline:
      DrawLabelOutline(job.shape, surface, static_cast<float>(l), static_cast<float>(t), static_cast<float>(r),
                       static_cast<float>(b), job.cornerSize);
      break;
    case BorderCutLines:
      DrawCutLines(surface, clamp(l), clamp(t), clamp(r), clamp(b));
      break;
    case BorderCutPoints:
      DrawCutPoints(surface, clamp(l), clamp(t), clamp(r), clamp(b));
      break;
    default:
      break;
  }
  surface.SetBrush(platform::BrushSolid, platform::kBlack);
}

namespace {

// The paper and the slots of one print.
struct PrintSheet {
  float paperWidth = 0;  // mm, as portrait
  float paperHeight = 0;
  PrintJobSettings job;  // with the orientation the sheet uses
  int32_t rows = 0;      // of slots on each page
  int32_t columns = 0;
  PageLayout layout;
};

// Plans the print from the stored settings; under auto-compute the rows
// computed stay in the settings. The user hears once when rows or columns
// are left out because their labels would not lie on the paper. False when
// not even one label lies on it.
bool PlanSheet(LabelSettings& settings, const PrintJobSettings& job, PrintSheet& sheet) {
  PageSetup& page = settings.pageSetup;
  SheetSettings stored;
  stored.labelPrinter = SettingIs(ReadLabelSetting(kPrinterTypeKey), 1);
  stored.paperWidth = F32(SettingNumber(page.PaperWidth));
  stored.paperHeight = F32(SettingNumber(page.PaperHeight));
  stored.labelWidth = F32(SettingNumber(settings.labelSetup.LabelWidth));
  stored.labelHeight = F32(SettingNumber(settings.labelSetup.LabelHeight));
  stored.autoCompute = page.AutoCompute;
  stored.rows = page.Rows;
  stored.job = job;
  const SheetPlan plan = PlanPrintSheet(stored);
  if (!stored.labelPrinter && page.AutoCompute) page.Rows = std::max(plan.grid.rows, 1);
  sheet.paperWidth = plan.paperWidth;
  sheet.paperHeight = plan.paperHeight;
  sheet.job = job;
  sheet.job.orientation = plan.orientation;
  sheet.rows = plan.layout.rows;
  sheet.columns = plan.layout.columns;
  sheet.layout = plan.layout;
  if (!plan.HasSlots()) return false;
  if (plan.Cut())
    ShowNotice(Translated("MainWinInfo35", "设置的行数或列数超出了纸张，本次只打印纸张上排得下的行和列：") + " " +
                   std::to_string(sheet.rows) + " x " + std::to_string(sheet.columns),
               platform::MessageIcon::Warning);
  return true;
}

}  // namespace

namespace {

std::string NotRecordedText(int64_t labels, const std::string& why) {
  return Translated("MainWinInfo31", "标签已打印") + " " + std::to_string(labels) + " " +
         Translated("MainWinInfo32", "张，但它们的打印数量没能记入商品数据库：") + "\r\n" + why;
}

// The counts that found no row, or several, with their labels.
std::string MissedCountsText(const std::vector<goods::PrintCount>& counts, const std::vector<goods::CountMiss>& missed) {
  constexpr int kNamed = 10;
  int64_t labels = 0;
  int named = 0;
  std::string lines;
  for (size_t i = 0; i < counts.size() && i < missed.size(); ++i) {
    if (missed[i] == goods::CountMiss::None) continue;
    labels += counts[i].added;
    if (named++ == kNamed) lines += "\r\n...";
    if (named > kNamed) continue;
    lines += (lines.empty() ? "" : "\r\n") + Translated("MainWinListVewe13", "商品编号") + " " +
             counts[i].goodsNumber + platform::Gbk("：") +
             (missed[i] == goods::CountMiss::NoRow ? Translated("MainWinInfo41", "这一行已不在商品数据库中")
                                                   : Translated("MainWinInfo42", "商品数据库中有多行商品同用这一编号"));
  }
  return NotRecordedText(labels, lines);
}

}  // namespace

PrintOutcome PrintLabels(platform::PrintTarget& surface, platform::ListView& printList,
                         platform::DatabaseConnection* goodsConnection, LabelSettings& settings,
                         PrintProgress* progress, CountRowsBy countBy) {
  PrintProgress silent;
  if (!progress) progress = &silent;
  platform::ProcessPendingMessages();
  const PrintJobSettings job = ReadPrintJobSettings(settings);
  RowCursor::Columns columns;
  columns.quantity = goods::FindColumnByTitle(printList, Translated("MainWinListVewe1", "打印数量"));
  columns.lastPrinted = goods::FindColumnByTitle(printList, Translated("MainWinListVewe11", "最近印数"));
  columns.totalPrinted = goods::FindColumnByTitle(printList, Translated("MainWinListVewe12", "共计印数"));
  columns.goodsNumber = goods::FindColumnByTitle(printList, Translated("MainWinListVewe13", "商品编号"));
  SlotContext context;

  // The labels wanted: the marked rows' quantities, or the fallback; but
  // never more than the rows give, so no label goes out without its goods.
  int64_t quantity = 0, fromRows = 0;
  for (int row = 0; row < printList.RowCount(); ++row) {
    if (!printList.RowChecked(row)) continue;
    const int64_t rowQuantity = CellNumber(printList, row, columns.quantity);
    quantity += rowQuantity;
    fromRows += std::max<int64_t>(rowQuantity, 0);
  }
  if (quantity <= 0) quantity = job.fallbackQuantity;
  quantity = std::min(quantity, fromRows);
  if (quantity <= 0) {
    ShowNotice(Translated("MainWinInfo33", "没有可打印的标签：选中商品的打印数量都不足一张。"),
               platform::MessageIcon::Warning);
    return PrintOutcome::NothingToPrint;
  }

  PrintSheet sheet;
  const bool fits = PlanSheet(settings, job, sheet);
  const std::vector<PrintItem> items = LoadPrintItems(printList);

  platform::ProcessPendingMessages();
  PrintOutcome outcome = PrintOutcome::Printed;
  int64_t printed = 0;
  RowCursor cursor(printList, columns, countBy);
  std::vector<goods::CountMiss> missed;
  {
    platform::WaitCursor waitCursor;
    progress->Begin();
    surface.SetDocumentName(kDocumentName);

    if (!fits) {
      progress->End();
      outcome = PrintOutcome::NoLabelSlot;
    } else {
      const int64_t perPage = static_cast<int64_t>(sheet.rows) * sheet.columns;
      const int64_t firstSlot = job.startPosition < 1 ? 1 : job.startPosition;
      const int64_t lastSlot = firstSlot - 1 + quantity;
      const int64_t pages = (lastSlot + perPage - 1) / perPage;

      int copies = 1;
      const platform::DocumentStart start = surface.StartDocument(
          settings.pageSetup.ShowPrinterDialog, TruncF(static_cast<double>(sheet.paperWidth) * 10.0),
          TruncF(static_cast<double>(sheet.paperHeight) * 10.0),
          sheet.job.orientation == 1 ? platform::PaperOrientation::Landscape : platform::PaperOrientation::Portrait,
          &copies);
      if (start != platform::DocumentStart::Started) {
        progress->End();
        outcome = start == platform::DocumentStart::Cancelled ? PrintOutcome::Cancelled : PrintOutcome::Failed;
      } else {
        progress->Show(quantity > INT64_MAX / copies ? INT64_MAX : quantity * copies);
        platform::ProcessPendingMessages();
        const PageLayout& layout = sheet.layout;
        context.surface = &surface;
        context.printList = &printList;
        context.items = &items;
        context.job = &job;
        context.pageWidth = layout.pageWidth;
        context.pageHeight = layout.pageHeight;
        context.live = &cursor.Live();
        FeedbackClock clock;
        // A printer that stops printing leaves out the rest of the copy's
        // pages; one that cannot start the next copy ends the document.
        bool failed = false;
        for (int copy = 1; copy <= copies; ++copy) {
          platform::ProcessPendingMessages();
          cursor.Reset();
          for (int64_t pageNumber = 1; pageNumber <= pages; ++pageNumber) {
            // Only the page's slots from the start position to the last label.
            const int64_t pageStart = (pageNumber - 1) * perPage;
            WalkPageSlots(layout, firstSlot - 1 - pageStart, lastSlot - 1 - pageStart, [&](const LabelSlot& slot) {
              progress->Step();
              PrintLabelSlot(context, slot, cursor.Next());
              ++printed;
              if (clock.Due()) {
                cursor.Show();
                progress->Refresh();
                platform::ProcessPendingMessages();
              }
            });
            if (!surface.NewPage()) {
              failed = true;
              break;
            }
          }
          if (!surface.StartNextCopy()) {
            failed = true;
            break;
          }
        }
        if (!surface.EndDocument()) failed = true;
        cursor.Show();
        progress->Refresh();
        progress->End();
        if (failed) outcome = PrintOutcome::Failed;
      }
    }

    // The counts go in only for a document the printer accepted whole.
    if (outcome == PrintOutcome::Printed && goodsConnection) {
      if (!goods::RecordPrintCounts(*goodsConnection, cursor.Counts(), &missed)) {
        outcome = PrintOutcome::CountsNotRecorded;
        missed.clear();
      } else if (std::any_of(missed.begin(), missed.end(),
                             [](goods::CountMiss miss) { return miss != goods::CountMiss::None; })) {
        outcome = PrintOutcome::CountsNotRecorded;
      }
    }
    if (outcome == PrintOutcome::CountsNotRecorded && !missed.empty()) {
      std::vector<bool> kept(missed.size());
      for (size_t i = 0; i < missed.size(); ++i) kept[i] = missed[i] == goods::CountMiss::None;
      cursor.Restore(kept);
    } else if (outcome != PrintOutcome::Printed) {
      cursor.Restore();
    }
  }

  switch (outcome) {
    case PrintOutcome::Printed:
      ShowNotice(Translated("MainWinInfo15", "商品条码标签打印完成！"), platform::MessageIcon::Information);
      break;
    case PrintOutcome::Cancelled:
      ShowNotice(Translated("MainWinInfo19", "打印已取消，没有打印任何标签。"), platform::MessageIcon::Information);
      break;
    case PrintOutcome::Failed:
      ShowNotice(Translated("MainWinInfo20", "打印机出错，标签没有全部打印！"), platform::MessageIcon::Warning);
      break;
    case PrintOutcome::NoLabelSlot:
      ShowNotice(Translated("MainWinInfo21", "纸张上排不下任何标签，请检查行数和列数！"), platform::MessageIcon::Warning);
      break;
    case PrintOutcome::CountsNotRecorded:
      if (missed.empty())
        ShowNotice(NotRecordedText(printed, goodsConnection->LastError()), platform::MessageIcon::Warning);
      else
        ShowNotice(MissedCountsText(cursor.Counts(), missed), platform::MessageIcon::Warning);
      break;
    case PrintOutcome::NothingToPrint:
      break;
  }
  return outcome;
}

}  // namespace label
