// The INI reader and writer. For any file text and names: the scan that
// reads small files and the index kept for large files give the same answer;
// reading the file gives it too; a write that reports success reads back
// (trimmed, cut to the maximum length) and changes no other key; a write
// that reports failure leaves the file as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace {


std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Section and key names as they appear in the text (roughly: the reader
// decides what really counts), so that lookups hit as well as miss.
std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> names;
  std::string section;
  for (std::string_view line : platform::SplitLines(text)) {
    if (names.size() >= 24) break;
    const size_t open = line.find('[');
    const size_t close = line.find(']');
    if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
      section = std::string(line.substr(open + 1, close - open - 1));
      continue;
    }
    const size_t eq = line.find('=');
    if (eq != std::string_view::npos && !section.empty()) names.emplace_back(section, std::string(line.substr(0, eq)));
  }
  return names;
}

std::string Get(const std::string& file, const std::string& section, const std::string& key) {
  return platform::ReadSetting(file, section, key, "\x01missing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = input.ConsumeRandomLengthString(24);
  const std::string key = input.ConsumeRandomLengthString(24);
  const std::string value = input.ConsumeRandomLengthString(64);
  const bool remove = input.ConsumeBool();
  const std::string text = input.ConsumeRemainingBytesAsString();

  std::vector<std::pair<std::string, std::string>> names = NamesIn(text);
  names.emplace_back(section, key);
  for (const auto& [s, k] : names)
    FUZZ_CHECK(platform::FindSetting(text, s, k, false) == platform::FindSetting(text, s, k, true));

  const std::string file = fuzz::ScratchDirectory() + "/test.ini";
  fuzz::WriteFile(file, text);
  std::vector<std::string> before;
  for (const auto& [s, k] : names) {
    before.push_back(Get(file, s, k));
    if (!s.empty() && !k.empty()) FUZZ_CHECK(before.back() == platform::FindSetting(text, s, k).value_or("\x01missing"));
  }

  const bool stored = remove ? platform::DeleteSetting(file, section, key) : platform::WriteSetting(file, section, key, value);
  if (!stored) {
    FUZZ_CHECK(ReadFile(file) == text);
    return 0;
  }
  if (!remove) {
    // What the file now says is what a reader makes of the line key=value.
    const std::string expected = platform::FindSetting("[s]\r\nk=" + value, "s", "k").value_or("\x01missing");
    FUZZ_CHECK(Get(file, section, key) == expected);
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const auto& [s, k] = names[i];
    if (platform::EqualsIgnoreAsciiCase(s, section) && platform::EqualsIgnoreAsciiCase(k, key)) continue;
    FUZZ_CHECK(Get(file, s, k) == before[i]);
  }
  return 0;
}
