// The language files that ship with the program: usable, GBK, and complete
// for every key that the code looks up.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/translation.h"
#include "label/label_extents.h"
#include "platform/ini.h"
#include "support/program_directory.h"

namespace {

using testsupport::Gbk;
namespace fs = std::filesystem;

const fs::path kShippedFolder = fs::path(STELVANE_SOURCE_DIR) / "resources" / "language";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> ShippedFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kShippedFolder))
    if (entry.path().extension() == ".lng") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Read(const fs::path& file, const std::string& section, const std::string& key) {
  return platform::ReadSetting(file.string(), section, key, "");
}

// A key looked up in the code with a literal key, where it is looked up, and
// the built-in text when the call gives it as a literal.
struct KeyUse {
  std::string where;
  std::optional<std::string> builtIn;  // GBK
};

// Every translation key written as a literal in the sources, with the
// built-in text that follows it: TranslateText("Key", Gbk("...")), a helper
// taking ("Key", "..."), or a table row {..., "Key", "...", ...}.
std::map<std::string, KeyUse> KeysUsedInCode() {
  static const std::regex call(
      R"re([(,{]\s*"((?:Main|Project|Class|Produ|Param|Langua|About)Win[A-Za-z0-9]+)"\s*,\s*(?:(?:platform::)?Gbk\(\s*"([^"]*)"\s*\)|"([^"]*)")?)re");
  std::map<std::string, KeyUse> keys;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(STELVANE_SOURCE_DIR) / "src")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    const std::string source = ReadBytes(entry.path());
    for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
      KeyUse& use = keys[(*it)[1]];
      if (use.where.empty()) use.where = fs::relative(entry.path(), STELVANE_SOURCE_DIR).string();
      const auto& text = (*it)[2].matched ? (*it)[2] : (*it)[3];
      // In a list of keys the next literal is another key, not a text.
      static const std::regex keyLike(R"re((?:Main|Project|Class|Produ|Param|Langua|About)Win[A-Za-z0-9]+)re");
      if (text.matched && !use.builtIn && !std::regex_match(text.str(), keyLike)) use.builtIn = Gbk(text.str());
    }
  }
  return keys;
}

TEST(LanguageFilesTest, EnglishAndTraditionalChineseShip) {
  std::set<std::string> names;
  for (const fs::path& file : ShippedFiles()) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_EQ(Read(file, "Softsystem", "Prname"), "Stelvane");
    const std::string name = Read(file, "Softsystem", "Langname");
    EXPECT_FALSE(platform::IsBlank(name));
    EXPECT_TRUE(names.insert(name).second) << "two files share the name " << platform::GbkToUtf8(name);
  }
  EXPECT_TRUE(names.count("English"));
  EXPECT_TRUE(names.count(Gbk("中文（繁體）")));
  // The built-in language too, so the user can return to it.
  EXPECT_TRUE(names.count(Gbk("中文（简体）")));
}

TEST(LanguageFilesTest, FilesAreGbkWithCrLf) {
  for (const fs::path& file : ShippedFiles()) {
    SCOPED_TRACE(file.filename().string());
    const std::string bytes = ReadBytes(file);
    // Valid GBK survives the round trip unchanged (bad bytes become "?").
    EXPECT_EQ(platform::Utf8ToGbk(platform::GbkToUtf8(bytes)), bytes);
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') {
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
      }
    }
  }
}

TEST(LanguageFilesTest, EveryKeyUsedInTheCodeIsTranslated) {
  const std::map<std::string, KeyUse> keys = KeysUsedInCode();
  // The scan itself works: it finds the keys of the language window.
  ASSERT_TRUE(keys.count("LanguaWinButon1"));
  ASSERT_TRUE(keys.count("AboutWinLabel21"));
  for (const fs::path& file : ShippedFiles()) {
    std::string missing;
    for (const auto& [key, use] : keys)
      if (platform::IsBlank(Read(file, "TranslateLang", key))) missing += "\n  " + key + "  (" + use.where + ")";
    EXPECT_TRUE(missing.empty()) << "resources/language/" << file.filename().string()
                                 << " (GBK, CRLF) has no text for these keys used in the code:" << missing;
  }
}

