/*
 * Tests of the main window, built through the PageTest fixture with scripted dialogs and a
 * temporary program directory holding a goods database. The window has four pages. The class,
 * goods and print lists load on a page's first visit. User columns named in the Addlisttext
 * settings sit after the ingredients column, and TranslateMainWindow renames the window's own
 * titles while keeping the user titles. Other tests cover print validation, search and class
 * filtering, in-place editing, printing to a PDF with counts written back to tGoods, input locked
 * during a job, layout at the smallest sizes in every shipped language, and the choice of help
 * file.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/globals.h"
#include "goods/goods_database.h"
#include "goods/goods_writes.h"
#include "goods/list_rows.h"
#include "goods/sql_text.h"
#include "goods/user_columns.h"
#include "platform/captions.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
#include "platform/text.h"
#include "support/clipped_captions.h"
#include "support/covered_controls.h"
#include "support/page_test_fixture.h"
#include "support/pdf_pages.h"
#include "support/readback.h"
#include "support/temp_program_dir.h"

namespace {

using app::MainWindow;
using platform::Gbk;
using platform::ScriptedDialogs;
using platform::ToQString;
using testsupport::TempProgramDir;

namespace fs = std::filesystem;

class MainWindowTest : public testsupport::PageTest {
 protected:
  // Looks up a print-list column by its title; a negative result means no such column.
  int Column(const char* title) { return ColumnOf(window_->PrintList(), title); }
};

TEST_F(MainWindowTest, StartsOnTheHomePageWithNothingLoaded) {
  MainWindow& w = Create();
  // Page 0 is the home page, and no list is loaded before its page is shown.
  EXPECT_EQ(w.CurrentPage(), 0);
  EXPECT_EQ(w.ClassList().RowCount(), 0);
  EXPECT_EQ(w.GoodsList().RowCount(), 0);
  EXPECT_EQ(w.PrintList().RowCount(), 0);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Stelvane"));
  EXPECT_EQ(w.ToolBar().actions().size(), 12);  // the kept first button and eleven
  EXPECT_EQ(w.StatusText(), ToQString(Gbk("准备就绪")));
  EXPECT_FALSE(w.ProgressBar().isVisible());
  // The window publishes its own goods connection through the shared global.
  EXPECT_EQ(core::SharedGoodsConnection, &w.GoodsConnection());
  EXPECT_EQ(w.PrintList().ColumnCount(), 14);
}

// Each page loads its list once, on its first visit. The 7 typed into row 0 survives leaving page
// 3 and coming back. Toolbar button 0 returns to the home page. Each page is then saved as an
// image for inspection.
TEST_F(MainWindowTest, PagesLoadTheirListsOnceOnFirstVisit) {
  MainWindow& w = Create();
  w.ShowPage(3);
  EXPECT_EQ(w.CurrentPage(), 3);
  ASSERT_EQ(w.PrintList().RowCount(), 30);
  EXPECT_EQ(w.PrintClassPicker().RowCount(), 6);  // the all-classes row and five classes
  const int quantity = Column("打印数量");
  const int date = Column("生产日期");
  ASSERT_GE(quantity, 0);
  // A freshly loaded print row has quantity 1 and a filled production date.
  EXPECT_EQ(w.PrintList().CellText(0, quantity), "1");
  EXPECT_FALSE(w.PrintList().CellText(0, date).empty());
  w.PrintList().SetCellText(0, quantity, "7");
  w.ShowPage(1);
  EXPECT_EQ(w.ClassList().RowCount(), 5);
  w.ShowPage(2);
  EXPECT_EQ(w.GoodsList().RowCount(), 30);
  w.ShowPage(3);
  EXPECT_EQ(w.PrintList().CellText(0, quantity), "7");  // not reloaded
  w.OnToolbarButtonClicked(0);
  EXPECT_EQ(w.CurrentPage(), 0);

  for (int page = 0; page < 4; ++page) {
    w.ShowPage(page);
    testsupport::SaveForInspection(w.grab().toImage(), "main_window_page" + std::to_string(page));
  }
}

// The tool bar item at toolbar point p: the centre of button index, or of
// the gap after it.
QPoint ToolCentre(MainWindow& w, int index) {
  // An action with no widget, as ToolCentre can meet, gives (-1,-1), a point no button contains.
  QWidget* button = w.ToolBar().widgetForAction(w.ToolBar().actions().at(index));
  return button ? button->geometry().center() : QPoint(-1, -1);
}

// Hovering shows a button's caption in the status bar. Indices 3, 5 and 10 and the kept first
// button 0 show the idle text instead.
TEST_F(MainWindowTest, ToolbarHoverTextsNameTheButtonUnderThePointer) {
  MainWindow& w = Create();
  // Resizes first so that every toolbar button is laid out and has a geometry before its centre is
  // taken.
  w.resize(1200, 580);
  QApplication::processEvents();
  struct Case {
    int index;  // tool bar action
    const char* text;
  };
  const Case cases[] = {{1, "品类设置"}, {2, "商品设置"}, {3, "准备就绪"},  {4, "条码打印"},
                        {5, "准备就绪"}, {6, "参数设置"}, {8, "软件帮助"},  {9, "关于软件"},
                        {10, "准备就绪"}, {11, "退出系统"}, {0, "准备就绪"}};
  for (const Case& c : cases) {
    const QPoint centre = ToolCentre(w, c.index);
    w.ShowToolbarHoverText(centre.x(), centre.y());
    EXPECT_EQ(w.StatusText(), ToQString(Gbk(c.text))) << c.index << " at " << centre.x() << "," << centre.y();
  }
  // Each button's edges belong to it; the empty bar after the last does not.
  QWidget* exit = w.ToolBar().widgetForAction(w.ToolBar().actions().at(11));
  // QRect::right() is the last pixel inside the button, so the corner at top-right still names it.
  w.ShowToolbarHoverText(exit->geometry().right(), exit->geometry().top());
  EXPECT_EQ(w.StatusText(), ToQString(Gbk("退出系统")));
  w.ShowToolbarHoverText(exit->geometry().right() + 20, exit->geometry().center().y());
  EXPECT_EQ(w.StatusText(), ToQString(Gbk("准备就绪")));
  // The pointer moving over a button reaches the bar's handler.
  QWidget* about = w.ToolBar().widgetForAction(w.ToolBar().actions().at(9));
  const QPointF inside(about->width() / 2.0, about->height() / 2.0);
  // A real mouse move sent to the button shows that the hover text comes from event handling, not
  // only from direct calls.
  QMouseEvent move(QEvent::MouseMove, inside, about->mapToGlobal(inside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(about, &move);
  EXPECT_EQ(w.StatusText(), ToQString(Gbk("关于软件")));
}

TEST_F(MainWindowTest, UserColumnsFollowTheIngredientsAndKeepTheirTitlesOnRetranslation) {
  // Listnumber 3 with List2 empty: the empty name is skipped, leaving two user columns.
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "Listnumber", "3");
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List1", Gbk("产地"));
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List2", "");
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List3", Gbk("等级"));
  MainWindow& w = Create();
  auto& print = w.PrintList();
  const int ingredients = Column("配料");
  ASSERT_GE(ingredients, 0);
  EXPECT_EQ(print.ColumnTitle(ingredients + 1), Gbk("产地"));
  EXPECT_EQ(print.ColumnTitle(ingredients + 2), Gbk("等级"));
  // The last-count column follows the user columns.
  EXPECT_EQ(print.ColumnTitle(ingredients + 3), Gbk("最近印数"));
  auto& goods = w.GoodsList();
  EXPECT_EQ(goods.ColumnTitle(goods.ColumnCount() - 2), Gbk("产地"));
  EXPECT_EQ(goods.ColumnTitle(goods.ColumnCount() - 1), Gbk("等级"));

  // A language file is written and selected. Its keys rename the window's own titles and one
  // toolbar caption.
  dir_.UseLanguage("english.lng", "English",
                   {{"MainWinListVewe11", "Last count"}, {"MainWinListVewe13", "Goods no."},
                    {"MainWinToolbar1", "Classes"}, {"MainWinInfo1", "Ingredients"},
                    {"MainWinListVewe10", "Ingredients"}});
  // The user columns keep their titles after retranslation while the window's own columns and
  // toolbar captions change.
  w.TranslateMainWindow(true);
  EXPECT_EQ(print.ColumnTitle(ingredients), "Ingredients");
  EXPECT_EQ(print.ColumnTitle(ingredients + 1), Gbk("产地"));
  EXPECT_EQ(print.ColumnTitle(ingredients + 2), Gbk("等级"));
  EXPECT_EQ(print.ColumnTitle(ingredients + 3), "Last count");
  EXPECT_EQ(print.ColumnTitle(print.ColumnCount() - 1), "Goods no.");
  EXPECT_EQ(w.ToolBar().actions().size(), 12);
  const QPoint classes = ToolCentre(w, 1);
  w.ShowToolbarHoverText(classes.x(), classes.y());
  EXPECT_EQ(w.StatusText(), QStringLiteral("Classes"));
}

// A user item whose add was cut short after its column was made: the start
// finishes the add and both lists show the item at once, with its data.
TEST_F(MainWindowTest, AUserItemAddFinishedAtStartIsListedAtOnce) {
  // Stands for an add that stopped after the column was made and filled with 'p' followed by each
  // ID, with the Changing marker still in the settings.
  Sql({"alter table tGoods add column [" + Gbk("产地") + "] varchar(200) NULL;",
       "update tGoods set [" + Gbk("产地") + "]='p'||ID;"});
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "Changing", "add:" + Gbk("产地"));
  MainWindow& w = Create();
  // Starting the window completes the add, so the column now counts among the user columns.
  EXPECT_EQ(goods::UserColumnNames(), std::vector<std::string>{Gbk("产地")});
  auto& print = w.PrintList();
  const int ingredients = Column("配料");
  ASSERT_GE(ingredients, 0);
  EXPECT_EQ(print.ColumnTitle(ingredients + 1), Gbk("产地"));
  auto& goodsList = w.GoodsList();
  ASSERT_EQ(goodsList.ColumnTitle(goodsList.ColumnCount() - 1), Gbk("产地"));
  w.ShowPage(2);
  ASSERT_GT(goodsList.RowCount(), 0);
  EXPECT_EQ(goodsList.CellText(0, goodsList.ColumnCount() - 1).substr(0, 1), "p");
}

// Listnumber is huge and List1 holds a control character. Only the valid name remains, so 14 own
// columns plus 1 user column give 15.
TEST_F(MainWindowTest, UserColumnNamesThatCannotBeColumnsAreSkipped) {
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "Listnumber", "99999999");
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List1", "bad\x01name");
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List2", Gbk("产地"));
  MainWindow& w = Create();
  EXPECT_EQ(w.PrintList().ColumnCount(), 15);
}

TEST_F(MainWindowTest, UserColumnsOfAnyCharactersAreListedAndSearched) {
  // Names the driver would otherwise read as the end of the statement, an
  // escape, a text, a parameter or the end of a bracketed name.
  const std::vector<std::string> names = {"a;b", "x{y}", "it's", "[q]", "w?z", "say \"hi\"", Gbk("产{地}")};
  std::vector<std::string> statements;
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "Listnumber", std::to_string(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List" + std::to_string(i + 1), names[i]);
    const std::string column = goods::QuotedColumn(names[i]);
    statements.push_back("alter table tGoods add column " + column + " varchar(200) NULL");
    statements.push_back("update tGoods set " + column + "='v" + std::to_string(i) + "' where item_no='0002'");
  }
  Sql(statements);
  // The second loop starts a new window on the same database, standing for a restart.
  for (int start = 0; start < 2; ++start) {  // and again after a restart
    SCOPED_TRACE(start);
    MainWindow& w = Create();
    w.ShowPage(2);
    w.ShowPage(3);
    EXPECT_TRUE(Messages().empty()) << platform::GbkToUtf8(Messages().front());
    for (platform::ListView* list : {&w.GoodsList(), &w.PrintList()}) {
      ASSERT_EQ(list->RowCount(), 30);
      int row = -1;
      // The row is found by its name because the list order is not fixed by this test.
      for (int r = 0; r < list->RowCount(); ++r)
        if (Cell(*list, r, "品名") == Gbk("绿茶")) row = r;
      ASSERT_GE(row, 0);
      for (size_t i = 0; i < names.size(); ++i) {
        const int column = goods::FindColumnByTitle(*list, names[i]);
        ASSERT_GE(column, 0) << platform::GbkToUtf8(names[i]);
        EXPECT_EQ(list->CellText(row, column), "v" + std::to_string(i)) << platform::GbkToUtf8(names[i]);
      }
    }
    // A search keeps the columns and their values.
    w.GoodsSearchBox().setText(QStringLiteral("0002"));
    w.SearchGoods();
    w.PrintSearchBox().setText(QStringLiteral("0002"));
    w.SearchPrintList();
    for (platform::ListView* list : {&w.GoodsList(), &w.PrintList()}) {
      ASSERT_EQ(list->RowCount(), 1);
      for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(list->CellText(0, goods::FindColumnByTitle(*list, names[i])), "v" + std::to_string(i));
    }
    EXPECT_TRUE(Messages().empty());
    // The window is dropped so that the next loop's Create builds a new one.
    window_.reset();
  }
}

TEST_F(MainWindowTest, ValidatePrintSelection) {
  MainWindow& w = Create();
  w.ShowPage(3);
  auto& list = w.PrintList();
  const int quantity = Column("打印数量");
  const int name = Column("品名");

  // Nothing marked: asks, Yes marks every row but does not print yet.
  dialogs_.messageAnswers = {platform::AnswerYes};
  EXPECT_FALSE(w.ValidatePrintSelection());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, Gbk("请选择打印的商品，是否选中全部商品？"));
  for (int row = 0; row < list.RowCount(); ++row) EXPECT_TRUE(list.RowChecked(row));
  // Every mark goes in one change of the list, however long it is.
  int changes = 0;
  // The connection counts dataChanged signals so the test can require exactly one for the whole
  // list.
  const auto counting = QObject::connect(list.model(), &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
  w.SetAllPrintMarks(0);
  QObject::disconnect(counting);
  EXPECT_EQ(changes, 1);
  for (int row = 0; row < list.RowCount(); ++row) EXPECT_FALSE(list.RowChecked(row));

  struct Case {
    std::string quantity;
    bool passes;
    bool wholeNumber;  // refused for being below one label, not for its text
  };
  // Quantities 0, empty and -2 get the short refusal. Text that is not an exact whole number (abc,
  // 0.5, 1.9, 1,000) gets the longer message that quotes it. A full-width 3 passes like 2.
  const Case cases[] = {{"0", false, true},    {"", false, true},          {"abc", false, false},
                        {"-2", false, true},   {"0.5", false, false},      {Gbk("３"), true, true},
                        {"2", true, true},     {"1.9", false, false},      {"1,000", false, false}};
  for (const Case& c : cases) {
    dialogs_.shown.clear();
    list.SetRowChecked(2, true);
    list.SetCellText(2, quantity, c.quantity);
    EXPECT_EQ(w.ValidatePrintSelection(), c.passes) << c.quantity;
    if (!c.passes) {
      ASSERT_EQ(dialogs_.shown.size(), 1u);
      // A quantity the job would not print as it stands says why.
      EXPECT_EQ(dialogs_.shown[0].text,
                Gbk("第3行[") + list.CellText(2, name) + Gbk("] [打印数量] ") +
                    (c.wholeNumber ? Gbk("...") : c.quantity + Gbk("：不是能够准确打印的整数，没有打印任何标签。")));
      EXPECT_EQ(dialogs_.shown[0].title, Gbk("提示"));
      // The refused row becomes the current row so the user lands on it.
      EXPECT_EQ(list.CurrentRow(), 2);
    } else {
      EXPECT_TRUE(dialogs_.shown.empty());
    }
  }

  // A long name is cut in the refusal.
  dialogs_.shown.clear();
  // A 313-character name is cut to its first 40 characters plus an ellipsis in the message.
  std::string longName, cutName;
  for (int i = 0; i < 313; ++i) longName += Gbk("长");
  for (int i = 0; i < 40; ++i) cutName += Gbk("长");
  list.SetCellText(2, name, longName);
  list.SetCellText(2, quantity, "0");
  EXPECT_FALSE(w.ValidatePrintSelection());
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("第3行[") + cutName + Gbk("…] [打印数量] ...")});

  // Two offending rows: only the first in list order is reported.
  dialogs_.shown.clear();
  list.SetRowChecked(5, true);
  list.SetCellText(5, quantity, "0");
  list.SetCellText(2, quantity, "0");
  EXPECT_FALSE(w.ValidatePrintSelection());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(list.CurrentRow(), 2);
}

// The search filters the print list by name. An apostrophe in the search matches nothing and
// raises no message. An empty search shows all 30 rows again.
TEST_F(MainWindowTest, SearchRefreshAndClassFilter) {
  MainWindow& w = Create();
  w.ShowPage(3);
  auto& list = w.PrintList();
  const int name = Column("品名");
  w.PrintSearchBox().setText(ToQString(Gbk("薯片")));
  w.SearchPrintList();
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.CellText(0, name), Gbk("薯片"));

  w.PrintSearchBox().setText(QStringLiteral("it's"));
  w.SearchPrintList();
  EXPECT_EQ(list.RowCount(), 0);

  w.PrintSearchBox().setText(QString());
  w.SearchPrintList();
  EXPECT_EQ(list.RowCount(), 30);

  // A class chosen in the picker filters the list and the search.
  w.PrintClassPicker().SetCurrentRow(1);  // class 01
  // Class 01 holds 8 of the 30 goods, and a later search only looks within the class.
  EXPECT_EQ(list.RowCount(), 8);
  w.PrintSearchBox().setText(ToQString(Gbk("薯片")));
  w.SearchPrintList();
  EXPECT_EQ(list.RowCount(), 0);

  // Refreshing drops marks and edits.
  w.PrintClassPicker().SetCurrentRow(0);
  list.SetRowChecked(0, true);
  list.SetCellText(0, Column("打印数量"), "9");
  w.ReloadPrintList();
  EXPECT_FALSE(list.RowChecked(0));
  EXPECT_EQ(list.CellText(0, Column("打印数量")), "1");
}

TEST_F(MainWindowTest, DatesAndColumnFilling) {
  MainWindow& w = Create();
  w.ShowPage(3);
  auto& list = w.PrintList();
  // Dates are written without zero padding: 5 July 2011 gives "2011-7-5".
  w.ProductionDatePicker().setDate(QDate(2011, 7, 5));
  w.SetAllProductionDates();
  for (int row = 0; row < list.RowCount(); ++row) EXPECT_EQ(list.CellText(row, Column("生产日期")), "2011-7-5");

  // FillColumnWithValue asks first for a column title and then for a value. An unknown title, a
  // full-width blank value or a cancelled prompt leave the column unchanged.
  dialogs_.textAnswers = {{true, Gbk("打印数量")}, {true, "3"}};
  w.FillColumnWithValue();
  for (int row = 0; row < list.RowCount(); ++row) EXPECT_EQ(list.CellText(row, Column("打印数量")), "3");

  dialogs_.textAnswers = {{true, Gbk("没有这列")}, {true, "4"}};
  w.FillColumnWithValue();
  EXPECT_EQ(list.CellText(0, Column("打印数量")), "3");

  dialogs_.textAnswers = {{true, Gbk("打印数量")}, {true, Gbk("　")}};  // blank value
  w.FillColumnWithValue();
  EXPECT_EQ(list.CellText(0, Column("打印数量")), "3");

  dialogs_.textAnswers = {{false, ""}};  // cancelled
  w.FillColumnWithValue();
  EXPECT_EQ(list.CellText(0, Column("打印数量")), "3");
}

// The editor strip follows the current row, and its quantity box writes straight into the row's
// quantity cell.
TEST_F(MainWindowTest, RowEditorStripAndTypingOnARow) {
  MainWindow& w = Create();
  w.ShowPage(3);
  auto& list = w.PrintList();
  const int quantity = Column("打印数量");
  list.setFocus();
  list.SetCurrentRow(1);
  QApplication::processEvents();
  ASSERT_TRUE(w.RowEditorStrip().isVisible());
  EXPECT_EQ(w.StripQuantityEdit().text(), QStringLiteral("1"));
  w.StripQuantityEdit().setText(QStringLiteral("12"));
  EXPECT_EQ(list.CellText(1, quantity), "12");
  w.StripQuantityEdit().setText(QStringLiteral("1"));
  EXPECT_EQ(list.CellText(1, quantity), "1");

  // Typing 5 on the row and confirming with Enter sets its quantity.
  list.setFocus();
  // A digit typed on a row opens an in-place editor on the quantity cell, which then takes the
  // focus. Enter commits the value, and column 0 stays empty.
  QTest::keyClick(&list, Qt::Key_5);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(list.CellText(1, quantity), "5");
  EXPECT_EQ(list.CellText(1, 0), "");

  // Esc closes the in-place editor and keeps the quantity.
  list.setFocus();
  // Esc drops the typed 7, keeps 5 and gives the focus back to the list.
  QTest::keyClick(&list, Qt::Key_7);
  QPointer<QWidget> cancelled = QApplication::focusWidget();
  ASSERT_NE(cancelled, nullptr);
  ASSERT_NE(cancelled, &list);
  QTest::keyClick(cancelled, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(list.CellText(1, quantity), "5");
  EXPECT_EQ(QApplication::focusWidget(), &list);
  // The QPointer turns null if the editor was deleted, so the check accepts either a deleted or a
  // hidden editor.
  EXPECT_TRUE(!cancelled || !cancelled->isVisible());
}

// A quantity typed on a row right after a message box closed is the one
// taken, however the editing ends: the box is the program's real one, closed
// with Enter, and the row is clicked and typed on with real input events.
TEST_F(MainWindowTest, AQuantityTypedAfterAMessageBoxClosedIsAlwaysTaken) {
  enum class End { Enter, Tab, ClickOnAnotherRow };
  // Each way of ending the edit gets a fresh window, so an earlier run leaves no state behind.
  for (const End end : {End::Enter, End::Tab, End::ClickOnAnotherRow}) {
    SCOPED_TRACE(static_cast<int>(end));
    MainWindow& w = Create();
    w.ShowPage(3);
    auto& list = w.PrintList();
    const int quantity = Column("打印数量");
    // Aims at the centre of the row's column-1 cell.
    const auto rowCentre = [&list](int row) {
      return list.visualRect(list.model()->index(row, 1)).center();
    };
    // A 7 typed on row 1 first.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowCentre(1));
    QTest::keyClick(&list, Qt::Key_7);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(list.CellText(1, quantity), "7");

    // Row 2 is marked with no quantity: the print button refuses it in the
    // real message box, which Enter closes.
    list.SetRowChecked(2, true);
    list.SetCellText(2, quantity, "0");
    {
      // A null provider brings back the program's real dialogs, and AnswerWhenShown presses Enter
      // in the first message box that appears.
      platform::ScopedDialogProvider real(nullptr);
      testsupport::AnswerWhenShown<QMessageBox> answer(
          [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
      QTest::mouseClick(&w.PrintButton(3), Qt::LeftButton);
      EXPECT_EQ(answer.Shown(), 1);
    }
    // The window is active again, as the window manager makes it.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The refusal has moved the current row to the offending row 2.
    ASSERT_EQ(list.CurrentRow(), 2);

    // The refused row is clicked and 7 typed on it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowCentre(2));
    QTest::keyClick(&list, Qt::Key_7);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, &list);
    switch (end) {
      case End::Enter: QTest::keyClick(editor, Qt::Key_Return); break;
      case End::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
      case End::ClickOnAnotherRow: QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowCentre(4)); break;
    }
    QApplication::processEvents();
    // Row 2 takes the new 7 however the edit ended. Row 1 keeps its earlier 7, and row 4, clicked
    // in one of the cases, keeps its default 1.
    EXPECT_EQ(list.CellText(2, quantity), "7");
    EXPECT_EQ(list.CellText(1, quantity), "7");
    EXPECT_EQ(list.CellText(4, quantity), "1");
    window_.reset();
  }
}

// Only the print list's model answers CheckStateRole. The class and goods lists draw image 0 as a
// decoration in column 0, which is therefore at least 16 pixels wide.
TEST_F(MainWindowTest, OnlyThePrintListHasMarksAndSpaceTogglesThem) {
  MainWindow& w = Create();
  w.ShowPage(1);
  w.ShowPage(2);
  w.ShowPage(3);
  auto hasCheckBox = [](platform::ListView& list) {
    return list.model()->data(list.model()->index(0, 0), Qt::CheckStateRole).isValid();
  };
  EXPECT_FALSE(hasCheckBox(w.ClassList()));
  EXPECT_FALSE(hasCheckBox(w.GoodsList()));
  EXPECT_FALSE(hasCheckBox(w.GoodsClassPicker()));
  EXPECT_TRUE(hasCheckBox(w.PrintList()));
  // The class and goods lists show their marker: it draws in column 0.
  for (platform::ListView* list : {&w.ClassList(), &w.GoodsList()}) {
    EXPECT_EQ(list->RowImage(0), 0);
    EXPECT_GE(list->columnWidth(0), 16);
    EXPECT_TRUE(list->model()->data(list->model()->index(0, 0), Qt::DecorationRole).isValid());
  }
  w.ShowPage(2);
  QApplication::processEvents();
  testsupport::SaveForInspection(w.grab().toImage(), "main_window_goods_markers");

  // Space toggles the current row's mark whichever column is current.
  w.ShowPage(3);
  auto& list = w.PrintList();
  list.setFocus();
  // Space toggles only the current row's mark, whether column 0, 3 or the ingredients column is
  // current.
  for (int column : {0, 3, Column("配料")}) {
    SCOPED_TRACE(column);
    list.setCurrentIndex(list.model()->index(2, column));
    const bool before = list.RowChecked(2);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_NE(list.RowChecked(2), before);
    EXPECT_FALSE(list.RowChecked(1));
    EXPECT_FALSE(list.RowChecked(3));
  }
}

TEST_F(MainWindowTest, AClassWithAnEmptyNumberFiltersToItsOwnGoods) {
  // A class whose number is the empty string, and two goods moved into it.
  Sql({"insert into tClass (item_clsno, item_clsname) values ('', 'no number')",
       "update tGoods set item_clsno='' where item_no in ('0003', '0011')"});
  MainWindow& w = Create();
  w.ShowPage(2);
  // Row 6 comes after the all-classes row and the five classes, so it is the new class without a
  // number.
  w.GoodsClassPicker().SetCurrentRow(6);  // the class without a number
  // Only the two goods of that class are listed, not every goods item with an empty or missing
  // class.
  ASSERT_EQ(w.GoodsList().RowCount(), 2);
  EXPECT_EQ(Cell(w.GoodsList(), 1, "商品编号"), "0011");
  w.GoodsSearchBox().setText(QStringLiteral("00"));
  w.SearchGoods();
  EXPECT_EQ(w.GoodsList().RowCount(), 2);
  w.ShowPage(3);
  w.PrintClassPicker().SetCurrentRow(6);
  EXPECT_EQ(w.PrintList().RowCount(), 2);
  w.PrintSearchBox().setText(QStringLiteral("0003"));
  w.SearchPrintList();
  EXPECT_EQ(w.PrintList().RowCount(), 1);
  w.PrintClassPicker().SetCurrentRow(0);
  EXPECT_EQ(w.PrintList().RowCount(), 30);
}

// Records the cursor while each input box is up.
class CursorRecordingDialogs : public ScriptedDialogs {
 public:
  bool InputText(const std::string& prompt, const std::string& title, std::string* value) override {
    waitCursors.push_back(QApplication::overrideCursor() != nullptr);
    return ScriptedDialogs::InputText(prompt, title, value);
  }
  std::vector<bool> waitCursors;
};

// The fill switches to the print page, both prompts appear with the normal cursor, and no override
// cursor is left behind.
TEST_F(MainWindowTest, ColumnFillingAsksWithTheNormalCursor) {
  MainWindow& w = Create();
  CursorRecordingDialogs dialogs;
  platform::ScopedDialogProvider scoped(&dialogs);
  dialogs.textAnswers = {{true, Gbk("打印数量")}, {true, "3"}};
  w.FillColumnWithValue();
  EXPECT_EQ(w.CurrentPage(), 3);
  EXPECT_EQ(dialogs.waitCursors, (std::vector<bool>{false, false}));
  EXPECT_EQ(w.PrintList().CellText(0, Column("打印数量")), "3");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, ExitAsksFirst) {
  MainWindow& w = Create();
  dialogs_.messageAnswers = {platform::AnswerNo};
  // Answering No returns false and records no exit code; Yes records exit code 0.
  EXPECT_FALSE(w.ConfirmExit());
  EXPECT_TRUE(exitCodes_.empty());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, Gbk("是否确定退出条码标签打印系统？"));
  EXPECT_EQ(dialogs_.shown[0].icon, platform::MessageIcon::Question);
  dialogs_.messageAnswers = {platform::AnswerYes};
  EXPECT_TRUE(w.ConfirmExit());
  EXPECT_EQ(exitCodes_, std::vector<int>{0});
}

TEST_F(MainWindowTest, MissingDatabaseIsReportedWithItsPath) {
  fs::remove(dir_.DatabasePath());
  goods::ResetGoodsDatabasePath();
  // The window is built directly so that its creation step can be called and its result checked.
  window_ = std::make_unique<MainWindow>();
  EXPECT_FALSE(window_->OnMainWindowCreated());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_NE(dialogs_.shown[0].text.find("StelvaneDB.db"), std::string::npos);
  // When the database is missing, the shared connection is not set.
  EXPECT_EQ(core::SharedGoodsConnection, nullptr);
}

}  // namespace

namespace {

// Row 0 is printed once and row 3 twice into a PDF. Row 3's last-count cell and its item_totalpri
// in tGoods then both read 2, and a completion notice is the last message shown.
TEST_F(MainWindowTest, PrintButtonPrintsTheMarkedRowsAndCountsThem) {
  MainWindow& w = Create();
  w.ShowPage(3);
  auto& list = w.PrintList();
  list.SetRowChecked(0, true);
  list.SetRowChecked(3, true);
  list.SetCellText(3, Column("打印数量"), "2");
  const std::string pdf = dir_.File("out.pdf");
  w.SetPdfOutputForTesting(pdf);
  dialogs_.printerAnswers = {{true, 1}};
  w.PrintButtonClicked();
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_FALSE(w.IsPrinting());
  EXPECT_FALSE(w.ProgressBar().isVisible());
  ASSERT_FALSE(dialogs_.shown.empty());
  EXPECT_EQ(dialogs_.shown.back().text, Gbk("商品条码标签打印完成！"));
  EXPECT_EQ(list.CellText(3, Column("最近印数")), "2");
  const std::string total = goods::ReadField(w.GoodsConnection(), "tGoods", "item_totalpri",
                                             "[item_no]=" + goods::SqlLiteral(list.CellText(3, Column("商品编号"))));
  EXPECT_EQ(total, "2");
}

// While the job prints, the user can neither refill the print list (刷新,
// another class) nor change its rows: the job walks the rows it started
// with, so every label shows its own goods and the counts land on the rows
// printed. The bar still shows the progress.
TEST_F(MainWindowTest, ThePrintListCannotChangeUnderARunningJob) {
  MainWindow& w = Create();
  w.show();
  w.ShowPage(3);
  auto& list = w.PrintList();
  list.SetRowChecked(3, true);
  list.SetCellText(3, Column("打印数量"), "1000");
  const std::string name = list.CellText(3, Column("品名"));
  const std::string number = list.CellText(3, Column("商品编号"));
  const std::string pdf = dir_.File("out.pdf");
  w.SetPdfOutputForTesting(pdf);
  dialogs_.printerAnswers = {{true, 1}};
  QPushButton* refresh = nullptr;
  for (QPushButton* button : w.findChildren<QPushButton*>())
    if (button->text().startsWith(QString::fromUtf8("刷新"))) refresh = button;
  ASSERT_NE(refresh, nullptr);
  int tries = 0;
  QTimer user;
  // Fires on every turn of the event loop. Only while the job runs with the bar shown does it
  // click refresh, the second class in the picker and row 5.
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (!w.IsPrinting() || !w.ProgressBar().isVisible()) return;
    ++tries;
    QTest::mouseClick(refresh, Qt::LeftButton);
    platform::ListView& picker = w.PrintClassPicker();
    if (picker.RowCount() > 1)
      QTest::mouseClick(picker.viewport(), Qt::LeftButton, {}, picker.visualRect(picker.model()->index(1, 1)).center());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(5, 0)).center());
  });
  user.start(0);
  // PrintButtonClicked returns only when the job is done, so the timer's clicks all land while it
  // runs.
  w.PrintButtonClicked();
  user.stop();
  EXPECT_GT(tries, 0);
  ASSERT_FALSE(dialogs_.shown.empty());
  EXPECT_EQ(dialogs_.shown.back().text, Gbk("商品条码标签打印完成！"));
  // The list kept its 30 rows and its single mark, so no click changed it during the job.
  ASSERT_EQ(list.RowCount(), 30);
  EXPECT_EQ(list.CellText(3, Column("最近印数")), "1000");
  for (int row = 0; row < list.RowCount(); ++row) EXPECT_EQ(list.RowChecked(row), row == 3) << row;
  auto totals = w.GoodsConnection().RunQuery("select [item_no],[item_totalpri] from tGoods");
  ASSERT_TRUE(totals);
  for (; !totals->IsEnd(); totals->MoveNext())
    EXPECT_EQ(totals->Field(1), totals->Field(0) == number ? "1000" : "0") << totals->Field(0);
  // The PDF's text is extracted with the pdftotext command, and the GBK name is converted to UTF-8
  // to be counted in it: 1000 labels give 1000 copies.
  const std::string text = testsupport::CommandOutput("pdftotext " + testsupport::Quoted(pdf) + " -");
  const std::string nameUtf8 = platform::GbkToUtf8(name);
  size_t labels = 0;
  for (size_t at = text.find(nameUtf8); at != std::string::npos; at = text.find(nameUtf8, at + 1)) ++labels;
  EXPECT_EQ(labels, 1000u);
  // The window takes input again.
  EXPECT_TRUE(refresh->isEnabled());
  EXPECT_TRUE(list.isEnabled());
}
}  // namespace

namespace {

// A language file whose list titles cannot all serve: the lists, their
// queries and the print job fall back to the built-in titles alike.
TEST_F(MainWindowTest, UnusableTranslatedTitlesFallBackInListsQueriesAndPrinting) {
  // Among the unusable titles are a closing bracket, a question mark, one title given twice and a
  // title given as raw bytes. The plain "Name" title serves and is used.
  dir_.UseLanguage("bad.lng", "Bad",
                   {{"MainWinListVewe1", "Qty]"},
                    {"MainWinListVewe11", "Count"},
                    {"MainWinListVewe12", "Count"},
                    {"MainWinListVewe13", "No?"},
                    {"MainWinListVewe3", "Name"},
                    {"MainWinListVewc2", "\xE6\x95\xB0"},
                    {"MainWinListVewa1", "Class]"}});
  MainWindow& w = Create();
  w.ShowPage(1);
  EXPECT_EQ(Cell(w.ClassList(), 0, "品类编号"), "01");
  w.ShowPage(2);
  EXPECT_EQ(Cell(w.GoodsList(), 0, "品名"), Gbk("矿泉水"));
  w.ShowPage(3);
  auto& list = w.PrintList();
  ASSERT_EQ(list.RowCount(), 30);
  // The name column is found under its translated title, while the refused titles fall back to the
  // built-in ones.
  EXPECT_EQ(list.CellText(0, ColumnOf(list, "Name")), Gbk("矿泉水"));
  EXPECT_EQ(Cell(list, 0, "打印数量"), "1");
  EXPECT_EQ(Cell(list, 0, "最近印数"), "0");
  EXPECT_EQ(Cell(list, 0, "共计印数"), "0");
  EXPECT_EQ(Cell(list, 0, "商品编号"), "0001");
  list.SetRowChecked(0, true);
  list.SetCellText(0, Column("打印数量"), "2");
  w.SetPdfOutputForTesting(dir_.File("out.pdf"));
  dialogs_.printerAnswers = {{true, 1}};
  w.PrintButtonClicked();
  EXPECT_TRUE(fs::exists(dir_.File("out.pdf")));
  // Printing 2 labels stores 2 in both item_totalpri and item_prinum and shows the new total in
  // the list.
  EXPECT_EQ(Stored("tGoods", "item_totalpri", "[item_no]='0001'"), "2");
  EXPECT_EQ(Stored("tGoods", "item_prinum", "[item_no]='0001'"), "2");
  EXPECT_EQ(Cell(list, 0, "共计印数"), "2");
}

// User columns an older version let through under titles that another
// language gives the print list's own columns: after a switch to that
// language every column of the print list still shows its own data, the
// job prints the quantity of the quantity column and counts into the
// totals, and the user columns keep theirs.
TEST_F(MainWindowTest, UserColumnsNamedLikeAnotherLanguagesTitlesNeverStandInForTheListsOwn) {
  const std::string quantity = Gbk("列印數量"), total = Gbk("共計印數");
  // Two user columns are made in tGoods under the traditional-Chinese titles of the print list's
  // quantity and total columns. Only item 0001 gets values in them (100 and 555).
  Sql({"alter table tGoods add column [" + quantity + "] varchar(200) NULL;",
       "alter table tGoods add column [" + total + "] varchar(200) NULL;",
       "update tGoods set [" + quantity + "]='100', [" + total + "]='555' where item_no='0001';"});
  testsupport::WriteFileBytes(dir_.File("language/tchinese.lng"),
                              testsupport::ReadFileBytes(std::string(STELVANE_SOURCE_DIR) + "/resources/language/tchinese.lng"));
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "Listnumber", "2");
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List1", quantity);
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List2", total);
  MainWindow& w = Create();
  // The language choice is written after the window exists, and TranslateMainWindow then applies
  // it as a switch would.
  platform::WriteSetting(dir_.SettingsPath(), "Language", "Cufile", "tchinese.lng");
  platform::WriteSetting(dir_.SettingsPath(), "Language", "Cuname", Gbk("中文（繁體）"));
  w.TranslateMainWindow(true);
  w.ShowPage(3);
  w.ReloadPrintList();
  auto& list = w.PrintList();
  ASSERT_EQ(list.RowCount(), 30);
  // 14 own columns plus the 2 user columns.
  ASSERT_EQ(list.ColumnCount(), 16);
  // The print list's own columns, by their place: the two user columns
  // stand after the ingredients (10).
  const auto own = [](int index) { return index <= 10 ? index : index + 2; };
  EXPECT_EQ(list.ColumnTitle(own(1)), quantity);
  EXPECT_EQ(list.ColumnTitle(11), quantity);
  EXPECT_EQ(list.ColumnTitle(own(12)), total);
  EXPECT_EQ(list.ColumnTitle(12), total);
  auto goods = w.GoodsConnection().RunQuery(
      "select item_no, item_name, item_subno, item_prinum, item_totalpri from tGoods order by ID");
  ASSERT_TRUE(goods);
  for (int row = 0; row < list.RowCount() && !goods->IsEnd(); ++row, goods->MoveNext()) {
    SCOPED_TRACE(goods->Field(0));
    // The own columns show the goods' own fields; the user columns 11 and 12 show only item 0001's
    // stored 100 and 555.
    EXPECT_EQ(list.CellText(row, own(1)), "1");
    EXPECT_EQ(list.CellText(row, own(3)), goods->Field(1));
    EXPECT_EQ(list.CellText(row, own(4)), goods->Field(2));
    EXPECT_EQ(list.CellText(row, own(11)), goods->Field(3));
    EXPECT_EQ(list.CellText(row, own(12)), goods->Field(4));
    EXPECT_EQ(list.CellText(row, own(13)), goods->Field(0));
    EXPECT_EQ(list.CellText(row, 11), goods->Field(0) == "0001" ? "100" : "");
    EXPECT_EQ(list.CellText(row, 12), goods->Field(0) == "0001" ? "555" : "");
  }
  goods.reset();
  ASSERT_EQ(list.CellText(0, own(13)), "0001");
  list.SetRowChecked(0, true);
  w.SetPdfOutputForTesting(dir_.File("out.pdf"));
  dialogs_.printerAnswers = {{true, 1}};
  w.PrintButtonClicked();
  ASSERT_TRUE(fs::exists(dir_.File("out.pdf")));
  // The print used the own quantity 1, not the user column's 100. The counts went into item_prinum
  // and item_totalpri, and the user total column keeps 555.
  EXPECT_EQ(Stored("tGoods", "item_prinum", "[item_no]='0001'"), "1");
  EXPECT_EQ(Stored("tGoods", "item_totalpri", "[item_no]='0001'"), "1");
  EXPECT_EQ(Stored("tGoods", total, "[item_no]='0001'"), "555");
  EXPECT_EQ(list.CellText(0, own(12)), "1");
  EXPECT_EQ(list.CellText(0, 12), "555");
  EXPECT_EQ(list.CellText(0, 11), "100");
}

TEST(MainWindowHelp, TheCodePageChoosesTheHelpFileAndEveryOneShips) {
  // Code page 936 chooses helpme.htm and 950 chooses helpmet.htm; every other page, 0 included,
  // falls back to helpmee.htm.
  EXPECT_EQ(app::HelpFileName(936), "helpme.htm");
  EXPECT_EQ(app::HelpFileName(950), "helpmet.htm");
  EXPECT_EQ(app::HelpFileName(1252), "helpmee.htm");
  EXPECT_EQ(app::HelpFileName(0), "helpmee.htm");
  // Each help file named must exist in the program directory.
  for (const char* name : {"helpme.htm", "helpmet.htm", "helpmee.htm"})
    EXPECT_TRUE(fs::exists(fs::path(STELVANE_PROGRAM_DIR) / name)) << name;
}

}  // namespace

namespace {

// The main window in one of the shipped languages ("" for the built-in texts).
class MainWindowSizeTest : public testsupport::PageTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Copies the shipped file over any earlier copy and selects it under the Langname the file
  // itself declares.
  void UseShippedLanguage(const std::string& language) {
    const std::string file = dir_.File("language/" + language + ".lng");
    fs::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/language/" + language + ".lng", file,
                  fs::copy_options::overwrite_existing);
    platform::WriteSetting(dir_.SettingsPath(), "Language", "Cufile", language + ".lng");
    platform::WriteSetting(dir_.SettingsPath(), "Language", "Cuname",
                           platform::ReadSetting(file, "Softsystem", "Langname", ""));
  }
  // The parameter "" is reported as builtin.
  std::string Name() const { return *GetParam() ? GetParam() : "builtin"; }

  // Every page at the window's present size: no control covers another or
  // is cut off, every caption shows whole, every tool bar button is there.
  void LookAtEveryPage(MainWindow& w, const std::string& what) {
    for (int page = 0; page < 4; ++page) {
      SCOPED_TRACE(what + " page " + std::to_string(page));
      w.ShowPage(page);
      // Hidden before the checks because it overlaps a list row by design.
      w.RowEditorStrip().hide();  // it lies over the print list's row on purpose
      QApplication::processEvents();
      EXPECT_EQ(testsupport::CoveredControls(w), std::vector<std::string>{});
      EXPECT_EQ(testsupport::ClippedCaptions(w), std::vector<std::string>{});
      int shownButtons = 0;
      for (QAction* action : w.ToolBar().actions())
        if (QWidget* button = w.ToolBar().widgetForAction(action)) shownButtons += button->isVisible();
      // 12 toolbar widgets, separators included, must be visible at this size.
      EXPECT_EQ(shownButtons, 12);  // every button and separator
      testsupport::SaveForInspection(w.grab().toImage(), what + "_page" + std::to_string(page) + "_" + Name());
    }
  }
};

// Resizing to 1 by 1 is held at the minimum size, which stays under 762 by 580. A 500 by 400
// request then gives whichever of that and the minimum is larger in each direction.
TEST_P(MainWindowSizeTest, AtItsMinimumSizeNoControlCoversAnother) {
  if (*GetParam()) UseShippedLanguage(GetParam());
  MainWindow& w = Create();
  QApplication::processEvents();
  const QSize minimum = w.minimumSize();
  // The smallest the user can make it, and the size at which the search box
  // used to cover the new button.
  w.resize(1, 1);
  QApplication::processEvents();
  EXPECT_EQ(w.size(), minimum);
  EXPECT_LT(minimum.width(), 762);
  EXPECT_LT(minimum.height(), 580);
  LookAtEveryPage(w, "main_window_minimum");
  w.resize(500, 400);
  QApplication::processEvents();
  EXPECT_EQ(w.size(), minimum.expandedTo(QSize(500, 400)));
  LookAtEveryPage(w, "main_window_500x400");
}

// A language chosen while the window is at its smallest: the window grows
// to what the new captions need.
TEST_P(MainWindowSizeTest, ALanguageChosenAtTheMinimumSizeGrowsTheWindowAsNeeded) {
  MainWindow& w = Create();
  w.resize(1, 1);
  QApplication::processEvents();
  UseShippedLanguage(*GetParam() ? GetParam() : "schinese");
  w.TranslateMainWindow(true);
  QApplication::processEvents();
  EXPECT_EQ(w.size(), w.minimumSize().expandedTo(w.size()));
  LookAtEveryPage(w, "main_window_minimum_after_change");
}

// A language whose texts run to thousands of characters: each is cut to its
// control with "…" and shown whole in its tooltip, the window stays within
// reach, and it goes back to its size when the language goes back.
TEST_F(MainWindowTest, ALanguageTextTooLongForItsControlIsCutAndTheSizeFollowsTheLanguage) {
  MainWindow& w = Create();
  w.resize(900, 600);
  QApplication::processEvents();
  const QSize start = w.size();
  fs::create_directories(dir_.File("language"));
  std::string longText;
  for (int i = 0; i < 3000; ++i) longText += Gbk("长");
  const std::string file = dir_.File("language/long.lng");
  const char* keys[] = {"MainWinMenu1", "MainWinMenu2", "MainWinButton1", "MainWinButton7", "MainWinButton10", "MainWinLabel1",
                        "MainWinToolbar1", "MainWinStatusBar1", "MainWinListVewe3"};
  platform::WriteSetting(file, "Softsystem", "Prname", "Stelvane");
  platform::WriteSetting(file, "Softsystem", "Langname", "long");
  for (const char* key : keys) platform::WriteSetting(file, "TranslateLang", key, longText);
  const auto choose = [&](const std::string& language) {
    platform::WriteSetting(dir_.SettingsPath(), "Language", "Cufile", language);
    platform::WriteSetting(dir_.SettingsPath(), "Language", "Cuname",
                           platform::ReadSetting(dir_.File("language/" + language), "Softsystem", "Langname", ""));
    w.TranslateMainWindow(true);
    QApplication::processEvents();
  };
  choose("long.lng");
  EXPECT_LT(w.width(), 2 * start.width());
  EXPECT_EQ(w.size(), w.minimumSize().expandedTo(start));
  const QString whole = ToQString(longText);
  QPushButton& dates = w.PrintButton(0);
  EXPECT_TRUE(dates.text().endsWith(QChar(0x2026))) << dates.text().size();
  EXPECT_LE(dates.fontMetrics().horizontalAdvance(dates.text()), platform::kMostCaptionWidth);
  EXPECT_EQ(dates.toolTip(), whole);
  EXPECT_EQ(w.Menus()[0]->menuAction()->toolTip(), whole);
  EXPECT_LT(w.Menus()[0]->title().size(), 100);
  EXPECT_EQ(w.PrintSearchBox().parentWidget()->findChild<QLabel*>()->toolTip(), whole);
  QToolButton* tool = qobject_cast<QToolButton*>(w.ToolBar().widgetForAction(w.ToolBar().actions()[1]));
  ASSERT_NE(tool, nullptr);
  // The tool button's tooltip may add text after the whole caption, so only its start is compared.
  EXPECT_TRUE(tool->toolTip().startsWith(whole)) << tool->toolTip().size();
  EXPECT_LT(tool->text().size(), 100);
  const int nameColumn = w.PrintList().FindColumnByKey("MainWinListVewe3");
  ASSERT_GE(nameColumn, 0);
  EXPECT_LE(w.PrintList().columnWidth(nameColumn), platform::kMostCaptionWidth);
  w.ShowPage(3);
  w.RowEditorStrip().hide();
  QApplication::processEvents();
  EXPECT_EQ(testsupport::ClippedCaptions(w), std::vector<std::string>{});
  testsupport::SaveForInspection(w.grab().toImage(), "main_window_long_language_texts");

  // Back to the shipped Chinese texts: the window is as it was.
  fs::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/language/schinese.lng", dir_.File("language/schinese.lng"),
                fs::copy_options::overwrite_existing);
  // Going back restores the start size and the plain caption with an empty tooltip; the second
  // round trip shows the size does not drift.
  choose("schinese.lng");
  EXPECT_EQ(w.size(), start.expandedTo(w.minimumSize()));
  EXPECT_EQ(w.PrintButton(0).text(), ToQString(Gbk("统设生产日期")));
  EXPECT_EQ(w.PrintButton(0).toolTip(), QString());
  // And there again, and back.
  choose("long.lng");
  EXPECT_LT(w.width(), 2 * start.width());
  choose("schinese.lng");
  EXPECT_EQ(w.size(), start.expandedTo(w.minimumSize()));
}

// The empty parameter stands for the built-in texts and is named builtin in the test name.
INSTANTIATE_TEST_SUITE_P(Languages, MainWindowSizeTest, ::testing::Values("", "english", "schinese", "tchinese"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "builtin"); });

}  // namespace
