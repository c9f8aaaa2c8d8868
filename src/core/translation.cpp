// Caption and message translation through the chosen language file.
#include "core/translation.h"

#include <algorithm>
#include <vector>

#include "platform/ini.h"
#include "platform/list_view.h"
#include "platform/system.h"
#include "platform/text.h"

namespace core {
namespace {

// A language file is read key by key, many times over, and never written:
// it is parsed once and kept until it changes.
std::string ReadLanguageFile(const std::string& path, const std::string& section, const std::string& key) {
  return platform::ReadSetting(path, section, key, "", platform::FileReading::KeptParsed);
}

// Cufile names a file inside the language folder only: a name on disk
// without a separator. Any other character may stand in it.
bool IsPlainFileName(const std::string& diskName) {
  if (diskName.empty() || diskName == "." || diskName == "..") return false;
  return diskName.find('/') == std::string::npos && diskName.find('\0') == std::string::npos;
}

// For a main-window list key: its letter and index within the built-in titles.
bool ParseListKey(const std::string& key, char* letter, size_t* index) {
  const std::string prefix = kListColumnPrefix;
  if (key.size() < prefix.size() + 2 || key.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string digits = key.substr(prefix.size() + 1);
  if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  *letter = key[prefix.size()];
  *index = static_cast<size_t>(std::stoi(digits));
  const auto* titles = BuiltInListTitles(*letter);
  return titles && *index < titles->size();
}

// Texts that the program compares with a list title: print item names, the
// barcode item's preview name, the class editor's cell titles and the
// ingredients title that anchors the user columns. Translated alike, they
// fall back alike.
struct TitlePair {
  const char* key;
  char letter;
  size_t index;
};
const TitlePair kTitlePairs[] = {
    {"ProjectWinLista0", 'e', 3},  {"ProjectWinLista1", 'e', 4}, {"ProjectWinLista2", 'e', 5},
    {"ProjectWinLista3", 'e', 6},  {"ProjectWinLista4", 'e', 7}, {"ProjectWinLista5", 'e', 8},
    {"ProjectWinLista6", 'e', 9},  {"ProjectWinLista7", 'e', 2}, {"ProjectWinLista8", 'e', 10},
    {"ProjectWinInfo11", 'e', 4},  {"MainWinInfo1", 'e', 10},    {"ClassWinInfo1", 'a', 1},
    {"ClassWinInfo2", 'a', 2},
};

const TitlePair* PairedTitle(const std::string& key) {
  for (const TitlePair& pair : kTitlePairs)
    if (key == pair.key) return &pair;
  return nullptr;
}

// The titles of a whole list: each translation that can serve, the built-in
// title for the others; titles that come out equal go back to their
// built-in ones until none are equal (the built-in titles differ).
std::vector<std::string> ResolveListTitles(const std::string& file, char letter) {
  const std::vector<std::string>& builtIn = *BuiltInListTitles(letter);
  std::vector<std::string> titles(builtIn.size());
  for (size_t i = 0; i < builtIn.size(); ++i) {
    const std::string text =
        ReadLanguageFile(file, "TranslateLang", std::string(kListColumnPrefix) + letter + std::to_string(i));
    titles[i] = !platform::IsBlank(text) && IsUsableTranslatedListTitle(text) ? text : builtIn[i];
  }
  for (bool changed = true; changed;) {
    // Every title that equals another goes back at once, so both of a pair do.
    std::vector<size_t> equal;
    for (size_t i = 0; i < titles.size(); ++i) {
      if (titles[i] == builtIn[i]) continue;
      for (size_t j = 0; j < titles.size(); ++j)
        if (j != i && titles[j] == titles[i]) {
          equal.push_back(i);
          break;
        }
    }
    for (size_t i : equal) titles[i] = builtIn[i];
    changed = !equal.empty();
  }
  return titles;
}

}  // namespace

const std::vector<std::string>* BuiltInListTitles(char letter) {
  using platform::Gbk;
  static const std::vector<std::string> classList = {"*", Gbk("品类编号"), Gbk("品类名称")};
  static const std::vector<std::string> classPicker = {"", Gbk("品类编号"), Gbk("品类名称")};
  static const std::vector<std::string> goodsList = {"*",          Gbk("商品编号"),   Gbk("品名"),
                                                     Gbk("品类"),  Gbk("条码"),       Gbk("价格"),
                                                     Gbk("保质期"), Gbk("净含量"),    Gbk("生产标准号"),
                                                     Gbk("配料")};
  static const std::vector<std::string> printList = {
      Gbk("打印"),   Gbk("打印数量"), Gbk("生产日期"),   Gbk("品名"), Gbk("条码"),     Gbk("品类"),     Gbk("价格"),
      Gbk("净含量"), Gbk("保质期"),   Gbk("生产标准号"), Gbk("配料"), Gbk("最近印数"), Gbk("共计印数"), Gbk("商品编号")};
  switch (letter) {
    case 'a': return &classList;
    case 'b':
    case 'd': return &classPicker;
    case 'c': return &goodsList;
    case 'e': return &printList;
    default: return nullptr;
  }
}

std::vector<std::string> ListTitlesIn(const std::string& languageFile, char letter) {
  if (!BuiltInListTitles(letter)) return {};
  return ResolveListTitles(languageFile, letter);
}

bool IsUsableListTitle(const std::string& title) {
  if (title.empty()) return false;
  // Malformed text (a cut or undecodable character) comes out as "?".
  for (const char ch : platform::GbkToUtf8(title)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ']' || c == '?' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool IsUsableTranslatedListTitle(const std::string& title) {
  // "{" can be the second byte of a two-byte character: looked for as the driver sees the text.
  return IsUsableListTitle(title) && platform::GbkToUtf8(title).find_first_of(";{'") == std::string::npos;
}

std::string SettingsPath() { return platform::ProgramFile("Settings.ini"); }

std::string LanguageDirectory() { return platform::ProgramFile("language"); }

std::string LanguageFileSetting(const std::string& diskName) {
  const std::string text = platform::Utf8ToGbk(diskName);
  return platform::GbkToUtf8(text) == diskName ? text : diskName;
}

std::string LanguageFilePath(const std::string& fileName) {
  // File names on disk are UTF-8 and Settings.ini holds program text; a
  // name that is no UTF-8 is kept as its bytes.
  std::string diskName = platform::GbkToUtf8(fileName);
  if (diskName != fileName && (platform::Utf8ToGbk(diskName) != fileName ||
                               (!platform::FileExists(LanguageDirectory() + "/" + diskName) &&
                                platform::FileExists(LanguageDirectory() + "/" + fileName))))
    diskName = fileName;
  if (!IsPlainFileName(diskName)) return {};
  return LanguageDirectory() + "/" + diskName;
}

std::string LanguageFileInUse() {
  const std::string settings = SettingsPath();
  const std::string file = LanguageFilePath(platform::ReadSetting(settings, "Language", "Cufile", ""));
  if (IsProgramLanguageFile(file) &&
      platform::ReadSetting(settings, "Language", "Cuname", "") == LanguageFileName(file))
    return file;
  return {};
}

bool IsProgramLanguageFile(const std::string& path) {
  return !path.empty() && platform::FileExists(path) && ReadLanguageFile(path, "Softsystem", "Prname") == kProductName;
}

std::string LanguageFileName(const std::string& path) { return ReadLanguageFile(path, "Softsystem", "Langname"); }

std::string TranslateText(const std::string& key, const std::string& defaultText) {
  platform::ProcessPendingMessages();
  const std::string file = LanguageFileInUse();
  std::string text;
  if (!file.empty()) text = ReadLanguageFile(file, "TranslateLang", key);
  if (platform::IsBlank(text)) return defaultText;
  char letter = 0;
  size_t index = 0;
  if (ParseListKey(key, &letter, &index)) return ResolveListTitles(file, letter)[index];
  if (const TitlePair* pair = PairedTitle(key)) {
    const std::string listKey = std::string(kListColumnPrefix) + pair->letter + std::to_string(pair->index);
    if (ReadLanguageFile(file, "TranslateLang", listKey) == text)
      return ResolveListTitles(file, pair->letter)[pair->index];
  }
  return text;
}

std::string Translated(const char* key, const char* chinese) { return TranslateText(key, platform::Gbk(chinese)); }

namespace {

// A language file's values lose their blanks: an ASCII separator ("," ":")
// gets the space that follows it in Latin script back.
std::string Separator(const char* key, const char* chinese) {
  std::string text = Translated(key, chinese);
  if (!text.empty() && static_cast<unsigned char>(text.back()) < 0x80) text += ' ';
  return text;
}

}  // namespace

std::string ListSeparator() { return Separator("MainWinInfo136", "、"); }

std::string NameSeparator() { return Separator("MainWinInfo137", "："); }

void TranslateListColumns(platform::ListView& list, const std::string& listLetter, const std::string& keyPrefix,
                          std::optional<int> userColumnsAfter, std::optional<int> userColumnCount) {
  const std::string prefix = platform::IsBlank(keyPrefix) ? std::string(kListColumnPrefix) : keyPrefix;
  const int columnCount = list.ColumnCount();
  const bool withUserColumns = userColumnsAfter && userColumnCount && *userColumnCount > 0;
  const int userCount = withUserColumns ? *userColumnCount : 0;
  int firstUser = columnCount;
  if (withUserColumns) {
    // Without an anchor column the user columns were appended at the end.
    firstUser = *userColumnsAfter >= 0 ? *userColumnsAfter + 1 : std::max(0, columnCount - userCount);
  }
  const int lastUser = firstUser + userCount - 1;
  for (int column = 0; column < columnCount; ++column) {
    platform::ProcessPendingMessages();
    if (withUserColumns && column >= firstUser && column <= lastUser) continue;
    const int keyIndex = withUserColumns && column > lastUser ? column - userCount : column;
    const std::string key = prefix + listLetter + std::to_string(keyIndex);
    list.SetColumnTitle(column, TranslateText(key, list.ColumnTitle(column)));
  }
}

}  // namespace core
