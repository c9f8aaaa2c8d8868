// The layout preview of the label design window: the label slots on the paper.
#include "label/layout_preview.h"

#include <algorithm>
#include <cmath>

#include "label/label_drawing.h"
#include "platform/text.h"
#include "platform/units.h"

namespace label {

using platform::F32;
using platform::Trunc;
using platform::TruncF;
using platform::Axis;

namespace {

constexpr platform::Colour kNavy = 0x800000;  // red 0, green 0, blue 128
constexpr platform::Colour kDeskGrey = 0xA0A0A0;
constexpr platform::Colour kPageEdge = 0x404040;
// Free canvas around a page that has to be shrunk.
constexpr int kPageMarginPixels = 6;

// A page of labels of no size holds them all in one place; the preview
// shows no more than this many, more than any page shows apart.
constexpr int64_t kMaxLayoutSlots = 100000;

// Rounded to 4 decimals, halves away from zero.
float Round4(double v) { return F32(std::round(v * 10000.0) / 10000.0); }

void SetSlotPen(platform::PreviewTarget& canvas, bool solid) {
  canvas.SetPen(solid ? platform::PenStyle::Solid : platform::PenStyle::Dotted, 1, kNavy);
}

}  // namespace

LayoutPage LayoutPageOnCanvas(int32_t cw, int32_t ch, float pw, float ph, int32_t margin) {
  LayoutPage page;
  const double width = static_cast<double>(pw) * 100.0, height = static_cast<double>(ph) * 100.0;
  const double roomX = std::max<double>(0, static_cast<double>(cw) - 2.0 * margin);
  const double roomY = std::max<double>(0, static_cast<double>(ch) - 2.0 * margin);
  // One scale for both axes, never above true size.
  const double s = std::min({1.0, roomX / width, roomY / height});
  page.L = F32(width * s);
  page.P = F32(height * s);
  page.left = TruncF((static_cast<double>(cw) - page.L) / 2);
  page.top = TruncF((static_cast<double>(ch) - page.P) / 2);
  page.right = TruncF(static_cast<double>(page.left) + page.L);
  page.bottom = TruncF(static_cast<double>(page.top) + page.P);
  return page;
}

SheetPlan PlanControlsSheet(const LayoutPreviewInput& input) {
  // What OK would store, read as the print job reads it.
  SheetSettings sheet;
  sheet.labelPrinter = input.LabelMachineRadio;
  sheet.paperWidth = ControlNumber(input.PaperWidthEdit);
  sheet.paperHeight = ControlNumber(input.PaperHeightEdit);
  sheet.labelWidth = ControlNumber(input.LabelWidthEdit);
  sheet.labelHeight = ControlNumber(input.LabelHeightEdit);
  sheet.autoCompute = input.AutoComputeCheckBox;
  sheet.rows = SettingInteger(input.RowsEdit);
  PrintJobSettings& job = sheet.job;
  job.orientation = input.PortraitRadio ? 0 : 1;
  job.columns = SettingInteger(input.ColumnsEdit);
  job.horizontalGap = ControlNumber(input.HorizontalGapEdit);
  job.verticalGap = ControlNumber(input.VerticalGapEdit);
  job.topMargin = ControlNumber(input.TopMarginEdit);
  job.leftMargin = ControlNumber(input.LeftMarginEdit);
  job.xOffset = OffsetMillimetres(input.XOffsetDots);
  job.yOffset = OffsetMillimetres(input.YOffsetDots);
  job.mirror = input.MirrorCheckBox;
  job.rowOrder = input.RowOrderRadio;
  sheet.printed = MeasureDesignLabel(input, input).drawn;
  return PlanPrintSheet(sheet);
}

LayoutPreviewPlan PlanLayoutPreview(const LayoutPreviewInput& input) {
  const SheetPlan sheetPlan = PlanControlsSheet(input);

  LayoutPreviewPlan plan;
  plan.pageWidth = sheetPlan.layout.pageWidth;
  plan.pageHeight = sheetPlan.layout.pageHeight;
  // The first page leaves the slots before the start position empty.
  const int64_t start = SettingInteger(input.StartPositionEdit);
  const int64_t first = start < 1 ? 0 : start - 1;
  plan.firstNumber = first + 1;
  WalkPageSlots(sheetPlan.layout, first, first + kMaxLayoutSlots - 1,
                [&plan](const LabelSlot& slot) { plan.shown.push_back(slot); });
  return plan;
}

void DrawLayoutPreview(const LayoutPreviewInput& input, platform::PreviewTarget& layoutCanvas) {
  platform::PreviewTarget& canvas = layoutCanvas;
  const auto [cw, ch] = ClearPreviewCanvas(canvas);

  // The sheet lies on a grey desk, its edge clear of the canvas's.
  canvas.SetBrush(platform::BrushSolid, kDeskGrey);
  canvas.FillRectangle(0, 0, cw, ch);
  const LayoutPreviewPlan plan = PlanLayoutPreview(input);
  // A page of no size (or a negative one) shows nothing.
  if (plan.pageWidth <= 0 || plan.pageHeight <= 0) return;
  const float pw = F32(plan.pageWidth / 100.0), ph = F32(plan.pageHeight / 100.0);

  const LayoutPage page =
      LayoutPageOnCanvas(cw, ch, pw, ph, canvas.ConvertUnits(kPageMarginPixels, Axis::Horizontal, false));
  canvas.SetPen(platform::PenStyle::Solid, 1, kPageEdge);
  canvas.SetBrush(platform::BrushSolid, platform::kWhite);
  canvas.DrawRectangle(page.left, page.top, page.right, page.bottom);
  SetSlotPen(canvas, input.BorderCheckBox);
  canvas.SetFontSize(11);
  canvas.SetFontEscapement(0);
  canvas.SetTextColour(platform::kBlack);

  // The page's 0.01 mm on the canvas.
  const float sx = Round4(page.L / static_cast<double>(plan.pageWidth));
  const float sy = Round4(page.P / static_cast<double>(plan.pageHeight));
  const auto canvasX = [&](int32_t x) { return TruncF(page.left + static_cast<double>(x) * sx); };
  const auto canvasY = [&](int32_t y) { return TruncF(page.top + static_cast<double>(y) * sy); };
  const int32_t shape = SelectedShape(input);
  const int32_t corner = CornerSizeHundredths(canvas, input.CornerSizeEdit);
  canvas.SetBrush(platform::BrushHollow, platform::kWhite);

  int64_t number = plan.firstNumber;
  for (const LabelSlot& slot : plan.shown) {
    // From the slot's start corner to its end corner, leftwards when mirrored.
    const int32_t x = canvasX(slot.x1), right = canvasX(slot.x2);
    const int32_t y = canvasY(slot.y1), bottom = canvasY(slot.y2);
    DrawLabelOutline(shape, canvas, static_cast<float>(x), static_cast<float>(y), static_cast<float>(right),
                     static_cast<float>(bottom), corner);
    canvas.WriteTextAt(TruncF(x + (static_cast<double>(right) - x) / 2), TruncF(y + (static_cast<double>(bottom) - y) / 2),
                       std::to_string(number++));
    const int32_t l = std::min(x, right), t = std::min(y, bottom);
    const int32_t r = std::max(x, right), b = std::max(y, bottom);
    if (input.CutLinesCheckBox) {
      SetSlotPen(canvas, true);
      DrawCutLines(canvas, l, t, r, b);
    }
    if (input.CutPointsCheckBox) {
      SetSlotPen(canvas, true);
      DrawCutPoints(canvas, l, t, r, b);
    }
    SetSlotPen(canvas, input.BorderCheckBox);
  }
}

}  // namespace label
