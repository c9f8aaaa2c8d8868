// The label design window's print items: adding rows from the item names,
// the fields of the current row, moving and deleting rows, the font dialog,
// and the user items, which are columns of tGoods as well.
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "core/globals.h"
#include "core/translation.h"
#include "goods/goods_writes.h"
#include "goods/list_rows.h"
#include "goods/sql_text.h"
#include "goods/user_columns.h"
#include "label/design_tables.h"
#include "label/label_design_window.h"
#include "label/print_items.h"
#include "label/user_items.h"
#include "platform/captions.h"
#include "platform/dialogs.h"
#include "platform/list_view.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/units.h"

namespace label {
namespace {

using platform::MessageButtons;
using platform::MessageIcon;

// The code eventFilter hands to DeleteUserItem for the Delete key; DeleteUserItem does nothing for
// any other value.
constexpr int kDeleteKey = 46;

// The item record's fields in the order of the list's cells 1 to 11.
enum ItemCell {
  // Cell 0 holds the row marker, so the numbering starts at 1. LoadItemFields, ApplyItemFields and
  // the split record in AddItemFromNames all rely on this order.
  CellName = 1, CellX, CellY, CellWidth, CellHeight, CellFontName, CellFontSize, CellUnderline, CellStrikeOut,
  CellItalic, CellWeight,
};

// The caption for the notices and warnings in this file, looked up by key with its fallback text.
std::string Notice() { return core::Translated("ProjectWinInfoa", "提示"); }

// A notice has one OK button and the information icon.
void ShowNotice(const std::string& text) {
  platform::ShowMessage(text, Notice(), MessageButtons::Ok, MessageIcon::Information);
}

}  // namespace

// A change of current row marks that row and copies its cells into the edits. A double click adds
// a name as a row. Delete presses on both lists reach eventFilter. The arrow buttons move the
// current row only when a neighbour lies in that direction.
void LabelDesignWindow::ConnectItemHandlers() {
  platform::ListView* list = c_.PrintItemList;
  connect(list, &platform::ListView::ListEvent, this, [this, list](int event, int, int) {
    // Only current-row changes matter here, and the handler ignores the two row and column
    // arguments.
    if (event != platform::ListView::CurrentChanged) return;
    goods::MarkCurrentRow(*list);
    LoadItemFields();
  });
  connect(c_.ItemNameList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // The clicked entry is made current first because AddItemFromNames reads the current row, not
    // the clicked item.
    c_.ItemNameList->setCurrentItem(item);
    AddItemFromNames();
  });
  c_.ItemNameList->installEventFilter(this);
  list->installEventFilter(this);
  connect(c_.ItemUpButton, &QToolButton::clicked, this, [this, list] {
    // Row 0 has nothing above it, and -1 (no current row) fails the same test.
    if (list->CurrentRow() > 0) MoveItemRow(list->CurrentRow(), true);
  });
  connect(c_.ItemDownButton, &QToolButton::clicked, this, [this, list] {
    const int row = list->CurrentRow();
    // The last row cannot go down; with 3 rows, only rows 0 and 1 move.
    if (row >= 0 && row < list->RowCount() - 1) MoveItemRow(row, false);
  });
  connect(c_.FontButton, &QPushButton::clicked, this, [this] { ChooseItemFont(); });
  connect(c_.ApplyItemButton, &QPushButton::clicked, this, [this] { ApplyItemFields(); });
  connect(c_.AddUserItemButton, &QPushButton::clicked, this, [this] { AddUserItem(); });
}

bool LabelDesignWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only a Delete press acts, and the watched list picks what goes. On the name list a user item
  // may be deleted; on the print item list the current row is deleted.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // The key still reaches the list.
    if (watched == c_.ItemNameList) DeleteUserItem(kDeleteKey);
    if (watched == c_.PrintItemList) DeleteItemRow();
  }
  return QDialog::eventFilter(watched, event);
}

int LabelDesignWindow::NameColumn() {
  // The column is found by its translated title, not by CellName.
  return goods::FindColumnByTitle(*c_.PrintItemList, core::Translated("ProjectWinInfo13", "项目"));
}

