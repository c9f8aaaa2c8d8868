// The print page of the main window: the print list with its row editor
// strip and in-place quantity editor, the production dates, filling a column,
// and the print button that runs the print job.
#include "app/main_window.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QMenuBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/translation.h"
#include "goods/goods_page.h"
#include "goods/list_columns.h"
#include "goods/list_queries.h"
#include "goods/list_rows.h"
#include "goods/parameter_window.h"
#include "goods/sql_text.h"
#include "label/label_settings.h"
#include "label/print_job.h"
#include "label/print_messages.h"
#include "label/print_rows.h"
#include "platform/captions.h"
#include "platform/dialogs.h"
#include "platform/print_surface.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace app {

using core::TranslateText;
using platform::Gbk;
using platform::ToQString;

namespace {

// The top bar's buttons as designed: set dates, item settings, refresh, print.
constexpr int kPrintButtonLefts[4] = {296, 395, 573, 663};
constexpr int kPrintButtonWidths[4] = {96, 96, 86, 86};

QDate ParseDateText(const std::string& text) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) == 3) {
    QDate date(y, m, d);
    if (date.isValid()) return date;
  }
  return QDate::currentDate();
}

std::tm ToTm(const QDate& date) {
  std::tm t{};
  t.tm_year = date.year() - 1900;
  t.tm_mon = date.month() - 1;
  t.tm_mday = date.day();
  return t;
}

// The print job's progress on the window: the print button is off while it
// runs and the bar counts the label slots, shown as often as the job asks.
class WindowProgress : public label::PrintProgress {
 public:
  WindowProgress(QProgressBar& bar, QPushButton& button) : bar_(bar), button_(button) {}
  void Begin() override { button_.setEnabled(false); }
  void Show(int64_t maximum) override {
    // The bar holds an int; large jobs are shown in proportion.
    scale_ = maximum > 1000000 ? static_cast<double>(maximum) / 1000000.0 : 1.0;
    bar_.setRange(0, static_cast<int>(maximum / scale_));
    bar_.setValue(0);
    bar_.show();
    done_ = 0;
  }
  void Step() override { ++done_; }
  void Refresh() override {
    const int value = static_cast<int>(done_ / scale_);
    if (value != bar_.value()) bar_.setValue(value);
  }
  void End() override {
    bar_.setValue(0);
    bar_.hide();
    button_.setEnabled(true);
  }
  void RowsGone() override { rowsGone_ = true; }
  bool AnyRowGone() const { return rowsGone_; }

 private:
  QProgressBar& bar_;
  QPushButton& button_;
  double scale_ = 1.0;
  int64_t done_ = 0;
  bool rowsGone_ = false;
};

}  // namespace

void MainWindow::FitPrintBarButtons() {
  // The two buttons after the date take the room their captions need, the
  // second after the first; refresh and print keep to the right edge.
  int left = kPrintButtonLefts[0];
  for (int i = 0; i < 2; ++i) {
    const int width = std::max(kPrintButtonWidths[i], platform::CaptionWidth(printButtons_[i]));
    printButtons_[i]->setGeometry(left, 3, width, 24);
    left += width + kPrintButtonLefts[1] - kPrintButtonLefts[0] - kPrintButtonWidths[0];
  }
}

