// The lock that every rewrite of an INI file holds, the write refusals, and
// the new text put in the file's place through a temporary file and a rename.
#include "platform/ini_file_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ini.h"
#include "platform/text.h"

namespace platform {
namespace ini_detail {

void FileDescriptor::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

int OpenForReading(const std::string& path, int extraFlags, mode_t mode) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags, mode);
}

bool ReadAll(int fd, const struct stat& st, std::string& content) {
  content.clear();
  if (st.st_size > 0) content.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.append(buffer, static_cast<size_t>(n));
  }
}

namespace {

thread_local WriteRefusal lastRefusal;

}  // namespace

void ForgetWriteRefusal() { lastRefusal = {}; }

// Called right after the call that failed, whose errno tells a full disk.
bool Refuse(WriteRefusal::By by, const std::string& path) {
  lastRefusal = {by, path, by != WriteRefusal::By::Text && (errno == ENOSPC || errno == EDQUOT)};
  return false;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == 0) return "/";
  if (slash != std::string::npos) return path.substr(0, slash);
  char* cwd = ::getcwd(nullptr, 0);
  std::string folder = cwd ? cwd : ".";
  std::free(cwd);
  return folder;
}

namespace {

LockResult RefusedBy(WriteRefusal::By by, const std::string& path) {
  Refuse(by, path);
  return LockResult::Failed;
}

// Where the new text of the file goes: the file a link points to, or the
// path itself. Missing when nothing is there (target then names the path).
LockResult ResolveTarget(const std::string& path, bool create, std::string& target) {
  struct stat link {};
  target = path;
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno != ENOENT) return RefusedBy(WriteRefusal::By::Folder, FolderOf(path));
    return LockResult::Missing;
  }
  if (!S_ISLNK(link.st_mode)) return LockResult::Locked;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) {
    if (errno == ENOENT && !create) return LockResult::Missing;
    return RefusedBy(WriteRefusal::By::File, path);
  }
  target = resolved;
  std::free(resolved);
  return LockResult::Locked;
}

// The lock files that SettingsLock objects hold, with the thread holding
// each: that thread's rewrites of the file go on without taking it again
// (a second flock of the same file would wait for the first for ever).
struct HeldLock {
  std::string lockPath;
  std::thread::id thread;
};
std::mutex heldLocksMutex;
std::vector<HeldLock> heldLocks;

// This thread's entry for the lock file, or the end; heldLocksMutex held.
std::vector<HeldLock>::iterator HeldHere(const std::string& lockPath) {
  return std::find_if(heldLocks.begin(), heldLocks.end(), [&lockPath](const HeldLock& held) {
    return held.lockPath == lockPath && held.thread == std::this_thread::get_id();
  });
}

bool HeldByThisThread(const std::string& lockPath) {
  std::lock_guard guard(heldLocksMutex);
  return HeldHere(lockPath) != heldLocks.end();
}

// Opens the lock file beside the target, made when missing, and waits for
// its lock; -1 when it cannot be had.
int TakeLock(const std::string& lockPath) {
  // Writers in every running copy queue on a lock file that stays in place:
  // a lock on the settings file itself would be lost with each rename.
  FileDescriptor lock(OpenForReading(lockPath, O_CREAT, 0666));
  if (lock.Get() < 0) return -1;
  while (::flock(lock.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) return -1;
  }
  return lock.Release();
}

// A lock file that could not be made refuses for its folder; one that is
// there but cannot be opened or locked, for itself.
LockResult RefusedLock(const std::string& target) {
  struct stat st {};
  const std::string lockPath = target + ".lock";
  const int error = errno;
  const bool there = ::lstat(lockPath.c_str(), &st) == 0;
  errno = error;
  if (there) return RefusedBy(WriteRefusal::By::File, lockPath);
  return RefusedBy(WriteRefusal::By::Folder, FolderOf(target));
}

}  // namespace

