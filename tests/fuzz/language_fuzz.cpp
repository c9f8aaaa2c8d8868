// The language-file lookup: TranslateText over a language file made from the
// input, chosen in Settings.ini by a name and language name from the input.
// The answer is the file's text for the key or, when that is missing or
// blank, the built-in default.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "core/translation.h"
#include "fuzz_support.h"
#include "platform/text.h"

namespace {


// A Settings.ini value on one line.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& directory = fuzz::ScratchDirectory();
  FuzzedDataProvider input(data, size);
  const std::string key = input.ConsumeRandomLengthString(32);
  const std::string languageName = OneLine(input.ConsumeRandomLengthString(16));
  const std::string fileName = input.ConsumeBool() ? "fuzz.lng" : OneLine(input.ConsumeRandomLengthString(16));
  const std::string text = input.ConsumeRemainingBytesAsString();

  fuzz::WriteFile(directory + "/Settings.ini",
                  "[Language]\r\nCufile=" + fileName + "\r\nCuname=" + languageName + "\r\n");
  const std::string path = core::LanguageFilePath(fileName);
  // Only a plain name inside the language folder is ever a language file.
  if (!path.empty()) {
    FUZZ_CHECK(path.rfind(core::LanguageDirectory() + "/", 0) == 0);
    FUZZ_CHECK(path.find('/', core::LanguageDirectory().size() + 1) == std::string::npos);
    fuzz::WriteFile(path, text);
  }

  const std::string fallback = platform::Gbk("默认文本");
  for (const std::string& k : {key, std::string("MainWinInfo14"), std::string("ProjectWinLista0")}) {
    const std::string translated = core::TranslateText(k, fallback);
    FUZZ_CHECK(!platform::IsBlank(translated));
    const std::string bare = core::TranslateText(k, "");
    FUZZ_CHECK(platform::IsBlank(bare) ? bare.empty() : bare == translated);
  }
  if (!path.empty()) {
    core::IsProgramLanguageFile(path);
    core::LanguageFileName(path);
    std::remove(path.c_str());
  }
  return 0;
}
