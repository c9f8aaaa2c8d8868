// Settings.ini under faults: an existing file that cannot be read, a full
// disk, two running copies writing at once, and what a rewrite keeps of the
// file (permission bits, owner, a symbolic link). Tests run as root in CI, so
// "cannot be read" is made in ways that stop root too, and the plain
// permission case runs in a child process as another user.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/ini.h"
#include "support/disk_faults.h"
#include "support/file_events.h"
#include "support/temp_program_dir.h"

namespace {

using platform::DeleteSetting;
using platform::ReadSetting;
using platform::WriteSetting;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class IniFaultTest : public ::testing::Test {
 protected:
  IniFaultTest() : dir_(testsupport::TempProgramDir::Database::None), file_(dir_.SettingsPath()) {}

  // Names in the folder besides the expected ones: temporary files left behind.
  static std::set<std::string> Leftovers(const std::string& folder, const std::set<std::string>& expected) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (!expected.count(name)) names.insert(name);
    }
    return names;
  }

  testsupport::TempProgramDir dir_;
  std::string file_;
};

// What a path is, to see that nothing replaced it: its type, mode and owner,
// a link's target, a file's bytes.
std::string Describe(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  std::string text = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid);
  if (S_ISLNK(st.st_mode)) text += " -> " + fs::read_symlink(path).string();
  if (S_ISREG(st.st_mode)) text += " " + ReadFileBytes(path);
  return text;
}

// A child process running fn (as another user when uid is given); Finish
// returns what fn returned, or "skip: ..." when the child could not become
// that user. fn's answer must fit a pipe's buffer.
struct Child {
  pid_t pid = -1;
  int out = -1;
};

Child StartChild(const std::function<std::string()>& fn, std::optional<uid_t> uid = std::nullopt) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    std::string result;
    if (uid && (::setgroups(0, nullptr) != 0 || ::setgid(*uid) != 0 || ::setuid(*uid) != 0))
      result = std::string("skip: ") + std::strerror(errno);
    else
      result = fn();
    (void)!::write(out[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(out[1]);
  return {pid, out[0]};
}

std::string Finish(Child child) {
  if (child.pid < 0) return "could not start a child process";
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(child.out, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.append(buffer, static_cast<size_t>(n));
  }
  ::close(child.out);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  return result;
}

// Reading, writing and deleting through the path; the answers as one text.
std::string ReadWriteDelete(const std::string& path) {
  // One after the other: the operands of "+" may run in any order.
  const std::string read = ReadSetting(path, "Label", "Width", "default");
  const bool written = WriteSetting(path, "Label", "Height", "40.00");
  const bool deleted = DeleteSetting(path, "Label", "Width");
  return "read=" + read + " write=" + std::to_string(written) + " delete=" + std::to_string(deleted);
}

TEST_F(IniFaultTest, AnExistingFileThatCannotBeReadIsNeverReplaced) {
  const std::string settings = "[Label]\r\nWidth=60.00\r\n";
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    bool asOtherUser = false;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
      // Opening a FIFO for reading waits for a writer: the reader must not.
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a symbolic link to itself", [](const std::string& p) { fs::create_symlink("Settings.ini", p); }},
      // Opens fine, but reading its first bytes fails with EIO, even for root
      // (a writer fails earlier: no lock file can be made beside it).
      {"a file whose reading fails", [](const std::string& p) { fs::create_symlink("/proc/self/mem", p); }},
      // The plain case: no read permission. Root reads anyway, so another
      // user tries, in a folder that user may write to.
      {"a file without read permission",
       [&settings](const std::string& p) {
         WriteFileBytes(p, settings);
         ASSERT_EQ(::chmod(p.c_str(), 0200), 0);
       },
       true},
  };
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file_);
    c.make(file_);
    const std::string before = Describe(file_);
    std::string answers;
    if (c.asOtherUser && ::geteuid() == 0) {
      answers = Finish(StartChild([this] { return ReadWriteDelete(file_); }, kNobody));
      if (answers.rfind("skip", 0) == 0) {
        ADD_FAILURE() << "could not run as another user: " << answers;
        continue;
      }
    } else {
      // A reader stuck on the FIFO is freed by opening its other end, so a
      // hang shows as a failure rather than a stuck test. The wait allows for
      // a machine loaded several times over: the calls take milliseconds.
      auto run = std::async(std::launch::async, [this] { return ReadWriteDelete(file_); });
      bool hung = false;
      while (run.wait_for(std::chrono::seconds(hung ? 0 : 30)) != std::future_status::ready) {
        hung = true;
        const int fd = ::open(file_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      EXPECT_FALSE(hung) << "blocked on the file";
      answers = run.get();
    }
    EXPECT_EQ(answers, "read=default write=0 delete=0");
    EXPECT_EQ(Describe(file_), before);
    EXPECT_EQ(Leftovers(dir_.Path(), {"Settings.ini", "Settings.ini.lock", "language"}), std::set<std::string>{});
  }
}

