// A file that appears whole or not at all.
#include "platform/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/message_pace.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr size_t kBufferSize = 1 << 16;

// The new file is named .<file>.stelvane-part-<6 letters or digits>.tmp
// (mkostemps fills in the six): hidden, and a name that marks it as the
// program's, so that no file of the user's or of another program beside it
// is ever taken for one, nor the new text of an INI file, which its own
// lock guards.
constexpr std::string_view kMarker = ".stelvane-part-";
constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kRandomLength = 6;
// The most of the file's name a new file's name keeps.
constexpr size_t kNameRoom = NAME_MAX - 1 - kMarker.size() - kRandomLength - kSuffix.size();

bool IsTemporaryName(std::string_view name) {
  const size_t tail = kMarker.size() + kRandomLength + kSuffix.size();
  // A dot, at least one byte of the file's name, then the marker.
  if (name.size() < 2 + tail || name[0] != '.') return false;
  const std::string_view end = name.substr(name.size() - tail);
  if (end.compare(0, kMarker.size(), kMarker) != 0 || end.compare(end.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
    return false;
  return IsAsciiLettersAndDigits(end.substr(kMarker.size(), kRandomLength));
}

// Removes the new files that writers killed before their rename left in the
// folder: those of the program's form, of this user, that no running writer
// holds locked.
void RemoveLeftTemporaryFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat named {};
    if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid())
      continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    // Locked: its writer runs. Unlocked while still the file that was
    // looked at: its writer is gone, and no new writer takes an old name.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_ino == named.st_ino &&
        opened.st_dev == named.st_dev)
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// The file a path names: a link, and a link to a link, stands for the file
// it names, whether or not that file is there yet. The path itself when it
// is no link. False when links still follow after 40 of them (a loop, or a
// chain too long), as the system counts them.
bool FollowLinks(std::string& path) {
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (hops == 40) return false;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return false;
    target.resize(static_cast<size_t>(length));
    if (target[0] != '/') {
      const size_t slash = path.rfind('/');
      if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
    }
    path = target;
  }
}

// Why what the path names cannot be written or replaced: "" for a regular
// file or nothing there. A link there is not followed.
std::string NotARegularFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::string();
  const char* what = "not a regular file";
  if (S_ISFIFO(st.st_mode)) what = "a fifo, not a regular file";
  else if (S_ISSOCK(st.st_mode)) what = "a socket, not a regular file";
  else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) what = "a device, not a regular file";
  else if (S_ISDIR(st.st_mode)) what = "a folder, not a regular file";
  else if (S_ISLNK(st.st_mode)) return std::strerror(ELOOP);
  return what;
}

// The mode a new file gets from the process's file mode mask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {}

WholeFile::~WholeFile() { Discard(); }

bool WholeFile::Begin() {
  Discard();
  error_ = 0;
  refusal_.clear();
  if (!FollowLinks(path_)) {
    Fail(ELOOP);
    return false;
  }
  if (char* real = ::realpath(path_.c_str(), nullptr)) {
    path_ = real;
    std::free(real);
  }
  // Nothing is made beside a fifo, a device or a folder: it stays as it is.
  if (std::string refusal = NotARegularFile(path_); !refusal.empty()) {
    refusal_ = std::move(refusal);
    Fail(EINVAL);
    return false;
  }
  const size_t slash = path_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path_.substr(0, slash);
  std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  RemoveLeftTemporaryFiles(folder);
  // A long name is cut so that the new file's name still fits.
  if (name.size() > kNameRoom) name.resize(kNameRoom);
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string pattern = folder + "/." + name + std::string(kMarker) + std::string(kRandomLength, 'X') + std::string(kSuffix);
    fd_ = ::mkostemps(pattern.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC);
    if (fd_ < 0) {
      Fail(errno);
      return false;
    }
    // Locked on a descriptor of its own until the rename, so that the next
    // writer in the folder leaves it alone.
    lockFd_ = ::open(pattern.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat made {}, named {};
    if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX) == 0 && ::fstat(fd_, &made) == 0 &&
        ::lstat(pattern.c_str(), &named) == 0 && made.st_ino == named.st_ino && made.st_dev == named.st_dev) {
      temporary_ = pattern;
      break;
    }
    // Another writer's clean-up took it between its making and its lock.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    if (attempt == 7) {
      Fail(error);
      return false;
    }
  }
  // The file keeps the mode it had; a new one gets the usual mode.
  struct stat existing {};
  ::fchmod(fd_, ::stat(path_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode());
  buffer_.reserve(kBufferSize);
  return QIODevice::open(QIODevice::WriteOnly);
}

