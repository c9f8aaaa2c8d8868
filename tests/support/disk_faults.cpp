/*
 * Puts the disk into two fault states while an object lives. ReadOnlyFile sets the immutable flag
 * as root and otherwise drops the mode to 0444. It judges success by trying to open the file for
 * writing, and its destructor undoes whichever change it made. SmallDisk mounts a tmpfs of the
 * given size on a folder, and Fill appends to a filler file until writes are refused.
 */
#include "support/disk_faults.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {
namespace {

bool SetImmutable(const std::string& path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  // The current flags are read first so that only the immutable bit changes and the file's other
  // attributes stay.
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}

bool Writable(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(std::string path) : path_(std::move(path)) {
  if (geteuid() == 0)
    immutable_ = SetImmutable(path_, true);
  else
    chmod(path_.c_str(), 0444);
  ok_ = !Writable(path_);
}

ReadOnlyFile::~ReadOnlyFile() {
  if (immutable_)
    SetImmutable(path_, false);
  else
    chmod(path_.c_str(), 0644);
}

SmallDisk::SmallDisk(std::string folder, int kilobytes) : folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::string options = "size=" + std::to_string(kilobytes) + "k";
  mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  // A lazy detach lets the unmount succeed even while files on the tmpfs are still open.
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallDisk::Fill() {
  const int fd = open(File("filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::vector<char> block(4096, 'x');
  bool full = false;
  // Each ENOSPC halves the piece (4096, 2048, ... 1), and the loop ends when it reaches 0; a write
  // that succeeds keeps the same size.
  for (size_t size = block.size(); size > 0;) {
    const ssize_t written = write(fd, block.data(), size);
    if (written < 0 && errno == ENOSPC) {
      // Smaller pieces take the last bytes.
      size /= 2;
      full = true;
    } else if (written <= 0) {
      break;
    }
  }
  close(fd);
  return full;
}

}  // namespace testsupport
