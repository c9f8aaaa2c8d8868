/*
 * Tests the program's start and end through ProgramEntry: a splash window shows with the globals
 * allocated, the splash goes away, the registered main window factory is called once, and the code
 * given to EndProgram comes back after the globals are released exactly once. Each test sets a 50
 * ms splash in SetUp and puts back the factory and kSplashMilliseconds in TearDown. Observers are
 * queued with QTimer::singleShot before ProgramEntry, so they run inside the program's own message
 * loop. The SplashWindow tests send mouse and key events straight to the window to check dragging,
 * ignored input and the picture it shows.
 */
#include "app/startup.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "app/pictures.h"
#include "app/splash_window.h"
#include "core/globals.h"
#include "support/program_directory.h"

namespace {

using testsupport::ProgramDirectoryTest;

// Matches on objectName among the top-level widgets and returns null when none has the name, which
// lets tests check that a window is gone.
QWidget* FindTopLevel(const QString& name) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == name) return widget;
  return nullptr;
}

class StartupTest : public ProgramDirectoryTest {
 protected:
  void SetUp() override {
    ProgramDirectoryTest::SetUp();
    // Each test starts with the globals released, so any allocation seen during the run comes from
    // ProgramEntry.
    core::FreeGlobals();
    app::SetSplashDuration(50);
  }
  void TearDown() override {
    app::SetMainWindowFactory(nullptr);
    app::SetSplashDuration(app::kSplashMilliseconds);
    ProgramDirectoryTest::TearDown();
  }

  // Runs the program to its end: the exit code comes back and the state has
  // been released exactly once.
  static void RunProgramExpecting(int exitCode) {
    // The count is taken before the run, so exactly one release is checked regardless of earlier
    // tests.
    const int released = core::GlobalsReleaseCount();
    EXPECT_EQ(app::ProgramEntry(), exitCode);
    EXPECT_FALSE(core::GlobalsAllocated());
    EXPECT_EQ(core::GlobalsReleaseCount(), released + 1);
  }
};

TEST_F(StartupTest, GlobalsStartEmptyAndAreReleasedOnce) {
  core::LanguageChanged = 1;
  core::EditorMode = core::kEditorModify;
  core::SelectedClassNumber = "07";
  // AllocateGlobals must reset the values set just above: LanguageChanged to 0, EditorMode to
  // kEditorAdd, both pointers to null and SelectedClassNumber to empty.
  core::AllocateGlobals();
  EXPECT_TRUE(core::GlobalsAllocated());
  EXPECT_EQ(core::LanguageChanged, 0);
  EXPECT_EQ(core::EditorMode, core::kEditorAdd);
  EXPECT_EQ(core::EditorCallerList, nullptr);
  EXPECT_EQ(core::SharedGoodsConnection, nullptr);
  EXPECT_EQ(core::SelectedClassNumber, "");
  const int before = core::GlobalsReleaseCount();
  core::FreeGlobals();
  // The second call changes nothing: the release count rises by one, not two.
  core::FreeGlobals();
  EXPECT_FALSE(core::GlobalsAllocated());
  EXPECT_EQ(core::GlobalsReleaseCount(), before + 1);
}

// What the program looked like at the moments that matter.
struct Observed {
  bool splashVisibleAtStart = false;
  QSize splashSize;
  bool globalsAtStart = false;
  // Starts true so that a factory that never runs fails the splash check.
  bool splashAtCreation = true;
  bool globalsAtCreation = false;
  int creations = 0;
  bool mainVisibleAtEnd = false;
};

// Watches the start: the first round of the message loop sees the splash.
void WatchStart(Observed& seen) {
  // A zero-delay timer queued before ProgramEntry fires on the first pass of its loop, while the
  // splash is still up.
  QTimer::singleShot(0, [&seen] {
    QWidget* splash = FindTopLevel(QStringLiteral("SplashWindow"));
    seen.splashVisibleAtStart = splash && splash->isVisible();
    if (splash) seen.splashSize = splash->size();
    seen.globalsAtStart = core::GlobalsAllocated();
  });
}

// A main window that records its creation and ends the program with the
// code once it is shown.
void RegisterMainWindow(Observed& seen, int exitCode) {
  // The lambda keeps a reference to seen, so seen must outlive ProgramEntry, as each test's local
  // Observed does.
  app::SetMainWindowFactory([&seen, exitCode]() -> QWidget* {
    ++seen.creations;
    seen.splashAtCreation = FindTopLevel(QStringLiteral("SplashWindow")) != nullptr;
    seen.globalsAtCreation = core::GlobalsAllocated();
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("TestMainWindow"));
    // The timer has the window as its context, so it is dropped with the window; it fires after
    // the factory has returned, when the window should already be visible.
    QTimer::singleShot(0, window, [&seen, window, exitCode] {
      seen.mainVisibleAtEnd = window->isVisible();
      app::EndProgram(exitCode);
    });
    return window;
  });
}

TEST_F(StartupTest, SplashThenMainWindowThenRelease) {
  Observed seen;
  WatchStart(seen);
  RegisterMainWindow(seen, 0);
  RunProgramExpecting(0);
  EXPECT_TRUE(seen.splashVisibleAtStart);
  EXPECT_EQ(seen.splashSize, QSize(app::kSplashWidth, app::kSplashHeight));
  EXPECT_TRUE(seen.globalsAtStart);
  EXPECT_EQ(seen.creations, 1);
  EXPECT_FALSE(seen.splashAtCreation) << "the splash must be gone before the main window is created";
  EXPECT_TRUE(seen.globalsAtCreation);
  EXPECT_TRUE(seen.mainVisibleAtEnd);
  // ProgramEntry destroyed both windows.
  EXPECT_EQ(FindTopLevel(QStringLiteral("TestMainWindow")), nullptr);
  EXPECT_EQ(FindTopLevel(QStringLiteral("SplashWindow")), nullptr);
}