// Renaming a new file into place needs only the folder's permission: a file
// that its user may not write must still not be replaced.
TEST_F(IniFaultTest, AFileItsUserMayNotWriteIsNeverReplaced) {
  const std::string settings = "[Label]\r\nWidth=60.00\r\n";
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
  struct Case {
    const char* what;
    mode_t mode;
    bool ownedByTheWriter;
  };
  const Case cases[] = {
      {"read-only for its owner", 0444, true},
      {"owned by another user", 0644, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file_);
    fs::remove(file_ + ".lock");
    WriteFileBytes(file_, settings);
    ASSERT_EQ(::chmod(file_.c_str(), c.mode), 0);
    // Permissions do not stop root: another user tries.
    if (::geteuid() == 0 && c.ownedByTheWriter) {
      ASSERT_EQ(::chown(file_.c_str(), kNobody, kNobody), 0);
    }
    const std::string before = Describe(file_);
    std::string answers;
    if (::geteuid() == 0) {
      answers = Finish(StartChild([this] { return ReadWriteDelete(file_); }, kNobody));
      if (answers.rfind("skip", 0) == 0) {
        ADD_FAILURE() << "could not run as another user: " << answers;
        continue;
      }
    } else {
      if (!c.ownedByTheWriter) continue;  // no other user's file can be made here
      answers = ReadWriteDelete(file_);
    }
    EXPECT_EQ(answers, "read=60.00 write=0 delete=0");
    EXPECT_EQ(Describe(file_), before);
    EXPECT_EQ(ReadFileBytes(file_), settings);
    EXPECT_EQ(Leftovers(dir_.Path(), {"Settings.ini", "Settings.ini.lock", "language"}), std::set<std::string>{});
  }
}

