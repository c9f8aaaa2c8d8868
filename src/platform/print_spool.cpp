// The spool folders of jobs for the print service, and those that ended
// runs left.
#include "platform/print_spool.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <filesystem>

namespace platform {

namespace {

constexpr const char* kPrefix = "stelvane-print-";

std::string TemporaryFolder() { return QFile::encodeName(QDir::tempPath()).toStdString(); }

// Opens and locks a folder of this user's without waiting; -1 when it is
// not one, or another holds it, or it went between the two steps.
int LockFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat opened {}, now {};
  if (::fstat(fd, &opened) != 0 || opened.st_uid != ::geteuid() || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      ::lstat(path.c_str(), &now) != 0 || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<SpoolFolder> SpoolFolder::Create() {
  // A start that clears ended runs' folders may take a new one in the
  // moment before its lock; it removes it, and another name is made.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string path = TemporaryFolder() + "/" + kPrefix + "XXXXXX";
    if (!::mkdtemp(path.data())) return nullptr;
    if (const int lock = LockFolder(path); lock >= 0)
      return std::unique_ptr<SpoolFolder>(new SpoolFolder(std::move(path), lock));
  }
  return nullptr;
}

SpoolFolder::~SpoolFolder() {
  if (lock_ < 0) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  ::close(lock_);
}

void SpoolFolder::LetGo() {
  if (lock_ < 0) return;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  ::close(lock_);
  lock_ = -1;
}

std::vector<std::unique_ptr<SpoolFolder>> TakeLeftSpoolFolders() {
  std::vector<std::unique_ptr<SpoolFolder>> left;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(TemporaryFolder(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kPrefix, 0) != 0) continue;
    const std::string path = entry.path().string();
    if (const int lock = LockFolder(path); lock >= 0)
      left.push_back(std::unique_ptr<SpoolFolder>(new SpoolFolder(path, lock)));
  }
  return left;
}

std::string SpoolFolder::Tag() const { return path_.substr(path_.rfind('/') + 1); }

bool SpoolFolderInUse(const std::string& tag) {
  if (tag.rfind(kPrefix, 0) != 0 || tag.find('/') != std::string::npos) return false;
  const std::string path = TemporaryFolder() + "/" + tag;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool inUse = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return inUse;
}

}  // namespace platform
