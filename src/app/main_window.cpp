#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "app/about_window.h"
#include "core/globals.h"
#include "app/language_window.h"
#include "app/startup.h"
#include "core/translation.h"
#include "goods/class_editor.h"
#include "goods/editor_support.h"
#include "goods/goods_database.h"
#include "goods/goods_editor.h"
#include "goods/goods_page.h"
#include "goods/parameter_window.h"
#include "label/label_design_window.h"
#include "label/label_settings.h"
#include "label/print_job.h"
#include "goods/user_columns.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/print_surface.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {

using app::TranslateText;
using platform::Gbk;
using platform::ToQString;

namespace {

// Print list columns: key index, default title, width, alignment.
struct ColumnDef {
  const char* title;
  int width;
  int alignment;
};

const ColumnDef kPrintColumns[] = {
    {"打印", 44, ListView::AlignLeft},         {"打印数量", 80, ListView::AlignCentre},
    {"生产日期", 130, ListView::AlignCentre},  {"品名", 160, ListView::AlignLeft},
    {"条码", 120, ListView::AlignLeft},        {"品类", 60, ListView::AlignCentre},
    {"价格", 80, ListView::AlignRight},        {"净含量", 90, ListView::AlignCentre},
    {"保质期", 90, ListView::AlignCentre},     {"生产标准号", 110, ListView::AlignCentre},
    {"配料", 300, ListView::AlignLeft},        {"最近印数", 80, ListView::AlignCentre},
    {"共计印数", 80, ListView::AlignCentre},   {"商品编号", 0, ListView::AlignLeft},
};

const ColumnDef kGoodsColumns[] = {
    {"*", 20, ListView::AlignLeft},           {"商品编号", 100, ListView::AlignLeft},
    {"品名", 180, ListView::AlignLeft},       {"品类", 60, ListView::AlignCentre},
    {"条码", 130, ListView::AlignLeft},       {"价格", 70, ListView::AlignRight},
    {"保质期", 70, ListView::AlignCentre},    {"净含量", 70, ListView::AlignCentre},
    {"生产标准号", 110, ListView::AlignCentre}, {"配料", 300, ListView::AlignLeft},
};

void AddColumns(ListView& list, const ColumnDef* columns, size_t count) {
  for (size_t i = 0; i < count; ++i) list.AddColumn(Gbk(columns[i].title), columns[i].width, columns[i].alignment);
}

void AddClassColumns(ListView& list, bool picker) {
  list.AddColumn(picker ? std::string() : std::string("*"), picker ? 0 : 20, ListView::AlignLeft);
  list.AddColumn(Gbk("品类编号"), picker ? 60 : 80, ListView::AlignLeft);
  list.AddColumn(Gbk("品类名称"), picker ? 80 : 200, ListView::AlignLeft);
}

// Tool bar buttons 1..11: kind (0 button, 1 separator, 2 drop-down), image,
// text key and default, tip key and default.
struct ToolDef {
  int kind;
  QStyle::StandardPixmap icon;
  const char* textKey;
  const char* text;
  const char* tipKey;
  const char* tip;
};

const ToolDef kToolButtons[] = {
    {0, QStyle::SP_DirIcon, "MainWinToolbar1", "品类设置", "MainWinToolbar11", "商品分类设置"},
    {0, QStyle::SP_FileDialogDetailedView, "MainWinToolbar2", "商品设置", "MainWinToolbar21", "商品资料设置"},
    {1, QStyle::SP_CustomBase, nullptr, nullptr, nullptr, nullptr},
    {2, QStyle::SP_DialogSaveButton, "MainWinToolbar3", "条码打印", "MainWinToolbar31", "条码标签打印"},
    {1, QStyle::SP_CustomBase, nullptr, nullptr, nullptr, nullptr},
    {2, QStyle::SP_FileDialogContentsView, "MainWinToolbar4", "参数设置", "MainWinToolbar41", "系统参数设置"},
    {1, QStyle::SP_CustomBase, nullptr, nullptr, nullptr, nullptr},
    {0, QStyle::SP_DialogHelpButton, "MainWinToolbar5", "软件帮助", "MainWinToolbar51", "软件帮助"},
    {0, QStyle::SP_MessageBoxInformation, "MainWinToolbar6", "关于软件", "MainWinToolbar61", "关于软件"},
    {1, QStyle::SP_CustomBase, nullptr, nullptr, nullptr, nullptr},
    {0, QStyle::SP_DialogCloseButton, "MainWinToolbar7", "退出系统", "MainWinToolbar71", "退出系统"},
};

std::string Title() { return TranslateText("MainWinInfoa", Gbk("提示")); }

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

}  // namespace

