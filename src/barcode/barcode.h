// The barcode engine's entry: one request draws one symbol, bars and
// human-readable text, on a DrawingSurface.
#pragma once

#include <array>
#include <string>

#include "barcode/barcode_types.h"
#include "barcode/data_check.h"

namespace barcode {

struct BarcodeRequest {
  DrawingSurface* surface = nullptr;
  std::string data;
  int32_t symbology = kDefaultSymbology;
  int32_t addCheckDigit = 1;
  std::string wideRatio = "2.0";
  int32_t rotation = 0;
  int32_t textFontSize = 9;
  int32_t showText = 1;
  float textBandFactor = 1.0f;
  int32_t textSide = TextBelow;
  int32_t groupText = 0;
  std::string groupSeparator;
  std::string groupSizes;
  int32_t textAlign = AlignSpread;
  int32_t quietZoneMarkers = 0;
  int32_t starredText = 0;
  BarcodeRect box;
  float scale = 1.0f;
};

// Calls the encoder of request.symbology with the request's values, when the
// entry encodes the data exactly (CheckBarcodeData); otherwise draws nothing
// and says why. An index outside 0 to 39 draws nothing; so does a rotation
// other than 0, 90, 180, 270.
DataCheck DrawBarcode(const BarcodeRequest& request);

// The narrowest bar or space that readers read reliably, in dots of the
// output, as measured on labels printed at 600 dpi and read back by two
// readers. Symbols built of modules (EAN/UPC, Code 128, Code 93, ...),
// which readers measure edge to like edge, read every time from 2.36 dots
// and some not at 2.13; symbols of narrow and wide elements at twice the
// width (Codabar, Code 39, the 2 of 5 codes, MSI, Code 11), whose elements
// readers measure one by one, every time from 3.54 dots and some not at
// 3.31. Each floor lies above that, and a 0.01 mm step above it at 600 dpi.
inline constexpr double kReadableModuleDots = 2.4;
inline constexpr double kReadableNarrowDots = 4.0;
double ReadableDots(int32_t symbology);

// The narrowest bar or space the symbology's symbols may have on an output
// whose dot is dotSize surface units wide.
inline double ReadableWidth(int32_t symbology, double dotSize) { return ReadableDots(symbology) * dotSize; }

// Whether readers read the request's symbol on an output whose dot is
// dotSize surface units wide: TooDense when a bar or a space, as the
// encoder draws it, is narrower than ReadableWidth (or vanishes), so that
// a reader may read it as nothing or as other data. Encodable data is
// assumed (CheckBarcodeData); nothing is drawn on the request's surface,
// which only measures text when there is one.
DataCheck CheckBarcodeDensity(const BarcodeRequest& request, double dotSize);

// The narrowest bar or space of the request's symbol along it, in surface
// units, as the encoder draws it (touching rectangles are one bar); -1 when
// nothing is drawn. CheckBarcodeDensity compares it with a dot.
int64_t NarrowestElement(const BarcodeRequest& request);

// The symbology list as shown to the user; the index is the SymbologyIndex.
extern const std::array<const char*, kSymbologyCount> kSymbologyNames;

}  // namespace barcode
