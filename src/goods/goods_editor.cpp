// The goods editor window: one tGoods row added or modified.
#include "goods/goods_editor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/translation.h"
#include "goods/editor_support.h"
#include "goods/goods_writes.h"
#include "goods/list_fill.h"
#include "goods/list_queries.h"
#include "goods/list_rows.h"
#include "goods/sql_text.h"
#include "goods/user_columns.h"
#include "platform/captions.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {

using core::TranslateText;
using platform::FromQString;
using platform::Gbk;
using platform::ToQString;

namespace {

// The fixed fields: caption, editor place, bound column.
struct FieldSpec {
  // The caption's key, text and place: the key is looked up on translation with the designed text
  // as fallback, and the place is where the label stands before its column is fitted.
  DesignedCaption caption;
  // Where this field's editor stands; the Ingredients editor is the only one taller than one line.
  QRect editor;
  // The tGoods column this field reads from and writes to, in both the insert and the update
  // statements.
  const char* column;
};

// Indexed by the Field values throughout (kFields[field]), so the entries must stay in the order
// of that enum; the insert walks all of them from Number, the update from Name on.
const FieldSpec kFields[GoodsEditorWindow::kFieldCount] = {
    {{"ProduWinLabel1", "编号：", {20, 20, 54, 20}}, {78, 20, 338, 20}, "item_no"},
    {{"ProduWinLabel2", "品名：", {20, 44, 54, 20}}, {78, 44, 338, 20}, "item_name"},
    {{"ProduWinLabel3", "条码：", {20, 68, 54, 20}}, {78, 68, 280, 20}, "item_subno"},
    {{"ProduWinLabel4", "配料：", {20, 92, 54, 20}}, {78, 92, 338, 56}, "item_supoth"},
    {{"ProduWinLabel5", "价格：", {20, 152, 54, 20}}, {78, 152, 72, 20}, "item_salpri"},
    {{"ProduWinLabel6", "标准号：", {154, 152, 60, 20}}, {218, 152, 198, 20}, "item_proarea"},
    {{"ProduWinLabel7", "净重：", {20, 176, 54, 20}}, {78, 176, 72, 20}, "item_netwei"},
    {{"ProduWinLabel8", "保质期：", {154, 176, 60, 20}}, {218, 176, 66, 20}, "item_period"},
};

// Kept in labels_ one past the fixed fields; its editor is the class combo placed beside it in the
// constructor.
const DesignedCaption kClassLabel = {"ProduWinLabel9", "品类：", {288, 176, 52, 20}};

// The width handed to NextGoodsNumber when a new goods number is proposed.
constexpr int kNumberWidth = 5;
// The width handed to MakeEan13FromNumber both when a new goods is prepared and when "生成" is
// pressed.
constexpr int kBarcodeDataWidth = 12;

// Joins what part gives for each user field first..last (1-based).
template <typename Part>
std::string JoinUserFields(const std::vector<GoodsEditorWindow::UserField>& fields, size_t first, size_t last,
                           const std::string& separator, Part part) {
  std::string out;
  // The bounds stop the loop at once when first is 0 and cut last to the fields there are: with
  // four fields, first 2 and last 9 give part(field 2), separator, part(field 3), separator,
  // part(field 4).
  for (size_t k = first; k >= 1 && k <= last && k <= fields.size(); ++k) {
    // Lets pending window messages run between fields, so a long list of user fields does not
    // freeze the window.
    platform::ProcessPendingMessages();
    // The separator goes only between parts, never before the first or after the last.
    if (k > first) out += separator;
    out += part(fields[k - 1]);
  }
  return out;
}

}  // namespace