void AddPrintListColumns(ListView& list) { AddColumns(list, kPrintColumns, std::size(kPrintColumns)); }

MainWindow::MainWindow() : exitFunction_([](int code) { app::EndProgram(code); }) {
  setWindowTitle(QStringLiteral("Stelvane"));
  resize(762, 580);
  BuildMenus();
  BuildToolBar();
  BuildPages();
  statusPane_ = new QLabel(ToQString(Gbk("准备就绪")));
  statusBar()->addWidget(statusPane_, 1);
  progressBar_ = new QProgressBar;
  progressBar_->setTextVisible(false);
  progressBar_->setFixedHeight(16);
  progressBar_->hide();
  statusBar()->addPermanentWidget(progressBar_, 4);
  platform::SetDialogParent(this);
}

MainWindow::~MainWindow() {
  // Focus moves while the children go; nothing of ours may run then.
  disconnect(qApp, nullptr, this, nullptr);
  platform::SetDialogParent(nullptr);
  if (app::EditorCallerList == classList_ || app::EditorCallerList == goodsList_) app::EditorCallerList = nullptr;
}

void MainWindow::BuildMenus() {
  auto add = [this](QMenu* menu, const char* key, const char* caption, std::function<void()> effect) {
    QAction* action = menu->addAction(ToQString(Gbk(caption)));
    connect(action, &QAction::triggered, this, std::move(effect));
    menuEntries_.push_back({key, caption, action});
  };
  auto addMenu = [this](const char* key, const char* caption) {
    QMenu* menu = menuBar()->addMenu(ToQString(Gbk(caption)));
    menus_.push_back(menu);
    menuEntries_.push_back({key, caption, menu->menuAction()});
    return menu;
  };
  QMenu* basic = addMenu("MainWinMenu1", "&F.基本资料");
  add(basic, "MainWinMenu2", "&N.品类设置", [this] { ShowPage(1); });
  add(basic, "MainWinMenu3", "&H.商品设置", [this] { ShowPage(2); });
  basic->addSeparator();
  add(basic, "MainWinMenu4", "&X.退出系统", [this] { ConfirmExit(); });
  printMenu_ = addMenu("MainWinMenu5", "&B.条码打印");
  add(printMenu_, "MainWinMenu6", "&P.条码打印", [this] { ShowPage(3); });
  printMenu_->addSeparator();
  add(printMenu_, "MainWinMenu7", "&B.外部数据", [this] {
    pages_->setCurrentIndex(3);
    LoadPageLists(3, true);
  });
  add(printMenu_, "MainWinMenu8", "&Z.置列数据", [this] { FillColumnWithValue(); });
  printMenu_->addSeparator();
  add(printMenu_, "MainWinMenu9", "&E.全部选中", [this] { SetAllPrintMarks(1); });
  add(printMenu_, "MainWinMenu10", "&F.全部取消", [this] { SetAllPrintMarks(0); });
  systemMenu_ = addMenu("MainWinMenu11", "&S.系统设置");
  add(systemMenu_, "MainWinMenu12", "&C.参数设置", [this] { OpenParameterWindow(); });
  add(systemMenu_, "MainWinMenu13", "&A.打印项目", [this] { OpenLabelDesignWindow(); });
  systemMenu_->addSeparator();
  add(systemMenu_, "MainWinMenu14", "&L.界面语言", [this] { ChooseLanguageAndRetranslate(); });
}