bool LabelDesignWindow::RefuseComma(const std::string& text) {
  // Text with a comma is refused with a warning and true is returned, and callers stop on true.
  // Text without a comma passes with no message.
  if (text.find(',') == std::string::npos) return false;
  platform::ShowMessage(core::Translated("ProjectWinInfo23", "项目名称和字体名称中不能含有逗号“,”：") + "[" +
                            platform::ShownCellText(text) + "]",
                        Notice(), MessageButtons::Ok, MessageIcon::Warning);
  return true;
}

// ---- Names of the items ----

std::string LabelDesignWindow::ItemName(int position) const {
  const QListWidgetItem* item = c_.ItemNameList->item(position);
  // An index with no entry gives a null item and so an empty name.
  return item ? platform::FromQString(item->text()) : std::string();
}

int LabelDesignWindow::ItemNameCount() const { return c_.ItemNameList->count(); }

// ---- Print item rows ----

void LabelDesignWindow::AddItemFromNames() {
  const int entry = c_.ItemNameList->currentRow();
  if (entry < 0) return;
  const std::string name = ItemName(entry);
  // Item numbers are 1-based positions in the name list, so entry 0 becomes number 1. The number
  // is kept as the row's value.
  const int number = entry + 1;
  // A row with the same name or the same number blocks the add, so each name and each number
  // appears at most once in the list.
  if (ItemRowExists(name, number)) {
    ShowNotice(core::Translated("ProjectWinInfo12", "项目设置列表中已存在此项目，请直接设置！"));
    return;
  }
  // The record keeps its fields apart with commas.
  if (RefuseComma(name)) return;
  platform::ListView& list = *c_.PrintItemList;
  // There is one cell per column, and cell 0 (the marker) stays empty. The name is joined to
  // kNewItemRecord and split, so fields[0] lands in cell 1 and the rest follow in ItemCell order.
  std::vector<std::string> cells(list.ColumnCount());
  const std::vector<std::string> fields = SplitFields(name + kNewItemRecord);
  // The k < cells.size() bound drops fields beyond the last column. Columns with no field left
  // stay empty.
  for (size_t k = 1; k <= fields.size() && k < cells.size(); ++k) cells[k] = fields[k - 1];
  const int row = list.AddRow(std::move(cells), number);
  list.SetCurrentRow(row);
  // Item rows feed both the label and the layout preview, so both are redrawn.
  RedrawBothPreviews();
}

bool LabelDesignWindow::ItemRowExists(const std::string& name, int itemNumber) {
  const int column = NameColumn();
  const platform::ListView& list = *c_.PrintItemList;
  // A linear scan; an empty list gives false.
  for (int row = 0; row < list.RowCount(); ++row)
    if (list.CellText(row, column) == name || list.RowValue(row) == itemNumber) return true;
  return false;
}

void LabelDesignWindow::LoadItemFields() {
  const platform::ListView& list = *c_.PrintItemList;
  const int row = list.CurrentRow();
  // With no current row the edits keep their last text.
  if (row < 0) return;
  c_.Listname->SetText(list.CellText(row, CellName));
  c_.Xcoordinate->SetText(list.CellText(row, CellX));
  c_.Ycoordinate->SetText(list.CellText(row, CellY));
  c_.Wcoordinate->SetText(list.CellText(row, CellWidth));
  c_.Hcoordinate->SetText(list.CellText(row, CellHeight));
  c_.FType->SetText(list.CellText(row, CellFontName));
  c_.FSize->SetText(list.CellText(row, CellFontSize));
  c_.FUnline->SetText(list.CellText(row, CellUnderline));
  c_.FStrikeOut->SetText(list.CellText(row, CellStrikeOut));
  c_.FItalic->SetText(list.CellText(row, CellItalic));
  // The weight cell holds a number, which WeightEntryIndex turns back into a combo position.
  c_.FWeight->setCurrentIndex(WeightEntryIndex(list.CellText(row, CellWeight)));
  // The apply button's caption names the item just loaded, read back from the name edit.
  platform::SetCaptionToControl(c_.ApplyItemButton,
                                platform::ToQString(core::Translated("ProjectWinInfo14", "设置当前项目") + "[" +
                                                    c_.Listname->Text() + "]"));
}