// A writer killed between making its temporary file and renaming it leaves
// that file behind; the next writer that holds the lock removes it, and
// nothing else.
TEST_F(IniFaultTest, TemporaryFilesOfAKilledWriterAreRemovedByTheNextWriter) {
  // A large file, so that each rewrite takes a while and a kill lands in it.
  std::string big = "[Filler]\r\n";
  while (big.size() < 24u * 1024 * 1024) big += "Key" + std::to_string(big.size()) + "=some text to fill the file\r\n";
  WriteFileBytes(file_, big);
  const auto temporaryFiles = [this] {
    std::set<std::string> names;
    for (const auto& name : Leftovers(dir_.Path(), {"Settings.ini", "Settings.ini.lock", "language"}))
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) names.insert(name);
    return names;
  };
  for (int trial = 0; trial < 40 && temporaryFiles().empty(); ++trial) {
    Child writer = StartChild([this] {
      for (int i = 0;; ++i) WriteSetting(file_, "A", "k", std::to_string(i));
      return std::string();
    });
    ASSERT_GE(writer.pid, 0);
    // Killed as soon as its temporary file shows.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (temporaryFiles().empty() && std::chrono::steady_clock::now() < deadline) {
    }
    ::kill(writer.pid, SIGKILL);
    Finish(writer);
  }
  ASSERT_FALSE(temporaryFiles().empty()) << "no writer was killed while writing";
  // Files that only look alike stay: the user's own among them.
  const std::set<std::string> others = {"Settings.ini.keep.tmp",      "Settings.ini.a.b.c.tmp",
                                        "Settings.ini.backup.tmp",    "Settings.ini.old123.tmp",
                                        "Other.ini.stelvane-write-AbC123.tmp", "Settings.ini.stelvane-write-AbC123.tmp.bak",
                                        "Settings.ini.stelvane-write-AbC12_.tmp"};
  for (const std::string& name : others) WriteFileBytes(dir_.File(name), "not ours");
  fs::create_directory(dir_.File("Settings.ini.Folder.tmp"));

  ASSERT_TRUE(WriteSetting(file_, "A", "k", "after"));
  EXPECT_EQ(ReadSetting(file_, "A", "k", "lost"), "after");
  EXPECT_EQ(temporaryFiles(),
            std::set<std::string>({"Settings.ini.keep.tmp", "Settings.ini.a.b.c.tmp", "Settings.ini.backup.tmp",
                                   "Settings.ini.old123.tmp", "Other.ini.stelvane-write-AbC123.tmp",
                                   "Settings.ini.stelvane-write-AbC12_.tmp", "Settings.ini.Folder.tmp"}));
  for (const std::string& name : others) EXPECT_EQ(ReadFileBytes(dir_.File(name)), "not ours") << name;
  EXPECT_EQ(ReadSetting(file_, "Filler", "Key10", "lost"), "some text to fill the file");
}

// A value meant for its owner alone (a password) is in a file that nobody
// else may read from the moment it takes the file's place: the file's mode
// is never changed afterwards.
TEST_F(IniFaultTest, OwnerOnlyValuesAreNeverReadableByOthers) {
  const auto mode = [this] { return fs::status(file_).permissions(); };
  for (bool fileExists : {true, false}) {
    SCOPED_TRACE(fileExists ? "existing file" : "no file yet");
    fs::remove(file_);
    if (fileExists) {
      WriteFileBytes(file_, "[A]\r\nx=1\r\n");
      ASSERT_EQ(::chmod(file_.c_str(), 0644), 0);
    }
    const mode_t previous = ::umask(022);
    testsupport::FileEvents events(dir_.Path(), IN_ATTRIB | IN_MOVED_TO);
    ASSERT_TRUE(events.ok());
    const bool written = platform::WriteSettings(file_, "Databaseparameter",
                                                 {{"Databaseconn", "DSN=x;PWD=secret;"}, {"Datatablefin", "select 1"}},
                                                 platform::FileReaders::OwnerOnly);
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(mode(), static_cast<fs::perms>(0600));
    int placed = 0;
    for (const auto& event : events.Take()) {
      if (event.name != "Settings.ini") continue;
      if (event.mask & IN_MOVED_TO) ++placed;
      EXPECT_FALSE(event.mask & IN_ATTRIB) << "the mode of the file in place was changed";
    }
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(ReadSetting(file_, "Databaseparameter", "Databaseconn", ""), "DSN=x;PWD=secret;");
    // Later writes keep it so.
    ASSERT_TRUE(WriteSetting(file_, "A", "y", "2"));
    EXPECT_EQ(mode(), static_cast<fs::perms>(0600));
  }
}

