// The printed items of a label: reading and writing [ListPrinterSettings].
#include "label/print_items.h"

#include <algorithm>
#include <array>
#include <set>

#include "core/translation.h"
#include "goods/list_columns.h"
#include "goods/list_rows.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "platform/units.h"

namespace label {
namespace {

std::string ItemKey(int number) { return kItemKeyPrefix + std::to_string(number); }

float FieldNumber(const std::string& field) { return platform::F32(platform::ParseLeadingNumber(field)); }

int32_t FieldInteger(const std::string& field) { return platform::Trunc(platform::ParseLeadingNumber(field)); }

std::string ReadItemSetting(const std::string& key, const std::string& defaultValue) {
  return platform::ReadSetting(core::SettingsPath(), kItemSection, key, defaultValue);
}

}  // namespace

std::string BuiltInItemName(int index) {
  static const std::array<const char*, kBuiltInItemCount> names = {
      "品名", "条码", "品类", "价格", "净含量", "保质期", "生产标准号", "生产日期", "配料"};
  if (index < 0 || index >= kBuiltInItemCount) return {};
  return platform::Gbk(names[index]);
}

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start < text.size()) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

bool IsBarcodeItem(int64_t itemNumber) { return itemNumber == kBarcodeItemNumber; }

int32_t ItemNumber(const std::string& key) {
  std::string rest = key;
  const std::string prefix = kItemKeyPrefix;
  for (size_t at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix, at)) rest.erase(at, prefix.size());
  return platform::Trunc(platform::ParseLeadingNumber(rest));
}

int ItemKeyNumber(const std::string& key) {
  const std::string prefix = kItemKeyPrefix;
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return 0;
  int number = 0;
  for (size_t i = prefix.size(); i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9' || number > 100000) return 0;
    number = number * 10 + (key[i] - '0');
  }
  return key == ItemKey(number) ? number : 0;
}

std::string ItemDisplayName(const std::string& key, const std::string& storedName) {
  const int32_t index = platform::Trunc(static_cast<double>(ItemNumber(key)) - 1);
  if (index > kBuiltInItemCount - 1) return storedName;
  return core::TranslateText("ProjectWinLista" + std::to_string(index), BuiltInItemName(index));
}

PrintItem ReadItemFields(const std::vector<std::string>& fields) {
  PrintItem item;
  if (fields.size() < static_cast<size_t>(kItemFieldCount)) return item;
  item.X = FieldNumber(fields[1]);
  item.Y = FieldNumber(fields[2]);
  item.Width = FieldNumber(fields[3]);
  item.Height = FieldNumber(fields[4]);
  item.FontName = fields[5];
  item.FontSize = FieldInteger(fields[6]);
  item.Underline = FieldInteger(fields[7]);
  item.StrikeOut = FieldInteger(fields[8]);
  item.Italic = FieldInteger(fields[9]);
  item.Weight = FieldInteger(fields[10]);
  return item;
}

namespace {

// The print list column that each built-in item prints, by its key index.
constexpr std::array<int, kBuiltInItemCount> kItemListColumns = {3, 4, 5, 6, 7, 8, 9, 2, 10};

// A built-in item prints its column, whatever the language calls the two
// (in a list whose columns carry no keys, a column titled like the item
// will do); a user item prints its user column, never a built-in one that
// bears its name.
int32_t ItemColumn(platform::ListView& printList, const PrintItem& item) {
  if (item.Number < 1 || item.Number > kBuiltInItemCount) return goods::FindUserColumn(printList, item.DisplayName);
  const int index = kItemListColumns[item.Number - 1];
  const int column =
      goods::FindBuiltInColumn(printList, goods::BuiltInColumnKey('e', index), (*core::BuiltInListTitles('e'))[index]);
  return column >= 0 ? column : goods::FindColumnByTitle(printList, item.DisplayName);
}

}  // namespace

std::vector<PrintItem> LoadPrintItems(platform::ListView& printList) {
  const std::string order = ReadItemSetting(
      kItemOrderKey,
      core::TranslateText("MainWinInfo14",
                          "Dalitxt1,Dalitxt2,Dalitxt3,Dalitxt4,Dalitxt5,Dalitxt6,Dalitxt7,Dalitxt8,Dalitxt9"));
  std::vector<PrintItem> items;
  for (const std::string& key : SplitFields(order)) {
    if (key.empty()) continue;
    // A missing record is an item at the label's corner in Arial 9.
    const std::vector<std::string> fields =
        SplitFields(ReadItemSetting(key, key + ",0,0,37.29,25.93,Arial,9,0,0,0,400"));
    if (fields.size() < static_cast<size_t>(kItemFieldCount)) continue;
    PrintItem item = ReadItemFields(fields);
    item.Number = ItemNumber(key);
    item.DisplayName = ItemDisplayName(key, fields[0]);
    item.ColumnIndex = ItemColumn(printList, item);
    items.push_back(std::move(item));
  }
  return items;
}

