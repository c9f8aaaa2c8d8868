// The printed items of a label, stored in [ListPrinterSettings] of
// Settings.ini: "Listtext" gives the print order as keys joined by ",", and
// each key "Dalitxt<N>" holds the record of item N, 11 fields joined by ","
// without quoting: name, X, Y, W, H (mm), font name, font size, underline,
// strike-out, italic, weight. Items 1 to 9 are built in; user items follow
// from 10 on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/list_view.h"

namespace label {

inline constexpr const char* kItemSection = "ListPrinterSettings";
inline constexpr const char* kItemOrderKey = "Listtext";
inline constexpr const char* kItemKeyPrefix = "Dalitxt";
inline constexpr int kBuiltInItemCount = 9;
inline constexpr int kItemFieldCount = 11;

// The barcode item is item 2 whatever a language file calls it, in the
// print job, the previews and the item list alike.
inline constexpr int kBarcodeItemNumber = 2;
bool IsBarcodeItem(int64_t itemNumber);

struct PrintItem {
  int32_t Number = 0;        // N of the key Dalitxt<N>
  int32_t ColumnIndex = -1;  // print list column titled DisplayName, -1 when none; the barcode
                             // item takes the print list's barcode column
  std::string DisplayName;
  float X = 0;  // box in mm from the label's top-left corner
  float Y = 0;
  float Width = 0;
  float Height = 0;
  std::string FontName;
  int32_t FontSize = 0;  // points
  int32_t Underline = 0;
  int32_t StrikeOut = 0;
  int32_t Italic = 0;
  int32_t Weight = 0;  // bold above 400
};

// An item record's fields (at least kItemFieldCount) as the job reads them:
// the box from fields 1 to 4, the font from 5 to 10. Number, name and
// column are left to the caller.
PrintItem ReadItemFields(const std::vector<std::string>& fields);

// The built-in name of item index i (0 to 8) as a GBK text; "" otherwise.
std::string BuiltInItemName(int index);

// Splits at ",": pieces between two separators may be empty, a separator at
// the end adds no piece, and an empty text has no pieces.
std::vector<std::string> SplitFields(const std::string& text);

// The number N of a key "Dalitxt<N>" as the shown name reads it: the key
// without "Dalitxt", taken as a number and truncated.
int32_t ItemNumber(const std::string& key);
// N of a key written exactly as "Dalitxt<N>", 0 for any other text.
int ItemKeyNumber(const std::string& key);

// The shown name of the item stored under key: the translated built-in name
// for items 1 to 9, the stored name for user items.
std::string ItemDisplayName(const std::string& key, const std::string& storedName);

// The print job's items in print order, each bound to the print list column
// whose title is its shown name.
std::vector<PrintItem> LoadPrintItems(platform::ListView& printList);

// Fills the design window's item list (column 0 the row marker, columns 1
// to 11 the record's fields, the item number as row value) with the stored
// records of items 1 to nameCount in the stored print order, which is the
// order the job prints them in; without a stored order, in item-number
// order. The first row becomes current and carries the marker.
void LoadItemList(platform::ListView& itemList, int nameCount);

// The changes that store the item list: each row's record, the deletion of
// the records of extraNumber (a decimal text, may be empty) and of items 1
// to nameCount that no row holds, and the print order in row order. An
// empty list is stored as an empty print order.
std::vector<platform::SettingEdit> ItemListEdits(platform::ListView& itemList, int nameCount,
                                                 const std::string& extraNumber);
// Makes ItemListEdits in one rewrite of Settings.ini. False when it could
// not be written.
bool SaveItemList(platform::ListView& itemList, int nameCount, const std::string& extraNumber);

}  // namespace label