TEST_F(IniFaultTest, OnAFullDiskEveryWriteIsStoredOrReported) {
  testsupport::SmallDisk disk(dir_.File("small"), 64);
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
  const std::string file = disk.File("Settings.ini");
  const std::string filler = disk.File("filler");
  ASSERT_TRUE(WriteSetting(file, "Keep", "a", "1"));
  ASSERT_TRUE(WriteSetting(file, "Keep", "b", "2"));

  // Fill the disk to the last byte.
  ASSERT_TRUE(disk.Fill());
  const auto filled = static_cast<off_t>(fs::file_size(filler));

  const std::string before = ReadFileBytes(file);
  EXPECT_FALSE(WriteSetting(file, "Keep", "c", "3"));
  // No new text could be made there: the folder refused it.
  EXPECT_EQ(platform::LastWriteRefusal().by, platform::WriteRefusal::By::Folder);
  EXPECT_EQ(platform::LastWriteRefusal().path, disk.Path());
  EXPECT_TRUE(platform::LastWriteRefusal().diskFull);
  EXPECT_FALSE(WriteSetting(file, "New", "d", "4"));
  const bool deleted = DeleteSetting(file, "Keep", "b");
  EXPECT_EQ(ReadSetting(file, "Keep", "b", "gone"), deleted ? "gone" : "2");
  if (!deleted) {
    EXPECT_EQ(ReadFileBytes(file), before);
  }
  EXPECT_EQ(ReadSetting(file, "Keep", "a", "lost"), "1");

  // Some room again: the file grows until the disk is full once more.
  ASSERT_EQ(::truncate(filler.c_str(), filled - 24 * 1024), 0);
  const std::string value(300, 'v');
  std::vector<bool> stored;
  for (int i = 0; i < 120; ++i) stored.push_back(WriteSetting(file, "Grow", "k" + std::to_string(i), value));
  int storedCount = 0;
  for (int i = 0; i < 120; ++i) {
    EXPECT_EQ(ReadSetting(file, "Grow", "k" + std::to_string(i), "missing"), stored[i] ? value : "missing") << i;
    storedCount += stored[i];
  }
  EXPECT_GT(storedCount, 0);
  EXPECT_LT(storedCount, 120);
  EXPECT_EQ(ReadSetting(file, "Keep", "a", "lost"), "1");
  EXPECT_EQ(Leftovers(disk.Path(), {"Settings.ini", "Settings.ini.lock", "filler"}), std::set<std::string>{});
}

TEST_F(IniFaultTest, TwoProgramsWritingAtOnceLoseNoKey) {
  constexpr int kWrites = 300;
  const std::string existing = "[Language]\r\nCufile=\r\nCuname=\r\n[Keep]\r\nx=1\r\n";
  for (bool fileExists : {true, false}) {
    SCOPED_TRACE(fileExists ? "existing file" : "no file yet");
    fs::remove(file_);
    if (fileExists) WriteFileBytes(file_, existing);

    // Both children wait at the start line until the parent closes it.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<Child> writers;
    for (int program = 0; program < 2; ++program) {
      writers.push_back(StartChild([&, program] {
        ::close(start[1]);
        char c;
        while (::read(start[0], &c, 1) < 0 && errno == EINTR) {
        }
        std::string stored;
        for (int i = 0; i < kWrites; ++i) {
          const std::string key = "p" + std::to_string(program) + "k" + std::to_string(i);
          stored += WriteSetting(file_, "Shared", key, std::to_string(i)) ? '1' : '0';
        }
        return stored;
      }));
    }
    ::close(start[0]);
    ::close(start[1]);

    for (int program = 0; program < 2; ++program) {
      const std::string stored = Finish(writers[program]);
      ASSERT_EQ(stored.size(), static_cast<size_t>(kWrites));
      for (int i = 0; i < kWrites; ++i) {
        const std::string key = "p" + std::to_string(program) + "k" + std::to_string(i);
        // Stored or reported, and on a healthy disk every one is stored.
        EXPECT_EQ(stored[i], '1') << key;
        EXPECT_EQ(ReadSetting(file_, "Shared", key, "lost"), stored[i] == '1' ? std::to_string(i) : "lost") << key;
      }
    }
    if (fileExists) {
      EXPECT_EQ(ReadSetting(file_, "Keep", "x", "lost"), "1");
    }
    EXPECT_EQ(Leftovers(dir_.Path(), {"Settings.ini", "Settings.ini.lock", "language"}), std::set<std::string>{});
  }
}

