// Drawing routines that the print job and the label and layout previews share.
#include "label/label_drawing.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text.h"
#include "platform/units.h"

namespace label {
namespace {

// Draws two lines at each of the four corners, one along the top or bottom edge and one along the
// side, each `length` long and pointing inward when l < r and t < b.
void DrawCornerMarks(platform::ShapeSurface& surface, int32_t l, int32_t t, int32_t r, int32_t b, int32_t length) {
  surface.DrawLine(l, t, l + length, t);
  surface.DrawLine(l, t, l, t + length);
  surface.DrawLine(r, t, r - length, t);
  surface.DrawLine(r, t, r, t + length);
  surface.DrawLine(r, b, r - length, b);
  surface.DrawLine(r, b, r, b - length);
  surface.DrawLine(l, b, l + length, b);
  surface.DrawLine(l, b, l, b - length);
}

}  // namespace

// Splits one line into pieces that fit `limit`, leaving room for one "0". Example: limit 100, "0"
// 10 wide, each character 10 wide: after nine characters 10 + 90 - 100 = 0, so each piece holds
// nine characters and the rest becomes the last piece.
void WrapTextLine(platform::ShapeSurface& surface, int32_t limit, const std::string& line,
                  std::vector<std::string>& lines) {
  const std::string half = platform::ToHalfWidth(line);
  const double zeroWidth = surface.TextWidth("0");
  std::string piece;
  double sum = 0;
  for (size_t pos = 0; pos < half.size();) {
    const size_t length = platform::CharacterLength(half, pos);
    const std::string c = half.substr(pos, length);
    pos += length;
    piece += c;
    sum += surface.TextWidth(c);
    // The character that reaches the limit stays in the piece it closes, and the 1e-7 tolerance
    // lets an exact fit count as reaching it.
    if (zeroWidth + sum - limit >= -1e-7) {
      lines.push_back(std::move(piece));
      piece.clear();
      sum = 0;
    }
  }
  if (!piece.empty()) lines.push_back(std::move(piece));
}

// Wraps only the lines measured wider than `width`. The others pass through whole, so an empty
// line stays as an empty entry.
std::vector<std::string> CutTextToWidth(platform::ShapeSurface& surface, const std::string& text, int64_t width) {
  std::vector<std::string> lines;
  for (std::string_view view : platform::SplitLines(text)) {
    const std::string line(view);
    if (surface.TextWidth(line) - width > 1e-7)
      WrapTextLine(surface, static_cast<int32_t>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX)), line, lines);
    else
      lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> PrintedTextLines(platform::ShapeSurface& surface, const platform::FontSpec& font,
                                          int32_t left, int32_t right, const std::string& text) {
  // Measurement uses the surface's text-measure surface, set to pixels and the print font, so
  // widths match the text as printed.
  platform::ShapeSurface& measure = surface.TextMeasure();
  measure.SetDrawingUnit(platform::DrawingUnit::Pixels);
  measure.SetFont(font);
  const int32_t l = measure.ConvertUnits(left, platform::Axis::Horizontal, true);
  const int32_t r = measure.ConvertUnits(right, platform::Axis::Horizontal, true);
  // The absolute difference makes the width the same whichever of left and right is larger.
  return CutTextToWidth(measure, text, std::llabs(static_cast<int64_t>(r) - l));
}

// Only 0 and 180 degrees draw. Any other angle writes nothing.
void DrawRotatedText(platform::ShapeSurface& surface, const std::string& text, int32_t angle, int32_t x, int32_t y) {
  if (angle == 0) {
    surface.SetFontEscapement(0);
    surface.SetWritePosition(x, y);
    for (size_t pos = 0; pos < text.size();) {
      const size_t length = platform::CharacterLength(text, pos);
      surface.WriteText(text.substr(pos, length));
      pos += length;
    }
    return;
  }
  // For 180 degrees the characters go last to first. Each one moves x right by its own width
  // before it is written, so the text reads upside down from the right edge.
  if (angle != 180) return;
  surface.SetFontEscapement(-1800);
  std::vector<std::string> characters;
  for (size_t pos = 0; pos < text.size();) {
    const size_t length = platform::CharacterLength(text, pos);
    characters.push_back(text.substr(pos, length));
    pos += length;
  }
  // An upside-down character's reference corner is its bottom-right.
  for (auto c = characters.rbegin(); c != characters.rend(); ++c) {
    x += surface.TextWidth(*c);
    surface.WriteTextAt(x, y + surface.TextHeight(*c), *c);
  }
}

void DrawLabelOutline(int32_t shape, platform::ShapeSurface& surface, float left, float top, float right,
                      float bottom, int32_t cornerSize) {
  // The float edges are truncated to whole units before drawing.
  const int32_t l = platform::Trunc(left), t = platform::Trunc(top);
  const int32_t r = platform::Trunc(right), b = platform::Trunc(bottom);
  switch (shape) {
    case ShapeRectangle:
      surface.DrawRectangle(l, t, r, b);
      break;
    case ShapeEllipse:
      surface.DrawEllipse(l, t, r, b);
      break;
    case ShapeDiamond: {
      // The midpoint is computed in double so r - l cannot overflow int32. The diamond's corners
      // sit at the middles of the four edges.
      const int32_t mx = platform::Trunc(l + (static_cast<double>(r) - l) / 2);
      const int32_t my = platform::Trunc(t + (static_cast<double>(b) - t) / 2);
      surface.DrawPolygon({{l, my}, {mx, b}, {r, my}, {mx, t}});
      break;
    }
    case ShapeRoundRectangle:
      surface.DrawRoundRectangle(l, t, r, b, cornerSize, cornerSize);
      break;
    // An unknown shape draws no outline.
    default:
      break;
  }
}

void DrawCutLines(platform::ShapeSurface& surface, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Cut lines and cut points are the same corner marks, 200 and 50 surface units long.
  DrawCornerMarks(surface, left, top, right, bottom, 200);
}

void DrawCutPoints(platform::ShapeSurface& surface, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DrawCornerMarks(surface, left, top, right, bottom, 50);
}

void SetLabelBarcodeStyle(barcode::BarcodeRequest& request) {
  request.wideRatio = "2.0";
  request.textBandFactor = 1.0f;
  // Only symbology 24 prints its text in four groups of five with no separator. Every other
  // symbology prints it ungrouped.
  const bool grouped = request.symbology == 24;
  request.groupText = grouped ? 1 : 0;
  request.groupSeparator = "";
  request.groupSizes = grouped ? "5,5,5,5" : "";
  request.textAlign = barcode::AlignSpread;
  request.quietZoneMarkers = 0;
  request.starredText = 0;
}

}  // namespace label