// Only widgets are built here; the database, translation, class list and user fields come later in
// OnGoodsEditorCreated.
GoodsEditorWindow::GoodsEditorWindow(QWidget* parent)
    : EditorWindow(parent, "ProduWinInfoa", "提示", "GoodsEditorWindow", QSize(440, 300)) {
  // The page's class as the program-wide state gives it; the page sets it
  // exactly (a class with an empty number included) through SetCallerClass.
  const std::string& selected = core::SelectedClassNumber;
  // The translated "全部" entry stands for all classes, not for a class, so it leaves callerClass_
  // empty, as an empty selection does.
  if (!selected.empty() && selected != TranslateText("ProduWinInfo5", Gbk("全部"))) callerClass_ = selected;
  for (int i = 0; i < kFieldCount; ++i) {
    labels_[i] = new QLabel(ToQString(Gbk(kFields[i].caption.text)), this);
    labels_[i]->setGeometry(kFields[i].caption.place);
    // The ingredients get a plain text editor; every other fixed field is a line edit, which is
    // why FieldText and SetFieldText cast by field.
    if (i == Ingredients) {
      ingredientsEdit_ = new QPlainTextEdit(this);
      // Tab moves on to the next field, as from every other field.
      ingredientsEdit_->setTabChangesFocus(true);
      editors_[i] = ingredientsEdit_;
    } else {
      editors_[i] = new QLineEdit(this);
    }
    editors_[i]->setGeometry(kFields[i].editor);
  }
  // The cast holds because Number is never the Ingredients field.
  numberEdit_ = static_cast<QLineEdit*>(editors_[Number]);
  labels_[kFieldCount] = new QLabel(ToQString(Gbk(kClassLabel.text)), this);
  labels_[kFieldCount]->setGeometry(kClassLabel.place);
  classCombo_ = new QComboBox(this);
  classCombo_->setGeometry(344, 176, 72, 20);
  // activated is emitted only when the user picks an entry, so the setCurrentIndex calls in
  // SelectClass never run OnGoodsClassSelected.
  connect(classCombo_, &QComboBox::activated, this, [this](int entry) { OnGoodsClassSelected(entry); });

  // The classes behind the combo: one row per class, its current row the
  // class that is saved.
  classComboList_ = new platform::ListView(this);
  // Zero size and hidden: the list only stores the classes, and each combo entry's item data is
  // the row index into it.
  classComboList_->setGeometry(0, 0, 0, 0);
  // A first column of width 0 precedes the class number and class name columns.
  classComboList_->AddColumn("", 0);
  classComboList_->AddColumn(Gbk("品类编号"), 60);
  classComboList_->AddColumn(Gbk("品类名称"), 80);
  classComboList_->hide();

  AddSeparator(this, {2, 213, 430, 1});

  // Starts with height 0; AddUserFieldEditors sizes it to the user fields it adds.
  userFieldPanel_ = new QWidget(this);
  userFieldPanel_->setGeometry(20, 230, 396, 0);
  // The template caption and edit are never shown: AddUserFieldEditors copies their geometry for
  // each user field row.
  templateCaption_ = new QLabel(ToQString(Gbk("标签")), userFieldPanel_);
  templateCaption_->setGeometry(0, 0, 86, 20);
  templateCaption_->hide();
  templateEdit_ = new QLineEdit(userFieldPanel_);
  templateEdit_->setGeometry(90, 0, 306, 20);
  templateEdit_->hide();
  userFieldPanel_->hide();

  // buttons_[0..2] are the bottom row (new, OK, cancel) and buttons_[3] is "生成" beside the
  // barcode, which is why later code moves and orders only the first three at the bottom.
  AddButtons(
      {{"ProduWinButon1", "新增(&N)", {20, 230, 86, 24}},
       {"ProduWinButon2", "确定(&O)", {243, 230, 86, 24}},
       {"ProduWinButon3", "取消(&C)", {331, 230, 86, 24}},
       {"ProduWinButon4", "生成", {358, 68, 58, 20}}},
      [this] { NewGoods(); }, [this](bool closeAfter) { return SaveGoods(closeAfter); });
  // "生成" gets its handler here; AddButtons is given only the new and save actions.
  connect(buttons_[3], &QPushButton::clicked, this, [this] { GenerateBarcode(); });
}

std::string GoodsEditorWindow::FieldText(Field field) const {
  if (field == Ingredients) return FromQString(ingredientsEdit_->toPlainText());
  return FromQString(static_cast<QLineEdit*>(editors_[field])->text());
}

void GoodsEditorWindow::SetFieldText(Field field, const std::string& text) {
  if (field == Ingredients)
    ingredientsEdit_->setPlainText(ToQString(text));
  else
    static_cast<QLineEdit*>(editors_[field])->setText(ToQString(text));
}