TEST_F(IniFaultTest, ARewriteKeepsModeOwnerAndLink) {
  for (mode_t mode : {0600, 0640, 0604, 0444}) {
    WriteFileBytes(file_, "[A]\r\nx=1\r\n");
    ASSERT_EQ(::chmod(file_.c_str(), mode), 0);
    ASSERT_TRUE(WriteSetting(file_, "A", "password", "secret"));
    EXPECT_EQ(fs::status(file_).permissions(), static_cast<fs::perms>(mode)) << std::oct << mode;
  }
  // A new file gets the usual mode under the process's umask.
  for (mode_t mask : {022, 077}) {
    fs::remove(file_);
    const mode_t previous = ::umask(mask);
    const bool written = WriteSetting(file_, "A", "x", "1");
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(fs::status(file_).permissions(), static_cast<fs::perms>(0666 & ~mask)) << std::oct << mask;
  }
  // Root saving a user's settings leaves them that user's.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(file_.c_str(), kNobody, kNobody), 0);
    ASSERT_TRUE(WriteSetting(file_, "A", "y", "2"));
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
  }
  // Settings.ini kept elsewhere through a link: the link stays, its target changes.
  fs::remove(file_);
  fs::create_directory(dir_.File("shared"));
  WriteFileBytes(dir_.File("shared/real.ini"), "[A]\r\nx=1\r\n");
  fs::create_symlink("shared/real.ini", file_);
  ASSERT_TRUE(WriteSetting(file_, "A", "y", "2"));
  ASSERT_TRUE(DeleteSetting(file_, "A", "x"));
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(ReadFileBytes(dir_.File("shared/real.ini")), "[A]\r\ny=2\r\n");
  EXPECT_EQ(Leftovers(dir_.File("shared"), {"real.ini", "real.ini.lock"}), std::set<std::string>{});
}

// What a refused write names: the user mends the file, or the folder.
TEST_F(IniFaultTest, ARefusedWriteNamesTheFileOrTheFolderThatRefusedIt) {
  using By = platform::WriteRefusal::By;
  const std::string settings = "[Label]\r\nWidth=60.00\r\n";
  const std::string folder = dir_.Path();
  struct Case {
    const char* what;
    std::function<void()> make;
    bool asOtherUser;  // permissions do not stop root
    By by;
    std::string path;
  };
  const auto ownedByOther = [this, &settings](mode_t folderMode, mode_t fileMode) {
    WriteFileBytes(file_, settings);
    ASSERT_EQ(::chmod(dir_.Path().c_str(), folderMode), 0);
    ASSERT_EQ(::chmod(file_.c_str(), fileMode), 0);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(file_.c_str(), kNobody, kNobody), 0);
    }
  };
  const Case cases[] = {
      {"a read-only folder, the file writable, no lock file yet", [&] { ownedByOther(0755, 0644); }, true, By::Folder,
       folder},
      {"a read-only folder, the file writable, its lock file there",
       [&] {
         ownedByOther(0755, 0644);
         WriteFileBytes(file_ + ".lock", "");
         ASSERT_EQ(::chmod((file_ + ".lock").c_str(), 0644), 0);
       },
       true, By::Folder, folder},
      {"a writable folder, the file read-only", [&] { ownedByOther(0777, 0444); }, true, By::File, file_},
      {"a folder in the file's place", [&] { fs::create_directory(file_); }, false, By::File, file_},
      {"a folder in the lock file's place",
       [&] {
         WriteFileBytes(file_, settings);
         fs::create_directory(file_ + ".lock");
       },
       false, By::File, file_ + ".lock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0700), 0);
    fs::remove_all(file_);
    fs::remove_all(file_ + ".lock");
    c.make();
    const std::string before = Describe(file_);
    const auto tryIt = [this] {
      const bool written = WriteSetting(file_, "Label", "Height", "40.00");
      const platform::WriteRefusal refusal = platform::LastWriteRefusal();
      const bool deleted = DeleteSetting(file_, "Label", "Width");
      const bool sameRefusal = platform::LastWriteRefusal().by == refusal.by &&
                               platform::LastWriteRefusal().path == refusal.path;
      return std::to_string(written) + std::to_string(deleted) + std::to_string(sameRefusal) +
             std::to_string(static_cast<int>(refusal.by)) + refusal.path;
    };
    std::string answer;
    if (c.asOtherUser && ::geteuid() == 0) {
      answer = Finish(StartChild(tryIt, kNobody));
      if (answer.rfind("skip", 0) == 0) {
        ADD_FAILURE() << "could not run as another user: " << answer;
        continue;
      }
    } else {
      answer = tryIt();
    }
    EXPECT_EQ(answer, "001" + std::to_string(static_cast<int>(c.by)) + c.path);
    EXPECT_EQ(Describe(file_), before);
  }
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0700), 0);
  fs::remove_all(file_);
  fs::remove_all(file_ + ".lock");

  // No folder to make the file in; texts the file cannot hold; success.
  EXPECT_FALSE(WriteSetting(dir_.File("no/such/Settings.ini"), "A", "x", "1"));
  EXPECT_EQ(platform::LastWriteRefusal().by, By::Folder);
  EXPECT_EQ(platform::LastWriteRefusal().path, dir_.File("no/such"));
  EXPECT_FALSE(WriteSetting(file_, "A", "x", "two\nlines"));
  EXPECT_EQ(platform::LastWriteRefusal().by, By::Text);
  EXPECT_TRUE(WriteSetting(file_, "A", "x", "1"));
  EXPECT_EQ(platform::LastWriteRefusal().by, By::Nothing);
}

