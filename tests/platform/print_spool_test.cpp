// The spool folders of print jobs: however a run ends, even killed while it
// makes or removes its folder, what it leaves is a folder the next start
// takes and removes.
#include "platform/print_spool.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/file_events.h"
#include "support/temp_program_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = ".stelvane-spool";

// The spool folders go to a temporary folder of the test's own.
class PrintSpoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = dir_.File("tmp");
    fs::create_directories(temp_);
    if (const char* previous = std::getenv("TMPDIR")) previous_ = previous;
    ::setenv("TMPDIR", temp_.c_str(), 1);
  }
  void TearDown() override {
    if (previous_) ::setenv("TMPDIR", previous_->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }

  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp_)) names.push_back(entry.path().filename());
    return names;
  }

  const std::string owner_ = platform::SpoolOwner("/some/where/StelvaneDB.db");
  testsupport::TempProgramDir dir_;
  std::string temp_;
  std::optional<std::string> previous_;
};

// A folder removed with its files loses its marker last: a kill before the
// end leaves it marked, or empty.
TEST_F(PrintSpoolTest, AFolderLosesItsMarkerLast) {
  for (const int files : {1, 2, 8, 16}) {
    SCOPED_TRACE(std::to_string(files) + " files");
    std::unique_ptr<platform::SpoolFolder> folder = platform::SpoolFolder::Create(owner_);
    ASSERT_TRUE(folder);
    const std::string path = folder->Path();
    for (int i = 0; i < files; ++i)
      testsupport::WriteFileBytes(path + (i == 0 ? std::string("/job.pdf") : "/part-" + std::to_string(i)), "%PDF");
    testsupport::FileEvents events(path, IN_DELETE | IN_DELETE_SELF);
    ASSERT_TRUE(events.ok());
    folder.reset();
    std::vector<std::string> deleted;
    for (const auto& event : events.Take())
      if (event.mask & IN_DELETE) deleted.push_back(event.name);
    ASSERT_EQ(deleted.size(), static_cast<size_t>(files) + 1);
    EXPECT_EQ(deleted.back(), kMarker);
    EXPECT_FALSE(fs::exists(path));
  }
}

// What a run killed at any moment of its folder's making or removal leaves
// goes at the next start: the empty folder before its marker, or after its
// files and marker went, and the marked one with or without its files.
// A folder of that form with files and no marker was not made so: it stays.
TEST_F(PrintSpoolTest, WhatAKilledRunLeftGoesAtTheNextStart) {
  struct Case {
    const char* what;
    bool marked;
    bool withFile;
    bool goes;
  };
  const Case cases[] = {
      {"made, not yet marked; or emptied", false, false, true},
      {"marked, no job yet; or its files gone", true, false, true},
      {"marked, with its job", true, true, true},
      {"a file and no marker", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = temp_ + "/stelvane-print-" + owner_ + "-Ab12Cd";
    fs::create_directories(path);
    if (c.marked) testsupport::WriteFileBytes(path + "/" + kMarker, owner_);
    if (c.withFile) testsupport::WriteFileBytes(path + "/job.pdf", "%PDF");
    platform::TakeLeftSpoolFolders(owner_);
    EXPECT_EQ(fs::exists(path), !c.goes);
    fs::remove_all(path);
  }
  EXPECT_EQ(Left(), std::vector<std::string>{});
}

}  // namespace
