/*
 * Exercises the dispatcher through EncodeBarcode, found by argument-dependent lookup on
 * BarcodeRequest, with a RecordingSurface logging each call. Indexes outside the list and unknown
 * rotations must draw nothing, and the pairs 29/18 and 38/27 must record identical calls. Odd
 * data, empty or swapped boxes and zero scale must leave the request's data as it was. The last
 * test pins entries of the names table and the default index.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "platform/recording_surface.h"

using barcode::BarcodeRequest;
using barcode::DrawBarcode;
using platform::RecordingSurface;

namespace {

// The request holds a pointer to s, so s must outlive every EncodeBarcode call made with this
// request.
BarcodeRequest Request(RecordingSurface& s, int32_t symbology, const std::string& data) {
  BarcodeRequest r;
  r.surface = &s;
  r.symbology = symbology;
  r.data = data;
  r.box = {0, 0, 4000, 2000};
  return r;
}

}  // namespace

TEST(DrawBarcode, IndexOutsideTheListDrawsNothing) {
  for (int32_t symbology : {40, 47, 55, 56, 100, -1}) {
    RecordingSurface s;
    EncodeBarcode(Request(s, symbology, "123456789012"));
    // Calls() must be empty, not just free of fills: an outside index records no call of any kind.
    EXPECT_TRUE(s.Calls().empty()) << symbology;
  }
}

TEST(DrawBarcode, UnknownRotationDrawsNothingForAnyEntry) {
  for (int32_t symbology = 0; symbology < barcode::kSymbologyCount; ++symbology) {
    for (int32_t rotation : {45, 360, -90}) {
      RecordingSurface s;
      BarcodeRequest r = Request(s, symbology, "1234567");
      r.rotation = rotation;
      EncodeBarcode(r);
      // Only fills and text writes are checked; 360 is not treated as 0, nor -90 as 270.
      EXPECT_TRUE(s.Only(RecordingSurface::Op::FillRectangle).empty()) << symbology << "@" << rotation;
      EXPECT_TRUE(s.Only(RecordingSurface::Op::WriteTextAt).empty()) << symbology << "@" << rotation;
    }
  }
}

// ITF-14 is Interleaved 2 of 5 holding exactly 14 digits: the two agree on
// 13 digits with the check flag.
TEST(DrawBarcode, SharedEntriesDrawAlike) {
  const std::tuple<int32_t, int32_t, std::string> pairs[] = {{29, 18, "1234567890123"},
                                                             {38, 27, "12345678901234"}};
  for (const auto& [a, b, data] : pairs) {
    for (int32_t rotation : {0, 90, 180, 270}) {
      RecordingSurface sa, sb;
      BarcodeRequest ra = Request(sa, a, data);
      BarcodeRequest rb = Request(sb, b, data);
      ra.rotation = rb.rotation = rotation;
      EncodeBarcode(ra);
      EncodeBarcode(rb);
      // Comparing whole call lists requires the same operations, in the same order, at each
      // rotation.
      EXPECT_EQ(sa.Calls(), sb.Calls()) << a << " vs " << b;
    }
  }
}

TEST(DrawBarcode, RequestIsUnchangedAndNoEntryCrashesOnHostileInput) {
  const std::string inputs[] = {"", "1", std::string(1000, '9'), std::string("\x80\xFF\xA1\xA1\x01", 5),
                                "ABCabc-$:/.+*%", std::string(1000, '\xB0')};
  // The second box has zero size and the third swaps its corners.
  const barcode::BarcodeRect boxes[] = {{0, 0, 4000, 2000}, {0, 0, 0, 0}, {4000, 2000, 0, 0}};
  for (int32_t symbology = 0; symbology < barcode::kSymbologyCount; ++symbology) {
    for (const std::string& data : inputs) {
      for (const auto& box : boxes) {
        for (float scale : {1.0f, 0.0f}) {
          RecordingSurface s;
          BarcodeRequest r = Request(s, symbology, data);
          r.box = box;
          r.scale = scale;
          const BarcodeRequest before = r;
          EncodeBarcode(r);
          EXPECT_EQ(r.data, before.data);
        }
      }
    }
  }
}

TEST(DrawBarcode, SymbologyListTexts) {
  EXPECT_STREQ(barcode::kSymbologyNames[0], "Australia Post 4-State (Standard Customer Barcode)");
  EXPECT_STREQ(barcode::kSymbologyNames[12], "EAN-13|JAN-13");
  EXPECT_STREQ(barcode::kSymbologyNames[11], "Code PostNet(Zip,Zip+4,&DPBC)");
  EXPECT_STREQ(barcode::kSymbologyNames[39], "Planet Barcode");
  EXPECT_EQ(barcode::kDefaultSymbology, 12);
}
