// A file that appears whole or not at all. Its bytes go into a new file
// beside it, every write checked; only when all of them reached the disk is
// it put in the file's place by rename. A write that fails (a full disk, a
// quota, an I/O error, the folder gone) is kept with the system's reason,
// and Discard leaves no trace: a file that stood at the path before stays
// as it was. A link at the path stands for the file it names, there yet or
// not: that file is written and the link stays. Only a regular file is
// written or replaced: a path that names (after its links) a fifo, a socket,
// a device or a folder is refused before anything is written, and so is a
// loop of links or a chain of more than 40.
//
// The new file has a name of the program's own form and stays locked until
// its rename; Begin removes the new files of that form in the folder that
// no writer holds any more (one killed before its rename left them).
#pragma once

#include <QIODevice>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WholeFile : public QIODevice {
 public:
  // path: local file name bytes.
  explicit WholeFile(std::string path);
  ~WholeFile() override;  // discards what was not committed
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Makes the new file beside the path (the file a link there names) and
  // opens this device for writing; false (with Reason()) when it cannot be
  // made.
  bool Begin();
  // Writes out what is buffered, so that the new file (TemporaryPath())
  // holds every byte written so far; false when a write failed.
  bool FlushBuffer();
  // Adds bytes after those written so far, as a write does, from any
  // thread; false when a write failed.
  bool Append(std::string_view bytes);
  // Puts every byte on the disk and closes the new file, still locked and
  // beside the path: whole, ready for Commit. False (with Reason(), and the
  // new file gone) when a write failed.
  bool Complete();
  // Puts the new file in the path's place once every byte is on the disk
  // (Complete); false (with Reason()) when a write failed, the new file then
  // gone, or when the path now names something other than a regular file or
  // the rename failed, the whole new file then kept until Discard or LetGo.
  bool Commit();
  // Removes the new file; the path keeps what it had.
  void Discard();
  // Leaves the new file where it is, unlocked, for the next start to settle.
  void LetGo();

  bool Failed() const { return error_ != 0; }
  // The system's reason for the first failure, or why the path is refused;
  // "" when none.
  std::string Reason() const;
  const std::string& Path() const { return path_; }
  const std::string& TemporaryPath() const { return temporary_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 length) override;

 private:
  void Fail(int error);
  void CloseFile();
  void Unlock();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int lockFd_ = -1;  // holds the new file's lock until its rename
  int error_ = 0;
  std::string refusal_;  // why the path is no file to write, when that failed
  bool complete_ = false;
  std::vector<char> buffer_;
};

// How a new file that a record names, left whole beside its path by a writer
// that ended before its rename, was settled.
enum class LeftFile {
  Placed,   // it took the path's place
  Gone,     // it is not there (its rename was done), or is no new file of the program's
  Busy,     // its writer still runs: it stays
  Refused,  // the path now names no regular file, or the rename failed: it stays
};

// Puts the whole new file part (a name of the program's form, beside path,
// of this user, that no writer holds locked) in path's place.
LeftFile PlaceLeftFile(const std::string& part, const std::string& path);

}  // namespace platform
