// Files and system: program directory, files, clock, code page, browser, cursor.
#include "platform/system.h"

#include <malloc.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "platform/text.h"

namespace platform {
namespace {

// Empty means no override, and the executable's own folder is used.
std::string programDirectoryOverride;
// Zero means the code page comes from the locale.
int codePageOverride = 0;

// A suffix longer than the name never matches; an empty suffix matches every name.
bool EndsWithIgnoreCase(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  return EqualsIgnoreAsciiCase(name.substr(name.size() - suffix.size()), suffix);
}

}  // namespace

std::string ProgramDirectory() {
  if (!programDirectoryOverride.empty()) return programDirectoryOverride;
  std::error_code ec;
  // The /proc/self/exe link names the running executable. For "/opt/app/prog", parent_path gives
  // "/opt/app".
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return CurrentDirectory();
  return exe.parent_path().string();
}

void SetProgramDirectory(const std::string& directory) { programDirectoryOverride = directory; }

// For "/opt/app" and "x.lng" this gives "/opt/app/x.lng", whether or not the file is there.
std::string ProgramFile(const std::string& name) { return ProgramDirectory() + "/" + name; }

std::string CurrentDirectory() {
  std::error_code ec;
  auto path = std::filesystem::current_path(ec);
  // Falls back to "." when the current directory cannot be read.
  return ec ? std::string(".") : path.string();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // Folders, missing paths and errors all give false, through the error code instead of an
  // exception.
  return std::filesystem::is_regular_file(path, ec);
}

std::vector<std::string> ListFiles(const std::string& directory, const std::string& suffix) {
  std::vector<std::string> names;
  std::error_code ec;
  // The first iteration error ends the loop and keeps the names gathered so far; an unreadable
  // folder gives an empty list.
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // An entry whose type cannot be read is skipped.
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (EndsWithIgnoreCase(name, suffix)) names.push_back(name);
  }
  // The sort is by byte order, so it is case-sensitive: "B.lng" comes before "a.lng".
  std::sort(names.begin(), names.end());
  return names;
}

std::tm Now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's struct rather than a shared static one.
  localtime_r(&t, &local);
  return local;
}

int AnsiCodePage() {
  if (codePageOverride != 0) return codePageOverride;
  // LC_ALL, then LC_CTYPE, then LANG, with an empty value counted as unset. For example,
  // LANG=zh_TW.UTF-8 alone gives 950.
  const char* locale = std::getenv("LC_ALL");
  if (!locale || !*locale) locale = std::getenv("LC_CTYPE");
  if (!locale || !*locale) locale = std::getenv("LANG");
  std::string name = locale ? locale : "";
  if (name.rfind("zh_CN", 0) == 0 || name.rfind("zh_SG", 0) == 0) return 936;
  if (name.rfind("zh_TW", 0) == 0 || name.rfind("zh_HK", 0) == 0) return 950;
  return 1252;
}

void SetAnsiCodePage(int codePage) { codePageOverride = codePage; }

bool OpenInBrowser(const std::string& path) {
  // A file URL escapes spaces and other special characters in the path. The call returns false
  // when nothing opens it.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void ProcessPendingMessages() {
  // Only the window thread has window messages; work it runs aside has none.
  if (OnWindowThread()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ReleaseFreedMemory() { malloc_trim(0); }

bool OnWindowThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  // False when no application exists yet, and on any thread other than the one that owns the
  // application.
  return app && QThread::currentThread() == app->thread();
}

WaitCursor::WaitCursor() {
  // Overrides stack, so nested WaitCursor objects each restore only their own cursor.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
}


}  // namespace platform