namespace {

// The item numbers the window lists: those of the stored print order, each
// once; every item number when no order is stored.
std::vector<int> ListedItemNumbers(int nameCount) {
  // No stored value holds a line break: it marks a missing key.
  const std::string missing = "\n";
  const std::string order = ReadItemSetting(kItemOrderKey, missing);
  std::vector<int> numbers;
  if (order == missing) {
    for (int number = 1; number <= nameCount; ++number) numbers.push_back(number);
    return numbers;
  }
  for (const std::string& key : SplitFields(order)) {
    const int number = ItemKeyNumber(key);
    if (number >= 1 && number <= nameCount && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
      numbers.push_back(number);
  }
  return numbers;
}

bool IsBuiltInItem(int64_t number) { return number >= 1 && number <= kBuiltInItemCount; }

// The list shows a built-in item by its name in the language in use, and
// reads no stored name for it: its record keeps the name it was stored
// with, or gets the built-in one.
std::string StoredBuiltInName(const std::string& key, int64_t number) {
  const std::string missing = "\n";
  const std::string record = ReadItemSetting(key, missing);
  if (record == missing) return BuiltInItemName(static_cast<int>(number) - 1);
  const std::vector<std::string> fields = SplitFields(record);
  return fields.empty() ? std::string() : fields[0];
}

}  // namespace

void LoadItemList(platform::ListView& itemList, int nameCount) {
  itemList.ClearRows();
  const int columns = itemList.ColumnCount();
  for (const int number : ListedItemNumbers(nameCount)) {
    const std::string key = ItemKey(number);
    const std::string record = ReadItemSetting(key, "");
    if (platform::IsBlank(record)) continue;
    const std::vector<std::string> fields = SplitFields(record);
    if (fields.empty()) continue;
    std::vector<std::string> cells(std::max(columns, 1));
    for (size_t k = 1; k <= fields.size() && static_cast<int>(k) < columns; ++k) cells[k] = fields[k - 1];
    if (columns > 1) cells[1] = ItemDisplayName(key, fields[0]);
    itemList.AddRow(std::move(cells), number);
  }
  if (itemList.RowCount() == 0) return;
  itemList.SetCurrentRow(0);
  itemList.SetRowImage(0, 0);
  itemList.tag = "0";
  itemList.scrollTo(itemList.model()->index(0, 0));
  itemList.viewport()->update();
}

std::vector<platform::SettingEdit> ItemListEdits(platform::ListView& itemList, int nameCount,
                                                 const std::string& extraNumber) {
  std::vector<platform::SettingEdit> edits;
  // Records are rewritten in place and only the others deleted, so records
  // that did not change keep their bytes and their place in the file.
  std::string order;
  std::set<std::string> listed;
  for (int row = 0; row < itemList.RowCount(); ++row) {
    const int64_t number = itemList.RowValue(row);
    const std::string key = kItemKeyPrefix + std::to_string(number);
    std::string record;
    for (int column = 1; column <= kItemFieldCount; ++column) {
      if (column > 1) record += ',';
      record += column == 1 && IsBuiltInItem(number) ? StoredBuiltInName(key, number) : itemList.CellText(row, column);
    }
    edits.push_back({kItemSection, key, record});
    listed.insert(key);
    if (!order.empty()) order += ',';
    order += key;
  }
  const auto drop = [&](const std::string& key) {
    if (!listed.count(key)) edits.push_back({kItemSection, key, std::nullopt});
  };
  if (!extraNumber.empty()) drop(kItemKeyPrefix + extraNumber);
  for (int number = 1; number <= nameCount; ++number) drop(ItemKey(number));
  edits.push_back({kItemSection, kItemOrderKey, order});
  return edits;
}

bool SaveItemList(platform::ListView& itemList, int nameCount, const std::string& extraNumber) {
  return platform::EditSettings(core::SettingsPath(), ItemListEdits(itemList, nameCount, extraNumber));
}

}  // namespace label
