// INI files read and written with the semantics of Windows private-profile files.
#include "platform/ini.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace platform {
namespace {

// Files from this size on are kept parsed between reads whoever reads them;
// smaller ones only when the reader asks.
constexpr off_t kCachedFileSize = 1 << 20;
constexpr size_t kCachedFileCount = 4;
// A file changed less than this long ago may change again within the same
// timestamp tick without its times moving, so it is not cached yet.
constexpr time_t kSettledSeconds = 2;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Opens for reading without waiting on a FIFO; closing the descriptor
// releases any lock taken on it.
int OpenForReading(const std::string& path, int extraFlags = 0, mode_t mode = 0) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags, mode);
}

// The bytes of an open file from its start; false on a read error.
bool ReadAll(int fd, const struct stat& st, std::string& content) {
  content.clear();
  if (st.st_size > 0) content.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.append(buffer, static_cast<size_t>(n));
  }
}

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// A section header: "[name]" after leading blanks. Returns the trimmed name.
std::optional<std::string_view> SectionName(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';') return std::nullopt;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// The value cut to kMaxSettingLength bytes, never inside a character.
std::string_view CapValue(std::string_view value) { return value.substr(0, CharacterBoundary(value, kMaxSettingLength)); }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Names and values that a line of the file can hold as written and that a
// read finds again: a line break would start new lines (other keys, other
// sections) in the file, blanks at either end of a name are trimmed away on
// reading, a key line starting with ";" is a comment and one starting with
// "[" may read as a section header. A value may hold a lone CR, as values
// read from a file can: only LF ends a line.
bool Writable(const std::string& section, const std::string& key, const std::string* value) {
  if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key)) return false;
  if (section.find(']') != std::string::npos || key.find('=') != std::string::npos) return false;
  if (Trim(section) != section || Trim(key) != key || key.front() == ';' || key.front() == '[') return false;
  // A longer value would be read back cut: what is stored must be what is read.
  return !value || (value->find('\n') == std::string::npos && value->size() <= kMaxSettingLength);
}

// The value by a scan of the text: the first matching key of the first
// matching section.
std::optional<std::string_view> ScanForSetting(std::string_view text, std::string_view section,
                                               std::string_view key) {
  bool inSection = false;
  bool sawSection = false;
  for (std::string_view line : SplitLines(text)) {
    if (auto name = SectionName(line)) {
      if (sawSection && inSection) break;  // first matching section only
      inSection = EqualsIgnoreAsciiCase(*name, section);
      sawSection = sawSection || inSection;
      continue;
    }
    if (!inSection) continue;
    if (auto kv = ParseKeyLine(line); kv && EqualsIgnoreAsciiCase(kv->key, key)) return kv->value;
  }
  return std::nullopt;
}

