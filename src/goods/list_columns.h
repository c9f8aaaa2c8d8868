// The built-in columns of the class, goods and print lists: titles (GBK),
// widths and alignments. Callers translate the titles.
#pragma once

#include <string>

#include "platform/list_view.h"

namespace goods {

// What a built-in column of a main-window list is: its translation key
// ("MainWinListVew" + list letter + key index), kept with the column
// (ListView::ColumnKey). User columns carry none.
std::string BuiltInColumnKey(char letter, int index);

// The class list of the class page, or the class picker beside the goods
// and print lists (an empty first column, narrower widths).
void AddClassListColumns(platform::ListView& list, bool picker);

// The goods list of the goods page.
void AddGoodsListColumns(platform::ListView& list);

// The print list's columns with their built-in titles, widths and
// alignments; callers translate the titles.
void AddPrintListColumns(platform::ListView& list);

}  // namespace goods
