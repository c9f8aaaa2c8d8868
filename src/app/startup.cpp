// The program's start and end: program-wide state, splash, main window, message loop.
#include "app/startup.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

#include "app/splash_window.h"
#include "core/globals.h"
#include "core/translation.h"
#include "platform/ini.h"

namespace app {
namespace {

MainWindowFactory mainWindowFactory;
int splashDuration = kSplashMilliseconds;
bool ending = false;
int endingCode = 0;

// Stands in for the main window until the real one is registered.
QWidget* CreatePlaceholderMainWindow() {
  auto* window = new QWidget;
  window->setObjectName(QStringLiteral("MainWindow"));
  window->setWindowTitle(QString::fromLatin1(core::kProductName));
  window->resize(762, 580);
  auto* layout = new QVBoxLayout(window);
  auto* title = new QLabel(QString::fromLatin1(core::kProductName), window);
  title->setAlignment(Qt::AlignCenter);
  QFont font = title->font();
  font.setPointSize(36);
  font.setBold(true);
  title->setFont(font);
  layout->addWidget(title);
  return window;
}

}  // namespace

void SetMainWindowFactory(MainWindowFactory factory) { mainWindowFactory = std::move(factory); }

void SetSplashDuration(int milliseconds) { splashDuration = milliseconds; }

void EndProgram(int exitCode) {
  ending = true;
  endingCode = exitCode;
  // Every running loop returns, the modal ones too.
  QCoreApplication::exit(exitCode);
}

bool ProgramEnding() { return ending; }

int ProgramEntry() {
  // The program reads no command line: the toolkit sees only the name.
  static int argc = 1;
  static char name[] = "stelvane";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QApplication> application;
  if (!QCoreApplication::instance()) application = std::make_unique<QApplication>(argc, argv);

  ending = false;
  endingCode = 0;
  core::AllocateGlobals();
  // A settings writer killed before its rename left its temporary file.
  platform::RemoveLeftTemporaryFiles(core::SettingsPath());

  std::unique_ptr<QWidget> mainWindow;
  std::unique_ptr<SplashWindow> splash;
  // Queued calls die with this object, so none outlives this run.
  QObject runContext;
  auto handOver = [&] {
    // The splash is gone before the main window is created.
    splash.reset();
    mainWindow.reset(mainWindowFactory ? mainWindowFactory() : CreatePlaceholderMainWindow());
    if (ending) return;
    if (mainWindow)
      mainWindow->show();
    else
      EndProgram(0);
  };
  splash = std::make_unique<SplashWindow>(splashDuration, [&] {
    // Leave the splash's own timer handler before destroying it.
    QMetaObject::invokeMethod(&runContext, handOver, Qt::QueuedConnection);
  });
  splash->show();

  const int result = ending ? endingCode : QApplication::exec();
  const int exitCode = ending ? endingCode : result;
  mainWindow.reset();
  splash.reset();
  core::FreeGlobals();
  return exitCode;
}

}  // namespace app
