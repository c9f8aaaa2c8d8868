// Draws barcode requests on a real painter surface and reads them back with
// zxing-cpp (and zbar for the EAN/UPC add-ons).
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "barcode/barcode.h"

namespace testsupport {

// Renders the request (its surface is replaced) with the entry's encoder,
// whatever its data (EncodeBarcode), into a white image of the box plus a
// margin, at the given resolution. The box is taken in 0.01 mm
// and placed with a 5 mm quiet margin around it.
QImage RenderBarcode(barcode::BarcodeRequest request, double dpi = 600, int32_t marginUnits = 500);

struct Decoded {
  bool ok = false;
  std::string text;    // UTF-8
  std::string format;  // zxing's name of the format
  std::string symbologyIdentifier;
};

// Reads one barcode of the given zxing format names ("EAN-13", "Code128",
// "ITF", "Code39", "Code93", "Codabar", "UPC-A", "UPC-E", "EAN-8"); empty
// means any linear format. fullAscii turns on Code 39 full-ASCII reading.
Decoded ReadBarcode(const QImage& image, const std::string& format = {}, bool fullAscii = false);

// Reads EAN-2/EAN-5 add-ons and other symbols with zbar; returns every
// symbol found as "TYPE:DATA".
std::vector<std::string> ReadWithZbar(const QImage& image);

// Renders and reads at each of 0, 90, 180 and 270 degrees; returns the four
// decoded texts (empty on failure).
std::vector<std::string> ReadAtAllRotations(barcode::BarcodeRequest request, const std::string& format,
                                            double dpi = 600, bool fullAscii = false);

// Saves an image under the test output folder for a person to look at;
// returns the path.
std::string SaveForInspection(const QImage& image, const std::string& name);

}  // namespace testsupport