// Orders names as the profile rules match them: ASCII letters ignoring case,
// a two-byte character byte for byte (so equal exactly when
// EqualsIgnoreAsciiCase holds).
int CompareNames(std::string_view a, std::string_view b) {
  bool trailA = false;
  bool trailB = false;
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    const unsigned char nx = !trailA && x >= 'A' && x <= 'Z' ? x + 32 : x;
    const unsigned char ny = !trailB && y >= 'A' && y <= 'Z' ? y + 32 : y;
    trailA = !trailA && IsLeadByte(x);
    trailB = !trailB && IsLeadByte(y);
    if (nx != ny) return nx < ny ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A file's text with its sections and keys sorted for lookups: built once
// for a large file that is read again and again.
class IndexedText {
 public:
  explicit IndexedText(std::string text) : text_(std::move(text)) {
    struct Header {
      std::string_view name;
      uint32_t id;
    };
    std::vector<Header> headers;
    constexpr uint32_t kNone = UINT32_MAX;
    uint32_t current = kNone;
    for (std::string_view line : SplitLines(text_)) {
      if (auto name = SectionName(line)) {
        current = static_cast<uint32_t>(headers.size());
        headers.push_back({*name, current});
      } else if (current != kNone) {
        if (auto kv = ParseKeyLine(line)) entries_.push_back({current, kv->key, kv->value});
      }
    }
    // Only the first section of a name counts.
    std::stable_sort(headers.begin(), headers.end(),
                     [](const Header& a, const Header& b) { return CompareNames(a.name, b.name) < 0; });
    std::vector<bool> counts(headers.size(), false);
    for (size_t i = 0; i < headers.size(); ++i) {
      if (i > 0 && CompareNames(headers[i - 1].name, headers[i].name) == 0) continue;
      counts[headers[i].id] = true;
      sections_.push_back({headers[i].name, headers[i].id});
    }
    std::erase_if(entries_, [&counts](const Entry& e) { return !counts[e.section]; });
    // Equal keys stay in file order, so the first one is found.
    std::stable_sort(entries_.begin(), entries_.end(), EntryBefore);
  }

  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const {
    auto s = std::lower_bound(sections_.begin(), sections_.end(), section,
                              [](const Section& a, std::string_view name) { return CompareNames(a.name, name) < 0; });
    if (s == sections_.end() || CompareNames(s->name, section) != 0) return std::nullopt;
    const Entry probe{s->id, key, {}};
    auto e = std::lower_bound(entries_.begin(), entries_.end(), probe, EntryBefore);
    if (e == entries_.end() || e->section != s->id || CompareNames(e->key, key) != 0) return std::nullopt;
    return e->value;
  }

 private:
  struct Section {
    std::string_view name;
    uint32_t id;
  };
  struct Entry {
    uint32_t section;
    std::string_view key;
    std::string_view value;
  };
  static bool EntryBefore(const Entry& a, const Entry& b) {
    if (a.section != b.section) return a.section < b.section;
    return CompareNames(a.key, b.key) < 0;
  }

  std::string text_;
  std::vector<Section> sections_;  // the first section of each name, sorted by name
  std::vector<Entry> entries_;     // their keys, sorted by section and key
};

// Large files parsed once and used while their identity, size and times stay
// the same; any edit changes the change time, a rewrite the inode.
class FileCache {
 public:
  std::shared_ptr<const IndexedText> Find(const std::string& path, const struct stat& st) {
    std::lock_guard lock(mutex_);
    for (auto it = files_.begin(); it != files_.end(); ++it) {
      if (it->path != path) continue;
      if (!SameFile(it->st, st)) {
        files_.erase(it);
        return nullptr;
      }
      files_.splice(files_.begin(), files_, it);
      return files_.front().text;
    }
    return nullptr;
  }

  void Store(const std::string& path, const struct stat& st, std::shared_ptr<const IndexedText> text) {
    std::lock_guard lock(mutex_);
    std::erase_if(files_, [&path](const Cached& c) { return c.path == path; });
    files_.push_front({path, st, std::move(text)});
    if (files_.size() > kCachedFileCount) files_.pop_back();
  }

  static bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
  }

 private:
  struct Cached {
    std::string path;
    struct stat st;
    std::shared_ptr<const IndexedText> text;
  };
  std::mutex mutex_;
  std::list<Cached> files_;  // most recently used first
};

FileCache& Cache() {
  static FileCache cache;
  return cache;
}

