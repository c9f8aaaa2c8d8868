// A PrintTarget that records every call as one line of text, with the fixed
// metrics of the RecordingSurface (every non-empty text 300 high and 100 wide
// per byte, in whatever unit is current) and a device of 254 dpi, so one
// pixel is ten units. Tests compare the lines with values worked out by hand.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/print_surface.h"

namespace testsupport {

class RecordingPrintTarget : public platform::PrintTarget {
 public:
  // Lines, one per call:
  //   "start W H ORIENTATION DIALOG", "page", "copy", "end", "name NAME"
  //   "fill L T R B", "text X Y ESC \"TEXT\"" (WriteTextAt and WriteText),
  //   "line X1 Y1 X2 Y2", "rect L T R B", "ellipse L T R B",
  //   "roundrect L T R B CW CH", "polygon X Y X Y ...",
  //   "unit pixels|hundredths", "pen solid|dotted WIDTH COLOUR",
  //   "brush KIND COLOUR", "font FACE POINTS WEIGHT ITALIC UNDERLINE STRIKE",
  //   "fontsize P", "escapement E", "textcolour C", "moveto X Y".
  std::vector<std::string> lines;

  // How the next StartDocument ends and the copies it reports.
  platform::DocumentStart startResult = platform::DocumentStart::Started;
  int copies = 1;
  // NewPage fails from this call on (0: never).
  int failNewPageAt = 0;
  // EndDocument reports a failure of the device.
  bool failEndDocument = false;
  // Runs inside EndDocument, as the printer takes the document.
  std::function<void()> atEndDocument;

  int32_t textHeight = 300;
  int32_t charWidth = 100;

  // The lines that start with prefix (a word such as "text" or "line").
  std::vector<std::string> Only(const std::string& prefix) const;
  // NewPage calls so far.
  int NewPageCalls() const { return newPageCalls_; }

  // DrawingSurface
  int32_t TextHeight(const std::string& text) override;
  void FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  int32_t TextWidth(const std::string& text) override;
  void SetFontEscapement(int32_t tenths) override;
  void WriteTextAt(int32_t x, int32_t y, const std::string& text) override;
  void SetFontSize(int32_t points) override;

  // ShapeSurface
  void SetDrawingUnit(platform::DrawingUnit unit) override;
  platform::DrawingUnit Unit() const override { return unit_; }
  int32_t ConvertUnits(int32_t length, platform::Axis axis, bool toPixels) const override;
  void SetPen(platform::PenStyle style, int32_t width, platform::Colour colour) override;
  void SetBrush(int32_t kind, platform::Colour colour) override;
  void SetFont(const platform::FontSpec& font) override;
  void SetTextColour(platform::Colour colour) override;
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void DrawRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                          int32_t cornerHeight) override;
  void DrawPolygon(const std::vector<platform::Point>& points) override;
  void SetWritePosition(int32_t x, int32_t y) override;
  void WriteText(const std::string& text) override;
  // A recorder of its own with the same metrics, so measuring adds no lines
  // here.
  platform::ShapeSurface& TextMeasure() override;

  // PrintTarget
  void SetDocumentName(const std::string& name) override;
  platform::DocumentStart StartDocument(bool showDialog, int32_t paperWidthHundredths, int32_t paperHeightHundredths,
                                        platform::PaperOrientation orientation, int* copiesChosen) override;
  bool NewPage() override;
  bool StartNextCopy() override;
  bool EndDocument() override;

  int32_t escapement() const { return escapement_; }
  const platform::FontSpec& font() const { return font_; }

 private:
  void Add(const std::string& line) { lines.push_back(line); }

  platform::DrawingUnit unit_ = platform::DrawingUnit::Hundredths;
  platform::FontSpec font_;
  int32_t escapement_ = 0;
  int32_t writeX_ = 0;
  int32_t writeY_ = 0;
  int newPageCalls_ = 0;
  std::unique_ptr<RecordingPrintTarget> measure_;
};

}  // namespace testsupport
