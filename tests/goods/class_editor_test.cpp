/*
 * Checks the class page of the main window and its class editor: adding, modifying and deleting
 * classes, the questions and refusals the editor shows, Enter handling, and that the goods
 * database file and the other pages' class pickers follow each change. ClassPageTest builds the
 * main window through PageTest's Create and reaches the editor two ways: through a page button,
 * with AnswerWhenShown acting on the editor once it is shown and Shown() counting how often that
 * happened, or directly through Editor, which sets the shared globals core::EditorMode and
 * core::EditorCallerList before building the editor. Message boxes go through dialogs_, which
 * records each one and answers from messageAnswers. Results are read back from tClass and tGoods
 * with Stored, Count and raw queries.
 */
#include "goods/class_editor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "goods/sql_text.h"
#include "platform/qt_text.h"
#include "support/page_test_fixture.h"
#include "support/readback.h"

namespace {

using goods::ClassEditorWindow;
using testsupport::AnswerWhenShown;
namespace fs = std::filesystem;
using platform::Gbk;
using platform::ToQString;

// Adds class-page helpers to PageTest, whose window_, dir_, dialogs_ and exitCodes_ the tests use
// directly.
class ClassPageTest : public testsupport::PageTest {
 protected:
  // The main window on its class page, after the goods and print pages were
  // visited so their class pickers are filled.
  app::MainWindow& CreateOnClassPage() {
    app::MainWindow& w = Create();
    w.ShowPage(2);
    w.ShowPage(3);
    // Page 1 comes last, so the tests start on the class list, with both pickers already filled.
    w.ShowPage(1);
    return w;
  }

  // An editor as the page opens it, without its modal loop.
  std::unique_ptr<ClassEditorWindow> Editor(int mode) {
    // Mode and caller list reach the editor as globals, not constructor arguments, so they must be
    // set before the editor is built and its created-handler runs.
    core::EditorMode = mode;
    core::EditorCallerList = &window_->ClassList();
    auto editor = std::make_unique<ClassEditorWindow>(window_.get());
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot stand in a function that returns a
    // value; the editor is returned even when the handler fails.
    EXPECT_TRUE(editor->OnClassEditorCreated());
    return editor;
  }

  static void Type(ClassEditorWindow& editor, const std::string& number, const std::string& name) {
    // setText replaces both fields at once with the bytes as given, without the input-method
    // events a user's typing would send.
    editor.NumberEdit().setText(ToQString(number));
    editor.NameEdit().setText(ToQString(name));
  }

