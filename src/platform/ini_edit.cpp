// Editing an INI file: the edited text, line by line as the file has it,
// and the rewrite that puts it in the file's place under the lock.
#include "platform/ini.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ini_file_lock.h"
#include "platform/ini_lines.h"
#include "platform/text.h"

namespace platform {

using namespace ini_detail;

namespace {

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
  const int error = errno;
  if (locked.created) ::unlink(locked.target.c_str());
  errno = error;
  // The new text could not be made or moved in beside the file.
  return Refuse(WriteRefusal::By::Folder, FolderOf(locked.target));
}

}  // namespace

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
  ForgetWriteRefusal();
  if (file.empty() || edits.empty()) return Refuse(WriteRefusal::By::Text, file);
  for (const SettingEdit& edit : edits)
    if (!Writable(edit.section, edit.key, edit.value ? &*edit.value : nullptr))
      return Refuse(WriteRefusal::By::Text, file);
  return Rewrite(file, edits, readers);
}

bool DeleteSetting(const std::string& file, const std::string& section, const std::string& key) {
  ForgetWriteRefusal();
  if (file.empty() || !Writable(section, key, nullptr)) return Refuse(WriteRefusal::By::Text, file);
  return Rewrite(file, {{section, key, std::nullopt}}, FileReaders::AsBefore);
}

}  // namespace platform