// The value as stored in the file; none when the file, the section or the
// key is missing, or the file cannot be read.
std::optional<std::string> LookUp(const std::string& path, std::string_view section, std::string_view key,
                                  FileReading reading) {
  const time_t now = ::time(nullptr);
  FileDescriptor fd(OpenForReading(path));
  struct stat st {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto found = [](std::optional<std::string_view> value) -> std::optional<std::string> {
    if (!value) return std::nullopt;
    return std::string(CapValue(*value));
  };
  const bool kept = reading == FileReading::KeptParsed || st.st_size >= kCachedFileSize;
  if (kept) {
    if (auto text = Cache().Find(path, st)) return found(text->Find(section, key));
  }
  std::string content;
  if (!ReadAll(fd.Get(), st, content)) return std::nullopt;
  // Kept only when it had settled before this read and did not change during it.
  struct stat after {};
  const bool settled = kept && st.st_mtim.tv_sec + kSettledSeconds < now && ::fstat(fd.Get(), &after) == 0 &&
                       FileCache::SameFile(st, after);
  if (!settled) return found(ScanForSetting(content, section, key));
  auto text = std::make_shared<const IndexedText>(std::move(content));
  Cache().Store(path, st, text);
  return found(text->Find(section, key));
}

thread_local WriteRefusal lastRefusal;

// Records what refused the write; false, for the caller to return.
bool Refuse(WriteRefusal::By by, const std::string& path) {
  lastRefusal = {by, path};
  return false;
}

// The folder that holds the path, as written; the current one for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == 0) return "/";
  if (slash != std::string::npos) return path.substr(0, slash);
  char* cwd = ::getcwd(nullptr, 0);
  std::string folder = cwd ? cwd : ".";
  std::free(cwd);
  return folder;
}

enum class LockResult { Locked, Missing, Failed };

LockResult RefusedBy(WriteRefusal::By by, const std::string& path) {
  Refuse(by, path);
  return LockResult::Failed;
}

// Where the new text of the file goes: the file a link points to, or the
// path itself. Missing when nothing is there (target then names the path).
LockResult ResolveTarget(const std::string& path, bool create, std::string& target) {
  struct stat link {};
  target = path;
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno != ENOENT) return RefusedBy(WriteRefusal::By::Folder, FolderOf(path));
    return LockResult::Missing;
  }
  if (!S_ISLNK(link.st_mode)) return LockResult::Locked;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) {
    if (errno == ENOENT && !create) return LockResult::Missing;
    return RefusedBy(WriteRefusal::By::File, path);
  }
  target = resolved;
  std::free(resolved);
  return LockResult::Locked;
}

// The lock files that SettingsLock objects hold, with the thread holding
// each: that thread's rewrites of the file go on without taking it again
// (a second flock of the same file would wait for the first for ever).
struct HeldLock {
  std::string lockPath;
  std::thread::id thread;
};
std::mutex heldLocksMutex;
std::vector<HeldLock> heldLocks;

bool HeldByThisThread(const std::string& lockPath) {
  std::lock_guard guard(heldLocksMutex);
  return std::any_of(heldLocks.begin(), heldLocks.end(), [&lockPath](const HeldLock& held) {
    return held.lockPath == lockPath && held.thread == std::this_thread::get_id();
  });
}

// Opens the lock file beside the target, made when missing, and waits for
// its lock; -1 when it cannot be had.
int TakeLock(const std::string& lockPath) {
  // Writers in every running copy queue on a lock file that stays in place:
  // a lock on the settings file itself would be lost with each rename.
  FileDescriptor lock(OpenForReading(lockPath, O_CREAT, 0666));
  if (lock.Get() < 0) return -1;
  while (::flock(lock.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) return -1;
  }
  return lock.Release();
}

// A lock file that could not be made refuses for its folder; one that is
// there but cannot be opened or locked, for itself.
LockResult RefusedLock(const std::string& target) {
  struct stat st {};
  const std::string lockPath = target + ".lock";
  if (::lstat(lockPath.c_str(), &st) == 0) return RefusedBy(WriteRefusal::By::File, lockPath);
  return RefusedBy(WriteRefusal::By::Folder, FolderOf(target));
}

// The file a rewrite replaces, opened while the writer holds the lock on the
// lock file beside it, from reading the file to renaming its new text in.
struct LockedFile {
  FileDescriptor lock;
  FileDescriptor fd;
  struct stat st {};
  std::string target;    // where the new text goes: the file a link points to
  bool created = false;  // made empty by this writer, removed if not written
};

