#include "support/recording_print_target.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace testsupport {
namespace {

std::string Join(std::initializer_list<long long> values) {
  std::ostringstream out;
  bool first = true;
  for (long long v : values) {
    if (!first) out << ' ';
    out << v;
    first = false;
  }
  return out.str();
}

std::string Hex(platform::Colour colour) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%06X", static_cast<unsigned>(colour));
  return buffer;
}

}  // namespace

std::vector<std::string> RecordingPrintTarget::Only(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.compare(0, prefix.size(), prefix) == 0 && (line.size() == prefix.size() || line[prefix.size()] == ' '))
      out.push_back(line);
  return out;
}

int32_t RecordingPrintTarget::TextHeight(const std::string& text) { return text.empty() ? 0 : textHeight; }

int32_t RecordingPrintTarget::TextWidth(const std::string& text) {
  return static_cast<int32_t>(text.size()) * charWidth;
}

void RecordingPrintTarget::FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Add("fill " + Join({left, top, right, bottom}));
}

void RecordingPrintTarget::SetFontEscapement(int32_t tenths) {
  escapement_ = tenths;
  Add("escapement " + std::to_string(tenths));
}

void RecordingPrintTarget::WriteTextAt(int32_t x, int32_t y, const std::string& text) {
  Add("text " + Join({x, y, escapement_}) + " \"" + text + "\"");
}

void RecordingPrintTarget::SetFontSize(int32_t points) {
  font_.points = points;
  Add("fontsize " + std::to_string(points));
}

void RecordingPrintTarget::SetDrawingUnit(platform::DrawingUnit unit) {
  unit_ = unit;
  Add(unit == platform::DrawingUnit::Pixels ? "unit pixels" : "unit hundredths");
}

int32_t RecordingPrintTarget::ConvertUnits(int32_t length, platform::Axis, bool toPixels) const {
  return toPixels ? static_cast<int32_t>(std::lround(length / 10.0)) : length * 10;
}

void RecordingPrintTarget::SetPen(platform::PenStyle style, int32_t width, platform::Colour colour) {
  Add(std::string("pen ") + (style == platform::PenStyle::Dotted ? "dotted " : "solid ") + std::to_string(width) +
      " " + Hex(colour));
}

void RecordingPrintTarget::SetBrush(int32_t kind, platform::Colour colour) {
  Add("brush " + std::to_string(kind) + " " + Hex(colour));
}

void RecordingPrintTarget::SetFont(const platform::FontSpec& font) {
  font_ = font;
  std::ostringstream out;
  out << "font " << font.faceName << ' ' << font.points << ' ' << font.weight << ' ' << font.italic << ' '
      << font.underline << ' ' << font.strikeOut;
  Add(out.str());
}

void RecordingPrintTarget::SetTextColour(platform::Colour colour) { Add("textcolour " + Hex(colour)); }

void RecordingPrintTarget::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Add("line " + Join({x1, y1, x2, y2}));
}

void RecordingPrintTarget::DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Add("rect " + Join({left, top, right, bottom}));
}

void RecordingPrintTarget::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Add("ellipse " + Join({left, top, right, bottom}));
}

void RecordingPrintTarget::DrawRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                              int32_t cornerWidth, int32_t cornerHeight) {
  Add("roundrect " + Join({left, top, right, bottom, cornerWidth, cornerHeight}));
}

void RecordingPrintTarget::DrawPolygon(const std::vector<platform::Point>& points) {
  std::string line = "polygon";
  for (const platform::Point& p : points) line += " " + Join({p.x, p.y});
  Add(line);
}

void RecordingPrintTarget::SetWritePosition(int32_t x, int32_t y) {
  writeX_ = x;
  writeY_ = y;
  Add("moveto " + Join({x, y}));
}

void RecordingPrintTarget::WriteText(const std::string& text) {
  WriteTextAt(writeX_, writeY_, text);
  // Only upright and upside-down baselines occur in the print job.
  writeX_ += (escapement_ % 3600 == 0 ? 1 : -1) * TextWidth(text);
}

platform::ShapeSurface& RecordingPrintTarget::TextMeasure() {
  if (!measure_) measure_ = std::make_unique<RecordingPrintTarget>();
  measure_->textHeight = textHeight;
  measure_->charWidth = charWidth;
  measure_->lines.clear();
  return *measure_;
}

void RecordingPrintTarget::SetDocumentName(const std::string& name) { Add("name " + name); }

platform::DocumentStart RecordingPrintTarget::StartDocument(bool showDialog, int32_t paperWidthHundredths,
                                                            int32_t paperHeightHundredths,
                                                            platform::PaperOrientation orientation,
                                                            int* copiesChosen) {
  Add("start " + Join({paperWidthHundredths, paperHeightHundredths, static_cast<int>(orientation), showDialog ? 1 : 0}));
  if (copiesChosen) *copiesChosen = startResult == platform::DocumentStart::Started ? copies : 1;
  unit_ = platform::DrawingUnit::Hundredths;
  escapement_ = 0;
  font_ = platform::FontSpec();
  newPageCalls_ = 0;
  return startResult;
}

bool RecordingPrintTarget::NewPage() {
  ++newPageCalls_;
  Add("page");
  return failNewPageAt == 0 || newPageCalls_ < failNewPageAt;
}

bool RecordingPrintTarget::StartNextCopy() {
  Add("copy");
  return true;
}

bool RecordingPrintTarget::EndDocument() {
  Add("end");
  if (atEndDocument) atEndDocument();
  return !failEndDocument;
}

}  // namespace testsupport
