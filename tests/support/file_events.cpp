// inotify events of a file or folder, for tests.
#include "support/file_events.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

FileEvents::FileEvents(const std::string& path, uint32_t mask) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ >= 0) watch_ = ::inotify_add_watch(fd_, path.c_str(), mask);
}

FileEvents::~FileEvents() {
  if (fd_ >= 0) ::close(fd_);
}

// Reads until the nonblocking descriptor has nothing left, so it returns at once rather than
// waiting for events.
std::vector<FileEvents::Event> FileEvents::Take() {
  std::vector<Event> events;
  if (!ok()) return events;
  alignas(inotify_event) char buffer[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      // Each record is a fixed header followed by len bytes of null-padded name. memcpy avoids
      // using a misaligned header, strnlen drops the padding, and at moves past both.
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      events.push_back({event.mask, event.len > 0 ? std::string(name, ::strnlen(name, event.len)) : std::string()});
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
  return events;
}

}  // namespace testsupport
