// The spool folders of jobs for the print service, and those that ended
// runs left.
#include "platform/print_spool.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <filesystem>

#include "platform/text.h"

namespace platform {

namespace {

constexpr const char* kPrefix = "stelvane-print-";
// The file in each folder that says the program made it, holding its owner.
constexpr const char* kMarker = ".stelvane-spool";
constexpr size_t kOwnerLength = 16;
constexpr size_t kUniqueLength = 6;  // mkdtemp's XXXXXX

}  // namespace

std::string TemporaryFolder() { return QFile::encodeName(QDir::tempPath()).toStdString(); }

namespace {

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

bool OwnerName(const std::string& owner) {
  return owner.size() == kOwnerLength &&
         owner.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// "stelvane-print-<owner>-XXXXXX" exactly, as mkdtemp makes it.
bool FolderName(const std::string& name, const std::string& owner) {
  const std::string start = std::string(kPrefix) + owner + "-";
  return name.size() == start.size() + kUniqueLength && name.compare(0, start.size(), start) == 0 &&
         IsAsciiLettersAndDigits(std::string_view(name).substr(start.size()));
}

// The marker in the locked folder holds the owner.
bool Marked(int folder, const std::string& owner) {
  const int fd = ::openat(folder, kMarker, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  char text[kOwnerLength + 1];
  const ssize_t n = ::read(fd, text, sizeof text);
  ::close(fd);
  return n == static_cast<ssize_t>(kOwnerLength) && owner.compare(0, kOwnerLength, text, kOwnerLength) == 0;
}

bool WriteMarker(int folder, const std::string& owner) {
  const int fd = ::openat(folder, kMarker, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, owner.data(), owner.size()) == static_cast<ssize_t>(owner.size());
  return ::close(fd) == 0 && written;
}

}  // namespace

std::string SpoolOwner(const std::string& databasePath) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(databasePath, ec);
  const std::string path = ec ? databasePath : canonical.string();
  return QCryptographicHash::hash(QByteArray::fromStdString(path), QCryptographicHash::Sha256)
      .toHex()
      .left(kOwnerLength)
      .toStdString();
}

std::unique_ptr<SpoolFolder> SpoolFolder::Create(const std::string& owner) {
  if (!OwnerName(owner)) return nullptr;
  // A start that clears ended runs' folders may take a new one in the
  // moment before its lock and its marker; it leaves it alone, or removes
  // it, and another name is made.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string path = TemporaryFolder() + "/" + kPrefix + owner + "-XXXXXX";
    if (!::mkdtemp(path.data())) return nullptr;
    const int lock = LockFolder(path);
    if (lock < 0) {
      ::rmdir(path.c_str());
      continue;
    }
    auto folder = std::unique_ptr<SpoolFolder>(new SpoolFolder(std::move(path), lock));
    if (WriteMarker(lock, owner)) return folder;
    const int error = errno;
    folder.reset();
    errno = error;
    return nullptr;
  }
  errno = EEXIST;
  return nullptr;
}

SpoolFolder::~SpoolFolder() {
  if (lock_ < 0) return;
  // The marker goes last, so that a kill in the middle leaves either a
  // marked folder or an empty one, and the next start takes either.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
    if (entry.path().filename() != kMarker) std::filesystem::remove_all(entry.path(), ignored);
  ::unlinkat(lock_, kMarker, 0);
  ::rmdir(path_.c_str());
  ::close(lock_);
}

void SpoolFolder::LetGo() {
  if (lock_ < 0) return;
  // Its marker stays, so that the next start knows it as the program's.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
    if (entry.path().filename() != kMarker) std::filesystem::remove_all(entry.path(), ignored);
  ::close(lock_);
  lock_ = -1;
}

std::vector<std::unique_ptr<SpoolFolder>> TakeLeftSpoolFolders(const std::string& owner) {
  std::vector<std::unique_ptr<SpoolFolder>> left;
  if (!OwnerName(owner)) return left;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(TemporaryFolder(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!FolderName(name, owner)) continue;
    const std::string path = entry.path().string();
    const int lock = LockFolder(path);
    if (lock < 0) continue;
    // A folder of that name that the program did not make is not touched;
    // one left empty (a run killed before it marked its folder, or while it
    // removed it) goes.
    if (!Marked(lock, owner)) {
      ::rmdir(path.c_str());
      ::close(lock);
      continue;
    }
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
