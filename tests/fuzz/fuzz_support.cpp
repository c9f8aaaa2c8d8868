/*
 * Makes one scratch folder per process on first use and sets it as the program directory, writes
 * files byte for byte, and starts a single offscreen QApplication. Call ScratchDirectory before
 * writing Settings.ini or language files, since it also creates the language subfolder.
 */
#include "fuzz_support.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/system.h"

namespace fuzz {

const std::string& ScratchDirectory() {
  static const std::string directory = [] {
    // One folder per process: libFuzzer's parallel workers share the base.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    if (const char* given = std::getenv("STELVANE_FUZZ_SCRATCH"); given && *given) base = given;
    std::string pattern = base + "/stelvane-fuzz-XXXXXX";
    // mkdtemp fills in the six X's in place, so pattern then names the real folder.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    // A captureless lambda is needed for atexit, so the path is kept in a static it can reach.
    static const std::string removed = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removed, ec);
    });
    std::filesystem::create_directory(pattern + "/language");
    platform::SetProgramDirectory(pattern);
    return pattern;
  }();
  return directory;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv, so they must outlive it.
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
}

}  // namespace fuzz
