// The records of the printed items: Settings.ini's [ListPrinterSettings]
// made from the input (Listtext and Dalitxt<N> records of any shape), loaded
// for the print job and for the design window's item list. Storing the item
// list works and, unless a key stands twice in the file, loading it again
// gives the same rows.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "label/print_items.h"
#include "platform/list_view.h"
#include "platform/text.h"

namespace {


struct Lists {
  platform::ListView printList;
  platform::ListView itemList;
  Lists() {
    printList.AddColumn("", 20);
    for (int i = 0; i < label::kBuiltInItemCount; ++i) printList.AddColumn(label::BuiltInItemName(i), 60);
    printList.AddColumn(platform::Gbk("产地"), 60);
    for (int i = 0; i <= label::kItemFieldCount; ++i) itemList.AddColumn(std::to_string(i), 40);
  }
};

// The rows' numbers and cells. A record that had more fields than an item
// keeps ends after its last field once stored, and a stored value loses
// blanks at its end: so the last cell is compared without them.
std::vector<std::vector<std::string>> Rows(platform::ListView& list) {
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < list.RowCount(); ++row) {
    std::vector<std::string> cells{std::to_string(list.RowValue(row))};
    for (int column = 1; column < list.ColumnCount(); ++column) cells.push_back(list.CellText(row, column));
    std::string& last = cells.back();
    last.erase(last.find_last_not_of(" \t\r\n\v\f") + 1);
    rows.push_back(std::move(cells));
  }
  return rows;
}

// Whether a key stands on more than one line of the text (ASCII case
// ignored), in any section.
bool HasRepeatedKey(const std::string& text) {
  std::set<std::string> keys;
  for (std::string_view line : platform::SplitLines(text)) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key(line.substr(0, eq));
    const size_t first = key.find_first_not_of(" \t\r\n\v\f");
    key.erase(0, first == std::string::npos ? key.size() : first);
    key.erase(key.find_last_not_of(" \t\r\n\v\f") + 1);
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (!keys.insert(key).second) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& directory = fuzz::ScratchDirectory();
  fuzz::EnsureApplication();
  static Lists* lists = new Lists;
  FuzzedDataProvider input(data, size);
  const int nameCount = input.ConsumeIntegralInRange<int>(0, 24);
  // The design window passes an item number, or nothing.
  const std::string extraNumber =
      input.ConsumeBool() ? std::to_string(input.ConsumeIntegralInRange<int>(0, 30)) : std::string();
  const bool save = input.ConsumeBool();
  const std::string settings = "[ListPrinterSettings]\r\n" + input.ConsumeRemainingBytesAsString();
  fuzz::WriteFile(directory + "/Settings.ini", settings);

  for (const label::PrintItem& item : label::LoadPrintItems(lists->printList))
    FUZZ_CHECK(item.ColumnIndex >= -1 && item.ColumnIndex < lists->printList.ColumnCount());

  label::LoadItemList(lists->itemList, nameCount);
  const std::vector<std::vector<std::string>> loaded = Rows(lists->itemList);
  FUZZ_CHECK(loaded.size() <= static_cast<size_t>(nameCount));
  if (!save || loaded.empty()) return 0;
  FUZZ_CHECK(label::SaveItemList(lists->itemList, nameCount, extraNumber));
  label::LoadItemList(lists->itemList, nameCount);
  // A key written twice (by hand) shows its second record once the first is
  // deleted, as in any profile file: such files are left out of the check.
  if (!HasRepeatedKey(settings)) FUZZ_CHECK(Rows(lists->itemList) == loaded);
  return 0;
}
