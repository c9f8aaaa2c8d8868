// One printed label in its slot: its text items, its barcode and its border
// or cut marks.
#include "label/print_slot.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "label/label_drawing.h"
#include "label/page_plan.h"
#include "platform/units.h"

namespace label {

using platform::F32;
using platform::Trunc;
using platform::TruncF;

namespace {

// Draws a text item's lines.
void DrawTextLines(const SlotContext& context, const PrintItem& item, std::span<const std::string> pieces,
                   int32_t labelLeft, int32_t labelTop) {
  platform::ShapeSurface& surface = *context.surface;
  const ItemBox box = PrintItemBox(item, labelLeft, labelTop);
  using platform::Axis;
  const int32_t px1 = surface.ConvertUnits(box.left, Axis::Horizontal, true);
  const int32_t py1 = surface.ConvertUnits(box.top, Axis::Vertical, true);
  const int32_t pageWidth = surface.ConvertUnits(context.pageWidth, Axis::Horizontal, true);
  const int32_t pageHeight = surface.ConvertUnits(context.pageHeight, Axis::Vertical, true);
  const int32_t gap =
      surface.ConvertUnits(TruncF(static_cast<double>(context.job->lineSpacing) * 100.0), Axis::Vertical, true);

  surface.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
  surface.SetBrush(platform::BrushHollow, platform::kBlack);
  surface.SetDrawingUnit(platform::DrawingUnit::Pixels);
  surface.SetFontEscapement(0);
  const platform::FontSpec font = PrintItemFont(item);
  surface.SetFont(font);
  surface.SetTextColour(platform::kBlack);

  for (size_t k = 0; k < pieces.size(); ++k) {
    const int32_t height = surface.TextHeight(pieces[k]);
    const double y = py1 + static_cast<double>(k) * (static_cast<double>(height) + gap);
    if (context.job->upright) {
      DrawRotatedText(surface, pieces[k], 0, px1, Trunc(y));
    } else {
      // Only a turned line needs its width: laying out a whole line is dear.
      const int32_t width = surface.TextWidth(pieces[k]);
      DrawRotatedText(surface, pieces[k], 180, Trunc(static_cast<double>(pageWidth) - px1 - width),
                      Trunc(pageHeight - y - height));
    }
  }
  surface.SetDrawingUnit(platform::DrawingUnit::Hundredths);
  surface.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
}

void DrawTextItem(const SlotContext& context, const PrintItem& item, const std::string& text, int32_t labelLeft,
                  int32_t labelTop) {
  DrawTextLines(context, item, context.lines.Lines(*context.surface, item, text), labelLeft, labelTop);
}

void DrawBarcodeItem(const SlotContext& context, const PrintItem& item, const std::string& data, int32_t labelLeft,
                     int32_t labelTop) {
  platform::ShapeSurface& surface = *context.surface;
  surface.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
  surface.SetBrush(platform::BrushSolid, platform::kBlack);
  surface.SetTextColour(platform::kBlack);
  surface.SetFontEscapement(0);
  surface.SetFont(PrintItemFont(item));
  barcode::DrawBarcode(BarcodeItemRequest(context, item, data, labelLeft, labelTop));
}

// A cell of the slot's row; the counts of the row being printed are ahead
// of what the list shows.
std::string SlotCellText(const SlotContext& context, int row, int column) {
  if (const LiveCounts* live = context.live; live && live->row == row && column >= 0) {
    if (column == live->lastPrintedColumn) return std::to_string(live->lastPrinted);
    if (column == live->totalPrintedColumn && live->totalGrows) return std::to_string(live->totalPrinted);
  }
  return context.printList->CellText(row, column);
}

}  // namespace

void DrawLabelItem(const SlotContext& context, const PrintItem& item, const std::string& text, int32_t labelLeft,
                   int32_t labelTop) {
  if (IsBarcodeItem(item.Number))
    DrawBarcodeItem(context, item, text, labelLeft, labelTop);
  else
    DrawTextItem(context, item, text, labelLeft, labelTop);
}

void OneLineCells::Reset(int rows, size_t items) {
  items_ = items;
  marks_.assign(static_cast<size_t>(std::max(rows, 0)) * items, false);
}

void OneLineCells::Mark(int row, size_t item) {
  const size_t at = static_cast<size_t>(row) * items_ + item;
  if (row >= 0 && item < items_ && at < marks_.size()) marks_[at] = true;
}

const std::vector<std::string>& PrintedLinesCache::Lines(platform::ShapeSurface& surface, const PrintItem& item,
                                                         const std::string& text) {
  auto& texts = items_[&item];
  auto found = texts.find(text);
  if (found != texts.end()) return found->second;
  // Kept small: only short texts come back often.
  if (texts.size() >= 4096) texts.clear();
  // Broken in the item's own box, not where the slot puts it: where the
  // box's edges fall on device pixels would break the same text at other
  // characters on other labels.
  const ItemBox own = PrintItemBox(item, 0, 0);
  return texts.emplace(text, PrintedTextLines(surface, PrintItemFont(item), own.left, own.right, text)).first->second;
}

ItemBox PrintItemBox(const PrintItem& item, int32_t labelLeft, int32_t labelTop) {
  // The label's signed edges, as the border uses them.
  return {ItemBoxEdge(item.X, labelLeft), ItemBoxEdge(item.Y, labelTop),
          ItemBoxEdge(F32(static_cast<double>(item.X) + item.Width), labelLeft),
          ItemBoxEdge(F32(static_cast<double>(item.Y) + item.Height), labelTop)};
}

platform::FontSpec PrintItemFont(const PrintItem& item) {
  platform::FontSpec font;
  font.faceName = item.FontName;
  font.points = item.FontSize;
  font.weight = item.Weight;
  font.italic = item.Italic > 0;
  font.underline = item.Underline > 0;
  font.strikeOut = item.StrikeOut > 0;
  return font;
}

barcode::BarcodeRequest BarcodeItemRequest(const SlotContext& context, const PrintItem& item, const std::string& data,
                                           int32_t labelLeft, int32_t labelTop) {
  const PrintJobSettings& job = *context.job;
  ItemBox box = PrintItemBox(item, labelLeft, labelTop);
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

void PrintLabelSlot(const SlotContext& context, const LabelSlot& slot, int row) {
  platform::ShapeSurface& surface = *context.surface;
  const PrintJobSettings& job = *context.job;
  const int32_t left = std::min(slot.x1, slot.x2);
  const int32_t top = slot.y1;
  if (row >= 0) {
    const std::vector<PrintItem>& items = *context.items;
    for (size_t k = 0; k < items.size(); ++k) {
      const PrintItem& item = items[k];
      const std::string text = SlotCellText(context, row, item.ColumnIndex);
      if (context.oneLine && context.oneLine->Marked(row, k) && !IsBarcodeItem(item.Number))
        DrawTextLines(context, item, {&text, 1}, left, top);
      else
        DrawLabelItem(context, item, text, left, top);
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

}  // namespace label
