// The print's row-by-row density check agrees with drawing every symbol.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "barcode/data_check.h"
#include "label/print_items.h"
#include "label/print_job_settings.h"
#include "label/printed_barcodes.h"

namespace {

std::string RandomDigits(std::mt19937& random, size_t count) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string text;
  for (size_t i = 0; i < count; ++i) text += static_cast<char>('0' + digit(random));
  return text;
}

// Every EAN-13 the print accepts, in boxes from far too narrow to roomy,
// upright and turned, at a PDF's and a label printer's dot: whatever one
// drawing per count of digits settles, drawing each symbol settles the same.
TEST(PrintedDensityTest, SettlingByCountOfDigitsAgreesWithDrawingEachSymbol) {
  std::mt19937 random(20261216);
  for (const double dpi : {600.0, 203.0}) {
    int refused = 0, accepted = 0;
    for (const bool turned : {false, true}) {
      label::PrintJobSettings job;
      job.symbology = 12;
      job.barcodeTurned = turned;
      for (float width = 2.0f; width <= 45.0f; width += 0.37f) {
        label::PrintItem item;
        item.Number = 8;
        item.Width = width;
        item.Height = 15.0f;
        label::PrintedDensity density(job, dpi);
        for (int row = 0; row < 60; ++row) {
          const std::string data = RandomDigits(random, row % 2 ? 12 : 13);
          const barcode::DataCheck settled = density.Check(item, data);
          const barcode::DataCheck drawn = label::CheckPrintedDensity(item, job, data, dpi);
          ASSERT_EQ(settled.fault, drawn.fault) << data << " in " << width << " mm at " << dpi << " dpi";
          (drawn.fault == barcode::DataFault::TooDense ? refused : accepted)++;
        }
      }
    }
    // The boxes straddle the narrowest that still prints.
    EXPECT_GT(refused, 0) << dpi;
    EXPECT_GT(accepted, 0) << dpi;
  }
}

// Other symbologies and data that is not digits alone are drawn row by row.
TEST(PrintedDensityTest, OtherSymbolsAreDrawnEachTime) {
  label::PrintJobSettings job;
  job.symbology = 8;  // Code 128 B
  label::PrintItem item;
  item.Number = 8;
  item.Width = 30.0f;
  item.Height = 15.0f;
  label::PrintedDensity density(job, 600);
  // Of one length, a short serial fits and a long one does not.
  const std::vector<std::pair<std::string, barcode::DataFault>> rows = {
      {"AB12", barcode::DataFault::None},
      {std::string(100, 'W'), barcode::DataFault::TooDense},
      {"CD34", barcode::DataFault::None},
  };
  for (const auto& [data, fault] : rows) EXPECT_EQ(density.Check(item, data).fault, fault) << data;
}

}  // namespace
