// The barcode engine's entry: a request checked, dispatched to its encoder and drawn.
#include "barcode/barcode.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "barcode/encoders.h"

namespace barcode {

const std::array<const char*, kSymbologyCount> kSymbologyNames = {
    "Australia Post 4-State (Standard Customer Barcode)",
    "Australia Post 4-State (Customer Barcode 2)",
    "Codabar",
    "Code 39",
    "Code 39 Extended",
    "Code 93",
    "Code 93 Extended",
    "Code 128 A",
    "Code 128 B",
    "Code 128 C",
    "Code MSI Plessey",
    "Code PostNet(Zip,Zip+4,&DPBC)",
    "EAN-13|JAN-13",
    "EAN-8|JAN-8",
    "EAN/UCC 128A",
    "EAN/UCC 128B",
    "EAN/UCC 128C",
    "Industrial 2 of 5",
    "Interleaved 2 of 5, ITF",
    "Code 11",
    "KIX 4-State Customer Code",
    "Matrix 25",
    "Australia Post 4-State (Customer Barcode 3)",
    "Australia Post 4-State (Reply Paid Barcode)",
    "EMC",
    "PZN Barcode(Pharma-Zentral-Nummer)",
    "SSCC-18 Barcode",
    "Royal Mail 4-State Customer Code",
    "OPC Barcode",
    "ITF-14",
    "UPC-A",
    "UPC-E",
    "UPC-E0",
    "UPC-E1",
    "UPC-Supp2",
    "UPC-Supp5",
    "EAN/UCC-14(SCC-14/DUN-14)",
    "Swiss PostParcel Barcode",
    "Singapore 4-State Postal Code",
    "Planet Barcode",
};

void EncodeBarcode(const BarcodeRequest& r) {
  if (r.surface == nullptr) return;
  DrawingSurface& s = *r.surface;
  auto listA = [&](auto encoder) {
    encoder(s, r.symbology, r.data, r.rotation, r.showText, r.textSide, r.groupText, r.groupSeparator,
            r.groupSizes, r.textAlign, r.box, r.scale);
  };
  auto listC = [&](auto encoder) {
    encoder(s, r.data, r.addCheckDigit, r.wideRatio, r.rotation, r.showText, r.textSide, r.groupText,
            r.groupSeparator, r.groupSizes, r.starredText, r.textAlign, r.box, r.scale);
  };
  auto listD = [&](auto encoder) {
    encoder(s, r.symbology, r.data, r.addCheckDigit, r.wideRatio, r.rotation, r.showText, r.textSide,
            r.groupText, r.groupSeparator, r.groupSizes, r.starredText, r.textAlign, r.box, r.scale);
  };

  switch (r.symbology) {
    case 0:
    case 1:
    case 22:
    case 23:
      listA(DrawAustraliaPost4State);
      return;
    case 2:
      DrawCodabar(s, r.data, r.addCheckDigit, r.wideRatio, r.rotation, r.showText, r.textSide, r.groupText,
                  r.groupSeparator, r.groupSizes, r.textAlign, r.box, r.scale);
      return;
    case 3: listC(DrawCode39); return;
    case 4: listC(DrawCode39Extended); return;
    case 5: listC(DrawCode93); return;
    case 6: listC(DrawCode93Extended); return;
    case 7:
    case 8:
    case 9: listD(DrawCode128); return;
    case 10: listC(DrawMsiPlessey); return;
    case 11: listC(DrawPostNet); return;
    case 12:
      DrawEan13(s, r.data, r.addCheckDigit, r.rotation, r.showText, r.textBandFactor, r.textSide,
                r.quietZoneMarkers, r.box, r.scale);
      return;
    case 13:
      DrawEan8(s, r.data, r.addCheckDigit, r.wideRatio, r.rotation, r.textBandFactor, r.showText, r.textSide,
               r.groupText, r.groupSeparator, r.groupSizes, r.starredText, r.textAlign, r.quietZoneMarkers,
               r.box, r.scale);
      return;
    case 14:
    case 15:
    case 16: listD(DrawEanUcc128); return;
    case 17: listC(DrawIndustrial2Of5); return;
    case 18: listC(DrawInterleaved2Of5); return;
    case 19: listC(DrawCode11); return;
    case 20: listC(DrawKix4State); return;
    case 21: listC(DrawMatrix2Of5); return;
    case 24: listD(DrawEmc); return;
    case 25: listC(DrawPzn); return;
    case 26: listC(DrawSscc18); return;
    case 27:
    case 38: listC(DrawRoyalMail4State); return;
    case 28: listC(DrawOpc); return;
    case 29: listC(DrawItf14); return;
    case 30:
      DrawUpcA(s, r.data, r.addCheckDigit, r.wideRatio, r.rotation, r.textBandFactor, r.textFontSize,
               r.showText, r.textSide, r.groupText, r.groupSeparator, r.groupSizes, r.starredText,
               r.textAlign, r.box, r.scale);
      return;
    case 31:
      DrawUpcE(s, r.data, r.addCheckDigit, r.wideRatio, r.rotation, r.textFontSize, r.textBandFactor,
               r.showText, r.textSide, r.groupText, r.groupSeparator, r.groupSizes, r.starredText,
               r.textAlign, r.box, r.scale);
      return;
    case 32:
    case 33: listD(DrawUpcE0E1); return;
    case 34:
    case 35: listD(DrawUpcSupplement); return;
    case 36: listC(DrawEanUcc14); return;
    case 37: listC(DrawSwissPostParcel); return;
    case 39: listC(DrawPlanet); return;
    default:
      return;
  }
}

namespace {

// Takes the symbol's rectangles as spans along it; text is measured on the
// request's surface, or taken as having no size.
class BarSpans : public DrawingSurface {
 public:
  BarSpans(DrawingSurface* text, bool horizontal) : text_(text), horizontal_(horizontal) { spans_.reserve(128); }

