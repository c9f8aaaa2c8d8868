// The goods page's editor: a modal window that adds or modifies one tGoods
// row (eight fixed fields, the class, one field per user column) on its own
// connection, proposes a goods number and an EAN-13 barcode for new goods,
// and reloads the calling list.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "goods/editor_support.h"
#include "goods/goods_writes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace goods {

// The next goods number for a class: the class number as prefix, zeros up
// to width bytes, and one more than the largest number that follows the
// prefix in column (digits only) of any row, so it is never in use. "01"
// with 01001 and 01003 in use and width 5 gives "01004".
std::string NextGoodsNumber(platform::DatabaseConnection& connection, const std::string& table, int width,
                            const std::string& column, const std::string& prefix);
// Asks the barcode prefix (an integer); "0" when the box is cancelled.
std::string AskBarcodePrefix(const std::string& initial);
// The prefix asked, zeros up to width bytes, the number and the EAN-13
// check digit. When that is not 12 digits before the check digit, the user
// is told and "" comes back.
std::string MakeEan13FromNumber(const std::string& number, int width);

class GoodsEditorWindow : public EditorWindow {
 public:
  // The fixed fields in the order of their columns.
  enum Field { Number, Name, Barcode, Ingredients, Price, StandardNumber, NetContent, ShelfLife, kFieldCount };

  explicit GoodsEditorWindow(QWidget* parent = nullptr);

  // The window's creation. False when the goods database could not be
  // opened (the user was told why); the caller then ends the program.
  bool OnGoodsEditorCreated();
  void TranslateGoodsEditor();
  void AddUserFieldEditors();
  void PrepareGoodsEditor();
  // Writes the row; true when it was written. closeAfter closes the window.
  bool SaveGoods(bool closeAfter);
  // The "新增(&N)" button.
  void NewGoods();
  // The "生成" button: a fresh barcode from the number.
  void GenerateBarcode();
  // The class combo's entry chosen by the user.
  void OnGoodsClassSelected(int entry);

  // The user fields: number 10000 + k, the column, its caption and edit box.
  struct UserField {
    int number;
    std::string column;
    QLabel* caption;
    QLineEdit* edit;
  };
  const std::vector<UserField>& UserFields() const { return userFields_; }
  std::string BuildUserFieldSetList(size_t first, size_t last, const std::string& separator) const;
  std::string BuildUserFieldColumnList(size_t first, size_t last, const std::string& separator) const;
  std::string BuildUserFieldValueList(size_t first, size_t last, const std::string& separator) const;

  std::string FieldText(Field field) const;
  void SetFieldText(Field field, const std::string& text);
  QWidget& FieldEditor(Field field) { return *editors_[field]; }
  QLineEdit& NumberEdit() { return *numberEdit_; }
  QComboBox& ClassCombo() { return *classCombo_; }
  platform::ListView& ClassComboList() { return *classComboList_; }
  QWidget& UserFieldPanel() { return *userFieldPanel_; }
  QPushButton& GenerateButton() { return *buttons_[3]; }
  // The class number of the class combo's current entry ("" without one).
  std::string CurrentClassNumber();
  // The class the calling list shows (none: all classes); a save reloads it.
  void SetCallerClass(std::optional<std::string> classNumber) { callerClass_ = std::move(classNumber); }

 private:
  // The texts shown when a row was loaded for modifying, and the condition
  // that finds the goods of that row.
  struct Shown {
    std::array<std::string, kFieldCount> fields;
    std::string classNumber;
    std::vector<std::string> userFields;
    std::string condition;
    std::string storedIngredients;  // as the row holds them
  };
  Shown Snapshot();
  int ClassRowOf(const std::string& classNumber);
  // Chooses the class by its number; one not among the classes gets an
  // entry of its own when keepAbsent, else the first class is chosen.
  void SelectClass(const std::optional<std::string>& classNumber, bool keepAbsent);
  // The names of the goods of a number, joined with the list separator.
  std::string GoodsNamesOf(const std::string& number);
  // The update of the row the condition picks: when modifying, only what
  // the user changed. Written also when nothing was to be written.
  RecordWrite UpdateGoodsRow(const std::string& condition, bool modifying);
  // The ingredients as typed, with the line breaks the row holds.
  std::string IngredientsToStore() const;
  bool InsertGoodsRow();
  // The order in which Tab walks the fields and buttons.
  void OrderTabStops();
  void LoadUserFields(const platform::Recordset& record);
  void ClearUserFields();

  QLabel* labels_[kFieldCount + 1];
  QWidget* editors_[kFieldCount];
  QLineEdit* numberEdit_;
  QPlainTextEdit* ingredientsEdit_;
  QComboBox* classCombo_;
  platform::ListView* classComboList_;
  QWidget* userFieldPanel_;
  QLabel* templateCaption_;
  QLineEdit* templateEdit_;
  std::vector<UserField> userFields_;
  std::optional<std::string> callerClass_;
  std::optional<Shown> loaded_;
};

// Opens the goods editor modally for core::EditorMode on core::EditorCallerList.
// When the goods database cannot be opened, endProgram(1) runs and the
// window is not shown.
// callerClass: the class the calling list shows (none: all classes).
void RunGoodsEditor(QWidget* parent, const std::function<void(int)>& endProgram,
                    const std::optional<std::string>& callerClass);

}  // namespace goods