LockResult LockForRewrite(const std::string& path, bool create, LockedFile& locked) {
  const LockResult found = ResolveTarget(path, create, locked.target);
  if (found == LockResult::Failed || (found == LockResult::Missing && !create)) return found;
  const std::string& target = locked.target;
  if (!HeldByThisThread(target + ".lock")) {
    locked.lock.Reset(TakeLock(target + ".lock"));
    if (locked.lock.Get() < 0) return RefusedLock(target);
  }
  locked.fd.Reset(OpenForReading(target));
  if (locked.fd.Get() < 0 && errno == ENOENT) {
    if (!create) return LockResult::Missing;
    // Made here so that a new file gets the usual mode under the umask.
    locked.fd.Reset(OpenForReading(target, O_CREAT | O_EXCL, 0666));
    if (locked.fd.Get() < 0) return RefusedBy(WriteRefusal::By::Folder, FolderOf(target));
    locked.created = true;
  }
  // Anything that is there but cannot be read is never replaced.
  if (locked.fd.Get() < 0 || ::fstat(locked.fd.Get(), &locked.st) != 0 || !S_ISREG(locked.st.st_mode))
    return RefusedBy(WriteRefusal::By::File, target);
  // Nor is a file that its user may not write: the rename would need only
  // the folder's permission.
  if (!locked.created && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return RefusedBy(WriteRefusal::By::File, target);
  return LockResult::Locked;
}

// The name part that mkostemps puts into a temporary file's name.
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryRandomLength = 6;

// Finds (or, with remove, removes) the temporary files that writers killed
// before their rename left beside the target. Removing needs the lock held:
// then no running writer owns one. True when one was found.
bool LeftTemporaryFilesBeside(const std::string& target, bool remove) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + kTemporaryRandomLength + kTemporarySuffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - kTemporarySuffix.size(), kTemporarySuffix.size(), kTemporarySuffix) != 0)
      continue;
    const std::string_view random = name.substr(prefix.size(), kTemporaryRandomLength);
    if (!std::all_of(random.begin(), random.end(), [](char c) {
          return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }))
      continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    found = true;
    if (!remove) break;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
  return found;
}

void RemoveTemporaryFilesBeside(const std::string& target) { LeftTemporaryFilesBeside(target, true); }