  int32_t TextHeight(const std::string& text) override { return text_ ? text_->TextHeight(text) : 0; }
  int32_t TextWidth(const std::string& text) override { return text_ ? text_->TextWidth(text) : 0; }
  void SetFontEscapement(int32_t) override {}
  void WriteTextAt(int32_t, int32_t, const std::string&) override {}
  void SetFontSize(int32_t) override {}
  void FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    const int64_t a = horizontal_ ? left : top, b = horizontal_ ? right : bottom;
    spans_.push_back({std::min(a, b), std::max(a, b)});
  }

  // The narrowest bar (touching rectangles are one bar) or space between
  // two bars; -1 when nothing was drawn.
  int64_t Narrowest() {
    if (spans_.empty()) return -1;
    // Encoders draw along the symbol, mostly in order already.
    if (!std::is_sorted(spans_.begin(), spans_.end())) std::sort(spans_.begin(), spans_.end());
    int64_t narrowest = INT64_MAX;
    int64_t start = spans_[0].first, end = spans_[0].second;
    for (size_t i = 1; i <= spans_.size(); ++i) {
      if (i < spans_.size() && spans_[i].first <= end) {
        end = std::max(end, spans_[i].second);
        continue;
      }
      narrowest = std::min(narrowest, end - start);
      if (i == spans_.size()) break;
      narrowest = std::min(narrowest, spans_[i].first - end);
      start = spans_[i].first;
      end = spans_[i].second;
    }
    return narrowest;
  }

 private:
  DrawingSurface* text_;
  bool horizontal_;
  std::vector<std::pair<int64_t, int64_t>> spans_;
};

}  // namespace

double ReadableDots(int32_t symbology) {
  switch (symbology) {
    case 2:   // Codabar
    case 3:   // Code 39
    case 4:   // Code 39 Extended
    case 10:  // MSI Plessey
    case 17:  // Industrial 2 of 5
    case 18:  // Interleaved 2 of 5
    case 19:  // Code 11
    case 21:  // Matrix 2 of 5
    case 25:  // PZN, a Code 39
    case 28:  // OPC, an Interleaved 2 of 5
    case 29:  // ITF-14
      return kReadableNarrowDots;
    default:
      return kReadableModuleDots;
  }
}

int64_t NarrowestElement(const BarcodeRequest& request) {
  if (!IsDrawnRotation(request.rotation)) return -1;
  BarSpans spans(request.surface, request.rotation == 0 || request.rotation == 180);
  BarcodeRequest measured = request;
  measured.surface = &spans;
  EncodeBarcode(measured);
  return spans.Narrowest();
}

DataCheck CheckBarcodeDensity(const BarcodeRequest& request, double dotSize) {
  DataCheck check;
  const int64_t narrowest = NarrowestElement(request);
  if (narrowest >= 0 && static_cast<double>(narrowest) < ReadableWidth(request.symbology, dotSize))
    check.fault = DataFault::TooDense;
  return check;
}

DataCheck DrawBarcode(const BarcodeRequest& r) {
  // No symbol carries a code other than its data's.
  const DataCheck check = CheckBarcodeData(r.symbology, r.data, r.addCheckDigit);
  if (check.Encodable()) EncodeBarcode(r);
  return check;
}

}  // namespace barcode
