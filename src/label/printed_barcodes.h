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
// which grow label by label, for a row's first and last label).
std::vector<RefusedBarcode> UnencodableBarcodes(const platform::ListView& printList, const RowCursor::Columns& columns,
                                                int nameColumn, const std::vector<PrintItem>& items,
                                                const PrintJobSettings& job, int64_t quantity);

// Why, as it follows the data in a message: "：条码为空" (GBK, translated).
std::string BarcodeFaultText(const barcode::DataCheck& check);

// Nothing is printed: the symbology, then the first rows named with their
// data and why, and how many more there are.
void ShowUnencodableBarcodesNotice(const std::vector<RefusedBarcode>& refused, int32_t symbology);

}  // namespace label
