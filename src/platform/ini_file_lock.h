// What the INI lookups and rewrites share about files: reading one whole,
// the lock a rewrite holds, the write refusals, and putting a new text in
// the file's place in one rename.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <utility>

#include "platform/ini.h"

namespace platform::ini_detail {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  void Reset(int fd = -1);

 private:
  int fd_;
};

// Opens for reading without waiting on a FIFO; closing the descriptor
// releases any lock taken on it.
int OpenForReading(const std::string& path, int extraFlags = 0, mode_t mode = 0);

// The bytes of an open file from its start; false on a read error.
bool ReadAll(int fd, const struct stat& st, std::string& content);

// Clears what refused this thread's last write, as a new write begins.
void ForgetWriteRefusal();

// Records what refused the write; false, for the caller to return.
bool Refuse(WriteRefusal::By by, const std::string& path);

// The folder that holds the path, as written; the current one for a bare name.
std::string FolderOf(const std::string& path);

enum class LockResult { Locked, Missing, Failed };

// The file a rewrite replaces, opened while the writer holds the lock on the
// lock file beside it, from reading the file to renaming its new text in.
struct LockedFile {
  FileDescriptor lock;
  FileDescriptor fd;
  struct stat st {};
  std::string target;    // where the new text goes: the file a link points to
  bool created = false;  // made empty by this writer, removed if not written
};

// Takes the lock of the file (unless this thread holds it) and opens the
// file, made empty when missing and create is set. Missing when there is no
// file and create is not set; Failed, with the refusal recorded, when the
// file cannot be locked, read or written by its user.
LockResult LockForRewrite(const std::string& path, bool create, LockedFile& locked);

// Removes the temporary files that writers killed before their rename left
// beside the target; the lock must be held.
void RemoveTemporaryFilesBeside(const std::string& target);

// Writes the text to a temporary file of its own beside the target, with the
// target's owner and mode (its owner's part only, for OwnerOnly), and renames
// it over the target.
bool ReplaceFile(const LockedFile& file, const std::string& text, FileReaders readers);

}  // namespace platform::ini_detail