TEST_F(StartupTest, ExitCodeIsReturnedAndStateReleasedOnce) {
  Observed seen;
  RegisterMainWindow(seen, 3);
  RunProgramExpecting(3);
}

// A window that notes whether it was ever shown.
class ShowRecorder : public QWidget {
 public:
  explicit ShowRecorder(bool* shown) : shown_(shown) {}

 protected:
  // Records any show, including one that ProgramEntry would make after the factory returns.
  void showEvent(QShowEvent*) override { *shown_ = true; }

 private:
  bool* shown_;
};

TEST_F(StartupTest, MainWindowThatEndsTheProgramWhileCreatedIsNeverShown) {
  bool shown = false;
  app::SetMainWindowFactory([&shown]() -> QWidget* {
    auto* window = new ShowRecorder(&shown);
    // The goods database could not be opened: end silently.
    app::EndProgram(0);
    return window;
  });
  RunProgramExpecting(0);
  EXPECT_FALSE(shown);
}

// EndProgram(5) is called inside a nested QDialog::exec loop; exec must return and ProgramEntry
// must still give back 5.
TEST_F(StartupTest, EndingFromAModalWindowEndsEveryLoop) {
  bool dialogReturned = false;
  app::SetMainWindowFactory([&dialogReturned]() -> QWidget* {
    auto* window = new QWidget;
    QTimer::singleShot(0, window, [window, &dialogReturned] {
      QDialog editor(window);
      // The timer has the editor as its context, so it fires while the dialog's own loop runs.
      QTimer::singleShot(0, &editor, [] { app::EndProgram(5); });
      editor.exec();
      dialogReturned = true;
    });
    return window;
  });
  RunProgramExpecting(5);
  EXPECT_TRUE(dialogReturned);
}

// TearDown leaves no factory registered, so a window named MainWindow titled Stelvane must appear;
// the 10 ms watcher closes it once it is visible.
TEST_F(StartupTest, PlaceholderMainWindowUntilOneIsRegistered) {
  bool placeholderShown = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    QWidget* window = FindTopLevel(QStringLiteral("MainWindow"));
    if (!window || !window->isVisible()) return;
    placeholderShown = window->windowTitle() == QStringLiteral("Stelvane");
    // Closing the last window ends the program like any other end.
    window->close();
  });
  watcher.start(10);
  RunProgramExpecting(0);
  EXPECT_TRUE(placeholderShown);
}

// Sends the event directly, with the global position taken from mapToGlobal so local and global
// coordinates agree.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(local), QPointF(widget.mapToGlobal(local)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

TEST(SplashWindowTest, EitherMouseButtonDragsTheWindow) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    app::SplashWindow splash(60000, nullptr);
    splash.show();
    splash.move(100, 100);
    const QPoint start = splash.pos();
    // Press at (20,20) and move to (50,40): the window must move by the same (30,20).
    SendMouse(splash, QEvent::MouseButtonPress, {20, 20}, button, button);
    SendMouse(splash, QEvent::MouseMove, {50, 40}, Qt::NoButton, button);
    SendMouse(splash, QEvent::MouseButtonRelease, {50, 40}, button, Qt::NoButton);
    EXPECT_EQ(splash.pos(), start + QPoint(30, 20)) << button;
    // Moving after the release does nothing.
    SendMouse(splash, QEvent::MouseMove, {90, 90}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(splash.pos(), start + QPoint(30, 20)) << button;
  }
}

TEST(SplashWindowTest, OtherInputDoesNothing) {
  app::SplashWindow splash(60000, nullptr);
  splash.show();
  splash.move(100, 100);
  const QPoint start = splash.pos();
  // A middle-button drag and Escape must leave the position and visibility unchanged.
  SendMouse(splash, QEvent::MouseButtonPress, {20, 20}, Qt::MiddleButton, Qt::MiddleButton);
  SendMouse(splash, QEvent::MouseMove, {50, 40}, Qt::NoButton, Qt::MiddleButton);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&splash, &key);
  EXPECT_EQ(splash.pos(), start);
  EXPECT_TRUE(splash.isVisible());
  EXPECT_EQ(splash.windowTitle(), QString());
  // No child widgets: the window consists of the picture alone.
  EXPECT_TRUE(splash.findChildren<QWidget*>().isEmpty());
}

TEST(SplashWindowTest, PictureShowsTheProductNameOnAPlainGround) {
  const QImage picture = app::SplashPicture();
  EXPECT_EQ(picture.size(), QSize(571, 378));
  // Dark ink only where the name stands, in the middle band.
  int inkInName = 0;
  int inkElsewhere = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) < 100) ++(y >= 110 && y < 220 ? inkInName : inkElsewhere);
  EXPECT_GT(inkInName, 1000);
  EXPECT_EQ(inkElsewhere, 0);
  // The shown window is the picture.
  app::SplashWindow splash(60000, nullptr);
  // The grabbed window, converted to RGB32, must match the picture pixel for pixel.
  EXPECT_EQ(splash.grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
}

}  // namespace
