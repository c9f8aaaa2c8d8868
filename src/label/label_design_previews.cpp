// The label design window's two previews, drawn from its controls.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "label/label_design_window.h"
#include "label/label_preview.h"
#include "label/label_settings.h"
#include "label/layout_preview.h"
#include "platform/preview_canvas.h"

namespace label {
namespace {

LabelShapeControls ShapeControls(const DesignControls& c) {
  // Copies the label size and shape controls into a plain struct with the edit text unparsed, so
  // drawing and measuring read values, not widgets.
  LabelShapeControls shape;
  shape.LabelWidthEdit = c.LabelWidthEdit->Text();
  shape.LabelHeightEdit = c.LabelHeightEdit->Text();
  shape.RectangleRadio = c.RectangleRadio->isChecked();
  shape.EllipseRadio = c.EllipseRadio->isChecked();
  shape.DiamondRadio = c.DiamondRadio->isChecked();
  shape.RoundedRectangleRadio = c.RoundedRectangleRadio->isChecked();
  shape.CornerSizeEdit = c.CornerSizeEdit->Text();
  return shape;
}

LabelItemControls ItemControls(const DesignControls& c) {
  // Combos go in as current indexes, which are -1 when nothing is chosen. The item rows pass
  // through PreviewItemRows.
  LabelItemControls items;
  items.PrintItemList = PreviewItemRows(*c.PrintItemList);
  items.SymbologyList = c.SymbologyList->currentIndex();
  items.CheckDigitCheckBox = c.CheckDigitCheckBox->isChecked();
  items.RotationList = c.RotationList->currentIndex();
  items.ShowTextList = c.ShowTextList->currentIndex();
  items.TextSideList = c.TextSideList->currentIndex();
  items.FlipCheckBox = c.FlipCheckBox->isChecked();
  items.Textlinespa = c.Textlinespa->Text();
  return items;
}

}  // namespace

std::vector<ItemOverrun> LabelDesignWindow::ItemsOffLabel() const {
  // Measures against the same controls the preview draws from. SaveDesignSettings warns when the
  // result is not empty.
  return MeasureDesignLabel(ShapeControls(c_), ItemControls(c_)).overruns;
}

PreviewBarcode LabelDesignWindow::PreviewBarcodeSample() const { return CheckPreviewBarcode(ItemControls(c_)); }

void LabelDesignWindow::DrawLabelPreview() {
  // Each draw is counted in labelPreviewDraws_.
  ++labelPreviewDraws_;
  LabelPreviewInput input;
  static_cast<LabelShapeControls&>(input) = ShapeControls(c_);
  // The colours come from the program's label settings in memory, not from any control.
  const LabelSetup& colours = ProgramLabelSettings().labelSetup;
  input.Colour = colours.Colour;
  input.ColourMode = colours.ColourMode;
  input.SecondColour = colours.SecondColour;
  static_cast<LabelItemControls&>(input) = ItemControls(c_);
  // Draws with the scratch canvas as well, then asks the visible canvas to repaint.
  label::DrawLabelPreview(input, *c_.LabelPreviewCanvas, *c_.LabelScratchCanvas);
  c_.LabelPreviewCanvas->update();
}

LayoutPreviewInput LabelDesignWindow::LayoutPreviewControls() const {
  LayoutPreviewInput input;
  static_cast<LabelShapeControls&>(input) = ShapeControls(c_);
  input.LabelMachineRadio = c_.LabelMachineRadio->isChecked();
  input.PortraitRadio = c_.PortraitRadio->isChecked();
  input.PaperWidthEdit = c_.PaperWidthEdit->Text();
  input.PaperHeightEdit = c_.PaperHeightEdit->Text();
  input.LeftMarginEdit = c_.LeftMarginEdit->Text();
  input.TopMarginEdit = c_.TopMarginEdit->Text();
  input.HorizontalGapEdit = c_.HorizontalGapEdit->Text();
  input.VerticalGapEdit = c_.VerticalGapEdit->Text();
  input.RowsEdit = c_.RowsEdit->Text();
  input.ColumnsEdit = c_.ColumnsEdit->Text();
  input.AutoComputeCheckBox = c_.AutoComputeCheckBox->isChecked();
  // Offsets go through OffsetToStore, so the layout preview uses the value that OK would store.
  input.XOffsetDots = OffsetToStore(kXOffsetKey, c_.XOffsetEdit);
  input.YOffsetDots = OffsetToStore(kYOffsetKey, c_.YOffsetEdit);
  input.StartPositionEdit = c_.StartPositionEdit->Text();
  input.RowOrderRadio = c_.RowOrderRadio->isChecked();
  input.MirrorCheckBox = c_.MirrorCheckBox->isChecked();
  input.BorderCheckBox = c_.BorderCheckBox->isChecked();
  input.CutLinesCheckBox = c_.CutLinesCheckBox->isChecked();
  input.CutPointsCheckBox = c_.CutPointsCheckBox->isChecked();
  static_cast<LabelItemControls&>(input) = ItemControls(c_);
  return input;
}

void LabelDesignWindow::DrawLayoutPreview() {
  // Each draw is counted in layoutPreviewDraws_, then the canvas is asked to repaint.
  ++layoutPreviewDraws_;
  label::DrawLayoutPreview(LayoutPreviewControls(), *c_.LayoutPreviewCanvas);
  c_.LayoutPreviewCanvas->update();
}

}  // namespace label