TEST(LanguageFilesTest, BuiltInLanguageFileMatchesTheBuiltInTexts) {
  const fs::path builtIn = kShippedFolder / "schinese.lng";
  ASSERT_TRUE(fs::exists(builtIn));
  std::string differing;
  for (const auto& [key, use] : KeysUsedInCode()) {
    if (!use.builtIn) continue;
    const std::string text = Read(builtIn, "TranslateLang", key);
    if (text != *use.builtIn)
      differing += "\n  " + key + ": file " + platform::GbkToUtf8(text) + ", code " +
                   platform::GbkToUtf8(*use.builtIn) + "  (" + use.where + ")";
  }
  EXPECT_TRUE(differing.empty()) << "schinese.lng must repeat the built-in texts:" << differing;
}

// Texts that the program compares with each other must translate alike.
TEST(LanguageFilesTest, ComparedTextsAgree) {
  struct Pair {
    const char* a;
    const char* b;
    const char* builtIn;
  };
  const std::vector<Pair> pairs = {
      {"MainWinInfo1", "MainWinListVewe10", "配料"},        {"ProjectWinLista0", "MainWinListVewe3", "品名"},
      {"ProjectWinLista1", "MainWinListVewe4", "条码"},     {"ProjectWinLista2", "MainWinListVewe5", "品类"},
      {"ProjectWinLista3", "MainWinListVewe6", "价格"},     {"ProjectWinLista4", "MainWinListVewe7", "净含量"},
      {"ProjectWinLista5", "MainWinListVewe8", "保质期"},   {"ProjectWinLista6", "MainWinListVewe9", "生产标准号"},
      {"ProjectWinLista7", "MainWinListVewe2", "生产日期"}, {"ProjectWinLista8", "MainWinListVewe10", "配料"},
      {"ProjectWinInfo11", "MainWinListVewe4", "条码"},     {"ClassWinInfo1", "MainWinListVewa1", "品类编号"},
      {"ClassWinInfo2", "MainWinListVewa2", "品类名称"},
  };
  for (const fs::path& file : ShippedFiles()) {
    SCOPED_TRACE(file.filename().string());
    for (const Pair& pair : pairs) {
      // What TranslateText would give for each key.
      auto shown = [&](const char* key) {
        const std::string text = Read(file, "TranslateLang", key);
        return platform::IsBlank(text) ? Gbk(pair.builtIn) : text;
      };
      EXPECT_EQ(shown(pair.a), shown(pair.b)) << pair.a << " and " << pair.b;
    }
  }
}

TEST(LanguageFilesTest, BuildCopiesThemNextToTheProgram) {
  for (const fs::path& file : ShippedFiles()) {
    const fs::path copy = fs::path(STELVANE_PROGRAM_DIR) / "language" / file.filename();
    ASSERT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(ReadBytes(copy), ReadBytes(file)) << copy;
  }
}

class ShippedLanguageTest : public testsupport::ProgramDirectoryTest {
 protected:
  void SetUp() override {
    ProgramDirectoryTest::SetUp();
    fs::copy(kShippedFolder, core::LanguageDirectory());
  }
};

// Each shipped file works through the real lookup.
TEST_F(ShippedLanguageTest, EachFileTranslates) {
  for (const fs::path& file : ShippedFiles()) {
    SCOPED_TRACE(file.filename().string());
    SelectLanguage(file.filename().string(), Read(file, "Softsystem", "Langname"));
    EXPECT_EQ(core::TranslateText("MainWinMenu14", "default"), Read(file, "TranslateLang", "MainWinMenu14"));
  }
  SelectLanguage("english.lng", "English");
  EXPECT_EQ(core::TranslateText("MainWinMenu14", Gbk("&L.界面语言")), "&L.Language");
  SelectLanguage("tchinese.lng", Gbk("中文（繁體）"));
  EXPECT_EQ(core::TranslateText("MainWinMenu14", Gbk("&L.界面语言")), Gbk("&L.介面語言"));
}

// The separators inside messages are the language's: English joins with
// its own comma and colon, each followed by a space.
TEST_F(ShippedLanguageTest, MessageSeparatorsComeFromTheFile) {
  struct Case {
    const char* file;
    std::string list, name;
  };
  const Case cases[] = {{"english.lng", ", ", ": "}, {"schinese.lng", Gbk("、"), Gbk("：")},
                        {"tchinese.lng", Gbk("、"), Gbk("：")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SelectLanguage(c.file, Read(kShippedFolder / c.file, "Softsystem", "Langname"));
    EXPECT_EQ(core::ListSeparator(), c.list);
    EXPECT_EQ(core::NameSeparator(), c.name);
  }
  SelectLanguage("english.lng", "English");
  EXPECT_EQ(label::OverrunLines({{Gbk("条码"), label::EdgeRight | label::EdgeBottom}}),
            "\r\n" + Gbk("条码") + ": right edge, bottom edge");
}

}  // namespace
