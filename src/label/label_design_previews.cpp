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

}  // namespace

void LabelDesignWindow::DrawLabelPreview() {
  ++labelPreviewDraws_;
  LabelPreviewInput input;
  static_cast<LabelShapeControls&>(input) = ShapeControls(c_);
  const LabelSetup& colours = ProgramLabelSettings().labelSetup;
  input.Colour = colours.Colour;
  input.ColourMode = colours.ColourMode;
  input.SecondColour = colours.SecondColour;
  input.PrintItemList = PreviewItemRows(*c_.PrintItemList);
  input.SymbologyList = c_.SymbologyList->currentIndex();
  input.CheckDigitCheckBox = c_.CheckDigitCheckBox->isChecked();
  input.RotationList = c_.RotationList->currentIndex();
  input.ShowTextList = c_.ShowTextList->currentIndex();
  input.TextSideList = c_.TextSideList->currentIndex();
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
  input.XOffsetDots = OffsetToStore(kXOffsetKey, c_.XOffsetEdit);
  input.YOffsetDots = OffsetToStore(kYOffsetKey, c_.YOffsetEdit);
  input.StartPositionEdit = c_.StartPositionEdit->Text();
  input.RowOrderRadio = c_.RowOrderRadio->isChecked();
  input.MirrorCheckBox = c_.MirrorCheckBox->isChecked();
  input.BorderCheckBox = c_.BorderCheckBox->isChecked();
  input.CutLinesCheckBox = c_.CutLinesCheckBox->isChecked();
  input.CutPointsCheckBox = c_.CutPointsCheckBox->isChecked();
  input.PrintItemList = PreviewItemRows(*c_.PrintItemList);
  return input;
}

void LabelDesignWindow::DrawLayoutPreview() {
  ++layoutPreviewDraws_;
  label::DrawLayoutPreview(LayoutPreviewControls(), *c_.LayoutPreviewCanvas);
  c_.LayoutPreviewCanvas->update();
}

}  // namespace label
