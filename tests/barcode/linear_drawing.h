// Helpers of the linear code tests: draw a request on a recording surface and
// read the bars back as modules.
#pragma once

#include <ZXing/ReadBarcode.h>

#include <string>
#include <vector>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "platform/recording_surface.h"
#include "support/readback.h"

namespace lineartest {

using Op = platform::RecordingSurface::Op;

// A request as the label program makes it (ratio "2.0", AlignSpread), with
// the text off, at rotation 0 in the box (0, 0, width, 1000).
inline barcode::BarcodeRequest Request(int32_t symbology, const std::string& data, int32_t addCheckDigit,
                                       int32_t width) {
  barcode::BarcodeRequest r;
  r.symbology = symbology;
  r.data = data;
  r.addCheckDigit = addCheckDigit;
  r.showText = 0;
  r.box = {0, 0, width, 1000};
  return r;
}

inline platform::RecordingSurface Draw(barcode::BarcodeRequest request) {
  platform::RecordingSurface surface;
  request.surface = &surface;
  barcode::EncodeBarcode(request);
  return surface;
}

// The modules of a symbol drawn at rotation 0 with a whole module width,
// from the box's left edge: "1" under a bar, "0" elsewhere, "?" where a bar
// edge falls between two modules or outside the box.
inline std::string DrawnModules(const platform::RecordingSurface& surface, int32_t left, int32_t moduleWidth,
                                size_t count) {
  std::string modules(count, '0');
  for (const auto& r : surface.Rectangles()) {
    const int32_t from = r[0] - left, to = r[2] - left;
    if (from % moduleWidth != 0 || to % moduleWidth != 0 || from < 0 ||
        static_cast<size_t>(to / moduleWidth) > count) {
      modules += '?';
      continue;
    }
    for (int32_t k = from / moduleWidth; k < to / moduleWidth; ++k) modules[static_cast<size_t>(k)] = '1';
  }
  return modules;
}

// Draws the request for the data at 100 units per module (the box is as
// wide as the symbol's unit count) and reads the modules back.
inline std::string DrawnSymbol(int32_t symbology, const std::string& data, int32_t addCheckDigit,
                               size_t modules) {
  const auto surface = Draw(Request(symbology, data, addCheckDigit, static_cast<int32_t>(modules) * 100));
  return DrawnModules(surface, 0, 100, modules);
}

// An ElementString as modules, a wide element two modules.
inline std::string ElementsAsModules(const std::string& elements) {
  std::string modules;
  for (char e : elements) {
    if (e == 'N') modules += "1";
    if (e == 'n') modules += "0";
    if (e == 'W') modules += "11";
    if (e == 'w') modules += "00";
  }
  return modules;
}

// The texts written, in order.
inline std::vector<std::string> WrittenTexts(const platform::RecordingSurface& surface) {
  std::vector<std::string> texts;
  for (const auto& c : surface.Only(Op::WriteTextAt)) texts.push_back(c.text);
  return texts;
}

// The text shown for a request, written in one piece (AlignLeft).
inline std::string ShownText(barcode::BarcodeRequest request) {
  request.showText = 1;
  request.textAlign = barcode::AlignLeft;
  const std::vector<std::string> texts = WrittenTexts(Draw(request));
  return texts.size() == 1 ? texts[0] : "<" + std::to_string(texts.size()) + " texts>";
}

// Renders the request at rotation 0 and reads it with the reader's options
// that the shared read-back leaves at their defaults: check character
// verified (Code 39), start and stop characters returned (Codabar).
inline std::string ReadVerified(const barcode::BarcodeRequest& request, const std::string& format,
                                bool fullAscii) {
  QImage image = testsupport::RenderBarcode(request).convertToFormat(QImage::Format_Grayscale8);
  ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                        image.bytesPerLine());
  ZXing::DecodeHints hints;
  hints.setTryDownscale(false);
  hints.setFormats(ZXing::BarcodeFormatsFromString(format));
  hints.setTryCode39ExtendedMode(fullAscii);
  hints.setValidateCode39CheckSum(true);
  hints.setReturnCodabarStartEnd(true);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  return result.isValid() ? result.text() : std::string("<unread>");
}

}  // namespace lineartest
