// The label preview of the label design window: one label at its true size.
#include "label/label_preview.h"

#include <algorithm>
#include <cmath>

#include "barcode/barcode.h"
#include "core/translation.h"
#include "label/label_drawing.h"
#include "label/print_items.h"
#include "label/print_slot.h"
#include "label/printed_barcodes.h"
#include "platform/print_surface.h"
#include "platform/list_view.h"
#include "platform/text.h"
#include "platform/units.h"

namespace label {

using platform::F32;
using platform::Trunc;
using platform::Axis;

namespace {

// A length in mm scaled by s into 0.01 mm, truncated.
int32_t ScaledHundredths(float mm, float s) {
  // Multiplies before truncating once, toward zero: 12.5 mm at scale 0.5 gives 625.
  return Trunc(F32(static_cast<double>(mm) * s * 100.0));
}

// A flag cell is on when its leading number is more than 1e-7 from zero: "1" is on, while "0" or a
// text with no leading number is off.
bool IsOn(const std::string& text) { return std::fabs(platform::ParseLeadingNumber(text)) > 1e-7; }

// The point size is scaled with the label and then truncated: FontSize "10" at scale 0.75 gives 7
// points.
platform::FontSpec ItemFont(const PreviewItemRow& row, float s) {
  platform::FontSpec font;
  font.faceName = row.FontName;
  font.points = Trunc(F32(static_cast<double>(ControlNumber(row.FontSize)) * s));
  const double weight = platform::ParseLeadingNumber(row.Weight);
  // Truncation can pull a bold weight down to 400 (400.5 gives 400), which the next step raises
  // again.
  font.weight = Trunc(weight);
  // A weight just above 400 is still bold.
  if (weight > 400 && font.weight <= 400) font.weight = 401;
  font.italic = IsOn(row.Italic);
  font.underline = IsOn(row.Underline);
  font.strikeOut = IsOn(row.StrikeOut);
  return font;
}

// Right and bottom are summed in mm before scaling, so each edge is truncated only once: X "10"
// and Width "20.5" at scale 1 give left 1000 and right 3050.
ItemBox ScaledItemBox(const PreviewItemRow& row, float s) {
  const float x = ControlNumber(row.X), y = ControlNumber(row.Y);
  const float right = F32(static_cast<double>(x) + ControlNumber(row.Width));
  const float bottom = F32(static_cast<double>(y) + ControlNumber(row.Height));
  return {ScaledHundredths(x, s), ScaledHundredths(y, s), ScaledHundredths(right, s), ScaledHundredths(bottom, s)};
}

// The row as the print job reads it once stored.
PrintItem StoredItem(const PreviewItemRow& row) {
  // The fields passed hold no item number, so callers that need Number or DisplayName set them
  // afterwards.
  return ReadItemFields({row.Name, row.X, row.Y, row.Width, row.Height, row.FontName, row.FontSize, row.Underline,
                         row.StrikeOut, row.Italic, row.Weight});
}

// The box is scaled, but the lines come from the unscaled printed box, so a shrunk preview shows
// the same line breaks as the print.
void DrawTextItem(platform::PreviewTarget& canvas, const PreviewItemRow& row, float s) {
  const ItemBox box = ScaledItemBox(row, s);
  // These conversions run while the canvas is still in 0.01 mm, which the switch to pixels below
  // depends on.
  const int32_t left = canvas.ConvertUnits(box.left, Axis::Horizontal, true);
  const int32_t top = canvas.ConvertUnits(box.top, Axis::Vertical, true);

  canvas.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
  canvas.SetBrush(platform::BrushHollow, platform::kBlack);
  canvas.SetDrawingUnit(platform::DrawingUnit::Pixels);
  canvas.SetFont(ItemFont(row, s));
  canvas.SetFontEscapement(0);
  canvas.SetTextColour(platform::kBlack);

  // Broken as the print breaks them: in the printed font and box, measured
  // as the page measures, whatever the scale and the screen.
  const PrintItem printed = StoredItem(row);
  // Only the box's left and right are used, so its origin at (0, 0) does not change the width the
  // lines are broken to.
  const ItemBox printedBox = PrintItemBox(printed, 0, 0);
  const std::vector<std::string> lines =
      PrintedTextLines(canvas, PrintItemFont(printed), printedBox.left, printedBox.right, row.Name);
  // Each line steps down by its own height; no extra line spacing here.
  for (size_t k = 0; k < lines.size(); ++k) {
    const double y = top + static_cast<double>(canvas.TextHeight(lines[k])) * static_cast<double>(k);
    canvas.WriteTextAt(left, Trunc(y), lines[k]);
  }
  // The canvas is returned to 0.01 mm and a black pen, so the next item and the final copy work in
  // the units they expect.
  canvas.SetDrawingUnit(platform::DrawingUnit::Hundredths);
  canvas.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
}

void DrawBarcodeItem(platform::PreviewTarget& canvas, const LabelPreviewInput& input, const PreviewItemRow& row,
                     float s) {
  const ItemBox box = ScaledItemBox(row, s);
  canvas.SetBrush(platform::BrushSolid, platform::kWhite);
  // The white fill covers the label's colour or hatching under the bars; the brush then turns
  // black for the bars themselves.
  canvas.FillRectangle(box.left, box.top, box.right, box.bottom);

  canvas.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
  canvas.SetBrush(platform::BrushSolid, platform::kBlack);
  canvas.SetTextColour(platform::kBlack);
  canvas.SetFont(ItemFont(row, s));
  canvas.SetFontEscapement(0);

  const int32_t symbology = input.SymbologyList;
  barcode::BarcodeRequest request;
  request.surface = &canvas;
  // The sample for the chosen symbology is drawn, not any row's data.
  request.data = SampleBarcodeData(symbology);
  request.symbology = symbology;
  request.addCheckDigit = input.CheckDigitCheckBox ? 1 : 0;
  request.rotation = input.RotationList == 1 ? 180 : 0;
  request.textFontSize = Trunc(ControlNumber(row.FontSize));  // not scaled
  request.showText = input.ShowTextList == 0 ? 1 : 0;
  request.textSide = input.TextSideList == 0 ? barcode::TextBelow : barcode::TextAbove;
  // Called after symbology is set, because the style it applies depends on the symbology.
  SetLabelBarcodeStyle(request);
  request.box = {box.left, box.top, box.right, box.bottom};
  request.scale = s;
  barcode::DrawBarcode(request);
}

}  // namespace

// Narrowed to float: "90.00mm" gives 90, and "abc" gives 0.
float ControlNumber(const std::string& text) { return F32(platform::ParseLeadingNumber(text)); }

namespace {

// The settings OK stores, read as the print job reads them.
PrintJobSettings DesignJobSettings(const LabelItemControls& controls) {
  // Reads the controls the same way DrawBarcodeItem does: RotationList 1 turns the barcode, and
  // ShowTextList 0 shows its text.
  PrintJobSettings job;
  job.upright = !controls.FlipCheckBox;
  job.barcodeTurned = controls.RotationList == 1;
  job.symbology = controls.SymbologyList;
  job.showBarcodeText = controls.ShowTextList == 0;
  job.barcodeTextAbove = controls.TextSideList != 0;
  job.addCheckDigit = controls.CheckDigitCheckBox;
  job.lineSpacing = ControlNumber(controls.Textlinespa);
  return job;
}

}  // namespace

// Every item is measured once with row 0, so no overrun it reports names a print list row.
DesignLabelInk MeasureDesignLabel(const LabelShapeControls& shape, const LabelItemControls& controls) {
  const PrintJobSettings job = DesignJobSettings(controls);
  std::vector<PrintItem> items;
  for (const PreviewItemRow& row : controls.PrintItemList) {
    items.push_back(StoredItem(row));
    // Set after StoredItem because the fields it passes carry no item number; the measure looks at
    // Number to pick out the barcode item.
    items.back().Number = static_cast<int32_t>(row.Number);
    items.back().DisplayName = row.Name;
  }
  LabelExtents extents(ControlNumber(shape.LabelWidthEdit), ControlNumber(shape.LabelHeightEdit), job);
  for (const PrintItem& item : items)
    extents.Measure(item, IsBarcodeItem(item.Number) ? SampleBarcodeData(job.symbology) : item.DisplayName);
  return {extents.Drawn(), extents.Overruns()};
}

int32_t CornerSizeHundredths(const platform::ShapeSurface& canvas, const std::string& cornerSizeEdit) {
  // The pixel count is truncated before conversion: "30.9" counts as 30 pixels.
  return canvas.ConvertUnits(Trunc(ControlNumber(cornerSizeEdit)), Axis::Horizontal, false);
}

CanvasExtent ClearPreviewCanvas(platform::PreviewTarget& canvas) {
  // The unit is set before the size is read, so the pixel counts come back in 0.01 mm.
  canvas.SetDrawingUnit(platform::DrawingUnit::Hundredths);
  canvas.ClearCanvas();
  return {canvas.ConvertUnits(canvas.WidthPixels(), Axis::Horizontal, false),
          canvas.ConvertUnits(canvas.HeightPixels(), Axis::Vertical, false)};
}

std::vector<PreviewItemRow> PreviewItemRows(const platform::ListView& printItemList) {
  std::vector<PreviewItemRow> rows;
  // A negative row count is clamped to 0 before the cast, so the reserve cannot wrap to a huge
  // size.
  rows.reserve(static_cast<size_t>(std::max(0, printItemList.RowCount())));
  for (int r = 0; r < printItemList.RowCount(); ++r) {
    const auto cell = [&](int column) { return printItemList.CellText(r, column); };
    // Cells 1 to 11 fill the fields in declaration order; cell 0 is not read.
    rows.push_back({cell(1), cell(2), cell(3), cell(4), cell(5), cell(6), cell(7), cell(8), cell(9), cell(10),
                    cell(11), printItemList.RowValue(r)});
  }
  return rows;
}

// The radios are checked in this order and the first one set wins.
int32_t SelectedShape(const LabelShapeControls& controls) {
  if (controls.RectangleRadio) return ShapeRectangle;
  if (controls.EllipseRadio) return ShapeEllipse;
  if (controls.DiamondRadio) return ShapeDiamond;
  if (controls.RoundedRectangleRadio) return ShapeRoundRectangle;
  return ShapeRectangle;
}

// Each axis scales by canvas / length, written as 1 - (length - canvas) / length: canvas 8000 and
// label 10000 give 0.8. A label no longer than the canvas, including one of length 0, keeps scale
// 1.
float PreviewFitScale(int32_t cw, int32_t ch, int32_t lw, int32_t lh) {
  const auto fit = [](int32_t canvas, int32_t length) {
    if (length <= canvas) return 1.0f;
    return F32(1.0 - (static_cast<double>(length) - canvas) / length);
  };
  const float sx = fit(cw, lw), sy = fit(ch, lh);
  // The smaller factor is taken so that both axes fit: 0.8 across and 1 down give 0.8.
  return sx < sy ? sx : sy;
}

PreviewBarcode CheckPreviewBarcode(const LabelItemControls& controls) {
  PreviewBarcode sample;
  const bool drawn = std::any_of(controls.PrintItemList.begin(), controls.PrintItemList.end(),
                                 [](const PreviewItemRow& row) { return IsBarcodeItem(row.Number); });
  // With no barcode item, the data stays empty and the check keeps its default.
  if (!drawn) return sample;
  sample.data = SampleBarcodeData(controls.SymbologyList);
  sample.check = barcode::CheckBarcodeData(controls.SymbologyList, sample.data, controls.CheckDigitCheckBox ? 1 : 0);
  // Drawn in the printed box as the print checks it: bars it cannot keep
  // apart are refused there.
  const PrintJobSettings job = DesignJobSettings(controls);
  // The density check runs only while the sample is still encodable, so the first refusal is kept
  // and later barcode rows do not override it.
  for (const PreviewItemRow& row : controls.PrintItemList)
    if (sample.check.Encodable() && IsBarcodeItem(row.Number))
      sample.check = CheckPrintedDensity(StoredItem(row), job, sample.data, platform::kBarcodeCheckDpi);
  return sample;
}

std::string SampleBarcodeData(int32_t symbology) {
  switch (symbology) {
    case 0: case 1: case 22: case 23: return "12345678";
    case 2: return "A12345678B";
    case 3: return "CODE 39";
    case 4: return "EX CODE 39";
    case 5: return "CODE 93";
    case 6: return "EX CODE 93";
    case 7: return "CODE 128 A";
    case 8: return "CODE 128 B";
    case 9: return "12345678";
    case 10: return "1234567";
    case 11: return "12345";
    case 12: return "6926652385187";  // complete, also when no check digit is added
    case 13: return "69012341";  // complete, also when no check digit is added
    case 14: case 15: case 16: return "123456";
    case 17: case 18: return "12345";
    case 19: return "1234567890";
    case 20: return "ABC123KIX";
    case 21: return "1234567890123";
    case 24: return "2100000144000000918388";
    case 25: return "1234562";  // complete, also when no check digit is added
    case 26: return "00718908562723189";
    case 27: return "ABC123RM";
    case 28: return "020711721";
    case 29: return "15400141288763";  // complete, also when no check digit is added
    case 30: return "001234567895";  // complete, as EAN-8
    case 31: return "123456";
    case 32: case 33: return "012345";
    case 34: return "12";
    case 35: return "12345";
    case 36: return "10614141000415";  // complete, also when no check digit is added
    case 37: return "993413796700168509";
    case 38: return "529508";
    case 39: return "5020140235635";
    // This also covers -1, the value when no symbology is selected.
    default: return "692665238518";
  }
}

void DrawLabelShape(platform::PreviewTarget& scratchCanvas, const LabelPreviewInput& input, float s,
                    int32_t wholeWidth, int32_t wholeHeight, int32_t shape, int32_t cornerSize) {
  platform::PreviewTarget& canvas = scratchCanvas;
  canvas.ClearCanvas();
  canvas.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
  // Whole millimetres are scaled into 0.01 mm: 90 mm at scale 0.8 gives 7200.
  const float right = F32(static_cast<double>(wholeWidth) * s * 100.0);
  const float bottom = F32(static_cast<double>(wholeHeight) * s * 100.0);
  const int32_t kind = input.ColourMode;
  // Only the low 24 bits of a stored colour are kept; the top byte is dropped.
  const auto colour = [](int32_t value) { return static_cast<platform::Colour>(value) & 0xFFFFFF; };
  // For a hatch kind, the outline is filled twice: once solid in Colour, then again with the hatch
  // brush drawn over it.
  if (kind >= platform::BrushBackwardDiagonal && kind <= platform::BrushVertical) {
    // The hatch lines lie on a ground of Colour: lay the ground first.
    canvas.SetBrush(platform::BrushSolid, colour(input.Colour));
    DrawLabelOutline(shape, canvas, 0, 0, right, bottom, cornerSize);
  }
  // Colour modes outside 0 to 7 fill nothing, as the hollow brush does.
  const bool known = kind >= platform::BrushHollow && kind <= platform::BrushVertical;
  // The solid mode fills with Colour; every other mode takes SecondColour, which the hollow brush
  // does not use.
  canvas.SetBrush(known ? kind : platform::BrushHollow,
                  colour(kind == platform::BrushSolid ? input.Colour : input.SecondColour));
  DrawLabelOutline(shape, canvas, 0, 0, right, bottom, cornerSize);
  canvas.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);
  canvas.SetBrush(platform::BrushSolid, platform::kWhite);
}

