// Exact page sizes for the PDF files Qt writes. Qt states every page's size
// in whole points, so a 70 x 37 mm label comes out 69.85 x 37.04 mm; the
// paper's size is known to 0.01 mm.
#pragma once

#include <string>

namespace platform {

// The bytes that, appended to a finished PDF file written by Qt, give every
// page the size width x height in points, when its stated size is that size
// cut to whole points: an incremental update that restates the page
// objects, so the bytes before stay as they were. The page's drawing keeps
// its place from the top-left corner, where Qt put its origin. update is
// empty when no page needs it; false when the file could not be read as Qt
// writes it. The file itself is not touched: the caller appends the bytes
// with the rest of its write.
bool ExactPageSizeUpdate(const std::string& path, double widthPoints, double heightPoints, std::string* update);

}  // namespace platform
