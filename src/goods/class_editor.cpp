// The class editor window and deleting a class from the class page.
#include "goods/class_editor.h"

#include <QLabel>
#include <QLineEdit>

#include "core/globals.h"
#include "core/translation.h"
#include "goods/goods_writes.h"
#include "goods/sql_text.h"
#include "platform/captions.h"
#include "platform/qt_text.h"
#include "platform/text.h"

namespace goods {

using core::TranslateText;
using platform::FromQString;
using platform::Gbk;
using platform::ToQString;

namespace {

// Each label's key, built-in text and place; the built-in text goes through Gbk when the label is
// made, and TranslateClassEditor later looks the key up with that GBK caption as the default.
const DesignedCaption kLabels[2] = {
    {"ClassWinLabel1", "品类编号：", {16, 30, 112, 24}},
    {"ClassWinLabel2", "品类名称：", {16, 70, 112, 24}},
};

}  // namespace

// The window title key and text given here become the title of every message this editor shows,
// through EditorWindow::Title.
ClassEditorWindow::ClassEditorWindow(QWidget* parent)
    : EditorWindow(parent, "ClassWinInfoa", "提示", "ClassEditorWindow", QSize(356, 206)) {
  for (int i = 0; i < 2; ++i) {
    labels_[i] = new QLabel(ToQString(Gbk(kLabels[i].text)), this);
    labels_[i]->setGeometry(kLabels[i].place);
  }
  numberEdit_ = new QLineEdit(this);
  numberEdit_->setGeometry(136, 30, 168, 24);
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setGeometry(136, 70, 168, 24);
  AddSeparator(this, {0, 120, 350, 1});
  // The order matters: AddButtons takes the first caption for new, the second for OK and the third
  // for cancel, so NewClass and SaveClass land on the right buttons.
  AddButtons(
      {{"ClassWinButon1", "新增(&N)", {16, 138, 86, 24}},
       {"ClassWinButon2", "确定(&O)", {162, 138, 86, 24}},
       {"ClassWinButon3", "取消(&C)", {250, 138, 86, 24}}},
      [this] { NewClass(); }, [this](bool closeAfter) { return SaveClass(closeAfter); });
}

// The connection is opened before anything else, so a database that cannot be opened stops the
// window before it is shown. Captions are cut only after translation, so the translated text is
// what gets cut.
bool ClassEditorWindow::OnClassEditorCreated() {
  if (!OpenGoodsDatabaseOrReport(editorConnection_)) return false;
  TranslateClassEditor();
  // A caption too long for the fixed window is cut to its control.
  platform::CutCaptionsToControls(this);
  PrepareClassEditor();
  return true;
}

void ClassEditorWindow::TranslateClassEditor() {
  TranslateButtons();
  for (int i = 0; i < 2; ++i)
    labels_[i]->setText(ToQString(TranslateText(kLabels[i].key, FromQString(labels_[i]->text()))));
  // Runs after translation so the column is measured with the translated captions.
  FitCaptionColumn({{labels_[0], numberEdit_}, {labels_[1], nameEdit_}});
}

void ClassEditorWindow::PrepareClassEditor() {
  // Cleared first, so a window that moves from modifying to adding carries no old condition into
  // SaveClass.
  loaded_.reset();
  if (core::EditorMode == core::kEditorModify) {
    Loaded loaded;
    if (platform::ListView* caller = core::EditorCallerList) {
      const int row = caller->CurrentRow();
      // The cells are found by the built-in column key, so translated column titles still lead to
      // the right cells.
      const std::string number = CellUnderTitle(*caller, row, "ClassWinInfo1", Gbk("品类编号"));
      numberEdit_->setText(ToQString(number));
      nameEdit_->setText(ToQString(CellUnderTitle(*caller, row, "ClassWinInfo2", Gbk("品类名称"))));
      // The record is found later by the row's own value, not by the number shown, so a modify
      // updates exactly the picked row.
      loaded.condition = PickedRecordCondition(caller->RowValue(row));
    }
    // The row is written only when its name is changed.
    loaded.name = FromQString(nameEdit_->text());
    loaded_ = std::move(loaded);
    setWindowTitle(ToQString(TranslateText("ClassWinInfo3", Gbk("品类设置 －> 修改品类"))));
    nameEdit_->selectAll();
    // In modify mode the number cannot be changed, because the stored condition, not the field,
    // says which row is updated.
    numberEdit_->setReadOnly(true);
    nameEdit_->setFocus();
    return;
  }
  setWindowTitle(ToQString(TranslateText("ClassWinInfo4", Gbk("品类设置 －> 新增品类"))));
  numberEdit_->setReadOnly(false);
  numberEdit_->setFocus();
}

bool ClassEditorWindow::SaveClass(bool closeAfter) {
  const std::string number = FromQString(numberEdit_->text());
  const std::string name = FromQString(nameEdit_->text());
  // Checks run in this order: an empty number is refused before an empty name, and each refusal
  // focuses its field and returns false.
  if (number.empty()) return Refuse(TranslateText("ClassWinInfo5", Gbk("品类编号必须填写！")), *numberEdit_);
  if (name.empty()) return Refuse(TranslateText("ClassWinInfo6", Gbk("品类名称必须填写！")), *nameEdit_);
  const bool modifying = core::EditorMode == core::kEditorModify && loaded_;
  // Adding number "A01" gives the condition [item_clsno]= followed by SqlLiteral("A01"); modifying
  // uses the condition stored by PrepareClassEditor.
  const std::string condition = modifying ? loaded_->condition : "[item_clsno]=" + SqlLiteral(number);
  bool written = true;
  // Only add mode asks whether the number exists; modify mode always takes the update branch
  // below.
  const bool exists = core::EditorMode == core::kEditorAdd && RowExists(editorConnection_, "tClass", condition);
  // A file that another program holds is waited for once: nothing more is tried.
  if (core::EditorMode == core::kEditorAdd && !exists && !editorConnection_.LastError().empty())
    return FinishSave(false, {}, closeAfter);
  // The reload query names the two columns by their list titles, so the caller's headers still
  // match. It is built before the write so FinishGone can use it too.
  const std::string reload = "select *,[item_clsno] as [" + ListTitle("ClassWinInfo1", Gbk("品类编号")) +
                             "],[item_clsname] as [" + ListTitle("ClassWinInfo2", Gbk("品类名称")) + "] from tClass";
  if (core::EditorMode == core::kEditorAdd && !exists) {
    written = InsertRow(editorConnection_, "tClass",
                        "([item_clsno],[item_clsname]) values (" + SqlLiteral(number) + "," + SqlLiteral(name) + ")");
  } else {
    // Adding a number that already exists asks first; No returns false with the number selected,
    // and nothing is written.
    if (core::EditorMode == core::kEditorAdd &&
        !ConfirmOverwrite(TranslateText("ClassWinInfo7", Gbk("系统数据库中已存在相同编号[")) + platform::ShownCellText(number) +
                              TranslateText("ClassWinInfo8", Gbk("]的品类，是否继续！")),
                          *numberEdit_))
      return false;
    const std::string assignment = "[item_clsname]=" + SqlLiteral(name);
    if (!modifying) {
      // Reached when an add finds the number already there: every row with that number gets the
      // new name.
      written = UpdateRows(editorConnection_, "tClass", assignment, condition);
    } else if (name != loaded_->name) {
      const RecordWrite result =
          WriteOneRecord(editorConnection_, "update tClass set " + assignment + " where " + condition + ";");
      // The picked row is gone: FinishGone reloads the list, tells the user and closes the window,
      // and the save returns false.
      if (result == RecordWrite::Gone) return FinishGone(reload);
      written = result == RecordWrite::Written;
    }
  }
  const bool reloaded = FinishSave(written, reload, closeAfter);
  // After a successful modify, the stored name follows the new one, so saving the same name again
  // writes nothing.
  if (reloaded && modifying) loaded_->name = name;
  return reloaded;
}

void ClassEditorWindow::NewClass() {
  // In add mode the current input is saved first without closing; a refused or failed save keeps
  // the fields. In modify mode nothing is saved and the fields are simply cleared.
  if (core::EditorMode == core::kEditorAdd && !SaveClass(false)) return;
  numberEdit_->clear();
  nameEdit_->clear();
  // Switching to add mode makes PrepareClassEditor set the add title and unlock the number field.
  core::EditorMode = core::kEditorAdd;
  PrepareClassEditor();
}

bool RunClassEditor(QWidget* parent, const std::function<void(int)>& endProgram) {
  return RunEditor(parent, &ClassEditorWindow::OnClassEditorCreated, endProgram);
}

bool DeleteCurrentClass(platform::DatabaseConnection& connection, platform::ListView& classList,
                        const std::function<void()>& refresh) {
  return DeleteCurrentRecord(connection, classList, "tClass", refresh);
}

}  // namespace goods