  std::string NameOf(const std::string& number) {
    // SqlLiteral quotes the number, so numbers holding quotes or only blanks match exactly; a
    // number with no row gives an empty name, which the Enter test relies on.
    return Stored("tClass", "item_clsname", "[item_clsno]=" + goods::SqlLiteral(number));
  }
};

TEST_F(ClassPageTest, NewButtonAddsAClassAndEveryClassListFollows) {
  app::MainWindow& w = CreateOnClassPage();
  // The database starts with five classes, and the goods picker holds one row more than the class
  // list; that gap of one stays after adding (7 against 6) and after deleting (5 against 4).
  ASSERT_EQ(w.ClassList().RowCount(), 5);
  ASSERT_EQ(w.GoodsClassPicker().RowCount(), 6);
  // The apostrophe, the double quotes and the closing bracket would each break an unquoted SQL
  // literal or a bracketed name, so the stored name must come back exactly as given.
  const std::string name = Gbk("茶's \"叶\" ]x");
  AnswerWhenShown<ClassEditorWindow> answer([&](ClassEditorWindow& editor) {
    EXPECT_EQ(editor.windowTitle(), ToQString(Gbk("品类设置 －> 新增品类")));
    EXPECT_FALSE(editor.NumberEdit().isReadOnly());
    EXPECT_EQ(editor.focusWidget(), &editor.NumberEdit());
    testsupport::SaveForInspection(editor.grab().toImage(), "class_editor_add");
    Type(editor, "06", name);
    editor.OkButton().click();
  });
  w.ClassButton(0).click();
  EXPECT_EQ(answer.Shown(), 1);
  EXPECT_EQ(NameOf("06"), name);
  ASSERT_EQ(w.ClassList().RowCount(), 6);
  EXPECT_EQ(Cell(w.ClassList(), 5, "品类名称"), name);
  // The new class is appended as row 5, yet row 0 stays current.
  EXPECT_EQ(w.ClassList().CurrentRow(), 0);  // the same position stays current
  EXPECT_EQ(MarkedRows(w.ClassList()), 1);
  // Both class pickers know the new class at once.
  EXPECT_EQ(w.GoodsClassPicker().RowCount(), 7);
  EXPECT_EQ(w.PrintClassPicker().RowCount(), 7);
  EXPECT_EQ(Cell(w.GoodsClassPicker(), 6, "品类名称"), name);
  EXPECT_TRUE(exitCodes_.empty());
}

TEST_F(ClassPageTest, AddingAnExistingNumberAsks) {
  struct Case {
    int answer;
    const char* expectedName;
    bool saved;
  };
  // Yes writes over the first class (one row, now named B, and SaveClass returns true); No keeps A
  // and returns false.
  const Case cases[] = {{platform::AnswerYes, "B", true}, {platform::AnswerNo, "A", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Sql({"delete from tClass"});
    app::MainWindow& w = CreateOnClassPage();
    auto editor = Editor(core::kEditorAdd);
    Type(*editor, "01", "A");
    // The first save finds no class 01 and must not ask; dialogs are cleared afterwards, so only
    // the second save's question is counted.
    ASSERT_TRUE(editor->SaveClass(false));
    dialogs_.shown.clear();
    Type(*editor, "01", "B");
    dialogs_.messageAnswers = {c.answer};
    EXPECT_EQ(editor->SaveClass(false), c.saved);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], Gbk("系统数据库中已存在相同编号[01]的品类，是否继续！"));
    EXPECT_EQ(dialogs_.shown[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(dialogs_.shown[0].icon, platform::MessageIcon::Question);
    // Even after Yes there is still one row: the answer replaces the class rather than adding a
    // second 01.
    EXPECT_EQ(Count("tClass"), 1);
    EXPECT_EQ(NameOf("01"), c.expectedName);
    if (!c.saved) {
      // After No, the number is selected and focused, ready to be retyped.
      EXPECT_EQ(editor->NumberEdit().selectedText(), QStringLiteral("01"));
      EXPECT_EQ(editor->focusWidget(), &editor->NumberEdit());
    }
    EXPECT_EQ(w.ClassList().RowCount(), 1);
    // The editor is dropped before the window it was built on, and the window before the next case
    // creates a fresh one on the emptied table.
    editor.reset();
    window_.reset();
  }
}

TEST_F(ClassPageTest, EmptyFieldsAreRefusedAndBlanksAreText) {
  CreateOnClassPage();
  auto editor = Editor(core::kEditorAdd);
  struct Case {
    std::string number, name, message;
    QLineEdit* focus;
  };
  // Each empty field is refused with its own message and puts focus back on itself; the table
  // keeps its five classes.
  const Case cases[] = {
      {"", "x", Gbk("品类编号必须填写！"), &editor->NumberEdit()},
      {"07", "", Gbk("品类名称必须填写！"), &editor->NameEdit()},
  };
  for (const Case& c : cases) {
    dialogs_.shown.clear();
    Type(*editor, c.number, c.name);
    EXPECT_FALSE(editor->SaveClass(true));
    ASSERT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(dialogs_.shown[0].title, Gbk("提示"));
    EXPECT_EQ(dialogs_.shown[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(editor->focusWidget(), c.focus);
    EXPECT_EQ(Count("tClass"), 5);
  }
  // A number of blanks is a number, stored as typed.
  Type(*editor, "  ", Gbk(" 空 "));
  EXPECT_TRUE(editor->SaveClass(false));
  EXPECT_EQ(NameOf("  "), Gbk(" 空 "));
}

TEST_F(ClassPageTest, NewInAddModeSavesAndEmptiesOrKeepsARefusedClass) {
  app::MainWindow& w = CreateOnClassPage();
  auto editor = Editor(core::kEditorAdd);
  Type(*editor, "08", Gbk("水果"));
  // In add mode, New saves the class, empties both fields and stays open; the list grows to 6 at
  // once.
  editor->NewButton().click();
  EXPECT_EQ(NameOf("08"), Gbk("水果"));
  EXPECT_TRUE(editor->NumberEdit().text().isEmpty());
  EXPECT_TRUE(editor->NameEdit().text().isEmpty());
  EXPECT_EQ(w.ClassList().RowCount(), 6);
  // Refused: the fields stay.
  Type(*editor, "08", Gbk("蔬菜"));
  // Number 08 now exists, so New asks; a No leaves both the typed fields and the stored 水果.
  dialogs_.messageAnswers = {platform::AnswerNo};
  editor->NewButton().click();
  EXPECT_EQ(editor->NameEdit().text(), ToQString(Gbk("蔬菜")));
  EXPECT_EQ(NameOf("08"), Gbk("水果"));
}

TEST_F(ClassPageTest, ModifyKeepsTheNumberAndNewDiscardsTheEdits) {
  app::MainWindow& w = CreateOnClassPage();
  // Row 2 of the starting list is class 03, named 粮油.
  w.ClassList().SetCurrentRow(2);  // 03 粮油
  AnswerWhenShown<ClassEditorWindow> answer([&](ClassEditorWindow& editor) {
    EXPECT_EQ(editor.windowTitle(), ToQString(Gbk("品类设置 －> 修改品类")));
    EXPECT_EQ(editor.NumberEdit().text(), QStringLiteral("03"));
    EXPECT_TRUE(editor.NumberEdit().isReadOnly());
    EXPECT_EQ(editor.NameEdit().selectedText(), ToQString(Gbk("粮油")));
    EXPECT_EQ(editor.focusWidget(), &editor.NameEdit());
    testsupport::SaveForInspection(editor.grab().toImage(), "class_editor_modify");
    // "新增" leaves the edits unsaved and switches to adding.
    editor.NameEdit().setText(QStringLiteral("lost"));
    // New drops the unsaved "lost" and turns the same window into an adder: the number becomes
    // editable and empty, the title changes, and Cancel then closes it with 03 untouched.
    editor.NewButton().click();
    EXPECT_FALSE(editor.NumberEdit().isReadOnly());
    EXPECT_TRUE(editor.NumberEdit().text().isEmpty());
    EXPECT_EQ(editor.windowTitle(), ToQString(Gbk("品类设置 －> 新增品类")));
    editor.CancelButton().click();
  });
  w.ClassButton(1).click();
  EXPECT_EQ(answer.Shown(), 1);
  EXPECT_EQ(NameOf("03"), Gbk("粮油"));

  // A saved change reloads the list with the same row current and marked.
  auto editor = Editor(core::kEditorModify);
  // No number is typed: modify mode takes class 03 from the row still current, so only its name
  // changes.
  editor->NameEdit().setText(ToQString(Gbk("米面")));
  EXPECT_TRUE(editor->SaveClass(true));
  EXPECT_EQ(NameOf("03"), Gbk("米面"));
  EXPECT_EQ(Count("tClass"), 5);
  EXPECT_EQ(w.ClassList().CurrentRow(), 2);
  EXPECT_EQ(Cell(w.ClassList(), 2, "品类名称"), Gbk("米面"));
  EXPECT_EQ(MarkedRows(w.ClassList()), 1);
  EXPECT_EQ(w.ClassList().RowImage(2), 0);
}

// Enter confirms the editor from either field, as 确定 does; on a button it
// presses that button.
TEST_F(ClassPageTest, EnterConfirmsTheEditor) {
  enum Key { InNumber, InName, OnCancel, OnNew };
  struct Case {
    int mode;
    Key key;
    const char* number;  // typed in add mode
    const char* name;
    const char* stored;  // the name of class `number` afterwards, "" for none
    bool closes;
  };
  // OnCancel presses Cancel and stores nothing; OnNew saves, as New does, but leaves the editor
  // open, which is why closes is false there.
  const Case cases[] = {
      {core::kEditorAdd, InNumber, "07", "tea", "tea", true},
      {core::kEditorAdd, InName, "08", "fruit", "fruit", true},
      {core::kEditorModify, InName, "03", "rice", "rice", true},
      {core::kEditorAdd, OnCancel, "09", "lost", "", true},
      {core::kEditorAdd, OnNew, "10", "next", "next", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    app::MainWindow& w = CreateOnClassPage();
    w.ClassList().SetCurrentRow(2);  // 03 粮油
    bool closed = false;
    AnswerWhenShown<ClassEditorWindow> answer([&](ClassEditorWindow& editor) {
      // fromLatin1 is enough, because every number and name in the case table is ASCII.
      if (c.mode == core::kEditorAdd) editor.NumberEdit().setText(QString::fromLatin1(c.number));
      editor.NameEdit().setText(QString::fromLatin1(c.name));
      QWidget* target = c.key == InNumber ? static_cast<QWidget*>(&editor.NumberEdit())
                        : c.key == InName ? static_cast<QWidget*>(&editor.NameEdit())
                        : c.key == OnCancel ? static_cast<QWidget*>(&editor.CancelButton())
                                            : static_cast<QWidget*>(&editor.NewButton());
      target->setFocus();
      QTest::keyClick(target, Qt::Key_Return);
      // Visibility is read right after the key; an editor still open is cancelled so that its
      // modal loop returns to the test.
      closed = !editor.isVisible();
      if (!closed) editor.CancelButton().click();
    });
    // Button 0 adds and button 1 modifies; in modify mode the number 03 comes from the current
    // row, not from the case.
    w.ClassButton(c.mode == core::kEditorAdd ? 0 : 1).click();
    EXPECT_EQ(answer.Shown(), 1);
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(NameOf(c.number), c.stored);
    EXPECT_TRUE(Messages().empty());
    // Each case gets a fresh window, but the database carries over; the numbers differ between
    // cases, so earlier saves cannot change later results.
    window_.reset();
  }
}

TEST_F(ClassPageTest, OpeningEveryClassAndPressingOkLeavesTheFileByteForByte) {
  app::MainWindow& w = CreateOnClassPage();
  ASSERT_EQ(w.ClassList().RowCount(), 5);
  const std::string before = testsupport::ReadFileBytes(dir_.DatabasePath());
  for (int row = 0; row < 5; ++row) {
    w.ClassList().SetCurrentRow(row);
    AnswerWhenShown<ClassEditorWindow> answer([](ClassEditorWindow& editor) { editor.OkButton().click(); });
    w.ClassButton(1).click();
    EXPECT_EQ(answer.Shown(), 1);
  }
  EXPECT_TRUE(Messages().empty());
  // EXPECT_TRUE on == keeps a failure from printing the whole file's bytes, as EXPECT_EQ would.
  EXPECT_TRUE(testsupport::ReadFileBytes(dir_.DatabasePath()) == before) << "the goods database changed";
}

TEST_F(ClassPageTest, RowActivationOpensTheEditorForThatRow) {
  app::MainWindow& w = CreateOnClassPage();
  w.ClassList().SetCurrentRow(4);
  std::string number;
  AnswerWhenShown<ClassEditorWindow> answer([&](ClassEditorWindow& editor) {
    number = platform::FromQString(editor.NumberEdit().text());
    editor.CancelButton().click();
  });
  w.ClassList().setFocus();
  // Return on the list opens the modify editor for the current row, so row 4 gives class 05.
  QTest::keyClick(&w.ClassList(), Qt::Key_Return);
  EXPECT_EQ(answer.Shown(), 1);
  EXPECT_EQ(number, "05");
}

TEST_F(ClassPageTest, DeleteRemovesTheCurrentClassAtOnce) {
  app::MainWindow& w = CreateOnClassPage();
  auto& list = w.ClassList();
  // Delete asks nothing, even for a class that still has goods.
  list.SetCurrentRow(0);  // 01, which has goods
  w.ClassButton(2).click();
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(Count("tClass", "[item_clsno]='01'"), 0);
  EXPECT_EQ(Count("tGoods", "[item_clsno]='01'"), 8);  // the goods keep their class number
  ASSERT_EQ(list.RowCount(), 4);
  // Of five rows, row 0 went; four remain, and the last one, row 3, is current.
  EXPECT_EQ(list.CurrentRow(), 3);
  EXPECT_EQ(MarkedRows(list), 1);
  EXPECT_EQ(list.RowImage(3), 0);
  EXPECT_EQ(w.GoodsClassPicker().RowCount(), 5);
  EXPECT_EQ(w.PrintClassPicker().RowCount(), 5);

  list.SetCurrentRow(1);
  list.setFocus();
  // The Delete key on the list deletes the current class exactly as the button does.
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(list.RowCount(), 3);
  EXPECT_EQ(Count("tClass"), 3);
  EXPECT_EQ(MarkedRows(list), 1);
}

TEST_F(ClassPageTest, ClassesSharingANumberAreModifiedAndDeletedOneAtATime) {
  // Files from elsewhere may hold several classes of one number.
  Sql({"insert into tClass (item_clsno, item_clsname) values ('03', 'second')",
       "insert into tClass (item_clsno, item_clsname) values ('03', 'third')"});
  // Goods of class 03 are counted before any change, so the final check can show that deleting its
  // classes leaves them alone.
  const int goodsOfClass = Count("tGoods", "[item_clsno]='03'");
  app::MainWindow& w = CreateOnClassPage();
  auto& list = w.ClassList();
  ASSERT_EQ(list.RowCount(), 7);
  // The number no longer tells the rows apart, so they are found by name.
  const auto rowNamed = [&list](const std::string& name) {
    for (int row = 0; row < list.RowCount(); ++row)
      if (Cell(list, row, "品类名称") == name) return row;
    return -1;
  };
  // Names are read in ID order, so the vector shows which of the three rows changed; an empty
  // vector means the query returned nothing.
  const auto names = [this] {
    platform::DatabaseConnection db;
    EXPECT_TRUE(db.OpenConnection(platform::SqliteConnectionText(dir_.DatabasePath())));
    std::vector<std::string> found;
    if (auto records = db.RunQuery("select item_clsname from tClass where item_clsno='03' order by ID"))
      for (; !records->IsEnd(); records->MoveNext()) found.push_back(records->Field(0));
    return found;
  };

  list.SetCurrentRow(rowNamed("second"));
  AnswerWhenShown<ClassEditorWindow> modify([](ClassEditorWindow& editor) {
    EXPECT_EQ(editor.NumberEdit().text(), QStringLiteral("03"));
    editor.NameEdit().setText(QStringLiteral("renamed"));
    editor.OkButton().click();
  });
  w.ClassButton(1).click();
  EXPECT_EQ(modify.Shown(), 1);
  // Only the picked row, the second of the three with number 03, was renamed.
  EXPECT_EQ(names(), (std::vector<std::string>{Gbk("粮油"), "renamed", "third"}));
  ASSERT_EQ(list.RowCount(), 7);
  EXPECT_GE(rowNamed(Gbk("粮油")), 0);
  EXPECT_GE(rowNamed("third"), 0);

  list.SetCurrentRow(rowNamed("third"));
  w.ClassButton(2).click();
  EXPECT_EQ(names(), (std::vector<std::string>{Gbk("粮油"), "renamed"}));
  // The list shows what the table holds: the other classes of 03 stay.
  ASSERT_EQ(list.RowCount(), 6);
  EXPECT_GE(rowNamed(Gbk("粮油")), 0);
  EXPECT_GE(rowNamed("renamed"), 0);
  EXPECT_EQ(rowNamed("third"), -1);

  list.SetCurrentRow(rowNamed(Gbk("粮油")));
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(names(), (std::vector<std::string>{"renamed"}));
  EXPECT_EQ(list.RowCount(), 5);
  EXPECT_EQ(Count("tGoods", "[item_clsno]='03'"), goodsOfClass);  // goods keep their class number
  EXPECT_EQ(Count("tClass"), 5);
  EXPECT_EQ(MarkedRows(list), 1);
}

TEST_F(ClassPageTest, ThePickersKeepTheirChosenClassWhenTheClassesChange) {
  app::MainWindow& w = CreateOnClassPage();
  // Picker row 3 is class 03, which lists five goods.
  w.GoodsClassPicker().SetCurrentRow(3);  // class 03
  ASSERT_EQ(w.GoodsList().RowCount(), 5);
  w.ClassList().SetCurrentRow(0);
  w.DeleteClass();  // 01 goes: class 03 moves up a row
  EXPECT_EQ(w.GoodsClassPicker().CurrentRow(), 2);
  // One row fewer above it moves class 03 from picker row 3 to row 2; it stays chosen, and its
  // five goods stay listed.
  EXPECT_EQ(Cell(w.GoodsClassPicker(), 2, "品类编号"), "03");
  EXPECT_EQ(w.GoodsList().RowCount(), 5);
}

TEST_F(ClassPageTest, ClassButtonsOnAnEmptyListDoNothingButAdd) {
  Sql({"delete from tClass"});
  app::MainWindow& w = Create();
  w.ShowPage(1);
  ASSERT_EQ(w.ClassList().RowCount(), 0);
  AnswerWhenShown<ClassEditorWindow> answer([](ClassEditorWindow& editor) { editor.CancelButton().click(); });
  // With no rows, modify and delete neither open an editor nor show any message.
  w.ClassButton(1).click();
  w.ClassButton(2).click();
  EXPECT_EQ(answer.Shown(), 0);
  EXPECT_TRUE(dialogs_.shown.empty());
  w.ClassButton(0).click();
  EXPECT_EQ(answer.Shown(), 1);
}

TEST_F(ClassPageTest, AStatementTheDatabaseRefusesIsReportedAndTheInputKept) {
  // The triggers make SQLite abort every insert into and every delete from tClass, with messages
  // the page must pass on.
  Sql({"create trigger refuse_insert before insert on tClass begin select raise(abort, 'no new classes'); end",
       "create trigger refuse_delete before delete on tClass begin select raise(abort, 'classes stay'); end"});
  app::MainWindow& w = CreateOnClassPage();
  AnswerWhenShown<ClassEditorWindow> answer([&](ClassEditorWindow& editor) {
    Type(editor, "09", "x");
    editor.OkButton().click();
    // A refused insert keeps the editor open with its input, and Wrote reports nothing written.
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.NumberEdit().text(), QStringLiteral("09"));
    EXPECT_FALSE(editor.Wrote());
    editor.CancelButton().click();
  });
  w.ClassButton(0).click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("no new classes"), std::string::npos) << Messages()[0];
  EXPECT_EQ(w.ClassList().RowCount(), 5);

  w.ClassList().SetCurrentRow(1);
  // The refused delete adds a second message and leaves the list and the table at five classes.
  w.DeleteClass();
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[1].find("classes stay"), std::string::npos);
  EXPECT_EQ(w.ClassList().RowCount(), 5);
  EXPECT_EQ(Count("tClass"), 5);
}

TEST_F(ClassPageTest, AGoodsDatabaseThatCannotBeOpenedEndsTheProgramWithAMessage) {
  app::MainWindow& w = CreateOnClassPage();
  // The file is removed after the window has opened, so the next open of the goods database fails;
  // the exit code is recorded in exitCodes_ instead of ending the test run.
  fs::remove(dir_.DatabasePath());
  AnswerWhenShown<ClassEditorWindow> answer([](ClassEditorWindow& editor) { editor.CancelButton().click(); });
  w.ClassButton(0).click();
  EXPECT_EQ(answer.Shown(), 0);
  EXPECT_EQ(exitCodes_, std::vector<int>{1});
  ASSERT_EQ(Messages().size(), 1u);
  // rfind from position 0 returns 0 only when the message starts with this text.
  EXPECT_EQ(Messages()[0].rfind(Gbk("无法打开商品数据库："), 0), 0u);
  EXPECT_NE(Messages()[0].find("StelvaneDB.db"), std::string::npos);
}

}  // namespace