LockResult LockForRewrite(const std::string& path, bool create, LockedFile& locked) {
  const LockResult found = ResolveTarget(path, create, locked.target);
  if (found == LockResult::Failed || (found == LockResult::Missing && !create)) return found;
  const std::string& target = locked.target;
  if (!HeldByThisThread(target + ".lock")) {
    locked.lock.Reset(TakeLock(target + ".lock"));
    if (locked.lock.Get() < 0) return RefusedLock(target);
  }
  locked.fd.Reset(OpenForReading(target));
  if (locked.fd.Get() < 0 && errno == ENOENT) {
    if (!create) return LockResult::Missing;
    // Made here so that a new file gets the usual mode under the umask.
    locked.fd.Reset(OpenForReading(target, O_CREAT | O_EXCL, 0666));
    if (locked.fd.Get() < 0) return RefusedBy(WriteRefusal::By::Folder, FolderOf(target));
    locked.created = true;
  }
  // Anything that is there but cannot be read is never replaced.
  if (locked.fd.Get() < 0 || ::fstat(locked.fd.Get(), &locked.st) != 0 || !S_ISREG(locked.st.st_mode))
    return RefusedBy(WriteRefusal::By::File, target);
  // Nor is a file that its user may not write: the rename would need only
  // the folder's permission.
  if (!locked.created && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return RefusedBy(WriteRefusal::By::File, target);
  return LockResult::Locked;
}

namespace {

// A writer's temporary file is named <file>.stelvane-write-<6 letters or
// digits>.tmp (mkostemps fills in the six): a name that marks it as ours, so
// that a file of the user's beside Settings.ini ("Settings.ini.backup.tmp")
// is never taken for one.
constexpr std::string_view kTemporaryMarker = ".stelvane-write-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryRandomLength = 6;

// Finds (or, with remove, removes) the temporary files that writers killed
// before their rename left beside the target. Removing needs the lock held:
// then no running writer owns one. True when one was found.
bool LeftTemporaryFilesBeside(const std::string& target, bool remove) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string prefix =
      (slash == std::string::npos ? target : target.substr(slash + 1)) + std::string(kTemporaryMarker);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + kTemporaryRandomLength + kTemporarySuffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - kTemporarySuffix.size(), kTemporarySuffix.size(), kTemporarySuffix) != 0)
      continue;
    if (!IsAsciiLettersAndDigits(name.substr(prefix.size(), kTemporaryRandomLength))) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    found = true;
    if (!remove) break;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
  return found;
}

}  // namespace

void RemoveTemporaryFilesBeside(const std::string& target) { LeftTemporaryFilesBeside(target, true); }

bool ReplaceFile(const LockedFile& file, const std::string& text, FileReaders readers) {
  std::string temp = file.target + std::string(kTemporaryMarker) + std::string(kTemporaryRandomLength, 'X') +
                     std::string(kTemporarySuffix);
  // Made 0600: never wider than the file.
  FileDescriptor fd(::mkostemps(temp.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC));
  if (fd.Get() < 0) return false;
  // errno stays that of the call that failed.
  const auto fail = [&] {
    const int error = errno;
    fd.Reset();
    ::unlink(temp.c_str());
    errno = error;
    return false;
  };
  // Only root can hand a file to another owner; anyone else keeps their own.
  [[maybe_unused]] const int owned = ::fchown(fd.Get(), file.st.st_uid, file.st.st_gid);
  const mode_t mode = readers == FileReaders::OwnerOnly ? file.st.st_mode & 0700 : file.st.st_mode & 07777;
  if (::fchmod(fd.Get(), mode) != 0) return fail();
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd.Get(), text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail();
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd.Get()) != 0) return fail();
  if (::close(fd.Release()) != 0 || ::rename(temp.c_str(), file.target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
  }
  return true;
}

}  // namespace ini_detail

using namespace ini_detail;

WriteRefusal LastWriteRefusal() { return lastRefusal; }

SettingsLock::SettingsLock(const std::string& file) {
  lastRefusal = {};
  std::string target;
  if (file.empty() || ResolveTarget(file, true, target) == LockResult::Failed) return;
  lockPath_ = target + ".lock";
  if (HeldByThisThread(lockPath_)) {
    nested_ = true;
  } else {
    fd_ = TakeLock(lockPath_);
    if (fd_ < 0) {
      RefusedLock(target);
      return;
    }
    std::lock_guard guard(heldLocksMutex);
    heldLocks.push_back({lockPath_, std::this_thread::get_id()});
  }
  RemoveTemporaryFilesBeside(target);
}

SettingsLock::~SettingsLock() {
  if (fd_ < 0) return;
  {
    std::lock_guard guard(heldLocksMutex);
    if (const auto mine = HeldHere(lockPath_); mine != heldLocks.end()) heldLocks.erase(mine);
  }
  ::close(fd_);
}

void RemoveLeftTemporaryFiles(const std::string& file) {
  std::string target;
  if (file.empty() || ResolveTarget(file, false, target) == LockResult::Failed) return;
  // Only then is the lock (and its file) taken: most starts find none.
  if (LeftTemporaryFilesBeside(target, false)) SettingsLock lock(file);
}

}  // namespace platform
