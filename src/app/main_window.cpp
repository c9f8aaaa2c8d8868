// The main window's shell: menus, tool bar, status bar, page switching and
// layout. The pages' own wiring is in goods_pages.cpp and print_page.cpp.
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/about_window.h"
#include "app/language_window.h"
#include "app/startup.h"
#include "core/globals.h"
#include "core/translation.h"
#include "goods/editor_support.h"
#include "goods/list_fill.h"
#include "goods/list_queries.h"
#include "goods/parameter_window.h"
#include "goods/user_columns.h"
#include "label/label_design_window.h"
#include "label/label_settings.h"
#include "label/left_print_jobs.h"
#include "platform/captions.h"
#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace app {

using core::TranslateText;
using platform::Gbk;
using platform::ToQString;

namespace {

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

// The pages as designed: the class pickers' width, the bar under the class
// and goods lists, the room the lists leave at the right and bottom edges,
// the margins and gaps of the button rows kept at the right edge.
constexpr int kPickerWidth = 180;
constexpr int kButtonBarHeight = 30;
constexpr int kListMargin = 2;
// What a button or label takes beside its caption's text.
constexpr int kCaptionPadding = 8;
constexpr int kButtonRowMargin = 5;
constexpr int kButtonRowGap = 1;
constexpr int kPrintRowMargin = 7;
constexpr int kPrintRowGap = 3;
// The least room between a row's left controls and those at its right edge,
// as between the designed neighbours of the print page's top bar.
constexpr int kControlGap = 3;

}  // namespace

std::string MainWindow::MessageTitle() { return TranslateText("MainWinInfoa", Gbk("提示")); }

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
  if (core::EditorCallerList == classList_ || core::EditorCallerList == goodsList_) core::EditorCallerList = nullptr;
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
    platform::SetCaption(button, ToQString(text), ToQString(tip));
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
  BuildClassPage(classPage);
  pages_->addWidget(classPage);
  // Page 2: goods.
  auto* goodsPage = new QWidget;
  BuildGoodsPage(goodsPage);
  pages_->addWidget(goodsPage);
  // Page 3: print.
  auto* printPage = new QWidget;
  BuildPrintPage(printPage);
  pages_->addWidget(printPage);
  pages_->addWidget(new QWidget);
  pages_->addWidget(new QWidget);
  pages_->setCurrentIndex(0);
}

bool MainWindow::OnMainWindowCreated() {
  TranslateMainWindow(false);
  pages_->setCurrentIndex(0);
  // The user learns which file failed and why before the program ends.
  if (!goods::OpenGoodsDatabaseAtStartUpOrReport(goodsConnection_, &databaseError_)) return false;
  // After the opening, which may finish a user item change a kill cut short
  // and gives columns stored with blanks around their names those names.
  goods::AddUserColumns(*goodsList_, -1);
  userColumnAnchor_ = goods::AddPrintListUserColumns(*printList_, &printUserColumns_);
  core::SharedGoodsConnection = &goodsConnection_;
  // A print that an earlier run could not finish is settled before any other.
  label::FinishLeftPrintJobs(goodsConnection_);
  platform::ProcessPendingMessages();
  label::LoadLabelSettings(label::ProgramLabelSettings());
  return true;
}

