// barcode_render: draws one request through DrawBarcode and writes a PNG
// (painter surface) or, with --rects, every drawing call of a recording
// surface, one per line. The way to look at any symbol by hand.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "platform/painter_surface.h"
#include "platform/recording_surface.h"
#include "platform/text.h"

namespace {

const char* kUsage =
    "usage: barcode_render [options] --out FILE\n"
    "  --symbology N       symbology index 0 to 39 (default 12, EAN-13)\n"
    "  --data TEXT         the data, UTF-8 (converted to GBK)\n"
    "  --check 0|1         add the check digit (default 1)\n"
    "  --rotation DEG      0, 90, 180 or 270 (default 0); the box is not turned\n"
    "  --show-text 0|1     write the human-readable text (default 1)\n"
    "  --text-side 0|1     0 below, 1 above (default 0)\n"
    "  --text-align N      0 left, 1 right, 2 centre, 3 spread (default 3)\n"
    "  --markers 0|1       EAN quiet-zone markers (default 0)\n"
    "  --wide-ratio R      wide element in modules (default 2.0)\n"
    "  --scale S           preview scale (default 1.0)\n"
    "  --width-mm W        box width (default 40)\n"
    "  --height-mm H       box height (default 20)\n"
    "  --margin-mm M       margin around the box (default 5 for PNG, 0 with --rects)\n"
    "  --dpi D             image resolution (default 600)\n"
    "  --font-size PT      barcode font size in points (default 9)\n"
    "  --font NAME         font face (default DejaVu Sans)\n"
    "  --rects             write the surface calls instead of an image\n"
    "  --out FILE          output file; with --rects, - or none writes to stdout\n";

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "barcode_render: " << message << "\n" << kUsage;
  std::exit(2);
}

double Number(const std::map<std::string, std::string>& options, const std::string& key, double fallback) {
  auto it = options.find(key);
  if (it == options.end()) return fallback;
  char* end = nullptr;
  const double value = std::strtod(it->second.c_str(), &end);
  if (end == it->second.c_str() || *end != '\0') Fail("--" + key + " needs a number, not \"" + it->second + "\"");
  return value;
}

int32_t Units(double millimetres) { return static_cast<int32_t>(millimetres * 100.0 + (millimetres < 0 ? -0.5 : 0.5)); }

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  bool rects = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--rects") {
      rects = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0 || i + 1 >= argc) Fail("unexpected argument \"" + arg + "\"");
    options[arg.substr(2)] = argv[++i];
  }
  static const char* kKnown[] = {"symbology", "data",      "check",     "rotation", "show-text", "text-side",
                                 "text-align", "markers",  "wide-ratio", "scale",   "width-mm",  "height-mm",
                                 "margin-mm",  "dpi",      "font-size", "font",     "out"};
  for (const auto& [key, value] : options) {
    bool known = false;
    for (const char* k : kKnown) known = known || key == k;
    if (!known) Fail("unknown option --" + key);
  }

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const double margin = Number(options, "margin-mm", rects ? 0 : 5);
  const double width = Number(options, "width-mm", 40);
  const double height = Number(options, "height-mm", 20);
  const double fontSize = Number(options, "font-size", 9);

  barcode::BarcodeRequest request;
  request.symbology = static_cast<int32_t>(Number(options, "symbology", barcode::kDefaultSymbology));
  request.data = platform::Utf8ToGbk(options.count("data") ? options["data"] : std::string());
  request.addCheckDigit = static_cast<int32_t>(Number(options, "check", 1));
  request.rotation = static_cast<int32_t>(Number(options, "rotation", 0));
  request.showText = static_cast<int32_t>(Number(options, "show-text", 1));
  request.textSide = static_cast<int32_t>(Number(options, "text-side", 0));
  request.textAlign = static_cast<int32_t>(Number(options, "text-align", barcode::AlignSpread));
  request.quietZoneMarkers = static_cast<int32_t>(Number(options, "markers", 0));
  request.wideRatio = options.count("wide-ratio") ? options["wide-ratio"] : std::string("2.0");
  request.scale = static_cast<float>(Number(options, "scale", 1.0));
  request.textFontSize = static_cast<int32_t>(fontSize);
  if (request.symbology == 24) request.groupText = 1, request.groupSizes = "5,5,5,5";
  request.box = {Units(margin), Units(margin), Units(margin + width), Units(margin + height)};

  const std::string out = options.count("out") ? options["out"] : std::string();
  if (rects) {
    platform::RecordingSurface surface;
    request.surface = &surface;
    barcode::EncodeBarcode(request);
    const std::string transcript = platform::GbkToUtf8(surface.Transcript());
    if (out.empty() || out == "-") {
      std::cout << transcript;
    } else {
      std::ofstream file(out, std::ios::binary);
      file << transcript;
      if (!file) Fail("cannot write " + out);
    }
    return 0;
  }

  if (out.empty()) Fail("--out FILE is needed for an image");
  const double dpi = Number(options, "dpi", 600);
  if (!(dpi > 0 && dpi <= 4800)) Fail("--dpi must be above 0 and at most 4800");
  const double pageUnits[2] = {(width + 2 * margin) * 100, (height + 2 * margin) * 100};
  const int w = static_cast<int>(pageUnits[0] * dpi / 2540.0) + 1;
  const int h = static_cast<int>(pageUnits[1] * dpi / 2540.0) + 1;
  if (w <= 0 || h <= 0 || static_cast<double>(w) * h > 400e6) Fail("the image would be empty or too large");
  platform::ImageSurface surface(w, h, dpi);
  platform::FontSpec font;
  font.faceName = platform::Utf8ToGbk(options.count("font") ? options["font"] : std::string("DejaVu Sans"));
  font.points = static_cast<int>(fontSize * request.scale);  // whole points, as the preview sets them
  surface.SetFont(font);
  request.surface = &surface;
  barcode::EncodeBarcode(request);
  if (!surface.Image().save(QString::fromStdString(out), "PNG")) Fail("cannot write " + out);
  return 0;
}
