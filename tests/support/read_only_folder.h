// A program folder that takes no new file while Settings.ini in it stays
// writable, for the code that runs while the object lives. Permissions do
// not stop root, so as root the folder stays root's while Settings.ini goes
// to another user, who the process then acts as (its effective user and
// group only, given back at the end); anyone else loses the folder's write
// permission.
#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

class ReadOnlyFolder {
 public:
  ReadOnlyFolder(const std::string& folder, const std::string& settingsFile);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  // False when the folder could not be made so (the test should fail).
  bool ok() const { return ok_; }

 private:
  std::string folder_;
  std::string settingsFile_;
  bool asOtherUser_ = false;
  bool ok_ = false;
};

}  // namespace testsupport