int LabelDesignWindow::WeightEntryIndex(const std::string& text) {
  const double weight = platform::ParseLeadingNumber(text);
  for (size_t position = 0; position < kWeightEntries.size(); ++position)
    if (std::abs(kWeightEntries[position].value - weight) <= 1e-7) return static_cast<int>(position);
  return 0;
}

void LabelDesignWindow::ApplyItemFields() {
  platform::ListView& list = *c_.PrintItemList;
  const int row = list.CurrentRow();
  if (row >= 0) {
    // The weight goes into its cell as the combo entry's value, not its shown text.
    const std::pair<int, std::string> cells[] = {
        {CellName, c_.Listname->Text()},
        {CellX, c_.Xcoordinate->Text()},
        {CellY, c_.Ycoordinate->Text()},
        {CellWidth, c_.Wcoordinate->Text()},
        {CellHeight, c_.Hcoordinate->Text()},
        {CellFontName, c_.FType->Text()},
        {CellFontSize, c_.FSize->Text()},
        {CellUnderline, c_.FUnline->Text()},
        {CellStrikeOut, c_.FStrikeOut->Text()},
        {CellItalic, c_.FItalic->Text()},
        {CellWeight, std::to_string(ComboValue(c_.FWeight, c_.FWeight->currentIndex()))},
    };
    // Every text is checked before any cell is written, so one comma leaves the row unchanged and
    // also skips the redraw.
    for (const auto& [column, text] : cells)
      if (RefuseComma(text)) return;
    for (const auto& [column, text] : cells) list.SetCellText(row, column, text);
  }
  // The previews are redrawn even when there is no current row.
  RedrawBothPreviews();
}

void LabelDesignWindow::MoveItemRow(int row, bool up) {
  platform::ListView& list = *c_.PrintItemList;
  const int target = up ? row - 1 : row + 1;
  // Rows out of range or a target past either end do nothing; row 0 moved up gives target -1.
  if (row < 0 || row >= list.RowCount() || target < 0 || target >= list.RowCount()) return;
  // The two rows trade places: the same as taking the row out and putting
  // it back one place further.
  const int64_t value = list.RowValue(row);
  // Row values are item numbers, and they trade places along with the cells, so each number stays
  // with its name.
  list.SetRowValue(row, list.RowValue(target));
  list.SetRowValue(target, value);
  // Column 0, the marker column, is not swapped.
  for (int column = 1; column < list.ColumnCount(); ++column) {
    const std::string text = list.CellText(row, column);
    list.SetCellText(row, column, list.CellText(target, column));
    list.SetCellText(target, column, text);
  }
  // The moved row stays current at its new place and is scrolled into view.
  list.SetCurrentRow(target);
  list.scrollTo(list.model()->index(target, 0));
  DrawLabelPreview();
}

void LabelDesignWindow::DeleteItemRow() {
  platform::ListView& list = *c_.PrintItemList;
  const int row = list.CurrentRow();
  if (row >= 0) {
    // The view moves its current row while the row goes; marked then, the
    // marker would stay on a row that moves up after it.
    const QSignalBlocker quiet(list);
    list.DeleteRow(row);
    // SaveDesignSettings reads this flag to ask before storing a list the user emptied.
    itemRowsDeleted_ = true;
  }
  if (list.RowCount() > 0) {
    // The row above the deleted one becomes current, or row 0 when the first row went; deleting
    // row 3 selects row 2.
    const int current = row > 0 ? row - 1 : 0;
    {
      // With signals blocked the CurrentChanged handler does not run, so the marking and field
      // loading below happen once, on the row chosen here.
      const QSignalBlocker quiet(list);
      list.SetCurrentRow(current);
    }
    goods::MarkCurrentRow(list);
    LoadItemFields();
    list.scrollTo(list.model()->index(current, 0));
  }
  RedrawBothPreviews();
}

