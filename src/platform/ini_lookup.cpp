// Looking a setting up in an INI file: a scan of the text, or an index of
// its sections and keys kept for files read again and again.
#include "platform/ini.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ini_file_lock.h"
#include "platform/ini_lines.h"
#include "platform/text.h"

namespace platform {

using namespace ini_detail;

namespace {

// Files from this size on are kept parsed between reads whoever reads them;
// smaller ones only when the reader asks.
constexpr off_t kCachedFileSize = 1 << 20;
constexpr size_t kCachedFileCount = 4;
// A file changed less than this long ago may change again within the same
// timestamp tick without its times moving, so it is not cached yet.
constexpr time_t kSettledSeconds = 2;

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

}  // namespace platform