void DrawLabelPreview(const LabelPreviewInput& input, platform::PreviewTarget& previewCanvas,
                      platform::PreviewTarget& scratchCanvas) {
  const auto [cw, ch] = ClearPreviewCanvas(previewCanvas);

  const float width = ControlNumber(input.LabelWidthEdit);
  const float height = ControlNumber(input.LabelHeightEdit);
  // The label size is truncated to 0.01 mm before fitting: 90.00 mm gives 9000.
  const float s = PreviewFitScale(cw, ch, Trunc(F32(static_cast<double>(width) * 100.0)),
                                  Trunc(F32(static_cast<double>(height) * 100.0)));
  const float scaledWidth = F32(static_cast<double>(width) * s * 100.0);
  const float scaledHeight = F32(static_cast<double>(height) * s * 100.0);

  // The scratch canvas is set to 0.01 mm before the scaled size is converted to its pixel size.
  scratchCanvas.SetDrawingUnit(platform::DrawingUnit::Hundredths);
  // Scaled, the label fits the preview canvas; only a size beyond the 32-bit
  // range of units could come out larger, and must not claim a huge image.
  scratchCanvas.ResizeCanvas(
      std::min(scratchCanvas.ConvertUnits(Trunc(scaledWidth), Axis::Horizontal, true), previewCanvas.WidthPixels()),
      std::min(scratchCanvas.ConvertUnits(Trunc(scaledHeight), Axis::Vertical, true), previewCanvas.HeightPixels()));
  // The shape uses the width and height truncated to whole mm, so a 90.5 mm label is outlined at
  // 90 mm, while the scale comes from the exact size.
  DrawLabelShape(scratchCanvas, input, s, Trunc(width), Trunc(height), SelectedShape(input),
                 CornerSizeHundredths(scratchCanvas, input.CornerSizeEdit));

  // Items draw in list order, later ones over earlier ones; a barcode's white fill can cover text
  // drawn before it.
  for (const PreviewItemRow& row : input.PrintItemList) {
    if (IsBarcodeItem(row.Number))
      DrawBarcodeItem(scratchCanvas, input, row, s);
    else
      DrawTextItem(scratchCanvas, row, s);
  }
  scratchCanvas.SetDrawingUnit(platform::DrawingUnit::Hundredths);
  scratchCanvas.SetPen(platform::PenStyle::Solid, 1, platform::kBlack);

  // Each offset is half the spare room in 0.01 mm: a canvas 10000 wide and a label 8000 wide give
  // 1000.
  previewCanvas.CopyCanvas(scratchCanvas, Trunc((static_cast<double>(cw) - scaledWidth) / 2),
                           Trunc((static_cast<double>(ch) - scaledHeight) / 2));
}

}  // namespace label