// The order matters: the connection must be open before the class list and the goods number are
// read, and the user field editors must exist before captions are cut and tab stops are ordered so
// they are included. False leaves the editor without a database after OpenGoodsDatabaseOrReport
// has reported the failure.
bool GoodsEditorWindow::OnGoodsEditorCreated() {
  if (!OpenGoodsDatabaseOrReport(editorConnection_)) return false;
  TranslateGoodsEditor();
  FillClassList(editorConnection_, *classComboList_, ClassListQuery('b'), classCombo_, true);
  AddUserFieldEditors();
  // A caption too long for the fixed window is cut to its control.
  platform::CutCaptionsToControls(this);
  OrderTabStops();
  PrepareGoodsEditor();
  return true;
}

void GoodsEditorWindow::OrderTabStops() {
  // Tab follows the fields as they stand: the barcode's "生成" beside it,
  // the user fields under the class, the buttons last.
  std::vector<QWidget*> order = {editors_[Number], editors_[Name], editors_[Barcode], buttons_[3]};
  // Relies on Ingredients through ShelfLife following Barcode in the Field enum, so they come
  // right after "生成".
  for (int field = Ingredients; field < kFieldCount; ++field) order.push_back(editors_[field]);
  order.push_back(classCombo_);
  for (const UserField& field : userFields_) order.push_back(field.edit);
  order.insert(order.end(), buttons_.begin(), buttons_.begin() + 3);
  // Chains each widget to the next: with two user fields tab runs number, name, barcode, 生成, the
  // five remaining fields, class, user field 1, user field 2, new, OK, cancel.
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void GoodsEditorWindow::TranslateGoodsEditor() {
  for (int i = 0; i < kFieldCount; ++i)
    labels_[i]->setText(ToQString(TranslateText(kFields[i].caption.key, FromQString(labels_[i]->text()))));
  labels_[kFieldCount]->setText(ToQString(TranslateText(kClassLabel.key, FromQString(labels_[kFieldCount]->text()))));
  // The captions stand in three columns: at the left, beside the price and
  // beside the shelf life.
  std::vector<std::pair<QWidget*, QWidget*>> columns[3];
  for (int i = 0; i < kFieldCount; ++i)
    columns[kFields[i].caption.place.x() == 20 ? 0 : 1].emplace_back(labels_[i], editors_[i]);
  columns[2].emplace_back(labels_[kFieldCount], classCombo_);
  for (const auto& column : columns) FitCaptionColumn(column);
  TranslateButtons();
  core::TranslateListColumns(*classComboList_, "a");
}

void GoodsEditorWindow::AddUserFieldEditors() {
  const std::string settings = core::SettingsPath();
  const double listNumber =
      std::trunc(platform::ParseLeadingNumber(platform::ReadSetting(settings, "Addlisttext", "Listnumber", "0")));
  // The negated test also turns away a value that is not a number, as well as zero and negatives.
  if (!(listNumber > 0)) return;
  // A damaged file must not make thousands of fields.
  const int n = listNumber > goods::kMaxUserColumns ? goods::kMaxUserColumns : static_cast<int>(listNumber);
  const QRect caption = templateCaption_->geometry();
  const QRect edit = templateEdit_->geometry();
  int panelHeight = 0;
  for (int i = 1; i <= n; ++i) {
    const std::string name = platform::ReadSetting(settings, "Addlisttext", "List" + std::to_string(i), "");
    // An empty name keeps its row free; a name that cannot be a column is
    // not one of the goods columns either.
    if (!IsUsableColumnName(name)) continue;
    auto* captionCopy = new QLabel(ToQString(name + Gbk("：")), userFieldPanel_);
    // Rows are placed by their setting number i, not by how many were added: with a 20-high
    // template at y 0, List3 sits at 48 even when List2 was skipped.
    captionCopy->setGeometry(caption.x(), caption.y() + (i - 1) * (caption.height() + 4), caption.width(),
                             caption.height());
    auto* editCopy = new QLineEdit(userFieldPanel_);
    editCopy->setGeometry(edit.x(), edit.y() + (i - 1) * (edit.height() + 4), edit.width(), edit.height());
    // Numbers follow the fields actually added: if List1 is empty and List2 names a column, that
    // field gets 10001.
    const int number = 10000 + static_cast<int>(userFields_.size()) + 1;
    editCopy->setObjectName(QString::number(number));
    // Ends as the bottom of the last added caption, for example 68 when List3 is the last one.
    panelHeight = captionCopy->y() + captionCopy->height();
    captionCopy->show();
    editCopy->show();
    // The setting's name is stored as the column the field reads from and writes to.
    userFields_.push_back({number, name, captionCopy, editCopy});
  }
  std::vector<std::pair<QWidget*, QWidget*>> column;
  for (const UserField& field : userFields_) column.emplace_back(field.caption, field.edit);
  FitCaptionColumn(column);
  // With fields at panel y 230 and height 68, the bottom buttons move to 230 + 68 + 16 = 314 and
  // the window grows by 84; with no fields nothing moves and the window keeps its size.
  const int gap = userFields_.empty() ? 0 : 16;
  userFieldPanel_->resize(userFieldPanel_->width(), panelHeight);
  const int buttonsTop = userFieldPanel_->y() + panelHeight + gap;
  for (int i = 0; i < 3; ++i) buttons_[i]->move(buttons_[i]->x(), buttonsTop);
  setFixedSize(width(), height() + panelHeight + gap);
  userFieldPanel_->setVisible(!userFields_.empty());
}

std::string GoodsEditorWindow::CurrentClassNumber() {
  // The class number at the hidden list's current row, which SelectClass and OnGoodsClassSelected
  // keep in step with the combo.
  return CellUnderTitle(*classComboList_, classComboList_->CurrentRow(), "MainWinListVewb1", Gbk("品类编号"));
}

// The first hidden-list row with that class number, or -1 when none has it.
int GoodsEditorWindow::ClassRowOf(const std::string& classNumber) {
  for (int row = 0; row < classComboList_->RowCount(); ++row)
    if (CellUnderTitle(*classComboList_, row, "MainWinListVewb1", Gbk("品类编号")) == classNumber) return row;
  return -1;
}

void GoodsEditorWindow::SelectClass(const std::optional<std::string>& classNumber, bool keepAbsent) {
  // The class is chosen by its number alone: a class without a name matches too.
  int row = classNumber ? ClassRowOf(*classNumber) : -1;
  if (row < 0 && classNumber && keepAbsent) {
    // A class that is gone (or none at all) stays the goods' class: an entry
    // of its own shows it, and saving keeps it.
    const int column = FindColumnByTitle(*classComboList_, TranslateText("MainWinListVewb1", Gbk("品类编号")));
    // Sized to hold the number column even when the list has fewer columns; when no column carries
    // the title, the added row has no cells filled.
    std::vector<std::string> cells(static_cast<size_t>(std::max(classComboList_->ColumnCount(), column + 1)));
    if (column >= 0) cells[static_cast<size_t>(column)] = *classNumber;
    row = classComboList_->AddRow(std::move(cells), 0);
    classCombo_->addItem(ToQString(*classNumber), row);
  }
  int chosen = -1;
  // Finds the combo entry whose item data is that row; a row of -1 or one not in the combo falls
  // back to the first entry, and an empty combo leaves -1, clearing both the combo and the list's
  // current row.
  for (int entry = 0; entry < classCombo_->count() && chosen < 0; ++entry)
    if (classCombo_->itemData(entry).toInt() == row) chosen = entry;
  if (chosen < 0 && classCombo_->count() > 0) chosen = 0;
  classCombo_->setCurrentIndex(chosen);
  classComboList_->SetCurrentRow(chosen < 0 ? -1 : classCombo_->itemData(chosen).toInt());
}

void GoodsEditorWindow::LoadUserFields(const platform::Recordset& record) {
  for (UserField& field : userFields_) {
    platform::ProcessPendingMessages();
    // Each user field reads the column named by its setting from the record's current row.
    field.edit->setText(ToQString(record.Field(field.column)));
  }
}

void GoodsEditorWindow::ClearUserFields() {
  for (UserField& field : userFields_) {
    platform::ProcessPendingMessages();
    field.edit->clear();
  }
}

std::string GoodsEditorWindow::BuildUserFieldSetList(size_t first, size_t last, const std::string& separator) const {
  return JoinUserFields(userFields_, first, last, separator, [](const UserField& field) {
    // Each user field gives its column set to its typed text, so a range of one field yields one
    // assignment for UpdateGoodsRow.
    return QuotedColumn(field.column) + "=" + SqlLiteral(FromQString(field.edit->text()));
  });
}

std::string GoodsEditorWindow::BuildUserFieldColumnList(size_t first, size_t last, const std::string& separator) const {
  return JoinUserFields(userFields_, first, last, separator,
                        [](const UserField& field) { return QuotedColumn(field.column); });
}

std::string GoodsEditorWindow::BuildUserFieldValueList(size_t first, size_t last, const std::string& separator) const {
  return JoinUserFields(userFields_, first, last, separator,
                        [](const UserField& field) { return SqlLiteral(FromQString(field.edit->text())); });
}

void GoodsEditorWindow::PrepareGoodsEditor() {
  loaded_.reset();
  // In modify mode the number, name, barcode and class come from the caller list's current row;
  // the other fields are read from the database record that row picks.
  if (core::EditorMode == core::kEditorModify) {
    std::string classNumber;
    int64_t id = 0;
    if (platform::ListView* caller = core::EditorCallerList) {
      const int row = caller->CurrentRow();
      if (row >= 0) id = caller->RowValue(row);
      SetFieldText(Number, CellUnderTitle(*caller, row, "MainWinListVewc1", Gbk("商品编号")));
      SetFieldText(Name, CellUnderTitle(*caller, row, "MainWinListVewc2", Gbk("品名")));
      SetFieldText(Barcode, CellUnderTitle(*caller, row, "MainWinListVewc4", Gbk("条码")));
      classNumber = CellUnderTitle(*caller, row, "MainWinListVewc3", Gbk("品类"));
    }
    // The goods of the row the user picked, whatever its number shows as.
    const std::string condition = PickedRecordCondition(id);
    std::string ingredients;
    if (auto records = editorConnection_.RunQuery("select * from tGoods where " + condition)) {
      // Each matching row overwrites the fields, so if several match, the last one read is what
      // shows.
      for (; !records->IsEnd(); records->MoveNext()) {
        ingredients = records->Field("item_supoth");
        SetFieldText(Ingredients, ingredients);
        // A number shows with two decimals; any other price as it stands.
        const std::string price = records->Field("item_salpri");
        // A stored "12.5" shows as "12.50" and the snapshot records "12.50", so a price left
        // untouched is not rewritten and the row keeps "12.5".
        SetFieldText(Price, IsNumberText(price) ? platform::FormatNumber(platform::ParseLeadingNumber(price), 2) : price);
        SetFieldText(StandardNumber, records->Field("item_proarea"));
        SetFieldText(NetContent, records->Field("item_netwei"));
        SetFieldText(ShelfLife, records->Field("item_period"));
        LoadUserFields(*records);
      }
    }
    // Keeps the row's class even when it is no longer in the class list, so saving writes back the
    // same number.
    SelectClass(classNumber, true);
    // What the window shows now is what the row holds: only what the user
    // changes is written back.
    loaded_ = Snapshot();
    loaded_->condition = condition;
    // The ingredients as read from the database, beside the shown text, so IngredientsToStore can
    // compare the stored, the loaded and the typed text.
    loaded_->storedIngredients = ingredients;
    setWindowTitle(ToQString(TranslateText("ProduWinTitle1", Gbk("商品设置 －> 修改商品"))));
    auto& name = static_cast<QLineEdit&>(FieldEditor(Name));
    name.selectAll();
    // In modify mode the number cannot change, since the update never writes item_no.
    numberEdit_->setReadOnly(true);
    name.setFocus();
    return;
  }
  setWindowTitle(ToQString(TranslateText("ProduWinTitle2", Gbk("商品设置 －> 新增商品"))));
  // A new goods takes the caller's class, and falls back to the first class when that class is not
  // in the list.
  SelectClass(callerClass_, false);
  ClearUserFields();
  // The proposed number depends on the selected class, so the class is chosen before this line.
  SetFieldText(Number, NextGoodsNumber(editorConnection_, "tGoods", kNumberWidth, "item_no", CurrentClassNumber()));
  SetFieldText(Barcode, MakeEan13FromNumber(FieldText(Number), kBarcodeDataWidth));
  SetFieldText(Price, "0.00");
  numberEdit_->setReadOnly(false);
  numberEdit_->setFocus();
}

GoodsEditorWindow::Shown GoodsEditorWindow::Snapshot() {
  Shown shown;
  // User field texts are recorded in userFields_ order, the same order UpdateGoodsRow compares
  // them in.
  for (int field = 0; field < kFieldCount; ++field) shown.fields[field] = FieldText(Field(field));
  shown.classNumber = CurrentClassNumber();
  for (const UserField& field : userFields_) shown.userFields.push_back(FromQString(field.edit->text()));
  return shown;
}

void GoodsEditorWindow::OnGoodsClassSelected(int entry) {
  if (entry < 0 || entry >= classCombo_->count()) return;
  classComboList_->SetCurrentRow(classCombo_->itemData(entry).toInt());
  // A typed number or barcode is kept when the class changes; only empty ones are filled from the
  // new class.
  if (FieldText(Number).empty())
    SetFieldText(Number, NextGoodsNumber(editorConnection_, "tGoods", kNumberWidth, "item_no", CurrentClassNumber()));
  if (FieldText(Barcode).empty()) GenerateBarcode();
}

void GoodsEditorWindow::GenerateBarcode() {
  const std::string barcode = MakeEan13FromNumber(FieldText(Number), kBarcodeDataWidth);
  // An empty result keeps the barcode already shown.
  if (!barcode.empty()) SetFieldText(Barcode, barcode);
}

std::string GoodsEditorWindow::GoodsNamesOf(const std::string& number) {
  std::vector<std::string> names;
  if (auto records = editorConnection_.RunQuery("select [item_name] from tGoods where [item_no]=" + SqlLiteral(number)))
    for (; !records->IsEnd(); records->MoveNext())
      if (std::find(names.begin(), names.end(), records->Field(0)) == names.end()) names.push_back(records->Field(0));
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : core::ListSeparator()) + platform::ShownCellText(name);
  return joined;
}