void MainWindow::TranslateMainWindow(bool afterLanguageChange) {
  app::LoadToolkitTranslations();
  // A window that a language's longer captions grew goes back to the size
  // it had once a language needs no more; one the user resized keeps that.
  const QSize before = languageGrown_ ? sizeBeforeLanguage_ : size();
  for (MenuEntry& entry : menuEntries_)
    platform::SetCaption(entry.action, ToQString(TranslateText(entry.key, Gbk(entry.caption))),
                         menuBar()->fontMetrics());
  RebuildToolButtons();
  // The text a button had before is the default of its key: its whole
  // caption, not the one cut to the button.
  // Buttons keep their designed width (but the first two of the print bar,
  // which take the room their captions need): a longer caption is cut to it.
  auto translateButton = [this](QPushButton* button, const char* key) {
    const bool grows = button == printButtons_[0] || button == printButtons_[1];
    platform::SetCaption(button, ToQString(TranslateText(key, platform::FromQString(platform::WholeCaption(button)))),
                         {}, grows ? platform::kMostCaptionWidth : button->width() - kCaptionPadding);
  };
  const char* classKeys[3] = {"MainWinButton1", "MainWinButton2", "MainWinButton3"};
  const char* goodsKeys[3] = {"MainWinButton4", "MainWinButton5", "MainWinButton6"};
  const char* printKeys[4] = {"MainWinButton7", "MainWinButton8", "MainWinButton9", "MainWinButton10"};
  for (int i = 0; i < 3; ++i) translateButton(classButtons_[i], classKeys[i]);
  for (int i = 0; i < 3; ++i) translateButton(goodsButtons_[i], goodsKeys[i]);
  for (int i = 0; i < 4; ++i) translateButton(printButtons_[i], printKeys[i]);
  FitPrintBarButtons();
  const QString search =
      ToQString(TranslateText("MainWinLabel1", platform::FromQString(platform::WholeCaption(goodsSearchLabel_))));
  platform::SetCaption(goodsSearchLabel_, search, goodsSearchLabel_->width() - kCaptionPadding);
  platform::SetCaption(printSearchLabel_, search, printSearchLabel_->width() - kCaptionPadding);
  core::TranslateListColumns(*classList_, "a");
  core::TranslateListColumns(*goodsClassPicker_, "b");
  core::TranslateListColumns(*goodsList_, "c");
  core::TranslateListColumns(*printClassPicker_, "d");
  if (afterLanguageChange)
    core::TranslateListColumns(*printList_, "e", "", userColumnAnchor_, printUserColumns_);
  else
    core::TranslateListColumns(*printList_, "e");
  // The widths are made for the built-in titles; a column that cuts its
  // translated title widens to it, up to the most a caption takes.
  for (ListView* list : {classList_, goodsClassPicker_, goodsList_, printClassPicker_, printList_})
    for (int column = 1; column < list->ColumnCount(); ++column)
      if (!list->isColumnHidden(column) && list->columnWidth(column) > 0)
        list->SetColumnWidth(column, std::max(list->columnWidth(column),
                                              std::min(list->header()->sectionSizeHint(column),
                                                       platform::kMostCaptionWidth)));
  platform::SetCaption(statusPane_, ToQString(TranslateText("MainWinStatusBar1",
                                                            platform::FromQString(platform::WholeCaption(statusPane_)))));
  FitMinimumSize();
  if (layout()) layout()->activate();
  if (afterLanguageChange) {
    const QSize fitted = before.expandedTo(minimumSize());
    languageGrown_ = fitted != before;
    sizeBeforeLanguage_ = before;
    languageSize_ = fitted;
    resize(fitted);
  }
}

int MainWindow::CurrentPage() const { return pages_->currentIndex(); }

void MainWindow::ShowPage(int page) {
  pages_->setCurrentIndex(page);
  LoadPageLists(page);
}

std::string MainWindow::GoodsQuery() {
  return goods::GoodsListQuery("", goods::GoodsFieldsForList(goodsConnection_, *goodsList_));
}