void MainWindow::BuildPrintPage(QWidget* page) {
  printTopBar_ = new QWidget(page);
  printTopBar_->setGeometry(0, 0, 756, 30);
  printSearchLabel_ = new QLabel(ToQString(Gbk("模糊检索：")), printTopBar_);
  printSearchLabel_->setGeometry(3, 3, 72, 24);
  printSearchBox_ = new QLineEdit(printTopBar_);
  printSearchBox_->setGeometry(78, 3, 102, 24);
  connect(printSearchBox_, &QLineEdit::returnPressed, this, [this] { SearchPrintList(); });
  productionDatePicker_ = new QDateEdit(QDate::currentDate(), printTopBar_);
  productionDatePicker_->setCalendarPopup(true);
  productionDatePicker_->setDisplayFormat(QStringLiteral("yyyy-M-d"));
  productionDatePicker_->setGeometry(182, 3, 112, 24);
  const char* captions[4] = {"统设生产日期", "打印项目设置", "刷新(&F)", "打印(&P)"};
  for (int i = 0; i < 4; ++i) {
    printButtons_[i] = new QPushButton(ToQString(Gbk(captions[i])), printTopBar_);
    printButtons_[i]->setGeometry(kPrintButtonLefts[i], 3, kPrintButtonWidths[i], 24);
  }
  connect(printButtons_[0], &QPushButton::clicked, this, [this] { SetAllProductionDates(); });
  connect(printButtons_[1], &QPushButton::clicked, this, [this] { OpenLabelDesignWindow(); });
  connect(printButtons_[2], &QPushButton::clicked, this, [this] { ReloadPrintList(); });
  connect(printButtons_[3], &QPushButton::clicked, this, [this] { PrintButtonClicked(); });

  printClassPicker_ = new ListView(page);
  goods::AddClassListColumns(*printClassPicker_, true);
  printClassPicker_->setGeometry(0, 30, 180, 388);
  connect(printClassPicker_, &ListView::ListEvent, this, [this](int event, int, int) {
    if (event == ListView::CurrentChanged) ReloadPrintList();
  });

  printList_ = new ListView(page);
  goods::AddPrintListColumns(*printList_);
  printList_->SetCheckBoxes(true);
  printList_->setColumnHidden(printList_->ColumnCount() - 1, true);
  printList_->setGeometry(180, 30, 576, 388);
  printList_->installEventFilter(this);
  connect(printList_, &ListView::ListEvent, this,
          [this](int event, int row, int column) { OnPrintListEvent(event, row, column); });

  rowEditorStrip_ = new QWidget(page);
  rowEditorStrip_->setGeometry(226, 32, 210, 19);
  stripQuantityEdit_ = new QLineEdit(QStringLiteral("0"), rowEditorStrip_);
  stripQuantityEdit_->setGeometry(0, 0, 60, 19);
  stripDatePicker_ = new QDateEdit(QDate::currentDate(), rowEditorStrip_);
  stripDatePicker_->setDisplayFormat(QStringLiteral("yyyy-M-d"));
  stripDatePicker_->setCalendarPopup(true);
  stripDatePicker_->setGeometry(78, 0, 132, 19);
  rowEditorStrip_->hide();
  connect(stripQuantityEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!loadingStrip_) WriteStripQuantity(text);
  });
  connect(stripQuantityEdit_, &QLineEdit::returnPressed, this, [this] { rowEditorStrip_->hide(); });
  connect(stripDatePicker_, &QDateEdit::userDateChanged, this, [this] {
    if (!loadingStrip_) WriteStripDate();
  });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old != printList_) return;
    if (now && (now == stripQuantityEdit_ || rowEditorStrip_->isAncestorOf(now))) return;
    rowEditorStrip_->hide();
  });
}

int MainWindow::PrintColumn(const char* key, const char* title) {
  return goods::FindBuiltInColumn(*printList_, key, Gbk(title));
}

void MainWindow::OnPrintListEvent(int event, int, int) {
  switch (event) {
    case ListView::CurrentChanged:
      goods::MarkCurrentRow(*printList_);
      ShowRowEditorStrip();
      break;
    case ListView::RowActivated:
      ShowRowEditorStrip();
      break;
    case ListView::HeaderClicked:
      rowEditorStrip_->hide();
      break;
    default:
      break;
  }
}

void MainWindow::ShowRowEditorStrip() {
  const int row = printList_->CurrentRow();
  if (!printList_->hasFocus() || row < 0 || printList_->RowCount() == 0) {
    rowEditorStrip_->hide();
    return;
  }
  rowEditorStrip_->show();
  rowEditorStrip_->raise();
  loadingStrip_ = true;
  const int dateColumn = PrintColumn("MainWinListVewe2", "生产日期");
  const int quantityColumn = PrintColumn("MainWinListVewe1", "打印数量");
  stripDatePicker_->setDate(ParseDateText(printList_->CellText(row, dateColumn)));
  stripQuantityEdit_->setText(ToQString(printList_->CellText(row, quantityColumn)));
  loadingStrip_ = false;
}

void MainWindow::WriteStripQuantity(const QString& text) {
  const int row = printList_->CurrentRow();
  if (row < 0 || printList_->RowCount() == 0) return;
  printList_->SetCellText(row, PrintColumn("MainWinListVewe1", "打印数量"), platform::FromQString(text));
}