// Writes the text to a temporary file of its own beside the target, with the
// target's owner and mode (its owner's part only, for OwnerOnly), and renames
// it over the target.
bool ReplaceFile(const LockedFile& file, const std::string& text, FileReaders readers) {
  std::string temp = file.target + "." + std::string(kTemporaryRandomLength, 'X') + std::string(kTemporarySuffix);
  // Made 0600: never wider than the file.
  FileDescriptor fd(::mkostemps(temp.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC));
  if (fd.Get() < 0) return false;
  const auto fail = [&] {
    fd.Reset();
    ::unlink(temp.c_str());
    return false;
  };
  // Only root can hand a file to another owner; anyone else keeps their own.
  [[maybe_unused]] const int owned = ::fchown(fd.Get(), file.st.st_uid, file.st.st_gid);
  const mode_t mode = readers == FileReaders::OwnerOnly ? file.st.st_mode & 0700 : file.st.st_mode & 07777;
  if (::fchmod(fd.Get(), mode) != 0) return fail();
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd.Get(), text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail();
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd.Get()) != 0) return fail();
  if (::close(fd.Release()) != 0 || ::rename(temp.c_str(), file.target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

// One line of a file: its text as the reader sees it (SplitLines) and the
// bytes that end it ("\r\n", "\n", or what stands after the last line).
struct FileLine {
  std::string_view text;
  std::string_view end;
};

std::vector<FileLine> FileLines(std::string_view content) {
  std::vector<FileLine> lines;
  const std::vector<std::string_view> texts = SplitLines(content);
  lines.reserve(texts.size());
  for (std::string_view text : texts) {
    const size_t after = static_cast<size_t>(text.data() - content.data()) + text.size();
    const size_t lf = content.find('\n', after);
    const size_t next = lf == std::string_view::npos ? content.size() : lf + 1;
    lines.push_back({text, content.substr(after, next - after)});
  }
  return lines;
}

bool EndsLine(std::string_view end) { return !end.empty() && end.back() == '\n'; }

// The line end of new lines: the file's first one, CRLF for a file without.
std::string_view NewLineEnd(const std::vector<FileLine>& lines) {
  for (const FileLine& line : lines)
    if (EndsLine(line.end)) return line.end.size() == 1 ? "\n" : "\r\n";
  return "\r\n";
}

// The text with the key set (value given) or removed (no value): a new key
// goes after the last line of content of the first matching section, a new
// section at the end. Every other line keeps its bytes, its line end
// included; new lines take the file's line end. The text itself when nothing
// changes.
std::string EditedText(const std::string& content, const std::string& section, const std::string& key,
                       const std::optional<std::string>& value) {
  const std::vector<FileLine> lines = FileLines(content);
  const std::string_view newLineEnd = NewLineEnd(lines);
  std::string keyLine = value ? key + "=" + *value : std::string();

  // Find the first matching section and, in it, the first matching key.
  size_t sectionLine = lines.size();
  size_t lastContentLine = lines.size();
  size_t keyIndex = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    auto name = SectionName(lines[i].text);
    if (sectionLine == lines.size()) {
      if (name && EqualsIgnoreAsciiCase(*name, section)) {
        sectionLine = i;
        lastContentLine = i;
      }
      continue;
    }
    if (name) break;  // the section ends at the next header
    if (!Trim(lines[i].text).empty()) lastContentLine = i;
    auto kv = ParseKeyLine(lines[i].text);
    if (kv && EqualsIgnoreAsciiCase(kv->key, key)) {
      keyIndex = i;
      // The key keeps the spelling it has in the file.
      if (value) keyLine = std::string(kv->key) + "=" + *value;
      break;
    }
  }
  if (!value && keyIndex == lines.size()) return content;  // nothing to delete

  std::string out;
  out.reserve(content.size() + keyLine.size() + section.size() + 8);
  // A line that new lines follow must end first.
  auto emit = [&out, newLineEnd](std::string_view text, std::string_view end, bool followed) {
    out.append(text);
    out.append(followed && !EndsLine(end) ? newLineEnd : end);
  };
  if (sectionLine == lines.size()) {
    for (const FileLine& line : lines) emit(line.text, line.end, true);
    emit("[" + section + "]", newLineEnd, true);
    emit(keyLine, newLineEnd, true);
    return out;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool insertAfter = keyIndex == lines.size() && i == lastContentLine;
    if (i == keyIndex) {
      if (value) emit(keyLine, lines[i].end, false);
      continue;
    }
    emit(lines[i].text, lines[i].end, insertAfter);
    if (insertAfter) emit(keyLine, newLineEnd, true);
  }
  return out;
}

// Rewrites the file with each key set (value given) or removed (no value),
// locked against other writers from reading the file to renaming the new one.
bool Rewrite(const std::string& file, const std::vector<SettingEdit>& edits, FileReaders readers) {
  const bool create = std::any_of(edits.begin(), edits.end(), [](const auto& edit) { return edit.value.has_value(); });
  LockedFile locked;
  switch (LockForRewrite(file, create, locked)) {
    case LockResult::Missing:
      return true;  // nothing to delete
    case LockResult::Failed:
      return false;
    case LockResult::Locked:
      break;
  }
  RemoveTemporaryFilesBeside(locked.target);
  std::string content;
  if (!ReadAll(locked.fd.Get(), locked.st, content)) return Refuse(WriteRefusal::By::File, locked.target);
  std::string out = content;
  for (const SettingEdit& edit : edits) out = EditedText(out, edit.section, edit.key, edit.value);
  if (out == content) return true;
  if (ReplaceFile(locked, out, readers)) return true;
  if (locked.created) ::unlink(locked.target.c_str());
  // The new text could not be made or moved in beside the file.
  return Refuse(WriteRefusal::By::Folder, FolderOf(locked.target));
}

}  // namespace