void LabelDesignWindow::ChooseItemFont() {
  // A font can only be chosen with a current row and a loaded item name.
  if (c_.PrintItemList->CurrentRow() < 0 || c_.Listname->Text().empty()) return;
  platform::FontSpec font;
  font.faceName = c_.FType->Text();
  // The dialog starts from the edits. The size is cut to whole points, and each style is on only
  // when its edit reads exactly "1".
  font.points = platform::Trunc(platform::ParseLeadingNumber(c_.FSize->Text()));
  font.italic = c_.FItalic->Text() == "1";
  font.underline = c_.FUnline->Text() == "1";
  font.strikeOut = c_.FStrikeOut->Text() == "1";
  // A cancelled dialog leaves the edits as they were.
  if (!platform::Dialogs()->FontDialog(&font)) return;
  if (RefuseComma(font.faceName)) return;
  // Only the edits change, and the weight combo is left alone; the row takes the new values when
  // the fields are applied.
  c_.FType->SetText(font.faceName);
  c_.FSize->SetText(std::to_string(platform::Trunc(font.points)));
  c_.FItalic->SetText(font.italic ? "1" : "0");
  c_.FUnline->SetText(font.underline ? "1" : "0");
  c_.FStrikeOut->SetText(font.strikeOut ? "1" : "0");
}

// ---- User items ----

bool LabelDesignWindow::ListBoxHasItem(const std::string& text, QListWidget* list) {
  // Compares exact text and returns at the first match. Pending messages are processed after each
  // comparison.
  for (int i = 0; i < list->count(); ++i) {
    const bool found = platform::FromQString(list->item(i)->text()) == text;
    platform::ProcessPendingMessages();
    if (found) return true;
  }
  return false;
}

void LabelDesignWindow::ReportColumnChange(ColumnChange change, const std::string& heading,
                                           const std::string& name) {
  // A failed settings write is reported on its own first. The notice then gives the heading, the
  // name and success or failure.
  if (change == ColumnChange::SettingsFailed) ReportFailedSettingsWrite();
  const std::string result = change == ColumnChange::Done ? core::Translated("ProjectWinInfo17", "成功！")
                                                          : core::Translated("ProjectWinInfo18", "失败！");
  // Only a database failure with a shared connection adds that connection's nothing-saved message.
  ShowNotice(heading + "[" + name + "]" + result +
             (change == ColumnChange::DatabaseFailed && core::SharedGoodsConnection
                  ? "\r\n" + goods::NothingSavedMessage(*core::SharedGoodsConnection)
                  : std::string()));
}