void MainWindow::WriteStripDate() {
  const int row = printList_->CurrentRow();
  if (row < 0 || printList_->RowCount() == 0) return;
  printList_->SetCellText(row, PrintColumn("MainWinListVewe2", "生产日期"),
                          goods::FormatDateText(ToTm(stripDatePicker_->date()), 0));
}

void MainWindow::OnPrintListKey(const QString& text) {
  const int row = printList_->CurrentRow();
  if (row < 0) return;
  // The in-place editor opens on the row's first cell with the typed
  // character; what the user confirms becomes that row's quantity. It is
  // written to the row itself, not through the strip: the strip may hold
  // another row's text (it is loaded only while the list has the focus), and
  // setting it to the text it holds changes nothing.
  if (inPlaceEditor_) inPlaceEditor_->deleteLater();
  auto* editor = new QLineEdit(printList_->viewport());
  inPlaceEditor_ = editor;
  editor->setText(text);
  const QRect cell = printList_->visualRect(printList_->model()->index(row, 0));
  editor->setGeometry(cell.x(), cell.y(), std::max(cell.width(), 60), cell.height());
  editor->show();
  editor->setFocus();
  // The row as it moves; invalid once the list is filled anew.
  const QPersistentModelIndex edited(printList_->model()->index(row, 0));
  // Enter, Tab or a click elsewhere ends the editing and takes the text; Esc
  // drops it. Whichever comes first ends it: hiding the editor moves the
  // focus, which would end it again.
  auto ended = std::make_shared<bool>(false);
  const auto end = [this, editor, edited, ended](bool take) {
    if (*ended) return;
    *ended = true;
    if (take && edited.isValid()) {
      const std::string confirmed = platform::FromQString(editor->text());
      printList_->SetCellText(edited.row(), PrintColumn("MainWinListVewe1", "打印数量"), confirmed);
      if (edited.row() == printList_->CurrentRow()) {
        loadingStrip_ = true;
        stripQuantityEdit_->setText(ToQString(confirmed));
        loadingStrip_ = false;
      }
    }
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    editor->deleteLater();
    if (hadFocus) printList_->setFocus();
  };
  connect(editor, &QLineEdit::returnPressed, this, [end] { end(true); });
  connect(editor, &QLineEdit::editingFinished, this, [end] { end(true); });
  // Esc leaves the quantity as it was.
  auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), editor, nullptr, nullptr, Qt::WidgetShortcut);
  connect(cancel, &QShortcut::activated, this, [end] { end(false); });
}

void MainWindow::RefillPrintList(const std::string& whereClause) {
  rowEditorStrip_->hide();
  printListExternal_ = false;
  goods::FillPrintList(goodsConnection_, *printList_, whereClause, rowEditorStrip_);
}

void MainWindow::ReloadPrintList() {
  RefillPrintList(goods::ClassFilterClause(goods::PickerClassNumber(*printClassPicker_, 'd')));
}

void MainWindow::SearchPrintList() {
  const std::string text = platform::FromQString(printSearchBox_->text());
  if (text.empty()) {
    ReloadPrintList();
    return;
  }
  std::string condition = goods::GoodsSearchCondition(text);
  if (const auto classNumber = goods::PickerClassNumber(*printClassPicker_, 'd'))
    condition += " and [item_clsno]=" + goods::SqlLiteral(*classNumber);
  RefillPrintList(" where " + condition);
}

void MainWindow::SetAllProductionDates() {
  if (printList_->RowCount() == 0) return;
  const std::string text = goods::FormatDateText(ToTm(productionDatePicker_->date()), 0);
  const int column = PrintColumn("MainWinListVewe2", "生产日期");
  for (int row = 0; row < printList_->RowCount(); ++row) printList_->SetCellText(row, column, text);
}

