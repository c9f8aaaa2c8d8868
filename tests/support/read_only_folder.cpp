// A program folder that takes no new file while Settings.ini stays writable.
#include "support/read_only_folder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const std::string& folder, const std::string& settingsFile)
    : folder_(folder), settingsFile_(settingsFile), asOtherUser_(::geteuid() == 0) {
  if (!asOtherUser_) {
    ok_ = ::chmod(folder_.c_str(), 0555) == 0;
    return;
  }
  // The other user may enter the folder and write only the file.
  ok_ = ::chmod(folder_.c_str(), 0755) == 0 && ::chown(settingsFile_.c_str(), kNobody, kNobody) == 0 &&
        ::chmod(settingsFile_.c_str(), 0644) == 0 && ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
}

ReadOnlyFolder::~ReadOnlyFolder() {
  if (asOtherUser_) {
    [[maybe_unused]] const int user = ::seteuid(0);
    [[maybe_unused]] const int group = ::setegid(0);
    [[maybe_unused]] const int owner = ::chown(settingsFile_.c_str(), 0, 0);
  }
  [[maybe_unused]] const int mode = ::chmod(folder_.c_str(), 0700);
}

}  // namespace testsupport