std::string GoodsEditorWindow::IngredientsToStore() const {
  const std::string typed = FieldText(Ingredients);
  // Without a loaded row (adding), the typed text is stored as it stands.
  return loaded_ ? platform::KeepLineBreaks(loaded_->storedIngredients, loaded_->fields[Ingredients], typed) : typed;
}

RecordWrite GoodsEditorWindow::UpdateGoodsRow(const std::string& condition, bool modifying) {
  // A field the user left as loaded is not written: the row keeps what it
  // holds, byte for byte (a price "12.5", a class that is gone).
  const std::string classNumber = CurrentClassNumber();
  std::vector<std::string> assignments;
  // Starts after Number, which is never updated; loaded_ is read only when modifying, which
  // SaveGoods sets only when loaded_ exists.
  for (int field = Name; field < kFieldCount; ++field)
    if (!modifying || FieldText(Field(field)) != loaded_->fields[field])
      assignments.push_back(std::string("[") + kFields[field].column + "]=" +
                            SqlLiteral(field == Ingredients && modifying ? IngredientsToStore() : FieldText(Field(field))));
  // An overwrite confirmed while adding writes every field and the class; a modification writes
  // the class only when the shown class differs from the loaded one.
  if (!modifying || classNumber != loaded_->classNumber) assignments.push_back("[item_clsno]=" + SqlLiteral(classNumber));
  for (size_t k = 1; k <= userFields_.size(); ++k)
    if (!modifying || FromQString(userFields_[k - 1].edit->text()) != loaded_->userFields[k - 1])
      assignments.push_back(BuildUserFieldSetList(k, k, ","));
  std::string joined;
  for (const std::string& assignment : assignments) joined += (joined.empty() ? "" : ",") + assignment;
  // Nothing changed: the row is left untouched and counted as written.
  if (joined.empty()) return RecordWrite::Written;
  // The picked record, by its ID; goods of a number confirmed as overwritten, by the number.
  if (modifying) return WriteOneRecord(editorConnection_, "update tGoods set " + joined + " where " + condition + ";");
  // An overwrite updates every row that has the number; its bool result is mapped to Written or
  // Failed, and only WriteOneRecord can report Gone.
  return UpdateRows(editorConnection_, "tGoods", joined, condition) ? RecordWrite::Written : RecordWrite::Failed;
}