void MainWindow::BuildToolBar() {
  toolBar_ = addToolBar(QStringLiteral("main"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolBar_->setIconSize(QSize(32, 32));
  toolBar_->setMouseTracking(true);
  toolBar_->installEventFilter(this);
  homeButton_ = new QToolButton;
  homeButton_->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
  homeButton_->setMouseTracking(true);
  homeButton_->installEventFilter(this);
  connect(homeButton_, &QToolButton::clicked, this, [this] { OnToolbarButtonClicked(0); });
  toolBar_->addWidget(homeButton_);
}

void MainWindow::RebuildToolButtons() {
  // Button 0 stays; the rest are built anew.
  const QList<QAction*> actions = toolBar_->actions();
  for (int i = 1; i < actions.size(); ++i) {
    toolBar_->removeAction(actions[i]);
    actions[i]->deleteLater();
  }
  toolActions_.assign(1, nullptr);
  toolTexts_.assign(1, std::string());
  for (size_t i = 0; i < std::size(kToolButtons); ++i) {
    const ToolDef& tool = kToolButtons[i];
    const int index = static_cast<int>(i) + 1;
    if (tool.kind == 1) {
      toolActions_.push_back(toolBar_->addSeparator());
      toolTexts_.emplace_back();
      continue;
    }
    const std::string text = TranslateText(tool.textKey, Gbk(tool.text));
    const std::string tip = TranslateText(tool.tipKey, Gbk(tool.tip));
    auto* button = new QToolButton;
    button->setText(ToQString(text));
    button->setToolTip(ToQString(tip));
    button->setIcon(style()->standardIcon(tool.icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMouseTracking(true);
    button->installEventFilter(this);
    connect(button, &QToolButton::clicked, this, [this, index] { OnToolbarButtonClicked(index); });
    if (tool.kind == 2) {
      auto* dropDown = new QMenu(button);
      connect(dropDown, &QMenu::aboutToShow, this, [this, index, button, dropDown] {
        dropDown->clear();
        QMenu* source = index == 4 ? printMenu_ : systemMenu_;
        dropDown->addActions(source->actions());
        (void)button;
      });
      button->setMenu(dropDown);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    toolActions_.push_back(toolBar_->addWidget(button));
    toolTexts_.push_back(text);
  }
}

QWidget* MainWindow::MakeButtonBar(QWidget* page, std::array<QPushButton*, 3>& buttons,
                                   const std::array<const char*, 3>& captions) {
  auto* bar = new QWidget(page);
  for (size_t i = 0; i < 3; ++i) {
    buttons[i] = new QPushButton(ToQString(Gbk(captions[i])), bar);
    buttons[i]->resize(86, 24);
  }
  return bar;
}

void MainWindow::BuildPages() {
  pages_ = new QStackedWidget;
  setCentralWidget(pages_);
  // Page 0: home.
  auto* home = new QWidget;
  homeTitle_ = new QLabel(QStringLiteral("Stelvane"), home);
  QFont titleFont = homeTitle_->font();
  titleFont.setPointSize(36);
  titleFont.setBold(true);
  homeTitle_->setFont(titleFont);
  homeTitle_->setAlignment(Qt::AlignCenter);
  homeTitle_->resize(536, 96);
  pages_->addWidget(home);
  // Page 1: classes.
  auto* classPage = new QWidget;
  classList_ = new ListView(classPage);
  AddClassColumns(*classList_, false);
  classButtonBar_ = MakeButtonBar(classPage, classButtons_, {"新增(&N)", "修改(&M)", "删除(&D)"});
  connect(classList_, &ListView::ListEvent, this, [this](int event, int, int) {
    if (event == ListView::CurrentChanged) MarkCurrentRow(*classList_);
    if (event == ListView::RowActivated) OpenClassEditor(app::kEditorModify);
  });
  classList_->installEventFilter(this);
  connect(classButtons_[0], &QPushButton::clicked, this, [this] { OpenClassEditor(app::kEditorAdd); });
  connect(classButtons_[1], &QPushButton::clicked, this, [this] { OpenClassEditor(app::kEditorModify); });
  connect(classButtons_[2], &QPushButton::clicked, this, [this] { DeleteClass(); });
  pages_->addWidget(classPage);
  // Page 2: goods.
  auto* goodsPage = new QWidget;
  goodsClassPicker_ = new ListView(goodsPage);
  AddClassColumns(*goodsClassPicker_, true);
  goodsList_ = new ListView(goodsPage);
  AddColumns(*goodsList_, kGoodsColumns, std::size(kGoodsColumns));
  goodsButtonBar_ = MakeButtonBar(goodsPage, goodsButtons_, {"新增(&N)", "修改(&M)", "删除(&D)"});
  goodsSearchLabel_ = new QLabel(ToQString(Gbk("模糊检索：")), goodsButtonBar_);
  goodsSearchLabel_->setGeometry(1, 0, 72, 24);
  goodsSearchBox_ = new QLineEdit(goodsButtonBar_);
  goodsSearchBox_->setGeometry(76, 0, 236, 24);
  connect(goodsList_, &ListView::ListEvent, this, [this](int event, int, int) {
    if (event == ListView::CurrentChanged) MarkCurrentRow(*goodsList_);
    if (event == ListView::RowActivated) OpenGoodsEditor(app::kEditorModify);
  });
  goodsList_->installEventFilter(this);
  connect(goodsClassPicker_, &ListView::ListEvent, this, [this](int event, int, int) {
    if (event == ListView::CurrentChanged) ShowGoodsOfClass();
  });
  connect(goodsSearchBox_, &QLineEdit::returnPressed, this, [this] { SearchGoods(); });
  connect(goodsButtons_[0], &QPushButton::clicked, this, [this] { OpenGoodsEditor(app::kEditorAdd); });
  connect(goodsButtons_[1], &QPushButton::clicked, this, [this] { OpenGoodsEditor(app::kEditorModify); });
  connect(goodsButtons_[2], &QPushButton::clicked, this, [this] { DeleteGoods(true); });
  pages_->addWidget(goodsPage);
  // Page 3: print.
  auto* printPage = new QWidget;
  BuildPrintPage(printPage);
  pages_->addWidget(printPage);
  pages_->addWidget(new QWidget);
  pages_->addWidget(new QWidget);
  pages_->setCurrentIndex(0);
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
  const int lefts[4] = {296, 395, 573, 663};
  const int widths[4] = {96, 96, 86, 86};
  for (int i = 0; i < 4; ++i) {
    printButtons_[i] = new QPushButton(ToQString(Gbk(captions[i])), printTopBar_);
    printButtons_[i]->setGeometry(lefts[i], 3, widths[i], 24);
  }
  connect(printButtons_[0], &QPushButton::clicked, this, [this] { SetAllProductionDates(); });
  connect(printButtons_[1], &QPushButton::clicked, this, [this] { OpenLabelDesignWindow(); });
  connect(printButtons_[2], &QPushButton::clicked, this, [this] { ReloadPrintList(); });
  connect(printButtons_[3], &QPushButton::clicked, this, [this] { PrintButtonClicked(); });

  printClassPicker_ = new ListView(page);
  AddClassColumns(*printClassPicker_, true);
  printClassPicker_->setGeometry(0, 30, 180, 388);
  connect(printClassPicker_, &ListView::ListEvent, this, [this](int event, int, int) {
    if (event == ListView::CurrentChanged) ReloadPrintList();
  });

  printList_ = new ListView(page);
  AddPrintListColumns(*printList_);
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

bool MainWindow::OnMainWindowCreated() {
  TranslateMainWindow(false);
  pages_->setCurrentIndex(0);
  AddUserColumns(*goodsList_, -1);
  userColumnAnchor_ = FindColumnByTitle(*printList_, TranslateText("MainWinInfo1", Gbk("配料")));
  printUserColumns_ = AddUserColumns(*printList_, userColumnAnchor_);
  // The user learns which file failed and why before the program ends.
  if (!OpenGoodsDatabaseOrReport(goodsConnection_, &databaseError_)) return false;
  app::SharedGoodsConnection = &goodsConnection_;
  label::TrimUserColumnNames(goodsConnection_);
  platform::ProcessPendingMessages();
  label::LoadLabelSettings(label::ProgramLabelSettings());
  return true;
}

void MainWindow::TranslateMainWindow(bool afterLanguageChange) {
  for (MenuEntry& entry : menuEntries_)
    entry.action->setText(ToQString(TranslateText(entry.key, Gbk(entry.caption))));
  RebuildToolButtons();
  auto translateButton = [](QPushButton* button, const char* key) {
    button->setText(ToQString(TranslateText(key, platform::FromQString(button->text()))));
  };
  const char* classKeys[3] = {"MainWinButton1", "MainWinButton2", "MainWinButton3"};
  const char* goodsKeys[3] = {"MainWinButton4", "MainWinButton5", "MainWinButton6"};
  const char* printKeys[4] = {"MainWinButton7", "MainWinButton8", "MainWinButton9", "MainWinButton10"};
  for (int i = 0; i < 3; ++i) translateButton(classButtons_[i], classKeys[i]);
  for (int i = 0; i < 3; ++i) translateButton(goodsButtons_[i], goodsKeys[i]);
  for (int i = 0; i < 4; ++i) translateButton(printButtons_[i], printKeys[i]);
  const QString search =
      ToQString(TranslateText("MainWinLabel1", platform::FromQString(goodsSearchLabel_->text())));
  goodsSearchLabel_->setText(search);
  printSearchLabel_->setText(search);
  app::TranslateListColumns(*classList_, "a");
  app::TranslateListColumns(*goodsClassPicker_, "b");
  app::TranslateListColumns(*goodsList_, "c");
  app::TranslateListColumns(*printClassPicker_, "d");
  if (afterLanguageChange)
    app::TranslateListColumns(*printList_, "e", "", userColumnAnchor_, printUserColumns_);
  else
    app::TranslateListColumns(*printList_, "e");
  statusPane_->setText(ToQString(TranslateText("MainWinStatusBar1", platform::FromQString(statusPane_->text()))));
}

int MainWindow::AddUserColumns(ListView& list, int afterColumn) {
  int k = 0;
  for (const std::string& name : label::UserColumnNames()) {
    ++k;
    if (afterColumn == -1)
      list.AddColumn(name, 80, ListView::AlignLeft);
    else
      list.InsertColumn(afterColumn + k, name, 80, ListView::AlignLeft);
    platform::ProcessPendingMessages();
  }
  return k;
}

int MainWindow::CurrentPage() const { return pages_->currentIndex(); }

void MainWindow::ShowPage(int page) {
  pages_->setCurrentIndex(page);
  LoadPageLists(page);
}

void MainWindow::LoadPageLists(int page, bool fromExternalSource) {
  auto refillPicker = [this](ListView& picker, char letter) {
    if (picker.RowCount() < 2 || picker.RowCount() != classList_->RowCount() + 1) {
      const QSignalBlocker block(picker);
      FillClassList(goodsConnection_, picker, ClassListQuery(letter), nullptr, false);
      picker.SetCurrentRow(-1);
    }
  };
  switch (page) {
    case 1:
      if (classList_->RowCount() == 0)
        FillListFromQuery(goodsConnection_, *classList_, ClassListQuery('a'), 0, false, nullptr, false);
      break;
    case 2:
      refillPicker(*goodsClassPicker_, 'b');
      if (goodsList_->RowCount() == 0)
        FillListFromQuery(goodsConnection_, *goodsList_,
                          GoodsListQuery("") + ClassFilterClause(PickerClassNumber(*goodsClassPicker_, 'b')), 0,
                          false, nullptr, false);
      break;
    case 3:
      if (fromExternalSource) {
        LoadExternalPrintList();
        break;
      }
      refillPicker(*printClassPicker_, 'd');
      if (printList_->RowCount() == 0)
        FillListFromQuery(goodsConnection_, *printList_,
                          PrintListQuery("") + ClassFilterClause(PickerClassNumber(*printClassPicker_, 'd')), 0,
                          false, rowEditorStrip_, true);
      break;
    default:
      break;
  }
}

void MainWindow::LayoutMainWindow() {
  const int width = pages_->width();
  const int height = pages_->height();
  homeTitle_->move((width - homeTitle_->width()) / 2, (height - homeTitle_->height()) / 2);
  auto layoutButtons = [](QWidget* bar, std::array<QPushButton*, 3>& buttons) {
    QPushButton* del = buttons[2];
    QPushButton* mod = buttons[1];
    QPushButton* add = buttons[0];
    del->move(bar->width() - del->width() - 5, 0);
    mod->move(del->x() - mod->width() - 1, 0);
    add->move(mod->x() - add->width() - 1, 0);
  };
  classList_->setGeometry(0, 0, width - 2, height - 30);
  classButtonBar_->setGeometry(0, classList_->height(), width, height - classList_->height());
  layoutButtons(classButtonBar_, classButtons_);
  goodsClassPicker_->setGeometry(0, 0, 180, height - 30);
  goodsList_->setGeometry(180, 0, width - 180 - 2, height - 30);
  goodsButtonBar_->setGeometry(0, goodsList_->height(), width, height - goodsList_->height());
  layoutButtons(goodsButtonBar_, goodsButtons_);
  printTopBar_->resize(width, printTopBar_->height());
  printClassPicker_->setGeometry(0, printTopBar_->height(), 180, height - printTopBar_->height() - 2);
  printList_->setGeometry(180, printTopBar_->height(), width - 180 - 2, height - printTopBar_->height() - 2);
  QPushButton* print = printButtons_[3];
  QPushButton* refresh = printButtons_[2];
  print->move(printTopBar_->width() - print->width() - 7, print->y());
  refresh->move(print->x() - refresh->width() - 3, refresh->y());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayoutMainWindow();
}

void MainWindow::ShowToolbarHoverText(int x, int y) {
  // The button whose place on the bar holds the point; separators and the
  // empty rest of the bar show the ready text.
  int button = -1;
  for (size_t index = 1; index < toolActions_.size() && button < 0; ++index) {
    if (toolTexts_[index].empty() || !toolActions_[index]) continue;
    const QWidget* widget = toolBar_->widgetForAction(toolActions_[index]);
    if (widget && widget->isVisible() && widget->geometry().contains(x, y)) button = static_cast<int>(index);
  }
  if (button > 0)
    statusPane_->setText(ToQString(toolTexts_[button]));
  else
    statusPane_->setText(ToQString(TranslateText("MainWinStatusBar1", Gbk("准备就绪"))));
}

QString MainWindow::StatusText() const { return statusPane_->text(); }

void MainWindow::OnToolbarButtonClicked(int index) {
  switch (index) {
    case 1: pages_->setCurrentIndex(1); break;
    case 2: pages_->setCurrentIndex(2); break;
    case 4: pages_->setCurrentIndex(3); break;
    case 6: OpenParameterWindow(); break;
    case 8: OpenHelpFile(); break;
    case 9: OpenAboutWindow(); break;
    case 11: ConfirmExit(); break;
    default: pages_->setCurrentIndex(0); break;
  }
  LoadPageLists(pages_->currentIndex());
}

void MainWindow::OnToolbarDropDown(int index, const QPoint& screenPoint) {
  QMenu* menu = index == 4 ? printMenu_ : index == 6 ? systemMenu_ : nullptr;
  if (menu) menu->popup(screenPoint);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && (widget == toolBar_ || toolBar_->isAncestorOf(widget))) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      QPoint p = widget->mapTo(toolBar_, mouse->position().toPoint());
      if (widget == toolBar_) p = mouse->position().toPoint();
      ShowToolbarHoverText(p.x(), p.y());
    }
  } else if (event->type() == QEvent::Leave && watched == toolBar_) {
    ShowToolbarHoverText(-1, -1);
  } else if ((watched == classList_ || watched == goodsList_) && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    if (watched == classList_)
      DeleteClass();
    else
      DeleteGoods(false);
    return true;
  } else if (watched == printList_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (!text.isEmpty() && text[0].isPrint() && text != QStringLiteral(" ") &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      OnPrintListKey(text);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::ConfirmExit() {
  if (printing_) return false;  // the print job must finish first
  int answer = platform::ShowMessage(TranslateText("MainWinInfo2", Gbk("是否确定退出条码标签打印系统？")), Title(),
                                     platform::MessageButtons::YesNo, platform::MessageIcon::Question);
  if (answer != platform::AnswerYes) return false;
  exitFunction_(0);
  return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The window closes only by ending the program.
  event->ignore();
  if (!app::ProgramEnding()) ConfirmExit();
}

void MainWindow::SetAllPrintMarks(int mark) {
  platform::WaitCursor wait;
  for (int row = 0; row < printList_->RowCount(); ++row) printList_->SetRowChecked(row, mark == 1);
}

std::string HelpFileName(int codePage) {
  return codePage == 936 ? "helpme.htm" : codePage == 950 ? "helpmet.htm" : "helpmee.htm";
}

void MainWindow::OpenHelpFile() { platform::OpenInBrowser(platform::ProgramFile(HelpFileName(platform::AnsiCodePage()))); }

void MainWindow::OpenAboutWindow() { app::ShowAboutWindow(this); }

void MainWindow::OpenParameterWindow() {
  ParameterWindow window(this);
  window.exec();
}

void MainWindow::OpenLabelDesignWindow() {
  label::LabelDesignWindow window(this);
  window.exec();
}

// ---- Class and goods pages ----

void MainWindow::OpenClassEditor(int mode) {
  if (mode == app::kEditorModify && classList_->CurrentRow() < 0) return;
  app::EditorMode = mode;
  app::EditorCallerList = classList_;
  if (RunClassEditor(this, exitFunction_)) RefillClassPickers();
}

void MainWindow::DeleteClass() {
  if (DeleteCurrentClass(goodsConnection_, *classList_)) RefillClassPickers();
}

void MainWindow::RefillClassPickers() {
  // A picker not filled yet fills on its page's first visit. A filled one
  // gets the new class list and keeps its chosen class where it still exists,
  // without reloading the list beside it.
  const std::pair<ListView*, char> pickers[] = {{goodsClassPicker_, 'b'}, {printClassPicker_, 'd'}};
  for (const auto& [picker, letter] : pickers) {
    if (picker->RowCount() == 0) continue;
    const int row = picker->CurrentRow();
    const std::string number = PickerClassNumber(*picker, letter).value_or("");
    const QSignalBlocker block(picker);
    FillClassList(goodsConnection_, *picker, ClassListQuery(letter), nullptr, false);
    int keep = row == 0 ? 0 : -1;
    if (row > 0) {
      const int column =
          FindColumnByTitle(*picker, TranslateText(std::string("MainWinListVew") + letter + "1", Gbk("品类编号")));
      for (int r = 1; r < picker->RowCount() && keep < 0; ++r)
        if (picker->CellText(r, column) == number) keep = r;
    }
    picker->SetCurrentRow(keep);
  }
}

void MainWindow::ShowGoodsOfClass() {
  FillListFromQuery(goodsConnection_, *goodsList_,
                    GoodsListQuery("") + ClassFilterClause(PickerClassNumber(*goodsClassPicker_, 'b')), 0, false,
                    nullptr, false);
}

void MainWindow::SearchGoods() {
  const std::string text = platform::FromQString(goodsSearchBox_->text());
  if (text.empty()) {
    ShowGoodsOfClass();
    return;
  }
  std::string query = GoodsListQuery("") + " where " + GoodsSearchCondition(text);
  if (const auto classNumber = PickerClassNumber(*goodsClassPicker_, 'b'))
    query += " and [item_clsno]=" + SqlLiteral(*classNumber);
  FillListFromQuery(goodsConnection_, *goodsList_, query, 0, false, nullptr, false);
}

void MainWindow::DeleteGoods(bool ask) { DeleteCurrentGoods(goodsConnection_, *goodsList_, ask); }

void MainWindow::OpenGoodsEditor(int mode) {
  if (mode == app::kEditorModify && goodsList_->CurrentRow() < 0) return;
  app::EditorMode = mode;
  app::EditorCallerList = goodsList_;
  const std::optional<std::string> classNumber = PickerClassNumber(*goodsClassPicker_, 'b');
  app::SelectedClassNumber = classNumber.value_or("");
  RunGoodsEditor(this, exitFunction_, classNumber);
}

void MainWindow::LoadExternalPrintList() {
  goods::LoadExternalPrintList(this, externalConnection_, *printList_, rowEditorStrip_);
}

void MainWindow::ChooseLanguageAndRetranslate() {
  app::ChooseLanguage(this, [this] { TranslateMainWindow(true); });
}

// ---- Print page ----

int MainWindow::PrintColumn(const char* key, const char* title) {
  return FindColumnByTitle(*printList_, TranslateText(key, Gbk(title)));
}

void MainWindow::OnPrintListEvent(int event, int, int) {
  switch (event) {
    case ListView::CurrentChanged:
      MarkCurrentRow(*printList_);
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
                          FormatDateText(ToTm(stripDatePicker_->date()), 0));
}

void MainWindow::OnPrintListKey(const QString& text) {
  const int row = printList_->CurrentRow();
  if (row < 0) return;
  // The in-place editor opens on the row's first cell with the typed
  // character; what the user confirms becomes the row's quantity.
  if (inPlaceEditor_) inPlaceEditor_->deleteLater();
  auto* editor = new QLineEdit(printList_->viewport());
  inPlaceEditor_ = editor;
  editor->setText(text);
  const QRect cell = printList_->visualRect(printList_->model()->index(row, 0));
  editor->setGeometry(cell.x(), cell.y(), std::max(cell.width(), 60), cell.height());
  editor->show();
  editor->setFocus();
  connect(editor, &QLineEdit::returnPressed, this, [this, editor] {
    const QString confirmed = editor->text();
    editor->hide();
    editor->deleteLater();
    printList_->setFocus();
    stripQuantityEdit_->setText(confirmed);
  });
  connect(editor, &QLineEdit::editingFinished, this, [editor] {
    if (editor->isVisible()) {
      editor->hide();
      editor->deleteLater();
    }
  });
  // Esc leaves the quantity as it was.
  auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), editor, nullptr, nullptr, Qt::WidgetShortcut);
  connect(cancel, &QShortcut::activated, this, [this, editor] {
    editor->hide();
    editor->deleteLater();
    printList_->setFocus();
  });
}

void MainWindow::RefillPrintList(const std::string& query) {
  rowEditorStrip_->hide();
  FillListFromQuery(goodsConnection_, *printList_, query, 0, false, rowEditorStrip_, true);
}

void MainWindow::ReloadPrintList() {
  RefillPrintList(PrintListQuery("") + ClassFilterClause(PickerClassNumber(*printClassPicker_, 'd')));
}

void MainWindow::SearchPrintList() {
  const std::string text = platform::FromQString(printSearchBox_->text());
  if (text.empty()) {
    ReloadPrintList();
    return;
  }
  std::string condition = GoodsSearchCondition(text);
  if (const auto classNumber = PickerClassNumber(*printClassPicker_, 'd'))
    condition += " and [item_clsno]=" + SqlLiteral(*classNumber);
  RefillPrintList(PrintListQuery("") + " where " + condition);
}

void MainWindow::SetAllProductionDates() {
  if (printList_->RowCount() == 0) return;
  const std::string text = FormatDateText(ToTm(productionDatePicker_->date()), 0);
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
  const std::string dateText = FormatDateText(ToTm(productionDatePicker_->date()), 0);
  std::string value = dateText;
  if (!platform::Dialogs()->InputText(TranslateText("MainWinInfo7", Gbk("请输入需要置入的列数据：")) + "\r\n" +
                                          TranslateText("MainWinInfo8", Gbk("如：")) + dateText,
                                      TranslateText("MainWinInfo9", Gbk("置入的列数据")), &value))
    return;
  if (platform::IsBlank(title) || platform::IsBlank(value)) return;
  const int column = FindColumnByTitle(*printList_, title);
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
    // The print job prints the whole-number part of the quantity.
    const double quantity = std::trunc(platform::ParseLeadingNumber(printList_->CellText(row, quantityColumn)));
    if (quantity > 1e-7) continue;
    platform::ShowMessage(TranslateText("MainWinInfo16", Gbk("第")) + std::to_string(row + 1) +
                              TranslateText("MainWinInfo17", Gbk("行[")) + printList_->CellText(row, nameColumn) +
                              "] [" + TranslateText("MainWinListVewe1", Gbk("打印数量")) + "] ...",
                          Title(), platform::MessageButtons::Ok, platform::MessageIcon::Information);
    printList_->SetCurrentRow(row);
    printList_->scrollTo(printList_->model()->index(row, 0));
    printList_->setFocus();
    return false;
  }
  if (anyMarked) return true;
  if (platform::ShowMessage(TranslateText("MainWinInfo18", Gbk("请选择打印的商品，是否选中全部商品？")), Title(),
                            platform::MessageButtons::YesNo,
                            platform::MessageIcon::Question) == platform::AnswerYes)
    SetAllPrintMarks(1);
  return false;
}

namespace {

// The print job's progress on the window: the print button is off while it
// runs and the bar counts the label slots.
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
  void Step() override {
    ++done_;
    const int value = static_cast<int>(done_ / scale_);
    if (value != bar_.value()) bar_.setValue(value);
  }
  void End() override {
    bar_.setValue(0);
    bar_.hide();
    button_.setEnabled(true);
  }

 private:
  QProgressBar& bar_;
  QPushButton& button_;
  double scale_ = 1.0;
  int64_t done_ = 0;
};

}  // namespace

void MainWindow::PrintButtonClicked() {
  if (printing_ || !ValidatePrintSelection()) return;
  printing_ = true;
  WindowProgress progress(*progressBar_, *printButtons_[3]);
  platform::PrintSurface printer;
  if (!pdfOutput_.empty()) printer.SetPdfOutput(pdfOutput_);
  label::PrintLabels(printer, *printList_, &goodsConnection_, label::ProgramLabelSettings(), &progress);
  printing_ = false;
}

}  // namespace goods