void LabelDesignWindow::AddUserItem() {
  const std::string title = core::Translated("ProjectWinInfo16", "项目增加");
  std::string typed;
  if (!platform::Dialogs()->InputText(core::Translated("ProjectWinInfo15", "请输入需要增加的项目："), title, &typed)) return;
  // The typed text is trimmed. An empty name, one already in the name list or one already naming a
  // user column ends with no message.
  const std::string name = goods::TrimItemName(typed);
  if (name.empty() || ListBoxHasItem(name, c_.ItemNameList) || goods::NamesUserColumn(name)) return;
  // A list column of that title in any language, or a column of tGoods'
  // own, exists already: the lists would show it beside a column of the
  // same title. A column that no item lists is taken over with its data.
  if (goods::IsListTitle(name) || goods::IsBuiltInGoodsColumn(name)) {
    platform::ShowMessage(
        core::Translated("ProjectWinInfo30", "此名称已是商品资料中的列名，不能作为项目名称：") + "[" +
            platform::ShownCellText(name) + "]",
        Notice(),
        MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  // The name becomes a column of tGoods, a line of Settings.ini and a field of the item record.
  if (!goods::IsUsableColumnName(name)) {
    platform::ShowMessage(
        core::Translated("ProjectWinInfo45", "项目名称中不能含有控制字符或无法识别的字符：") + "[" +
            platform::ShownCellText(name) + "]",
        Notice(),
        MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  if (RefuseComma(name)) return;

  // added starts as the trimmed name. AddUserItemColumn may write back a different name, and that
  // one is listed and reported.
  std::string added = name;
  const ColumnChange change = AddUserItemColumn(core::SharedGoodsConnection, name, &added);
  if (change == ColumnChange::Done) {
    // On success the new name goes to the end of the list and is selected.
    c_.ItemNameList->addItem(platform::ToQString(added));
    c_.ItemNameList->setCurrentRow(c_.ItemNameList->count() - 1);
  }
  ReportColumnChange(change, title, added);
}

void LabelDesignWindow::DeleteUserItem(int keyCode) {
  // Only kDeleteKey acts, as passed by eventFilter.
  if (keyCode != kDeleteKey) return;
  const int entry = c_.ItemNameList->currentRow();
  if (entry < 0) return;
  const std::string name = ItemName(entry);
  // Only user columns can be deleted; built-in names end with no message.
  if (!goods::IsUserColumn(name)) return;
  const std::string title = core::Translated("ProjectWinInfo22", "删除项目");
  const int answer = platform::ShowMessage(core::Translated("ProjectWinInfo19", "确定要删除项目") + "[" +
                                               platform::ShownCellText(name) + "]" +
                                               core::Translated("ProjectWinInfo20", "吗？") + "\r\n" +
                                               core::Translated("ProjectWinInfo21", "删除项目的同时将删除项目所对应的全部数据！"),
                                           title, MessageButtons::YesNo, MessageIcon::Question);
  if (answer != platform::AnswerYes) return;

  // The column and its data go only after a Yes.
  const ColumnChange change = DeleteUserItemColumn(core::SharedGoodsConnection, name);
  if (change == ColumnChange::Done) {
    // Rows go before the name entry, so RemoveItemRowsByName can still find the name's position.
    RemoveItemRowsByName(name);
    // takeItem gives up ownership of the entry, so it is deleted here.
    delete c_.ItemNameList->takeItem(entry);
    // The last name becomes current.
    c_.ItemNameList->setCurrentRow(c_.ItemNameList->count() - 1);
  }
  ReportColumnChange(change, title, name);
}

void LabelDesignWindow::RemoveItemRowsByName(const std::string& name) {
  platform::ListView& list = *c_.PrintItemList;
  const int column = NameColumn();
  std::string deletedNumber;
  for (int row = 0; row < list.RowCount(); ++row) {
    if (list.CellText(row, column) != name) continue;
    // The deleted row's number is kept as text for SaveItemList.
    deletedNumber = std::to_string(list.RowValue(row));
    // DeleteItemRow works on the current row, so the match is made current first.
    list.SetCurrentRow(row);
    DeleteItemRow();
    break;  // names are unique in the list
  }
  // The later user items move one number down in the list, as their stored
  // records did with the name, so that each record stays with its name.
  const int nameCount = ItemNameCount();
  int removedNumber = 0;
  // The search starts after the built-in names, so only a user item gets a number, which is
  // position + 1 as in AddItemFromNames.
  for (int position = kBuiltInItemCount; position < nameCount && removedNumber == 0; ++position)
    if (ItemName(position) == name) removedNumber = position + 1;
  bool stored = true;
  // Removing number 12 of 14 names turns rows numbered 13 and 14 into 12 and 13. Rows up to 12 and
  // any above nameCount stay as they are.
  if (removedNumber > 0)
    for (int row = 0; row < list.RowCount(); ++row)
      if (list.RowValue(row) > removedNumber && list.RowValue(row) <= nameCount)
        list.SetRowValue(row, list.RowValue(row) - 1);
  if (!deletedNumber.empty()) {
    // The list is saved now, with the old name count and the deleted number. A failed save is
    // reported once, below.
    stored = SaveItemList(list, nameCount, deletedNumber) && stored;
    // An emptied list is stored already: OK need not ask about it.
    if (stored && list.RowCount() == 0) itemRowsDeleted_ = false;
  }
  if (!stored) ReportFailedSettingsWrite();
}

}  // namespace label