std::optional<std::string> FindSetting(std::string_view text, const std::string& section, const std::string& key,
                                       bool throughIndex) {
  std::optional<std::string_view> value;
  std::optional<IndexedText> indexed;
  if (throughIndex) {
    indexed.emplace(std::string(text));
    value = indexed->Find(section, key);
  } else {
    value = ScanForSetting(text, section, key);
  }
  if (!value) return std::nullopt;
  return std::string(CapValue(*value));
}

std::string ReadSetting(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& defaultValue, FileReading reading) {
  if (file.empty() || section.empty() || key.empty()) return std::string();
  return LookUp(file, section, key, reading).value_or(defaultValue);
}

bool WriteSetting(const std::string& file, const std::string& section, const std::string& key,
                  const std::string& value) {
  return WriteSettings(file, section, {{key, value}});
}

bool WriteSettings(const std::string& file, const std::string& section,
                   const std::vector<std::pair<std::string, std::string>>& values, FileReaders readers) {
  if (file.empty() || values.empty()) return false;
  std::vector<SettingEdit> edits;
  for (const auto& [key, value] : values) edits.push_back({section, key, value});
  return EditSettings(file, edits, readers);
}

bool EditSettings(const std::string& file, const std::vector<SettingEdit>& edits, FileReaders readers) {
  lastRefusal = {};
  if (file.empty() || edits.empty()) return Refuse(WriteRefusal::By::Text, file);
  for (const SettingEdit& edit : edits)
    if (!Writable(edit.section, edit.key, edit.value ? &*edit.value : nullptr))
      return Refuse(WriteRefusal::By::Text, file);
  return Rewrite(file, edits, readers);
}

bool DeleteSetting(const std::string& file, const std::string& section, const std::string& key) {
  lastRefusal = {};
  if (file.empty() || !Writable(section, key, nullptr)) return Refuse(WriteRefusal::By::Text, file);
  return Rewrite(file, {{section, key, std::nullopt}}, FileReaders::AsBefore);
}

WriteRefusal LastWriteRefusal() { return lastRefusal; }

SettingsLock::SettingsLock(const std::string& file) {
  lastRefusal = {};
  std::string target;
  if (file.empty() || ResolveTarget(file, true, target) == LockResult::Failed) return;
  lockPath_ = target + ".lock";
  if (HeldByThisThread(lockPath_)) {
    nested_ = true;
  } else {
    fd_ = TakeLock(lockPath_);
    if (fd_ < 0) {
      RefusedLock(target);
      return;
    }
    std::lock_guard guard(heldLocksMutex);
    heldLocks.push_back({lockPath_, std::this_thread::get_id()});
  }
  RemoveTemporaryFilesBeside(target);
}

SettingsLock::~SettingsLock() {
  if (fd_ < 0) return;
  {
    std::lock_guard guard(heldLocksMutex);
    const auto mine = std::find_if(heldLocks.begin(), heldLocks.end(), [this](const HeldLock& held) {
      return held.lockPath == lockPath_ && held.thread == std::this_thread::get_id();
    });
    if (mine != heldLocks.end()) heldLocks.erase(mine);
  }
  ::close(fd_);
}

void RemoveLeftTemporaryFiles(const std::string& file) {
  std::string target;
  if (file.empty() || ResolveTarget(file, false, target) == LockResult::Failed) return;
  // Only then is the lock (and its file) taken: most starts find none.
  if (LeftTemporaryFilesBeside(target, false)) SettingsLock lock(file);
}

}  // namespace platform
