// The program's one modeless window: menus, tool bar with hover texts and
// drop-downs, six pages (home, classes, goods, print and two empty ones), a
// status bar and the print job's progress bar. Lists load on the first visit
// of their page.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/list_view.h"
#include "platform/odbc.h"

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace app {

using platform::ListView;

// The help file for the system's code page: simplified Chinese (936),
// traditional Chinese (950), English otherwise.
std::string HelpFileName(int codePage);

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  // Creation: translation, user columns, the goods database, label settings.
  // False when the goods database could not be opened (DatabaseError() tells
  // why); the caller then ends the program.
  bool OnMainWindowCreated();
  const std::string& DatabaseError() const { return databaseError_; }

  void TranslateMainWindow(bool afterLanguageChange);
  void ShowPage(int page);
  void LoadPageLists(int page, bool fromExternalSource = false);
  void LayoutMainWindow();
  void ShowToolbarHoverText(int x, int y);
  void OnToolbarButtonClicked(int index);
  void OnToolbarDropDown(int index, const QPoint& screenPoint);
  bool ConfirmExit();
  void SetAllPrintMarks(int mark);
  void ChooseLanguageAndRetranslate();

  // Class page.
  void OpenClassEditor(int mode);
  void DeleteClass();
  // Goods page.
  void ShowGoodsOfClass();
  void SearchGoods();
  void DeleteGoods(bool ask);
  void OpenGoodsEditor(int mode);
  // Print list from the external data source.
  void LoadExternalPrintList();

  // Print page.
  bool ValidatePrintSelection();
  void ShowRowEditorStrip();
  void ReloadPrintList();
  void SearchPrintList();
  void SetAllProductionDates();
  void FillColumnWithValue();
  void PrintButtonClicked();

  // How the program ends after a confirmed exit (tests replace it).
  void SetExitFunction(std::function<void(int)> exitFunction) { exitFunction_ = std::move(exitFunction); }
  // Where the print button prints: the system's printer unless a test
  // prints into a PDF file (a UTF-8 path).
  void SetPdfOutputForTesting(const std::string& path) { pdfOutput_ = path; }

  // Controls, for the print job and for tests.
  int CurrentPage() const;
  ListView& ClassList() { return *classList_; }
  ListView& GoodsClassPicker() { return *goodsClassPicker_; }
  ListView& GoodsList() { return *goodsList_; }
  ListView& PrintClassPicker() { return *printClassPicker_; }
  ListView& PrintList() { return *printList_; }
  QProgressBar& ProgressBar() { return *progressBar_; }
  platform::DatabaseConnection& GoodsConnection() { return goodsConnection_; }
  // The external data source's connection; nullptr until one opened.
  platform::DatabaseConnection* ExternalConnection() { return externalConnection_.get(); }
  QPushButton& ClassButton(int index) { return *classButtons_.at(index); }
  QPushButton& GoodsButton(int index) { return *goodsButtons_.at(index); }
  // The print page's top bar: set dates, item settings, refresh, print.
  QPushButton& PrintButton(int index) { return *printButtons_.at(index); }
  QToolBar& ToolBar() { return *toolBar_; }
  QString StatusText() const;
  QWidget& RowEditorStrip() { return *rowEditorStrip_; }
  QLineEdit& StripQuantityEdit() { return *stripQuantityEdit_; }
  QDateEdit& StripDatePicker() { return *stripDatePicker_; }
  QDateEdit& ProductionDatePicker() { return *productionDatePicker_; }
  QLineEdit& PrintSearchBox() { return *printSearchBox_; }
  QLineEdit& GoodsSearchBox() { return *goodsSearchBox_; }
  const std::vector<QMenu*>& Menus() const { return menus_; }
  int UserColumnAnchor() const { return userColumnAnchor_; }
  bool IsPrinting() const { return printing_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct MenuEntry {
    const char* key;
    const char* caption;
    QAction* action = nullptr;
  };

  void BuildMenus();
  void BuildToolBar();
  void BuildPages();
  // Each page's controls, in goods_pages.cpp and print_page.cpp.
  void BuildClassPage(QWidget* page);
  void BuildGoodsPage(QWidget* page);
  void BuildPrintPage(QWidget* page);
  // Widens the print page's top bar buttons that their translated captions
  // do not fit.
  void FitPrintBarButtons();
  // The smallest window at which every control keeps its size and its own
  // room, from the controls as the present captions size them.
  void FitMinimumSize();
  QWidget* MakeButtonBar(QWidget* page, std::array<QPushButton*, 3>& buttons,
                         const std::array<const char*, 3>& captions);
  void RebuildToolButtons();
  static std::string MessageTitle();
  int PrintColumn(const char* key, const char* title);
  void OpenHelpFile();
  void OpenAboutWindow();
  void OpenParameterWindow();
  void OpenLabelDesignWindow();
  void OnPrintListEvent(int event, int row, int column);
  void OnPrintListKey(const QString& text);
  void WriteStripQuantity(const QString& text);
  void WriteStripDate();
  // Fills the print list with the goods the where clause finds ("" for all).
  void RefillPrintList(const std::string& whereClause);
  void RefillClassPickers();
  // The goods list query without its class filter, naming only the goods
  // fields the list reads.
  std::string GoodsQuery();

  platform::DatabaseConnection goodsConnection_;
  std::shared_ptr<platform::DatabaseConnection> externalConnection_;
  std::string databaseError_;
  std::function<void(int)> exitFunction_;
  std::string pdfOutput_;
  bool printing_ = false;
  // The print list holds rows of the external source, which carry no ID of
  // the goods database: their counts go by goods number.
  bool printListExternal_ = false;
  bool loadingStrip_ = false;
  int userColumnAnchor_ = -1;
  int printUserColumns_ = 0;

  std::vector<QMenu*> menus_;
  std::vector<MenuEntry> menuEntries_;
  QMenu* printMenu_ = nullptr;
  QMenu* systemMenu_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QToolButton* homeButton_ = nullptr;
  std::vector<QAction*> toolActions_;  // index 1..11 as built; [0] unused
  std::vector<std::string> toolTexts_;
  QStackedWidget* pages_ = nullptr;
  QLabel* statusPane_ = nullptr;
  QProgressBar* progressBar_ = nullptr;

  QLabel* homeTitle_ = nullptr;
  ListView* classList_ = nullptr;
  std::array<QPushButton*, 3> classButtons_{};
  QWidget* classButtonBar_ = nullptr;
  ListView* goodsClassPicker_ = nullptr;
  ListView* goodsList_ = nullptr;
  std::array<QPushButton*, 3> goodsButtons_{};
  QWidget* goodsButtonBar_ = nullptr;
  QLabel* goodsSearchLabel_ = nullptr;
  QLineEdit* goodsSearchBox_ = nullptr;

  QWidget* printTopBar_ = nullptr;
  QLabel* printSearchLabel_ = nullptr;
  QLineEdit* printSearchBox_ = nullptr;
  QDateEdit* productionDatePicker_ = nullptr;
  std::array<QPushButton*, 4> printButtons_{};  // set dates, item settings, refresh, print
  ListView* printClassPicker_ = nullptr;
  ListView* printList_ = nullptr;
  QWidget* rowEditorStrip_ = nullptr;
  QLineEdit* stripQuantityEdit_ = nullptr;
  QDateEdit* stripDatePicker_ = nullptr;
  QPointer<QLineEdit> inPlaceEditor_;
  // The size the window had before a language's captions made it grow, while
  // it has that grown size (not one the user chose since).
  QSize sizeBeforeLanguage_;
  bool languageGrown_ = false;
  QSize languageSize_;  // the size the language gave it
};

}  // namespace app
