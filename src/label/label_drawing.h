// Drawing routines that the print job and the label and layout previews
// share: wrapping a text line to a width, writing a line upright or upside
// down, the label's outline and its corner marks. They work in the
// surface's current unit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "barcode/barcode.h"
#include "platform/painter_surface.h"

namespace label {

// Cuts one line, in its half-width form, into pieces that fit limit and
// appends them to lines. A piece ends with the character after which one
// more "0" would no longer fit.
void WrapTextLine(platform::ShapeSurface& surface, int32_t limit, const std::string& line,
                  std::vector<std::string>& lines);

// Cuts text into lines at its line feeds (a carriage return before one is
// dropped); a line wider than width by more than 1e-7 is cut further by
// WrapTextLine. An empty text has no lines.
std::vector<std::string> CutTextToWidth(platform::ShapeSurface& surface, const std::string& text, int64_t width);

// The lines of a text printed in font in a box from left to right (0.01 mm):
// CutTextToWidth on the surface's TextMeasure, in its pixels. Every print
// and the label preview break their texts here, so a line holds the same
// characters on the screen as on any printer.
std::vector<std::string> PrintedTextLines(platform::ShapeSurface& surface, const platform::FontSpec& font,
                                          int32_t left, int32_t right, const std::string& text);

// Writes text with the top-left corner of its line box at (x, y): upright
// for angle 0, upside down for angle 180 (filling the same box, its last
// character at the left). The escapement stays set afterwards.
void DrawRotatedText(platform::ShapeSurface& surface, const std::string& text, int32_t angle, int32_t x, int32_t y);

// Label shapes.
enum LabelShape : int32_t { ShapeRectangle = 0, ShapeEllipse = 1, ShapeDiamond = 2, ShapeRoundRectangle = 3 };

// The outline of the label shape in the rectangle; the coordinates are
// truncated to whole units. Any other shape draws nothing.
void DrawLabelOutline(int32_t shape, platform::ShapeSurface& surface, float left, float top, float right,
                      float bottom, int32_t cornerSize);

// Corner marks inside the rectangle: two lines at each corner along its
// edges, 200 units long for cut lines and 50 for cut points.
void DrawCutLines(platform::ShapeSurface& surface, int32_t left, int32_t top, int32_t right, int32_t bottom);
void DrawCutPoints(platform::ShapeSurface& surface, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Sets the request fields that every label barcode shares: wide ratio
// "2.0", text band factor 1, the text spread along the bars, no quiet-zone
// markers or stars, and for symbology 24 (set before) its text in groups of
// five.
void SetLabelBarcodeStyle(barcode::BarcodeRequest& request);

}  // namespace label
