// The column tables of the class, goods and print lists.
#include "goods/list_columns.h"

#include <string>
#include <vector>

#include "core/translation.h"

namespace goods {

using platform::ListView;

namespace {

// Widths and alignments by key index; the titles are the built-in ones of
// the translation service, so headers and fallbacks share one table.
struct ColumnLayout {
  int width;
  int alignment;
};

const ColumnLayout kPrintColumns[] = {
    {44, ListView::AlignLeft},    {80, ListView::AlignCentre},  {130, ListView::AlignCentre},
    {160, ListView::AlignLeft},   {120, ListView::AlignLeft},   {60, ListView::AlignCentre},
    {80, ListView::AlignRight},   {90, ListView::AlignCentre},  {90, ListView::AlignCentre},
    {110, ListView::AlignCentre}, {300, ListView::AlignLeft},   {80, ListView::AlignCentre},
    {80, ListView::AlignCentre},  {0, ListView::AlignLeft},
};

const ColumnLayout kGoodsColumns[] = {
    {20, ListView::AlignLeft},    {100, ListView::AlignLeft},   {180, ListView::AlignLeft},
    {60, ListView::AlignCentre},  {130, ListView::AlignLeft},   {70, ListView::AlignRight},
    {70, ListView::AlignCentre},  {70, ListView::AlignCentre},  {110, ListView::AlignCentre},
    {300, ListView::AlignLeft},
};

const ColumnLayout kClassColumns[] = {{20, ListView::AlignLeft}, {80, ListView::AlignLeft}, {200, ListView::AlignLeft}};
const ColumnLayout kClassPickerColumns[] = {{0, ListView::AlignLeft}, {60, ListView::AlignLeft}, {80, ListView::AlignLeft}};

// Each column keeps its translation key as what it is (BuiltInColumnKey).
template <size_t N>
void AddColumns(ListView& list, char letter, const ColumnLayout (&columns)[N]) {
  const std::vector<std::string>& titles = *core::BuiltInListTitles(letter);
  for (size_t i = 0; i < N; ++i)
    list.SetColumnKey(list.AddColumn(titles[i], columns[i].width, columns[i].alignment),
                      BuiltInColumnKey(letter, static_cast<int>(i)));
}

}  // namespace

std::string BuiltInColumnKey(char letter, int index) {
  return core::kListColumnPrefix + std::string(1, letter) + std::to_string(index);
}

void AddClassListColumns(ListView& list, bool picker) {
  if (picker)
    AddColumns(list, 'b', kClassPickerColumns);
  else
    AddColumns(list, 'a', kClassColumns);
}

void AddGoodsListColumns(ListView& list) { AddColumns(list, 'c', kGoodsColumns); }

void AddPrintListColumns(ListView& list) { AddColumns(list, 'e', kPrintColumns); }

}  // namespace goods