void MainWindow::LoadPageLists(int page, bool fromExternalSource) {
  auto refillPicker = [this](ListView& picker, char letter) {
    if (picker.RowCount() < 2 || picker.RowCount() != classList_->RowCount() + 1) {
      const QSignalBlocker block(picker);
      goods::FillClassList(goodsConnection_, picker, goods::ClassListQuery(letter), nullptr, false);
      picker.SetCurrentRow(-1);
    }
  };
  switch (page) {
    case 1:
      if (classList_->RowCount() == 0)
        goods::FillListFromQuery(goodsConnection_, *classList_, goods::ClassListQuery('a'), 0, false, nullptr, false);
      break;
    case 2:
      refillPicker(*goodsClassPicker_, 'b');
      if (goodsList_->RowCount() == 0)
        goods::FillListFromQuery(
            goodsConnection_, *goodsList_,
            GoodsQuery() + goods::ClassFilterClause(goods::PickerClassNumber(*goodsClassPicker_, 'b')), 0, false,
            nullptr, false);
      break;
    case 3:
      if (fromExternalSource) {
        LoadExternalPrintList();
        break;
      }
      refillPicker(*printClassPicker_, 'd');
      if (printList_->RowCount() == 0)
        goods::FillPrintList(goodsConnection_, *printList_,
                             goods::ClassFilterClause(goods::PickerClassNumber(*printClassPicker_, 'd')),
                             rowEditorStrip_);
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
    del->move(bar->width() - del->width() - kButtonRowMargin, 0);
    mod->move(del->x() - mod->width() - kButtonRowGap, 0);
    add->move(mod->x() - add->width() - kButtonRowGap, 0);
  };
  classList_->setGeometry(0, 0, width - kListMargin, height - kButtonBarHeight);
  classButtonBar_->setGeometry(0, classList_->height(), width, height - classList_->height());
  layoutButtons(classButtonBar_, classButtons_);
  goodsClassPicker_->setGeometry(0, 0, kPickerWidth, height - kButtonBarHeight);
  goodsList_->setGeometry(kPickerWidth, 0, width - kPickerWidth - kListMargin, height - kButtonBarHeight);
  goodsButtonBar_->setGeometry(0, goodsList_->height(), width, height - goodsList_->height());
  layoutButtons(goodsButtonBar_, goodsButtons_);
  printTopBar_->resize(width, printTopBar_->height());
  printClassPicker_->setGeometry(0, printTopBar_->height(), kPickerWidth,
                                 height - printTopBar_->height() - kListMargin);
  printList_->setGeometry(kPickerWidth, printTopBar_->height(), width - kPickerWidth - kListMargin,
                          height - printTopBar_->height() - kListMargin);
  QPushButton* print = printButtons_[3];
  QPushButton* refresh = printButtons_[2];
  print->move(printTopBar_->width() - print->width() - kPrintRowMargin, print->y());
  refresh->move(print->x() - refresh->width() - kPrintRowGap, refresh->y());
}

void MainWindow::FitMinimumSize() {
  // The pages keep their controls' sizes and place some of them from the
  // right edge (LayoutMainWindow), so the window may narrow only while what
  // stands at the left of a row and what is kept at its right have room side
  // by side. Translated captions change the widths: this runs after them.
  auto rightRow = [](const std::array<QPushButton*, 3>& buttons) {
    return buttons[0]->width() + kButtonRowGap + buttons[1]->width() + kButtonRowGap + buttons[2]->width() +
           kButtonRowMargin;
  };
  auto rightEdge = [](const QWidget* widget) { return widget->x() + widget->width(); };
  const QSize list = classList_->minimumSizeHint();
  const int width = std::max({
      homeTitle_->width(),
      list.width() + kListMargin,
      rightRow(classButtons_),
      rightEdge(goodsSearchBox_) + kControlGap + rightRow(goodsButtons_),
      kPickerWidth + list.width() + kListMargin,
      rightEdge(printButtons_[1]) + kControlGap + printButtons_[2]->width() + kPrintRowGap +
          printButtons_[3]->width() + kPrintRowMargin,
      rightEdge(rowEditorStrip_) + kListMargin,
      // The bars are as wide as the window: every menu and tool button shows.
      toolBar_->sizeHint().width(),
      menuBar()->sizeHint().width(),
  });
  const int height = std::max({homeTitle_->height(), list.height() + kButtonBarHeight,
                               printTopBar_->height() + list.height() + kListMargin});
  // The window's own minimum follows from its central widget's.
  pages_->setMinimumSize(width, height);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (event->size() != languageSize_) languageGrown_ = false;  // a size of the user's own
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
    platform::SetCaption(statusPane_, ToQString(toolTexts_[button]));
  else
    platform::SetCaption(statusPane_, ToQString(TranslateText("MainWinStatusBar1", Gbk("准备就绪"))));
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
  int answer = platform::ShowMessage(TranslateText("MainWinInfo2", Gbk("是否确定退出条码标签打印系统？")), MessageTitle(),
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

std::string HelpFileName(int codePage) {
  return codePage == 936 ? "helpme.htm" : codePage == 950 ? "helpmet.htm" : "helpmee.htm";
}

void MainWindow::OpenHelpFile() { platform::OpenInBrowser(platform::ProgramFile(HelpFileName(platform::AnsiCodePage()))); }

void MainWindow::OpenAboutWindow() { app::ShowAboutWindow(this); }

void MainWindow::OpenParameterWindow() {
  goods::ParameterWindow window(this);
  window.exec();
}

void MainWindow::OpenLabelDesignWindow() {
  label::LabelDesignWindow window(this);
  window.exec();
}

void MainWindow::ChooseLanguageAndRetranslate() {
  app::ChooseLanguage(this, [this] { TranslateMainWindow(true); });
}

}  // namespace app
