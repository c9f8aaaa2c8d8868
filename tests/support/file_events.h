// What happens to a file or to the files of a folder, as inotify reports it:
// reads of a file that should stay parsed, a mode changed after a file took
// its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class FileEvents {
 public:
  struct Event {
    uint32_t mask;
    std::string name;  // the file's name inside a watched folder, "" for a watched file
  };

  // Watches path (a file or a folder) for the inotify events in mask.
  FileEvents(const std::string& path, uint32_t mask);
  ~FileEvents();
  FileEvents(const FileEvents&) = delete;
  FileEvents& operator=(const FileEvents&) = delete;
  bool ok() const { return fd_ >= 0 && watch_ >= 0; }

  // The events reported since the last call, in order.
  std::vector<Event> Take();

 private:
  int fd_ = -1;
  int watch_ = -1;
};

}  // namespace testsupport
