// The barcode data of the rows a print prints, checked against the chosen
// symbology before anything prints: a label carries its row's code exactly
// or the print does not happen, and the user learns which rows and why.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "barcode/data_check.h"
#include "label/print_items.h"
#include "label/print_job_settings.h"
#include "label/print_rows.h"
#include "platform/list_view.h"

namespace label {

// A printed row whose barcode data the symbology cannot encode exactly.
struct RefusedBarcode {
  int row = -1;      // in the print list, from 0
  std::string name;  // its goods name
  std::string data;  // as a label of it would carry it
  barcode::DataCheck check;
};

// Every such row, in list order: the marked rows as the job prints them,
// each as many labels as its quantity until quantity labels are printed,
// with the barcode items' data as the labels give it (the print counts,
// which grow label by label, for a row's first and last label). Data the
// symbology encodes is refused too when its symbol, drawn in the item's
// box, has a bar or space narrower than readers read on an output of
// outputDpi (barcode::ReadableWidth).
std::vector<RefusedBarcode> UnencodableBarcodes(const platform::ListView& printList, const RowCursor::Columns& columns,
                                                int nameColumn, const std::vector<PrintItem>& items,
                                                const PrintJobSettings& job, int64_t quantity, double outputDpi);

// Whether readers read the item's symbol of the data on an output of
// outputDpi, drawn as the job draws it (TooDense when not).
barcode::DataCheck CheckPrintedDensity(const PrintItem& item, const PrintJobSettings& job, const std::string& data,
                                       double outputDpi);

// The same, row after row, for one print. EAN-13 symbols of digits alone
// differ only in which modules are dark, and every one has one-module bars
// at its guards: the narrowest element of one lies within a unit (the
// truncation of its edges) of another's of as many digits. So one drawing
// per item and count of digits settles every symbol that clears the
// readable width by two units; any closer is drawn row by row.
class PrintedDensity {
 public:
  PrintedDensity(const PrintJobSettings& job, double outputDpi);
  barcode::DataCheck Check(const PrintItem& item, const std::string& data);

 private:
  struct Settled {
    const PrintItem* item;
    size_t digits;
    bool clears;
  };
  const PrintJobSettings& job_;
  double dot_;
  double floor_;  // the narrowest element readers read, in 0.01 mm
  std::vector<Settled> settled_;
};

// Why, as it follows the data in a message: "：条码为空" (GBK, translated).
std::string BarcodeFaultText(const barcode::DataCheck& check);

// The labels carry a barcode but Settings.ini names a symbology the program
// does not have: the notice that names the setting and its value, and true.
// Nothing to refuse without a barcode item or with a known symbology.
bool RefuseUnknownSymbology(const std::vector<PrintItem>& items, const PrintJobSettings& job);

// Nothing is printed: the symbology, then the first rows named with their
// data and why, and how many more there are.
void ShowUnencodableBarcodesNotice(const std::vector<RefusedBarcode>& refused, int32_t symbology);

}  // namespace label
