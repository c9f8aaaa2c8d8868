// The goods page's own operations on the goods list: the search condition
// (shared with the print page's search) and deleting the current goods row.
#pragma once

#include <functional>
#include <string>

#include "platform/list_view.h"
#include "platform/odbc.h"

namespace goods {

// "(" the seven searched columns (number, name, barcode, net content, shelf
// life, standard number, ingredients) each "like" the literal of "%" text
// "%", joined by " or " ")". Class and price are not searched; LIKE
// wildcards typed in the text keep their meaning.
std::string GoodsSearchCondition(const std::string& text);

// Deletes the goods record of the list's current row (by its ID; others of
// its number stay). ask: first asks Yes/No with the goods name; anything
// but Yes keeps the row. A record already gone is reported and refresh
// reads the list anew. True when deleted.
bool DeleteCurrentGoods(platform::DatabaseConnection& connection, platform::ListView& goodsList, bool ask,
                        const std::function<void()>& refresh);

}  // namespace goods
