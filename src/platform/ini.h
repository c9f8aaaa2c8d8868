// INI files with the semantics of Windows private-profile files: sections and
// keys matched ignoring ASCII case, the first occurrence wins, values trimmed,
// values up to 10240 bytes. Files hold GBK bytes; CRLF and LF are read, and a
// rewrite keeps the line ends of the file (a new file is CRLF). A file is
// read at every call, so edits apply at once; one read KeptParsed, and any
// file of a megabyte and more, is kept parsed while its inode, size and times
// stay the same.
// A write holds a lock (flock on "<file>.lock", made beside the file and left
// there) from reading the file to renaming its new text in place, so writers
// in two running copies never lose each other's keys. The new text goes
// through a temporary file of the writer's own and a rename, so a crash never
// leaves half a file behind (and the next writer removes what a killed one
// left); the file keeps its owner and mode, and a symbolic link keeps
// pointing at it. Only regular files are read: a FIFO or a device gives the
// defaults without waiting. A write that fails tells what refused it
// (LastWriteRefusal).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

inline constexpr size_t kMaxSettingLength = 10240;

// How a file is read: at every call, or parsed once and kept while it stays
// unchanged (for files that are read key by key, many times over, and that
// the program does not write, such as language files).
enum class FileReading { EveryCall, KeptParsed };

// The value of key in section. The default when the file, the section or the
// key is missing; "" for a key stored with an empty value; "" without the
// default when the file, section or key name is empty. A longer value (one
// written by hand) is cut to kMaxSettingLength bytes, before a two-byte
// character that would not fit.
std::string ReadSetting(const std::string& file, const std::string& section,
                        const std::string& key, const std::string& defaultValue,
                        FileReading reading = FileReading::EveryCall);

// Writes key=value in section, creating the file and the section as needed.
// Returns false when the file could not be written: an existing file that
// cannot be read, or that its user may not write (no permission, a folder, a
// FIFO, a read error), is never replaced. Also false, without writing, when
// the section or key is empty, a section name holds "]", a key "=", a name a
// line break or the value an LF (it would break the file into other lines; a
// lone CR in a value ends no line, so every value read can be written back),
// for names a read would not find again (blanks at either end, a key starting
// with ";" or "["), and for a value longer than kMaxSettingLength, which a
// read would not give back whole.
bool WriteSetting(const std::string& file, const std::string& section,
                  const std::string& key, const std::string& value);

// Who may read the file that a write leaves behind.
enum class FileReaders {
  AsBefore,   // the file keeps its mode (a new file: the usual one under the umask)
  OwnerOnly,  // its owner alone, from the moment the new text takes the file's place
};

// Writes several keys of one section in one rewrite: all of them or, when
// one cannot be written (as for WriteSetting), none. With OwnerOnly the new
// text is never readable by others, not even for a moment: for a password.
bool WriteSettings(const std::string& file, const std::string& section,
                   const std::vector<std::pair<std::string, std::string>>& values,
                   FileReaders readers = FileReaders::AsBefore);

// One change of a rewrite: key set to the value in section, or removed when
// there is no value.
struct SettingEdit {
  std::string section;
  std::string key;
  std::optional<std::string> value;
};
// Makes every change, in any sections, in one rewrite: all of them or, when
// one cannot be made (as for WriteSetting), none.
bool EditSettings(const std::string& file, const std::vector<SettingEdit>& edits,
                  FileReaders readers = FileReaders::AsBefore);

// Removes the key from the section. Returns false only when the file exists
// and could not be read or rewritten.
bool DeleteSetting(const std::string& file, const std::string& section, const std::string& key);

// What refused a write: the texts given (names or values that a file cannot
// hold as written), the file itself (there, but not a regular file, not
// readable or not writable by its user), or the folder in which its lock
// file, its new text or the new file could not be made (no permission, a
// read-only or full file system, no such folder).
struct WriteRefusal {
  enum class By { Nothing, Text, File, Folder };
  By by = By::Nothing;
  std::string path;  // the file or the folder; a link's target, not the link
  bool diskFull = false;  // the file system had no room left (or the user's quota)
};
// What refused this thread's last WriteSetting, WriteSettings, EditSettings
// or DeleteSetting; By::Nothing when it succeeded.
WriteRefusal LastWriteRefusal();

// Holds, while it lives, the lock that every rewrite of the file takes, so
// that several rewrites and the work between them (a database change) form
// one step that other running copies and other threads wait for. Rewrites
// of the same file by the holding thread go on. Taking it waits for the
// lock, and then removes the temporary files that writers killed before
// their rename left beside the file. Held() is false when no lock file
// could be made (a read-only folder): nothing can be written there either,
// and LastWriteRefusal tells why.
class SettingsLock {
 public:
  explicit SettingsLock(const std::string& file);
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;
  bool Held() const { return fd_ >= 0 || nested_; }

 private:
  std::string lockPath_;
  int fd_ = -1;
  bool nested_ = false;  // this thread held it already
};

// Removes the temporary files that writers of the file killed before their
// rename left beside it: only names of the writers' own pattern
// (<file>.stelvane-write-XXXXXX.tmp), never another file. The lock is taken
// (so that no running writer's goes) only when there is one.
void RemoveLeftTemporaryFiles(const std::string& file);

// The value of key in section of an INI text as ReadSetting finds it (cut to
// kMaxSettingLength), by a scan of the text or through the index kept for
// parsed files; none when missing. Both ways give the same answer.
std::optional<std::string> FindSetting(std::string_view text, const std::string& section, const std::string& key,
                                       bool throughIndex = false);

// One INI file named by its path: Settings.ini, a language file.
class SettingsFile {
 public:
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }
  std::string ReadSetting(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const {
    return platform::ReadSetting(path_, section, key, defaultValue);
  }
  bool WriteSetting(const std::string& section, const std::string& key,
                    const std::string& value) const {
    return platform::WriteSetting(path_, section, key, value);
  }
  bool DeleteSetting(const std::string& section, const std::string& key) const {
    return platform::DeleteSetting(path_, section, key);
  }

 private:
  std::string path_;
};

}  // namespace platform
