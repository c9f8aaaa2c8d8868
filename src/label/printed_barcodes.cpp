// The barcode data of the rows a print prints, checked before anything prints.
#include "label/printed_barcodes.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "barcode/barcode.h"
#include "core/translation.h"
#include "goods/goods_writes.h"
#include "label/label_settings.h"
#include "label/print_messages.h"
#include "label/print_slot.h"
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

std::string Quoted(const std::string& text) { return " \"" + platform::ShownCellText(text) + "\""; }

// The item's symbol of the data as the job draws it; where the slot puts
// the box does not change its size.
barcode::BarcodeRequest ItemRequest(const PrintItem& item, const PrintJobSettings& job, const std::string& data) {
  SlotContext context;
  context.job = &job;
  return BarcodeItemRequest(context, item, data, 0, 0);
}

double DotSize(double outputDpi) { return outputDpi > 0 ? 2540.0 / outputDpi : 0.0; }

}  // namespace

barcode::DataCheck CheckPrintedDensity(const PrintItem& item, const PrintJobSettings& job, const std::string& data,
                                       double outputDpi) {
  return barcode::CheckBarcodeDensity(ItemRequest(item, job, data), DotSize(outputDpi));
}

PrintedDensity::PrintedDensity(const PrintJobSettings& job, double outputDpi)
    : job_(job), dot_(DotSize(outputDpi)), floor_(barcode::ReadableWidth(job.symbology, dot_)) {}

barcode::DataCheck PrintedDensity::Check(const PrintItem& item, const std::string& data) {
  if (job_.symbology != 12 || !platform::IsAsciiDigits(data)) return barcode::CheckBarcodeDensity(ItemRequest(item, job_, data), dot_);
  auto settled = std::find_if(settled_.begin(), settled_.end(), [&](const Settled& s) {
    return s.item == &item && s.digits == data.size();
  });
  if (settled != settled_.end() && settled->clears) return {};
  barcode::DataCheck check;
  const int64_t narrowest = barcode::NarrowestElement(ItemRequest(item, job_, data));
  if (narrowest >= 0 && static_cast<double>(narrowest) < floor_) check.fault = barcode::DataFault::TooDense;
  if (settled == settled_.end()) settled_.push_back({&item, data.size(), narrowest >= 0 && narrowest - 2 >= floor_});
  return check;
}

std::vector<RefusedBarcode> UnencodableBarcodes(const platform::ListView& printList, const RowCursor::Columns& columns,
                                                int nameColumn, const std::vector<PrintItem>& items,
                                                const PrintJobSettings& job, int64_t quantity, double outputDpi) {
  std::vector<const PrintItem*> barcodes;
  for (const PrintItem& item : items)
    if (IsBarcodeItem(item.Number)) barcodes.push_back(&item);
  std::vector<RefusedBarcode> refused;
  if (barcodes.empty()) return refused;
  const int32_t addCheckDigit = job.addCheckDigit ? 1 : 0;
  PrintedDensity density(job, outputDpi);
  ForEachPrintedRow(printList, columns.quantity, quantity, [&](int row, int64_t labels) {
    // One entry a row, with the first data it cannot print.
    for (const PrintItem* item : barcodes)
      for (const std::string& data : LabelTexts(printList, columns, row, item->ColumnIndex, labels)) {
        barcode::DataCheck check = barcode::CheckBarcodeData(job.symbology, data, addCheckDigit);
        if (check.Encodable()) check = density.Check(*item, data);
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
      return core::Translated("MainWinInfo122", "：含有所选码制不能编码的字符") + Quoted(check.character);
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
    case barcode::DataFault::CheckDigit:
      return core::Translated("MainWinInfo180", "：校验位不对，最后一位是") + " " + check.character +
             core::Translated("MainWinInfo181", "，这个号码的校验位应是") + " " + check.expected;
    case barcode::DataFault::NoCheckDigit:
      return core::Translated("MainWinInfo182", "：这个号码的校验值是10，不是有效的PZN号码");
    case barcode::DataFault::NotText:
      return core::Translated("MainWinInfo183", "：数据里有不是文本的字节（不是UTF-8），不能编码");
    case barcode::DataFault::TooDense:
      return core::Translated("MainWinInfo184", "：条码框太短，放不下这些数据，条码的线条会连在一起，无法扫描");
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
            core::Translated("MainWinInfo17", "行[") + platform::ShownCellText(r.name) + "]" +
            (platform::IsBlank(r.data) ? std::string() : " " + platform::ShownCellText(r.data)) + BarcodeFaultText(r.check);
  }
  if (refused.size() > kNamedRows)
    text += "\r\n" + core::Translated("MainWinInfo127", "另有这样的行：") + " " + CountText(refused.size() - kNamedRows);
  ShowPrintNotice(text, platform::MessageIcon::Warning);
}

bool RefuseUnknownSymbology(const std::vector<PrintItem>& items, const PrintJobSettings& job) {
  if (job.symbology >= 0 && job.symbology < barcode::kSymbologyCount) return false;
  if (std::none_of(items.begin(), items.end(), [](const PrintItem& item) { return IsBarcodeItem(item.Number); }))
    return false;
  ShowPrintNotice(core::Translated("MainWinInfo185",
                                   "Settings.ini里的码制设置不是本程序有的码制，没有打印任何标签，请在标签设计中选择码制：") +
                      " " + kSymbologyKey.key + "=" + std::to_string(job.symbology),
                  platform::MessageIcon::Warning);
  return true;
}

}  // namespace label
