// The class and goods pages of the main window: their lists, buttons and
// search box, wired to the class and goods editors.
#include "app/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/globals.h"
#include "core/translation.h"
#include "goods/class_editor.h"
#include "goods/goods_editor.h"
#include "goods/goods_page.h"
#include "goods/list_columns.h"
#include "goods/list_fill.h"
#include "goods/list_queries.h"
#include "goods/list_rows.h"
#include "goods/sql_text.h"
#include "platform/qt_text.h"
#include "platform/text.h"

namespace app {

using core::TranslateText;
using platform::Gbk;
using platform::ToQString;

void MainWindow::BuildClassPage(QWidget* page) {
  classList_ = new ListView(page);
  goods::AddClassListColumns(*classList_, false);
  classButtonBar_ = MakeButtonBar(page, classButtons_, {"新增(&N)", "修改(&M)", "删除(&D)"});
  connect(classList_, &ListView::ListEvent, this, [this](int event, int, int) {
    if (event == ListView::CurrentChanged) goods::MarkCurrentRow(*classList_);
    if (event == ListView::RowActivated) OpenClassEditor(core::kEditorModify);
  });
  classList_->installEventFilter(this);
  connect(classButtons_[0], &QPushButton::clicked, this, [this] { OpenClassEditor(core::kEditorAdd); });
  connect(classButtons_[1], &QPushButton::clicked, this, [this] { OpenClassEditor(core::kEditorModify); });
  connect(classButtons_[2], &QPushButton::clicked, this, [this] { DeleteClass(); });
}

void MainWindow::BuildGoodsPage(QWidget* page) {
  goodsClassPicker_ = new ListView(page);
  goods::AddClassListColumns(*goodsClassPicker_, true);
  goodsList_ = new ListView(page);
  goods::AddGoodsListColumns(*goodsList_);
  goodsButtonBar_ = MakeButtonBar(page, goodsButtons_, {"新增(&N)", "修改(&M)", "删除(&D)"});
  goodsSearchLabel_ = new QLabel(ToQString(Gbk("模糊检索：")), goodsButtonBar_);
  goodsSearchLabel_->setGeometry(1, 0, 72, 24);
  goodsSearchBox_ = new QLineEdit(goodsButtonBar_);
  goodsSearchBox_->setGeometry(76, 0, 236, 24);
  connect(goodsList_, &ListView::ListEvent, this, [this](int event, int, int) {
    if (event == ListView::CurrentChanged) goods::MarkCurrentRow(*goodsList_);
    if (event == ListView::RowActivated) OpenGoodsEditor(core::kEditorModify);
  });
  goodsList_->installEventFilter(this);
  connect(goodsClassPicker_, &ListView::ListEvent, this, [this](int event, int, int) {
    if (event == ListView::CurrentChanged) ShowGoodsOfClass();
  });
  connect(goodsSearchBox_, &QLineEdit::returnPressed, this, [this] { SearchGoods(); });
  connect(goodsButtons_[0], &QPushButton::clicked, this, [this] { OpenGoodsEditor(core::kEditorAdd); });
  connect(goodsButtons_[1], &QPushButton::clicked, this, [this] { OpenGoodsEditor(core::kEditorModify); });
  connect(goodsButtons_[2], &QPushButton::clicked, this, [this] { DeleteGoods(true); });
}

void MainWindow::OpenClassEditor(int mode) {
  if (mode == core::kEditorModify && classList_->CurrentRow() < 0) return;
  core::EditorMode = mode;
  core::EditorCallerList = classList_;
  if (goods::RunClassEditor(this, exitFunction_)) RefillClassPickers();
}

void MainWindow::DeleteClass() {
  const auto refresh = [this] {
    goods::FillListFromQuery(goodsConnection_, *classList_, goods::ClassListQuery('a'), classList_->CurrentRow(), true,
                             nullptr, false);
    RefillClassPickers();
  };
  if (goods::DeleteCurrentClass(goodsConnection_, *classList_, refresh)) RefillClassPickers();
}

void MainWindow::RefillClassPickers() {
  // A picker not filled yet fills on its page's first visit. A filled one
  // gets the new class list and keeps its chosen class where it still exists,
  // without reloading the list beside it.
  const std::pair<ListView*, char> pickers[] = {{goodsClassPicker_, 'b'}, {printClassPicker_, 'd'}};
  for (const auto& [picker, letter] : pickers) {
    if (picker->RowCount() == 0) continue;
    const int row = picker->CurrentRow();
    const std::string number = goods::PickerClassNumber(*picker, letter).value_or("");
    const QSignalBlocker block(picker);
    goods::FillClassList(goodsConnection_, *picker, goods::ClassListQuery(letter), nullptr, false);
    int keep = row == 0 ? 0 : -1;
    if (row > 0) {
      const int column = goods::FindColumnByTitle(
          *picker, TranslateText(std::string("MainWinListVew") + letter + "1", Gbk("品类编号")));
      for (int r = 1; r < picker->RowCount() && keep < 0; ++r)
        if (picker->CellText(r, column) == number) keep = r;
    }
    picker->SetCurrentRow(keep);
  }
}

void MainWindow::ShowGoodsOfClass() {
  goods::FillListFromQuery(goodsConnection_, *goodsList_,
                           GoodsQuery() + goods::ClassFilterClause(goods::PickerClassNumber(*goodsClassPicker_, 'b')),
                           0, false, nullptr, false);
}

void MainWindow::SearchGoods() {
  const std::string text = platform::FromQString(goodsSearchBox_->text());
  if (text.empty()) {
    ShowGoodsOfClass();
    return;
  }
  std::string query = GoodsQuery() + " where " + goods::GoodsSearchCondition(text);
  if (const auto classNumber = goods::PickerClassNumber(*goodsClassPicker_, 'b'))
    query += " and [item_clsno]=" + goods::SqlLiteral(*classNumber);
  goods::FillListFromQuery(goodsConnection_, *goodsList_, query, 0, false, nullptr, false);
}

void MainWindow::DeleteGoods(bool ask) {
  goods::DeleteCurrentGoods(goodsConnection_, *goodsList_, ask, [this] { SearchGoods(); });
}

void MainWindow::OpenGoodsEditor(int mode) {
  if (mode == core::kEditorModify && goodsList_->CurrentRow() < 0) return;
  core::EditorMode = mode;
  core::EditorCallerList = goodsList_;
  const std::optional<std::string> classNumber = goods::PickerClassNumber(*goodsClassPicker_, 'b');
  core::SelectedClassNumber = classNumber.value_or("");
  goods::RunGoodsEditor(this, exitFunction_, classNumber);
}

}  // namespace app
