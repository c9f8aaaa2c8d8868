// The layout preview of the label design window: the page as the print job
// prints it, a white rectangle with a visible edge on a grey canvas, scaled
// alike in both directions to fit the canvas and centred, with the label
// slots of its first page that the job prints, in print order, each in the
// label shape and numbered, from the start position on, with cut lines or
// cut points when chosen. Everything comes from the window's controls at
// each call; nothing is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "label/label_preview.h"
#include "label/page_plan.h"
#include "platform/preview_canvas.h"

namespace label {

// Everything the layout preview reads from the design window's controls.
// Texts are the edits' texts as typed; numbers are read from them.
struct LayoutPreviewInput : LabelShapeControls, LabelItemControls {
  bool LabelMachineRadio = false;  // pages of the label's size, one label each
  bool PortraitRadio = true;
  std::string PaperWidthEdit = "210.00";  // mm
  std::string PaperHeightEdit = "297.00";
  std::string LeftMarginEdit = "5.00";  // mm
  std::string TopMarginEdit = "4.00";
  std::string HorizontalGapEdit = "2.00";
  std::string VerticalGapEdit = "2.00";
  std::string RowsEdit = "1";
  std::string ColumnsEdit = "1";
  bool AutoComputeCheckBox = false;  // rows and columns are those that fit
  // The offsets as OK stores them, in printer dots.
  std::string XOffsetDots = "0";
  std::string YOffsetDots = "0";
  std::string StartPositionEdit = "1";
  bool RowOrderRadio = true;  // else column by column
  bool MirrorCheckBox = false;
  bool BorderCheckBox = false;
  bool CutLinesCheckBox = false;
  bool CutPointsCheckBox = false;
};

// The page on the canvas, in 0.01 mm: its extent L x P and its rectangle,
// centred in a canvas of cw x ch.
struct LayoutPage {
  float L = 0;
  float P = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Fits a page of pw x ph mm into a canvas of cw x ch (0.01 mm), keeping
// margin free on every side: a page that fits keeps its true size, a larger
// one is shrunk by one scale for both axes, so it keeps its proportions.
LayoutPage LayoutPageOnCanvas(int32_t cw, int32_t ch, float pw, float ph, int32_t margin = 0);

// The page and the slots the preview shows: those the print job prints on
// its first page, from the start position on, in 0.01 mm of the page.
struct LayoutPreviewPlan {
  int32_t pageWidth = 0;  // 0.01 mm, the page as printed
  int32_t pageHeight = 0;
  int64_t firstNumber = 1;  // the number of the first slot shown
  std::vector<LabelSlot> shown;
};

// The print job's plan of the sheet for what the controls would store.
SheetPlan PlanControlsSheet(const LayoutPreviewInput& input);

// The print job's plan for what the controls would store, as the preview
// shows it.
LayoutPreviewPlan PlanLayoutPreview(const LayoutPreviewInput& input);

// Clears the canvas and draws the page with its slots.
void DrawLayoutPreview(const LayoutPreviewInput& input, platform::PreviewTarget& layoutCanvas);

}  // namespace label
