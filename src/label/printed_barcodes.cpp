// The barcode data of the rows a print prints, checked before anything prints.
#include "label/printed_barcodes.h"

#include <algorithm>
#include <optional>

#include "barcode/barcode.h"
#include "core/translation.h"
#include "goods/goods_writes.h"
#include "label/print_messages.h"
#include "platform/text.h"

namespace label {
namespace {

// The rows a message names; the rest are counted.
constexpr size_t kNamedRows = 20;

// The texts the row's labels give the column: its cell, or for the print
// counts the first and the last label's, every one between lying within them.
std::vector<std::string> LabelTexts(const platform::ListView& printList, const RowCursor::Columns& columns, int row,
                                    int column, int64_t labels) {
  if (column >= 0 && column == columns.lastPrinted) return {"1", std::to_string(labels)};
  if (column >= 0 && column == columns.totalPrinted) {
    const std::optional<int64_t> total = goods::GrowableTotal(printList.CellText(row, column));
    if (total && *total <= INT64_MAX - labels) return {std::to_string(*total + 1), std::to_string(*total + labels)};
  }
  return {printList.CellText(row, column)};
}

std::string CountText(size_t count) { return std::to_string(count); }

}  // namespace

std::vector<RefusedBarcode> UnencodableBarcodes(const platform::ListView& printList, const RowCursor::Columns& columns,
                                                int nameColumn, const std::vector<PrintItem>& items,
                                                const PrintJobSettings& job, int64_t quantity) {
  std::vector<const PrintItem*> barcodes;
  for (const PrintItem& item : items)
    if (IsBarcodeItem(item.Number)) barcodes.push_back(&item);
  std::vector<RefusedBarcode> refused;
  if (barcodes.empty()) return refused;
  const int32_t addCheckDigit = job.addCheckDigit ? 1 : 0;
  ForEachPrintedRow(printList, columns.quantity, quantity, [&](int row, int64_t labels) {
    // One entry a row, with the first data it cannot print.
    for (const PrintItem* item : barcodes)
      for (const std::string& data : LabelTexts(printList, columns, row, item->ColumnIndex, labels)) {
        const barcode::DataCheck check = barcode::CheckBarcodeData(job.symbology, data, addCheckDigit);
        if (check.Encodable()) continue;
        refused.push_back({row, printList.CellText(row, nameColumn), data, check});
        return;
      }
  });
  return refused;
}

std::string BarcodeFaultText(const barcode::DataCheck& check) {
  switch (check.fault) {
    case barcode::DataFault::Empty:
      return core::Translated("MainWinInfo121", "：条码为空");
    case barcode::DataFault::Character:
      return core::Translated("MainWinInfo122", "：含有所选码制不能编码的字符") + " \"" + check.character + "\"";
    case barcode::DataFault::Length: {
      std::string counts;
      if (check.most == barcode::kAnyCount)
        counts = core::Translated("MainWinInfo125", "至少") + " " + CountText(check.fewest);
      else if (check.fewest == check.most)
        counts = CountText(check.fewest);
      else
        counts = CountText(check.fewest) + "-" + CountText(check.most);
      return core::Translated("MainWinInfo123", "：位数不对，所选码制可编码的位数：") + " " + counts +
             core::Translated("MainWinInfo124", "，这个条码的位数：") + " " + CountText(check.count);
    }
    case barcode::DataFault::NumberSystem:
      return core::Translated("MainWinInfo126", "：UPC-E的第一位是数制，只能是0或1");
    case barcode::DataFault::None:
    default:
      return {};
  }
}

void ShowUnencodableBarcodesNotice(const std::vector<RefusedBarcode>& refused, int32_t symbology) {
  std::string text =
      core::Translated("MainWinInfo120",
                       "下列各行的条码数据不能用所选的码制准确编码，没有打印任何标签，请修改这些行的条码数据，或在标签设计中另选码制。所选码制：") +
      " " + (symbology >= 0 && symbology < barcode::kSymbologyCount ? barcode::kSymbologyNames[symbology] : "");
  for (size_t i = 0; i < refused.size() && i < kNamedRows; ++i) {
    const RefusedBarcode& r = refused[i];
    text += "\r\n" + core::Translated("MainWinInfo16", "第") + std::to_string(r.row + 1) +
            core::Translated("MainWinInfo17", "行[") + r.name + "]" +
            (platform::IsBlank(r.data) ? std::string() : " " + r.data) + BarcodeFaultText(r.check);
  }
  if (refused.size() > kNamedRows)
    text += "\r\n" + core::Translated("MainWinInfo127", "另有这样的行：") + " " + CountText(refused.size() - kNamedRows);
  ShowPrintNotice(text, platform::MessageIcon::Warning);
}

}  // namespace label
