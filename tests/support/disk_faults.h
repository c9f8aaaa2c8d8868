// Faults of the disk under the goods database, for tests: a file that cannot
// be written, even by root, and a small disk that is full.
#pragma once

#include <string>

namespace testsupport {

// Makes a file read-only while the object lives: the immutable attribute
// when running as root (whom permissions do not stop), else the mode bits.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(std::string path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  // True when the file can no longer be opened for writing.
  bool ok() const { return ok_; }

 private:
  std::string path_;
  bool ok_ = false;
  bool immutable_ = false;
};

// A small tmpfs mounted on a new folder while the object lives. Mounting
// needs root; ok() tells whether it worked.
class SmallDisk {
 public:
  SmallDisk(std::string folder, int kilobytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool ok() const { return mounted_; }
  const std::string& Path() const { return folder_; }
  std::string File(const std::string& name) const { return folder_ + "/" + name; }
  // Takes every free byte with a filler file; true when the disk is then full.
  bool Fill();

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace testsupport