void MainWindow::FillColumnWithValue() {
  {
    // Only the loading waits; the input boxes below show the normal cursor.
    platform::WaitCursor wait;
    pages_->setCurrentIndex(3);
    LoadPageLists(3);
  }
  if (printList_->RowCount() == 0) return;
  std::string title = TranslateText("MainWinInfo6", Gbk("生产日期"));
  if (!platform::Dialogs()->InputText(TranslateText("MainWinInfo3", Gbk("请输入需要置入数据的列标题名称：")) + "\r\n" +
                                          TranslateText("MainWinInfo4", Gbk("如：生产日期")),
                                      TranslateText("MainWinInfo5", Gbk("置入数据的列标题名称")), &title))
    return;
  const std::string dateText = goods::FormatDateText(ToTm(productionDatePicker_->date()), 0);
  std::string value = dateText;
  if (!platform::Dialogs()->InputText(TranslateText("MainWinInfo7", Gbk("请输入需要置入的列数据：")) + "\r\n" +
                                          TranslateText("MainWinInfo8", Gbk("如：")) + dateText,
                                      TranslateText("MainWinInfo9", Gbk("置入的列数据")), &value))
    return;
  if (platform::IsBlank(title) || platform::IsBlank(value)) return;
  const int column = goods::FindColumnByTitle(*printList_, title);
  if (column < 0) return;
  for (int row = 0; row < printList_->RowCount(); ++row) printList_->SetCellText(row, column, value);
}

bool MainWindow::ValidatePrintSelection() {
  const int nameColumn = PrintColumn("MainWinListVewe3", "品名");
  const int quantityColumn = PrintColumn("MainWinListVewe1", "打印数量");
  bool anyMarked = false;
  for (int row = 0; row < printList_->RowCount(); ++row) {
    if (!printList_->RowChecked(row)) continue;
    anyMarked = true;
    // The job prints a quantity exactly as the cell shows it, or not at all.
    const std::string cell = printList_->CellText(row, quantityColumn);
    const std::optional<int64_t> labels = label::PrintQuantity(cell);
    if (labels.value_or(0) > 0) continue;
    if (!labels)
      label::ShowQuantityRefusedNotice(row + 1, printList_->CellText(row, nameColumn), cell);
    else
      platform::ShowMessage(TranslateText("MainWinInfo16", Gbk("第")) + std::to_string(row + 1) +
                                TranslateText("MainWinInfo17", Gbk("行[")) +
                                platform::ShownCellText(printList_->CellText(row, nameColumn)) +
                                "] [" + TranslateText("MainWinListVewe1", Gbk("打印数量")) + "] ...",
                            MessageTitle(), platform::MessageButtons::Ok, platform::MessageIcon::Information);
    printList_->SetCurrentRow(row);
    printList_->scrollTo(printList_->model()->index(row, 0));
    printList_->setFocus();
    return false;
  }
  if (anyMarked) return true;
  if (platform::ShowMessage(TranslateText("MainWinInfo18", Gbk("请选择打印的商品，是否选中全部商品？")), MessageTitle(),
                            platform::MessageButtons::YesNo,
                            platform::MessageIcon::Question) == platform::AnswerYes)
    SetAllPrintMarks(1);
  return false;
}

void MainWindow::SetAllPrintMarks(int mark) {
  platform::WaitCursor wait;
  printList_->SetAllRowsChecked(mark == 1);
}

void MainWindow::LoadExternalPrintList() {
  if (goods::LoadExternalPrintList(this, externalConnection_, *printList_, rowEditorStrip_))
    printListExternal_ = true;
}

void MainWindow::PrintButtonClicked() {
  if (printing_ || !ValidatePrintSelection()) return;
  printing_ = true;
  // The job walks the print list's rows as it found them and lets the
  // window's events through: nothing that refills or edits the rows (刷新,
  // a class, a mark, the other pages) takes input until it ends. Disabled
  // widgets still paint, and the progress bar is on the status bar.
  struct InputOff {
    std::vector<QWidget*> widgets;
    ~InputOff() {
      for (QWidget* widget : widgets) widget->setEnabled(true);
    }
  } inputOff{{pages_, toolBar_, menuBar()}};
  for (QWidget* widget : inputOff.widgets) widget->setEnabled(false);
  WindowProgress progress(*progressBar_, *printButtons_[3]);
  platform::PrintSurface printer;
  if (!pdfOutput_.empty()) printer.SetPdfOutput(pdfOutput_);
  label::PrintLabels(printer, *printList_, &goodsConnection_, label::ProgramLabelSettings(), &progress,
                     printListExternal_ ? label::CountRowsBy::GoodsNumber : label::CountRowsBy::Id);
  printing_ = false;
  // As the editors do: a list that shows a gone goods row is read again.
  if (progress.AnyRowGone() && !printListExternal_) ReloadPrintList();
}

}  // namespace app
