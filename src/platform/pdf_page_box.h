// Exact page sizes for the PDF files Qt writes. Qt states every page's size
// in whole points, so a 70 x 37 mm label comes out 69.85 x 37.04 mm; the
// paper's size is known to 0.01 mm.
#pragma once

#include <string>

namespace platform {

// Gives every page of a finished PDF file written by Qt the size width x
// height in points, when its stated size is that size cut to whole points.
// The page's drawing keeps its place from the top-left corner, where Qt put
// its origin. The file grows by an incremental update that restates the
// page objects; the bytes before stay as they were. False when the file
// could not be read as Qt writes it or could not be extended; it is then
// left as it was.
bool SetExactPageSize(const std::string& path, double widthPoints, double heightPoints);

}  // namespace platform
