// The label preview of the label design window: one label at its true size
// on the screen (shrunk when it does not fit), in its shape and colour, with
// every text item written as its item name in its box and font and the
// barcode item as a sample of the chosen symbology. It is drawn on a hidden
// scratch canvas and copied, centred, into the preview canvas. Everything
// comes from the window's controls at each call; nothing is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "barcode/data_check.h"
#include "label/label_extents.h"
#include "label/page_plan.h"
#include "platform/preview_canvas.h"

namespace platform {
class ListView;
}

namespace label {

// The label size and shape controls, which both previews read. Texts are
// the edits' texts as typed; numbers are read from them (0 when none).
struct LabelShapeControls {
  std::string LabelWidthEdit = "90.00";   // mm
  std::string LabelHeightEdit = "55.00";  // mm
  bool RectangleRadio = true;
  bool EllipseRadio = false;
  bool DiamondRadio = false;
  bool RoundedRectangleRadio = false;
  std::string CornerSizeEdit = "30";  // screen pixels
};

// One row of the print item list: cells 1 to 11 as texts, and the row's
// item number.
struct PreviewItemRow {
  std::string Name;
  std::string X;  // mm
  std::string Y;
  std::string Width;
  std::string Height;
  std::string FontName;
  std::string FontSize;  // points
  std::string Underline;
  std::string StrikeOut;
  std::string Italic;
  std::string Weight;  // bold above 400
  int64_t Number = 0;  // the barcode item is item 2 (IsBarcodeItem)
};

// The item list and the controls that decide how its items draw, which
// both previews read.
struct LabelItemControls {
  std::vector<PreviewItemRow> PrintItemList;
  int32_t SymbologyList = 12;  // selected position, -1 when none
  bool CheckDigitCheckBox = true;
  int32_t RotationList = 0;  // 1 is 180 degrees
  int32_t ShowTextList = 0;  // 0 shows the human-readable text
  int32_t TextSideList = 0;  // 0 below the bars
  bool FlipCheckBox = false;  // the page printed turned by 180 degrees
  std::string Textlinespa = "0.00";  // extra space between the lines of a text, mm
};

// Everything the label preview reads: the controls of both pages of the
// design window, and the preview colours of the program's LabelSettings.
struct LabelPreviewInput : LabelShapeControls, LabelItemControls {
  int32_t Colour = 16777215;        // LabelSetup.Colour
  int32_t ColourMode = 1;           // LabelSetup.ColourMode: the fill's brush kind
  int32_t SecondColour = 12632256;  // LabelSetup.SecondColour
};

// Where the items of the designed label draw, and those that run past its
// edges: each drawn as the print job draws it, with what the label preview
// shows, a text item its name and the barcode item its symbology's sample.
struct DesignLabelInk {
  std::vector<PrintedBox> drawn;  // as LabelExtents::Drawn
  std::vector<ItemOverrun> overruns;
};
DesignLabelInk MeasureDesignLabel(const LabelShapeControls& shape, const LabelItemControls& items);

// A control's text as a number: its leading number, 0 when it has none.
float ControlNumber(const std::string& text);

// The CornerSizeEdit number (screen pixels), truncated and converted to
// 0.01 mm along the horizontal axis of canvas.
int32_t CornerSizeHundredths(const platform::ShapeSurface& canvas, const std::string& cornerSizeEdit);

// A canvas's width and height in 0.01 mm.
struct CanvasExtent {
  int32_t width = 0;
  int32_t height = 0;
};

// Clears a preview canvas, sets it to 0.01 mm and gives its size in them.
CanvasExtent ClearPreviewCanvas(platform::PreviewTarget& canvas);

// The rows of the design window's print item list, top to bottom.
std::vector<PreviewItemRow> PreviewItemRows(const platform::ListView& printItemList);

// The shape of the first selected radio: 0 rectangle, 1 ellipse, 2 diamond,
// 3 rounded rectangle; a rectangle when none is selected.
int32_t SelectedShape(const LabelShapeControls& controls);

// The scale that fits a label of lw x lh into a canvas of cw x ch (all in
// 0.01 mm): never above 1, so a label that fits keeps its true size.
float PreviewFitScale(int32_t cw, int32_t ch, int32_t lw, int32_t lh);

// The sample data shown for a symbology index; "692665238518" outside 0-39.
std::string SampleBarcodeData(int32_t symbology);

// The barcode item's sample as the label preview draws it, and whether the
// chosen symbology encodes it exactly with the check flag (as the print
// checks each row's data, and whether readers read it in the printed
// box); encodable when no item is the barcode.
struct PreviewBarcode {
  std::string data;
  barcode::DataCheck check;
};
PreviewBarcode CheckPreviewBarcode(const LabelItemControls& controls);

// Clears the scratch canvas and draws the label shape of wholeWidth x
// wholeHeight whole millimetres at scale s, filled with the colour mode's
// brush; cornerSize in 0.01 mm, not scaled. Leaves a black pen, a solid
// white brush and 0.01 mm.
void DrawLabelShape(platform::PreviewTarget& scratchCanvas, const LabelPreviewInput& input, float s,
                    int32_t wholeWidth, int32_t wholeHeight, int32_t shape, int32_t cornerSize);

// Draws the whole preview: the label on scratchCanvas, then copied centred
// into previewCanvas (which is cleared first).
void DrawLabelPreview(const LabelPreviewInput& input, platform::PreviewTarget& previewCanvas,
                      platform::PreviewTarget& scratchCanvas);

}  // namespace label