bool GoodsEditorWindow::InsertGoodsRow() {
  std::string columns, values;
  // Columns and values are appended in the same order, so the n-th value lands in the n-th column:
  // the eight fields, the class, then the user fields.
  for (int field = Number; field < kFieldCount; ++field) {
    columns += std::string("[") + kFields[field].column + "],";
    values += SqlLiteral(FieldText(Field(field))) + ",";
  }
  columns += "[item_clsno]";
  values += SqlLiteral(CurrentClassNumber());
  if (const size_t count = userFields_.size(); count > 0) {
    columns += "," + BuildUserFieldColumnList(1, count, ",");
    values += "," + BuildUserFieldValueList(1, count, ",");
  }
  return InsertRow(editorConnection_, "tGoods", "(" + columns + ") values (" + values + ")");
}

bool GoodsEditorWindow::SaveGoods(bool closeAfter) {
  const std::string number = FieldText(Number);
  if (number.empty()) return Refuse(TranslateText("ProduWinInfo1", Gbk("商品编号必须填写！")), *numberEdit_);
  if (FieldText(Name).empty()) return Refuse(TranslateText("ProduWinInfo2", Gbk("品名必须填写！")), FieldEditor(Name));
  // Modifying without a loaded snapshot still updates, but writes every field by the typed number,
  // as an overwrite does.
  const bool modifying = core::EditorMode == core::kEditorModify && loaded_;
  const std::string condition = modifying ? loaded_->condition : "[item_no]=" + SqlLiteral(number);
  bool update = core::EditorMode == core::kEditorModify;
  // Existence is checked only when adding; in modify mode the record is always updated.
  const bool exists = !update && RowExists(editorConnection_, "tGoods", condition);
  // A file that another program holds is waited for once: nothing more is tried.
  if (!update && !exists && !editorConnection_.LastError().empty()) return FinishSave(false, {}, closeAfter);
  if (exists) {
    if (!ConfirmOverwrite(TranslateText("ProduWinInfo3", Gbk("系统数据库中已存在相同编号[")) +
                              platform::ShownCellText(number) + " " + GoodsNamesOf(number) + TranslateText("ProduWinInfo4", Gbk("]的商品，是否继续！")),
                          *numberEdit_))
      return false;
    update = true;
  }
  // Taken from the snapshot before the write, since a successful reload replaces loaded_ with what
  // was just saved.
  const std::string storedIngredients = modifying ? IngredientsToStore() : std::string();
  const RecordWrite result =
      update ? UpdateGoodsRow(condition, modifying) : InsertGoodsRow() ? RecordWrite::Written : RecordWrite::Failed;
  const bool written = result == RecordWrite::Written;
  // The caller shows the page's class again; a search is dropped.
  // Asked only after a write that went in: the question would replace the
  // driver's message of one that did not.
  platform::ListView* caller = core::EditorCallerList;
  const std::string fields = result != RecordWrite::Failed && caller ? GoodsFieldsForList(editorConnection_, *caller) : "*";
  const std::string reload = GoodsListQuery("", fields) + ClassFilterClause(callerClass_);
  if (result == RecordWrite::Gone) return FinishGone(reload);
  const bool reloaded = FinishSave(written, reload, closeAfter);
  // Staying open after a modification, the new snapshot makes the next save compare against what
  // was just written.
  if (reloaded && !closeAfter && modifying) {
    loaded_ = Snapshot();
    loaded_->condition = condition;
    loaded_->storedIngredients = storedIngredients;
  }
  return reloaded;
}

void GoodsEditorWindow::NewGoods() {
  // In add mode the goods shown is saved first without closing; a refused, declined or failed save
  // keeps it on screen. In modify mode unsaved edits are dropped.
  if (core::EditorMode == core::kEditorAdd && !SaveGoods(false)) return;
  // Clears the fixed fields; PrepareGoodsEditor then clears the user fields and proposes a new
  // number, barcode and price.
  for (int field = Number; field < kFieldCount; ++field) SetFieldText(Field(field), "");
  core::EditorMode = core::kEditorAdd;
  PrepareGoodsEditor();
}

void RunGoodsEditor(QWidget* parent, const std::function<void(int)>& endProgram,
                    const std::optional<std::string>& callerClass) {
  // OnGoodsEditorCreated is handed to RunEditor as the step that prepares the window, and the
  // caller's class is passed through SetCallerClass, replacing the class guessed in the
  // constructor.
  RunEditor<GoodsEditorWindow>(parent, &GoodsEditorWindow::OnGoodsEditorCreated, endProgram,
                               [&](GoodsEditorWindow& editor) { editor.SetCallerClass(callerClass); });
}

}  // namespace goods
