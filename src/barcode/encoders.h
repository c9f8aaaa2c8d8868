// Every encoder of the symbology list, with the parameter list through which
// DrawBarcode calls it (lists A to H). Each draws through the surface alone,
// returns nothing and keeps nothing; DrawBarcode hands it only data it
// encodes exactly (CheckBarcodeData). Called with other data, an encoder
// leaves out what it cannot encode.
#pragma once

#include <string>

#include "barcode/barcode_types.h"

namespace barcode {

// The entry's encoder called with the request's values, whatever the data:
// what DrawBarcode does once the data passed its check. Outside the engine
// only its tests call it.
struct BarcodeRequest;
void EncodeBarcode(const BarcodeRequest& request);

// List A
void DrawAustraliaPost4State(DrawingSurface& surface, int32_t symbology, const std::string& data,
                             int32_t rotation, int32_t showText, int32_t textSide, int32_t groupText,
                             const std::string& groupSeparator, const std::string& groupSizes,
                             int32_t textAlign, const BarcodeRect& box, float scale);

// List B
void DrawCodabar(DrawingSurface& surface, const std::string& data, int32_t addCheckDigit,
                 const std::string& wideRatio, int32_t rotation, int32_t showText, int32_t textSide,
                 int32_t groupText, const std::string& groupSeparator, const std::string& groupSizes,
                 int32_t textAlign, const BarcodeRect& box, float scale);

// List C
#define BARCODE_LIST_C(name)                                                                      \
  void name(DrawingSurface& surface, const std::string& data, int32_t addCheckDigit,              \
            const std::string& wideRatio, int32_t rotation, int32_t showText, int32_t textSide,   \
            int32_t groupText, const std::string& groupSeparator, const std::string& groupSizes, \
            int32_t starredText, int32_t textAlign, const BarcodeRect& box, float scale)
BARCODE_LIST_C(DrawCode39);
BARCODE_LIST_C(DrawCode39Extended);
BARCODE_LIST_C(DrawCode93);
BARCODE_LIST_C(DrawCode93Extended);
BARCODE_LIST_C(DrawMsiPlessey);
BARCODE_LIST_C(DrawPostNet);
BARCODE_LIST_C(DrawIndustrial2Of5);
BARCODE_LIST_C(DrawInterleaved2Of5);
BARCODE_LIST_C(DrawItf14);
BARCODE_LIST_C(DrawCode11);
BARCODE_LIST_C(DrawKix4State);
BARCODE_LIST_C(DrawMatrix2Of5);
BARCODE_LIST_C(DrawPzn);
BARCODE_LIST_C(DrawSscc18);
BARCODE_LIST_C(DrawRoyalMail4State);
BARCODE_LIST_C(DrawOpc);
BARCODE_LIST_C(DrawEanUcc14);
BARCODE_LIST_C(DrawSwissPostParcel);
BARCODE_LIST_C(DrawPlanet);

// List D
#define BARCODE_LIST_D(name)                                                                     \
  void name(DrawingSurface& surface, int32_t symbology, const std::string& data,                 \
            int32_t addCheckDigit, const std::string& wideRatio, int32_t rotation,               \
            int32_t showText, int32_t textSide, int32_t groupText,                               \
            const std::string& groupSeparator, const std::string& groupSizes, int32_t starredText, \
            int32_t textAlign, const BarcodeRect& box, float scale)
BARCODE_LIST_D(DrawCode128);
BARCODE_LIST_D(DrawEanUcc128);
BARCODE_LIST_D(DrawEmc);
BARCODE_LIST_D(DrawUpcE0E1);
BARCODE_LIST_D(DrawUpcSupplement);

// List E
void DrawEan13(DrawingSurface& surface, const std::string& data, int32_t addCheckDigit, int32_t rotation,
               int32_t showText, float textBandFactor, int32_t textSide, int32_t quietZoneMarkers,
               const BarcodeRect& box, float scale);

// List F
void DrawEan8(DrawingSurface& surface, const std::string& data, int32_t addCheckDigit,
              const std::string& wideRatio, int32_t rotation, float textBandFactor, int32_t showText,
              int32_t textSide, int32_t groupText, const std::string& groupSeparator,
              const std::string& groupSizes, int32_t starredText, int32_t textAlign,
              int32_t quietZoneMarkers, const BarcodeRect& box, float scale);

// List G
void DrawUpcA(DrawingSurface& surface, const std::string& data, int32_t addCheckDigit,
              const std::string& wideRatio, int32_t rotation, float textBandFactor, int32_t textFontSize,
              int32_t showText, int32_t textSide, int32_t groupText, const std::string& groupSeparator,
              const std::string& groupSizes, int32_t starredText, int32_t textAlign, const BarcodeRect& box,
              float scale);

// List H
void DrawUpcE(DrawingSurface& surface, const std::string& data, int32_t addCheckDigit,
              const std::string& wideRatio, int32_t rotation, int32_t textFontSize, float textBandFactor,
              int32_t showText, int32_t textSide, int32_t groupText, const std::string& groupSeparator,
              const std::string& groupSizes, int32_t starredText, int32_t textAlign, const BarcodeRect& box,
              float scale);

// Storage of the Australia Post parity work tables, made at start-up and
// released at exit.
void AllocateAustraliaPostGfTables();
void FreeAustraliaPostGfTables();

}  // namespace barcode
