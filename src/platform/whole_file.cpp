// A file that appears whole or not at all.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "platform/message_pace.h"

namespace platform {

namespace {

constexpr size_t kBufferSize = 1 << 16;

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
  // A link stands for the file it names: that file is the one replaced.
  if (char* real = ::realpath(path_.c_str(), nullptr)) {
    path_ = real;
    std::free(real);
  }
  const size_t slash = path_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path_.substr(0, slash);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string pattern = folder + "/." + name + ".XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    Fail(errno);
    return false;
  }
  temporary_ = pattern;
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
  return error_ == 0 ? std::string() : std::string(std::strerror(error_));
}

qint64 WholeFile::writeData(const char* data, qint64 length) {
  if (fd_ < 0 || error_ != 0) return -1;
  buffer_.insert(buffer_.end(), data, data + length);
  if (buffer_.size() >= kBufferSize && !FlushBuffer()) return -1;
  return length;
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

bool WholeFile::Commit() {
  if (fd_ < 0 && error_ == 0) Fail(EBADF);
  if (FlushBuffer())
    // fsync of a large file can take a good part of a second.
    if (const int error = RunLettingMessagesThrough([fd = fd_] { return ::fsync(fd) == 0 ? 0 : errno; });
        error != 0)
      Fail(error);
  CloseFile();
  if (error_ == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) Fail(errno);
  if (error_ != 0) {
    Discard();
    return false;
  }
  temporary_.clear();
  return true;
}

void WholeFile::Discard() {
  buffer_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (isOpen()) QIODevice::close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace platform
