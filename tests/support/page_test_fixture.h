// The class, goods and print pages under test: a main window on a temporary
// program directory (sample database unless a test asks otherwise), dialogs
// answered by a script, and helpers to answer a modal window while its own
// loop runs.
#pragma once

#include <QTest>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "core/globals.h"
#include "goods/goods_writes.h"
#include "platform/dialogs.h"
#include "platform/odbc.h"
#include "platform/qt_text.h"
#include "platform/text.h"
#include "support/temp_program_dir.h"

namespace testsupport {

namespace fs = std::filesystem;

// Answers the next window of type T that is shown, from inside its modal
// loop. The answer must close the window; one that leaves it open is a
// failure, and the window is closed so the test goes on.
template <typename T>
class AnswerWhenShown : public QObject {
 public:
  explicit AnswerWhenShown(std::function<void(T&)> answer) : answer_(std::move(answer)) {
    qApp->installEventFilter(this);
  }
  ~AnswerWhenShown() override { qApp->removeEventFilter(this); }
  int Shown() const { return shown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = dynamic_cast<T*>(watched);
    if (!window || shown_ > 0) return false;
    ++shown_;
    QTimer::singleShot(0, window, [this, window] {
      answer_(*window);
      if (window->isVisible()) {
        ADD_FAILURE() << "the answer left the window open";
        window->reject();
      }
    });
    return false;
  }

 private:
  std::function<void(T&)> answer_;
  int shown_ = 0;
};

class PageTest : public ::testing::Test {
 protected:
  explicit PageTest(testsupport::TempProgramDir::Database database = testsupport::TempProgramDir::Database::Sample)
      : dir_(database) {}

  void SetUp() override {
    previous_ = fs::current_path();
    fs::create_directories(dir_.File("cwd"));
    fs::current_path(dir_.File("cwd"));  // no database in the current folder
  }
  void TearDown() override {
    window_.reset();
    fs::current_path(previous_);
    core::SharedGoodsConnection = nullptr;
    core::EditorCallerList = nullptr;
    core::SelectedClassNumber.clear();
  }

  app::MainWindow& Create() {
    window_ = std::make_unique<app::MainWindow>();
    window_->SetExitFunction([this](int code) { exitCodes_.push_back(code); });
    EXPECT_TRUE(window_->OnMainWindowCreated()) << window_->DatabaseError();
    window_->show();
    // Focus-dependent behaviour (the row editor strip) needs the active window.
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    return *window_;
  }

  // Runs statements on the test's goods database through its own connection.
  void Sql(const std::vector<std::string>& statements) {
    platform::DatabaseConnection db;
    ASSERT_TRUE(db.OpenConnection(platform::SqliteConnectionText(dir_.DatabasePath()))) << db.LastError();
    for (const std::string& sql : statements) ASSERT_TRUE(db.ExecuteStatement(sql)) << sql << ": " << db.LastError();
  }

  // A value read back through a fresh connection: what the file really holds.
  std::string Stored(const std::string& table, const std::string& field, const std::string& condition) {
    platform::DatabaseConnection db;
    EXPECT_TRUE(db.OpenConnection(platform::SqliteConnectionText(dir_.DatabasePath())));
    return goods::ReadField(db, table, field, condition);
  }
  int Count(const std::string& table, const std::string& condition = {}) {
    platform::DatabaseConnection db;
    EXPECT_TRUE(db.OpenConnection(platform::SqliteConnectionText(dir_.DatabasePath())));
    return std::stoi(goods::CountRows(db, table, condition, !condition.empty()));
  }

  // Rows that show the current-row marker.
  static int MarkedRows(const platform::ListView& list) {
    int marked = 0;
    for (int row = 0; row < list.RowCount(); ++row) marked += list.RowImage(row) == 0;
    return marked;
  }
  static int ColumnOf(const platform::ListView& list, const char* title) {
    for (int c = 0; c < list.ColumnCount(); ++c)
      if (list.ColumnTitle(c) == platform::Gbk(title)) return c;
    return -1;
  }
  static std::string Cell(const platform::ListView& list, int row, const char* title) {
    return list.CellText(row, ColumnOf(list, title));
  }
  // The print menu's "&B.外部数据".
  static void ChooseExternalData(app::MainWindow& w) {
    for (QAction* action : w.Menus()[1]->actions())
      if (action->text() == platform::ToQString(platform::Gbk("&B.外部数据"))) return action->trigger();
    ADD_FAILURE() << "no external data menu entry";
  }
  // The messages shown so far, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& shown : dialogs_.shown)
      if (shown.kind == "message") texts.push_back(shown.text);
    return texts;
  }

  testsupport::TempProgramDir dir_;
  fs::path previous_;
  platform::ScriptedDialogs dialogs_;
  platform::ScopedDialogProvider scoped_{&dialogs_};
  std::unique_ptr<app::MainWindow> window_;
  std::vector<int> exitCodes_;
};

}  // namespace testsupport
