// The layout preview of the label design window: the label slots on the paper.
#include "label/layout_preview.h"

#include <algorithm>
#include <cmath>

#include "barcode/barcode_types.h"
#include "label/label_drawing.h"
#include "platform/text.h"

namespace label {

using barcode::F32;
using barcode::Trunc;
using platform::Axis;

namespace {

constexpr platform::Colour kNavy = 0x800000;  // red 0, green 0, blue 128
constexpr platform::Colour kDeskGrey = 0xA0A0A0;
constexpr platform::Colour kPageEdge = 0x404040;
// Free canvas around a page that has to be shrunk.
constexpr int kPageMarginPixels = 6;

// Slots that do not move off the canvas (labels and gaps of no size) would
// keep a walk over rows and columns typed far beyond any page going for
// minutes; no page holds this many labels.
constexpr int64_t kMaxLayoutSlots = 100000;

// A computed coordinate: held as a 32-bit float, then truncated.
int32_t TruncF(double v) { return Trunc(F32(v)); }

bool AtLeast(double a, double b) { return a - b >= -1e-7; }

// Rounded to 4 decimals, halves away from zero.
float Round4(double v) { return F32(std::round(v * 10000.0) / 10000.0); }

void SetSlotPen(platform::PreviewTarget& canvas, bool solid) {
  canvas.SetPen(solid ? platform::PenStyle::Solid : platform::PenStyle::Dotted, 1, kNavy);
}

struct Rect {
  int64_t left, top, right, bottom;
};

bool Overlaps(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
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

void DrawLayoutPreview(const LayoutPreviewInput& input, platform::PreviewTarget& layoutCanvas) {
  platform::PreviewTarget& canvas = layoutCanvas;
  const auto [cw, ch] = ClearPreviewCanvas(canvas);

  // The sheet lies on a grey desk, its edge clear of the canvas's.
  canvas.SetBrush(platform::BrushSolid, kDeskGrey);
  canvas.FillRectangle(0, 0, cw, ch);
  const float paperWidth = ControlNumber(input.PaperWidthEdit);
  const float paperHeight = ControlNumber(input.PaperHeightEdit);
  const float pw = input.PortraitRadio ? paperWidth : paperHeight;
  const float ph = input.PortraitRadio ? paperHeight : paperWidth;
  // A page of no size (or a negative one) shows nothing.
  if (!(pw > 0) || !(ph > 0)) return;

  const LayoutPage page =
      LayoutPageOnCanvas(cw, ch, pw, ph, canvas.ConvertUnits(kPageMarginPixels, Axis::Horizontal, false));
  canvas.SetPen(platform::PenStyle::Solid, 1, kPageEdge);
  canvas.SetBrush(platform::BrushSolid, platform::kWhite);
  canvas.DrawRectangle(page.left, page.top, page.right, page.bottom);
  SetSlotPen(canvas, input.BorderCheckBox);
  canvas.SetFontSize(11);
  canvas.SetFontEscapement(0);
  canvas.SetTextColour(platform::kBlack);

  const float sx = Round4(page.L / (static_cast<double>(pw) * 100.0));
  const float sy = Round4(page.P / (static_cast<double>(ph) * 100.0));
  const auto scaledX = [sx](const std::string& mm) { return static_cast<double>(ControlNumber(mm)) * sx * 100.0; };
  const auto scaledY = [sy](const std::string& mm) { return static_cast<double>(ControlNumber(mm)) * sy * 100.0; };
  const float lw = F32(scaledX(input.LabelWidthEdit));
  const float lh = F32(scaledY(input.LabelHeightEdit));
  const double horizontalStep = scaledX(input.HorizontalGapEdit);
  const double verticalStep = scaledY(input.VerticalGapEdit);

  const int dir = input.MirrorCheckBox ? -1 : 1;
  const int32_t x0 = input.MirrorCheckBox ? TruncF(page.right - scaledX(input.LeftMarginEdit))
                                          : TruncF(page.left + scaledX(input.LeftMarginEdit));
  const int32_t y0 = TruncF(page.top + scaledY(input.TopMarginEdit));

  // Counts are not lengths: read whole, not as 32-bit floats.
  const double rowsNumber = platform::ParseLeadingNumber(input.RowsEdit);
  const double columnsNumber = platform::ParseLeadingNumber(input.ColumnsEdit);
  const double start = platform::ParseLeadingNumber(input.StartPositionEdit);
  const double slotCount = rowsNumber * columnsNumber;
  const int64_t rows = Trunc(rowsNumber), columns = Trunc(columnsNumber);
  const int64_t outer = input.RowOrderRadio ? rows : columns;
  const int64_t inner = input.RowOrderRadio ? columns : rows;
  const int32_t shape = SelectedShape(input);
  const int32_t corner = CornerSizeHundredths(canvas, input.CornerSizeEdit);
  canvas.SetBrush(platform::BrushHollow, platform::kWhite);

  // A slot's extent with its number, which is at most as wide as the last.
  const std::string lastNumber = std::to_string(std::max<int64_t>(0, outer) * std::max<int64_t>(0, inner));
  const int64_t numberWidth = canvas.TextWidth(lastNumber);
  const int64_t numberHeight = canvas.TextHeight(lastNumber);
  const auto extent = [&](int32_t x, int32_t y, int32_t right, int32_t bottom) {
    const int64_t tx = TruncF(x + dir * static_cast<double>(lw) / 2);
    const int64_t ty = TruncF(y + static_cast<double>(lh) / 2);
    return Rect{std::min<int64_t>({x, right, tx}), std::min<int64_t>({y, bottom, ty}),
                std::max<int64_t>({x, right, tx + numberWidth}), std::max<int64_t>({y, bottom, ty + numberHeight})};
  };
  // Slots wholly off the canvas are not drawn; once the walk has left the
  // canvas in the direction it moves, the rest of the line (or the page)
  // stays off it too.
  const int64_t slack = canvas.ConvertUnits(8, Axis::Horizontal, false);
  const Rect visible{-slack, -slack, cw + slack, ch + slack};
  const auto beyond = [&](const Rect& r, double stepX, double stepY) {
    return (stepX > 0 && r.left > visible.right) || (stepX < 0 && r.right < visible.left) ||
           (stepY > 0 && r.top > visible.bottom) || (stepY < 0 && r.bottom < visible.top);
  };
  const double acrossStep = dir * (static_cast<double>(lw) + horizontalStep);
  const double downStep = static_cast<double>(lh) + verticalStep;
  const double innerX = input.RowOrderRadio ? acrossStep : 0, innerY = input.RowOrderRadio ? 0 : downStep;

  const auto drawSlot = [&](int64_t j, int32_t x, int32_t y, int32_t right, int32_t bottom) {
    DrawLabelOutline(shape, canvas, static_cast<float>(x), static_cast<float>(y), static_cast<float>(right),
                     static_cast<float>(bottom), corner);
    canvas.WriteTextAt(TruncF(x + dir * static_cast<double>(lw) / 2), TruncF(y + static_cast<double>(lh) / 2),
                       std::to_string(j));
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
  };

  int32_t x = x0, y = y0, right = x0, bottom = y0;
  int64_t visits = 0;
  for (int64_t o = 0; o < outer && visits < kMaxLayoutSlots; ++o) {
    if (input.RowOrderRadio) {
      bottom = TruncF(y + static_cast<double>(lh));
      if (beyond(extent(x, y, x, bottom), 0, downStep)) break;
    } else {
      right = TruncF(x + dir * static_cast<double>(lw));
      if (beyond(extent(x, y, right, y), acrossStep, 0)) break;
    }
    for (int64_t i = 0; i < inner && visits < kMaxLayoutSlots; ++i, ++visits) {
      const int64_t j = o * inner + i + 1;
      if (input.RowOrderRadio)
        right = TruncF(x + dir * static_cast<double>(lw));
      else
        bottom = TruncF(y + static_cast<double>(lh));
      const Rect slot = extent(x, y, right, bottom);
      if (beyond(slot, innerX, innerY)) break;
      if (AtLeast(static_cast<double>(j), start) && AtLeast(slotCount, static_cast<double>(j)) &&
          Overlaps(slot, visible))
        drawSlot(j, x, y, right, bottom);
      SetSlotPen(canvas, input.BorderCheckBox);
      if (input.RowOrderRadio)
        x = TruncF(right + dir * horizontalStep);
      else
        y = TruncF(bottom + verticalStep);
    }
    if (input.RowOrderRadio) {
      x = x0;
      y = TruncF(bottom + verticalStep);
    } else {
      x = TruncF(right + dir * horizontalStep);
      y = y0;
    }
  }
}

}  // namespace label