// Several rewrites and the work between them form one step while a
// SettingsLock is held: this thread goes on writing, other writers wait.
TEST_F(IniFaultTest, AHeldLockKeepsOtherWritersOutUntilItIsReleased) {
  ASSERT_TRUE(WriteSetting(file_, "A", "k", "0"));
  std::future<bool> other;
  {
    const platform::SettingsLock lock(file_);
    ASSERT_TRUE(lock.Held());
    other = std::async(std::launch::async, [this] { return WriteSetting(file_, "A", "k", "other"); });
    ASSERT_TRUE(WriteSetting(file_, "A", "k", "1"));
    {
      const platform::SettingsLock again(file_);  // the same thread: no wait
      EXPECT_TRUE(again.Held());
      ASSERT_TRUE(DeleteSetting(file_, "A", "gone"));
      ASSERT_TRUE(WriteSetting(file_, "A", "k", "2"));
    }
    // The other writer is still waiting (it cannot have written meanwhile).
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_EQ(ReadSetting(file_, "A", "k", "lost"), "2");
  }
  EXPECT_TRUE(other.get());
  EXPECT_EQ(ReadSetting(file_, "A", "k", "lost"), "other");
  // No lock file can be made in a folder that does not exist: nothing is held.
  EXPECT_FALSE(platform::SettingsLock(dir_.File("no/such/Settings.ini")).Held());
}

// Temporary files that killed writers left go at the start of the program,
// before any write; a start that finds none makes no lock file.
TEST_F(IniFaultTest, LeftTemporaryFilesAreRemovedWithoutAWrite) {
  WriteFileBytes(file_, "[A]\r\nx=1\r\n");
  platform::RemoveLeftTemporaryFiles(file_);
  EXPECT_EQ(Leftovers(dir_.Path(), {"Settings.ini", "language"}), std::set<std::string>{});
  const std::set<std::string> others = {"Settings.ini.keep.tmp", "Settings.ini.backup.tmp", "Settings.ini.old123.tmp",
                                        "Settings.ini.AbC123.tmp", "Other.ini.stelvane-write-AbC123.tmp",
                                        "Settings.ini.stelvane-write-AbC12_.tmp"};
  for (const std::string& name : others) WriteFileBytes(dir_.File(name), "not ours");
  WriteFileBytes(dir_.File("Settings.ini.stelvane-write-AbC123.tmp"), "[A]\r\nx=ha");
  WriteFileBytes(dir_.File("Settings.ini.stelvane-write-zz99QQ.tmp"), "");
  platform::RemoveLeftTemporaryFiles(file_);
  std::set<std::string> expected = others;
  expected.insert("Settings.ini.lock");
  EXPECT_EQ(Leftovers(dir_.Path(), {"Settings.ini", "language"}), expected);
  EXPECT_EQ(ReadFileBytes(file_), "[A]\r\nx=1\r\n");
}

}  // namespace