void WholeFile::Fail(int error) {
  if (error_ == 0) error_ = error ? error : EIO;
}

std::string WholeFile::Reason() const {
  if (error_ == 0) return std::string();
  return refusal_.empty() ? std::string(std::strerror(error_)) : refusal_;
}

qint64 WholeFile::writeData(const char* data, qint64 length) {
  if (fd_ < 0) return -1;
  return Append(std::string_view(data, static_cast<size_t>(length))) ? length : -1;
}

bool WholeFile::Append(std::string_view bytes) {
  if (fd_ < 0 && error_ == 0) Fail(EBADF);
  if (error_ != 0) return false;
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return buffer_.size() < kBufferSize || FlushBuffer();
}

bool WholeFile::FlushBuffer() {
  if (fd_ < 0 && error_ == 0) Fail(EBADF);
  size_t done = 0;
  while (error_ == 0 && done < buffer_.size()) {
    const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (written > 0) done += static_cast<size_t>(written);
    else if (written < 0 && errno == EINTR) continue;
    else Fail(written < 0 ? errno : ENOSPC);
  }
  buffer_.clear();
  return error_ == 0;
}

void WholeFile::CloseFile() {
  if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) Fail(errno);
  fd_ = -1;
  if (isOpen()) QIODevice::close();
}

void WholeFile::Unlock() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

bool WholeFile::Complete() {
  if (complete_) return error_ == 0;
  if (fd_ < 0 && error_ == 0) Fail(EBADF);
  if (FlushBuffer())
    // fsync of a large file can take a good part of a second.
    if (const int error = RunLettingMessagesThrough([fd = fd_] { return ::fsync(fd) == 0 ? 0 : errno; });
        error != 0)
      Fail(error);
  CloseFile();
  if (error_ != 0) {
    Discard();
    return false;
  }
  complete_ = true;
  return true;
}

bool WholeFile::Commit() {
  if (!Complete()) return false;
  // What took the path's place meanwhile is not replaced unless it is a file.
  if (std::string refusal = NotARegularFile(path_); !refusal.empty()) {
    refusal_ = std::move(refusal);
    Fail(EINVAL);
    return false;
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    Fail(errno);
    return false;
  }
  temporary_.clear();
  complete_ = false;
  Unlock();
  return true;
}

void WholeFile::Discard() {
  buffer_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (isOpen()) QIODevice::close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  complete_ = false;
  Unlock();
}

void WholeFile::LetGo() {
  if (!complete_) return Discard();
  temporary_.clear();
  complete_ = false;
  Unlock();
}

LeftFile PlaceLeftFile(const std::string& part, const std::string& path) {
  // Only a new file of the program's form in the path's own folder, named
  // after it, is ever moved.
  const size_t slash = part.rfind('/');
  if (slash == std::string::npos || path.size() <= slash + 1 || path.compare(0, slash + 1, part, 0, slash + 1) != 0 ||
      path.find('/', slash + 1) != std::string::npos)
    return LeftFile::Gone;
  const std::string name = part.substr(slash + 1);
  const std::string fileName = path.substr(slash + 1);
  const std::string_view named = std::string_view(fileName).substr(0, kNameRoom);
  if (!IsTemporaryName(name) || std::string_view(name).substr(1, named.size()) != named) return LeftFile::Gone;
  struct stat left {};
  if (::lstat(part.c_str(), &left) != 0) return errno == ENOENT ? LeftFile::Gone : LeftFile::Refused;
  if (!S_ISREG(left.st_mode) || left.st_uid != ::geteuid()) return LeftFile::Gone;
  const int fd = ::open(part.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? LeftFile::Gone : LeftFile::Refused;
  LeftFile settled = LeftFile::Busy;
  struct stat opened {};
  // Held by this lock, no clean-up of another writer takes it meanwhile.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_ino == left.st_ino &&
      opened.st_dev == left.st_dev)
    settled = NotARegularFile(path).empty() && ::rename(part.c_str(), path.c_str()) == 0 ? LeftFile::Placed
                                                                                         : LeftFile::Refused;
  ::close(fd);
  return settled;
}

}  // namespace platform
