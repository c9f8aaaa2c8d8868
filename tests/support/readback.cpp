#include "barcode/encoders.h"
#include "support/readback.h"

#include <QCoreApplication>
#include <QDir>
#include <ZXing/ReadBarcode.h>

#include "platform/painter_surface.h"

namespace testsupport {

QImage RenderBarcode(barcode::BarcodeRequest request, double dpi, int32_t marginUnits) {
  const barcode::BarcodeRect box = request.box;
  const int32_t widthUnits = std::abs(box.right - box.left) + 2 * marginUnits;
  const int32_t heightUnits = std::abs(box.bottom - box.top) + 2 * marginUnits;
  const int w = static_cast<int>(widthUnits * dpi / 2540.0) + 1;
  const int h = static_cast<int>(heightUnits * dpi / 2540.0) + 1;
  platform::ImageSurface surface(w, h, dpi);
  platform::FontSpec font;
  font.faceName = "DejaVu Sans";
  font.points = 10;
  surface.SetFont(font);
  request.surface = &surface;
  const int32_t dx = marginUnits - std::min(box.left, box.right);
  const int32_t dy = marginUnits - std::min(box.top, box.bottom);
  request.box = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
  barcode::EncodeBarcode(request);
  return surface.Image().copy();
}

Decoded ReadBarcode(const QImage& source, const std::string& format, bool fullAscii) {
  QImage image = source.convertToFormat(QImage::Format_Grayscale8);
  ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                        image.bytesPerLine());
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setTryRotate(true);
  hints.setTryDownscale(false);  // zxing-cpp 1.4 aborts when downscaling is on
  hints.setTryCode39ExtendedMode(fullAscii);
  if (!format.empty())
    hints.setFormats(ZXing::BarcodeFormatsFromString(format));
  else
    hints.setFormats(ZXing::BarcodeFormat::LinearCodes);
  ZXing::Result result = ZXing::ReadBarcode(view, hints);
  Decoded d;
  if (!result.isValid()) return d;
  d.ok = true;
  d.text = result.text();
  d.format = ZXing::ToString(result.format());
  d.symbologyIdentifier = result.symbologyIdentifier();
  return d;
}

std::vector<std::string> ReadAtAllRotations(barcode::BarcodeRequest request, const std::string& format, double dpi,
                                            bool fullAscii) {
  std::vector<std::string> texts;
  const barcode::BarcodeRect box = request.box;
  for (int rotation : {0, 90, 180, 270}) {
    request.rotation = rotation;
    // The box itself does not turn: give a turned symbol a turned box.
    if (rotation == 90 || rotation == 270)
      request.box = {box.left, box.top, box.left + (box.bottom - box.top), box.top + (box.right - box.left)};
    else
      request.box = box;
    Decoded d = ReadBarcode(RenderBarcode(request, dpi), format, fullAscii);
    texts.push_back(d.ok ? d.text : std::string());
  }
  return texts;
}

std::string SaveForInspection(const QImage& image, const std::string& name) {
  // Beside the test programs, whatever folder a test made current.
  QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/inspection"));
  dir.mkpath(".");
  std::string path = dir.filePath(QString::fromStdString(name + ".png")).toStdString();
  image.save(QString::fromStdString(path));
  return path;
}

}  // namespace testsupport
