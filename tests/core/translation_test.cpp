#include "core/translation.h"

#include <sys/inotify.h>

#include <QDir>
#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/list_view.h"
#include "support/file_events.h"
#include "support/program_directory.h"
#include "support/temp_program_dir.h"

namespace {

using testsupport::Gbk;
using testsupport::ProgramDirectoryTest;

class TranslationTest : public ProgramDirectoryTest {};

const char* const kKey = "MainWinMenu14";

// One situation of Settings.ini and the language folder, and what
// TranslateText(kKey, default) gives in it.
struct LookupCase {
  const char* name;
  bool writeSettings;
  std::string cufile;
  std::optional<std::string> cuname;  // nullopt: key absent
  std::string fileName;               // "" : no file written
  std::string prname;
  std::string langname;
  std::optional<std::string> value;  // nullopt: key absent
  bool translated;                   // true: expect value as written
};

TEST_F(TranslationTest, LookupRules) {
  const std::string english = "English";
  const std::vector<LookupCase> cases = {
      {"valid file", true, "en.lng", english, "en.lng", "Stelvane", english, "&L.Language", true},
      {"no Settings.ini", false, "", std::nullopt, "en.lng", "Stelvane", english, "&L.Language", false},
      {"empty Cufile", true, "", english, "en.lng", "Stelvane", english, "&L.Language", false},
      {"missing file", true, "gone.lng", english, "en.lng", "Stelvane", english, "&L.Language", false},
      {"wrong Prname", true, "en.lng", english, "en.lng", "OtherProduct", english, "&L.Language", false},
      {"Prname differs in case", true, "en.lng", english, "en.lng", "stelvane", english, "&L.Language", false},
      {"Prname absent", true, "en.lng", english, "en.lng", "", english, "&L.Language", false},
      {"Cuname absent", true, "en.lng", std::nullopt, "en.lng", "Stelvane", english, "&L.Language", false},
      {"Cuname mismatch", true, "en.lng", "Deutsch", "en.lng", "Stelvane", english, "&L.Language", false},
      {"Cuname differs in case", true, "en.lng", "english", "en.lng", "Stelvane", english, "&L.Language", false},
      {"empty Langname, Cuname absent", true, "en.lng", std::nullopt, "en.lng", "Stelvane", "", "&L.Language", true},
      {"missing key", true, "en.lng", english, "en.lng", "Stelvane", english, std::nullopt, false},
      {"empty value", true, "en.lng", english, "en.lng", "Stelvane", english, "", false},
      {"three half-width spaces", true, "en.lng", english, "en.lng", "Stelvane", english, "   ", false},
      {"one full-width space", true, "en.lng", english, "en.lng", "Stelvane", english, Gbk("　"), false},
      {"mixed spaces", true, "en.lng", english, "en.lng", "Stelvane", english, Gbk(" 　 "), false},
      {"inner spaces kept", true, "en.lng", english, "en.lng", "Stelvane", english, "Choose  a  language", true},
      {"GBK texts", true, Gbk("繁體.lng"), Gbk("中文（繁體）"), "繁體.lng", "Stelvane", Gbk("中文（繁體）"),
       Gbk("&L.介面語言"), true},
      {"Cufile with a slash", true, "sub/en.lng", english, "sub/en.lng", "Stelvane", english, "&L.Language", false},
      // A backslash and ".." inside a name are characters of a file in the
      // language folder here, not a way out of it.
      {"Cufile with a backslash", true, "sub\\en.lng", english, "sub\\en.lng", "Stelvane", english, "&L.Language",
       true},
      {"Cufile naming a folder", true, "sub", english, "sub/en.lng", "Stelvane", english, "&L.Language", false},
      {"Cufile with ..", true, "..", english, "en.lng", "Stelvane", english, "&L.Language", false},
      {"Cufile with .. inside", true, "en..lng", english, "en..lng", "Stelvane", english, "&L.Language", true},
  };
  const std::string defaultText = Gbk("&L.界面语言");
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(QString::fromStdString(Root())).removeRecursively();
    QDir().mkpath(QString::fromStdString(Root()));
    if (!c.fileName.empty()) {
      std::vector<std::pair<std::string, std::string>> texts = {{"MainWinMenu1", "&F.Basic Data"}};
      if (c.value) texts.emplace_back(kKey, *c.value);
      WriteLanguageFile(c.fileName, c.prname, c.langname, texts);
    }
    if (c.writeSettings) {
      ASSERT_TRUE(platform::WriteSetting(core::SettingsPath(), "Language", "Cufile", c.cufile));
      if (c.cuname) {
        ASSERT_TRUE(platform::WriteSetting(core::SettingsPath(), "Language", "Cuname", *c.cuname));
      }
    }
    EXPECT_EQ(core::TranslateText(kKey, defaultText), c.translated ? *c.value : defaultText);
  }
}

TEST_F(TranslationTest, CufileCannotLeaveTheLanguageFolder) {
  // A usable file right beside the program and one in the parent folder.
  WriteLanguageFileAt(Root() + "/beside.lng", "Stelvane", "English", {{kKey, "outside"}});
  WriteLanguageFile("inside.lng", "Stelvane", "English", {{kKey, "inside"}});
  for (const std::string& cufile :
       std::vector<std::string>{"../beside.lng", "..\\beside.lng", "/" + Root() + "/beside.lng", Root() + "/beside.lng",
                                "./../beside.lng"}) {
    SelectLanguage(cufile, "English");
    EXPECT_EQ(core::TranslateText(kKey, "default"), "default") << cufile;
  }
  SelectLanguage("inside.lng", "English");
  EXPECT_EQ(core::TranslateText(kKey, "default"), "inside");
}

TEST_F(TranslationTest, ChangesApplyAtTheNextCall) {
  const std::string path = WriteLanguageFile("en.lng", "Stelvane", "English", {{kKey, "first"}});
  SelectLanguage("en.lng", "English");
  EXPECT_EQ(core::TranslateText(kKey, "default"), "first");
  ASSERT_TRUE(platform::WriteSetting(path, "TranslateLang", kKey, "second"));
  EXPECT_EQ(core::TranslateText(kKey, "default"), "second");
  ASSERT_TRUE(platform::WriteSetting(core::SettingsPath(), "Language", "Cuname", "Other"));
  EXPECT_EQ(core::TranslateText(kKey, "default"), "default");
  ASSERT_TRUE(platform::WriteSetting(path, "Softsystem", "Langname", "Other"));
  EXPECT_EQ(core::TranslateText(kKey, "default"), "second");
}

// A language file is parsed once and used until it changes, whatever its
// size: a lookup does not read it again.
TEST_F(TranslationTest, ALanguageFileIsReadOnceUntilItChanges) {
  for (const size_t size : {size_t{4096}, size_t{(1u << 20) - 100}}) {
    SCOPED_TRACE(size);
    std::string text = "[Softsystem]\r\nPrname=Stelvane\r\nLangname=English\r\n[TranslateLang]\r\n" +
                       std::string(kKey) + "=&L.Language\r\nMainWinListVewe3=Name\r\n";
    for (int i = 0; text.size() + 40 < size; ++i) text += "Filler" + std::to_string(i) + "=text of a filler\r\n";
    text.resize(size, ' ');
    const std::string path = core::LanguageDirectory() + "/big.lng";
    std::filesystem::create_directories(core::LanguageDirectory());
    testsupport::WriteFileBytes(path, text);
    // Last changed a while ago, as a shipped file is.
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(path, anHourAgo);
    SelectLanguage("big.lng", "English");
    EXPECT_EQ(core::TranslateText(kKey, "default"), "&L.Language");

    testsupport::FileEvents reads(path, IN_ACCESS);
    ASSERT_TRUE(reads.ok());
    for (int i = 0; i < 30; ++i) {
      EXPECT_EQ(core::TranslateText(kKey, "default"), "&L.Language");
      EXPECT_EQ(core::TranslateText("MainWinListVewe3", Gbk("品名")), "Name");
      EXPECT_EQ(core::TranslateText("Filler7", "default"), "text of a filler");
      EXPECT_EQ(core::TranslateText("MainWinMenu1", "default"), "default");
    }
    EXPECT_TRUE(reads.Take().empty()) << "the language file was read again";

    // A change is seen at the next lookup.
    text.replace(text.find("&L.Language"), 11, "&L.Sprache!");
    testsupport::WriteFileBytes(path, text);
    std::filesystem::last_write_time(path, anHourAgo);
    EXPECT_EQ(core::TranslateText(kKey, "default"), "&L.Sprache!");
  }
}

TEST_F(TranslationTest, ReturnsTheDefaultForAnEmptyKey) {
  WriteLanguageFile("en.lng", "Stelvane", "English", {{kKey, "text"}});
  SelectLanguage("en.lng", "English");
  EXPECT_EQ(core::TranslateText("", "default"), "default");
}

// A list with the given column titles.
struct ListFixture {
  platform::ListView list;
  explicit ListFixture(const std::vector<std::string>& titles) {
    for (const std::string& title : titles) list.AddColumn(title, 60);
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (int i = 0; i < list.ColumnCount(); ++i) titles.push_back(list.ColumnTitle(i));
    return titles;
  }
};

class TranslateListColumnsTest : public ProgramDirectoryTest {
 protected:
  void SetUp() override {
    ProgramDirectoryTest::SetUp();
    std::vector<std::pair<std::string, std::string>> texts = {{"MainWinListVewa1", "Class No."},
                                                              {"MainWinListVewa2", "Class Name"},
                                                              {"ProjectWinVlista0", "Item"},
                                                              {"ProjectWinVlista2", "Left"}};
    // e0 .. e15 translate to "E<n>", so a wrong key index shows at once.
    for (int i = 0; i <= 15; ++i) texts.emplace_back("MainWinListVewe" + std::to_string(i), "E" + std::to_string(i));
    WriteLanguageFile("en.lng", "Stelvane", "English", texts);
    SelectLanguage("en.lng", "English");
  }

  static std::vector<std::string> PrintListTitles(int userColumns) {
    std::vector<std::string> titles;
    for (int i = 0; i <= 10; ++i) titles.push_back("e" + std::to_string(i));
    for (int i = 1; i <= userColumns; ++i) titles.push_back("user" + std::to_string(i));
    for (int i = 11; i <= 13; ++i) titles.push_back("e" + std::to_string(i));
    return titles;
  }
};

TEST_F(TranslateListColumnsTest, DefaultPrefixKeepsTitlesWithoutKeys) {
  ListFixture f({"*", Gbk("品类编号"), Gbk("品类名称"), Gbk("备注")});
  core::TranslateListColumns(f.list, "a");
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"*", "Class No.", "Class Name", Gbk("备注")}));
}

TEST_F(TranslateListColumnsTest, GivenAndBlankPrefixes) {
  ListFixture given({"a", "b", "c"});
  core::TranslateListColumns(given.list, "a", "ProjectWinVlist");
  EXPECT_EQ(given.Titles(), (std::vector<std::string>{"Item", "b", "Left"}));
  ListFixture blank({"a", "b", "c"});
  core::TranslateListColumns(blank.list, "a", Gbk(" 　"));
  EXPECT_EQ(blank.Titles(), (std::vector<std::string>{"a", "Class No.", "Class Name"}));
}

TEST_F(TranslateListColumnsTest, UserColumnsKeepTheirTitlesAndShiftNoKeys) {
  ListFixture f(PrintListTitles(2));
  core::TranslateListColumns(f.list, "e", "", 10, 2);
  std::vector<std::string> expected;
  for (int i = 0; i <= 10; ++i) expected.push_back("E" + std::to_string(i));
  expected.insert(expected.end(), {"user1", "user2", "E11", "E12", "E13"});
  EXPECT_EQ(f.Titles(), expected);
}

TEST_F(TranslateListColumnsTest, WithoutACompleteRangeEveryColumnUsesItsIndex) {
  std::vector<std::string> byIndex;
  for (int i = 0; i <= 15; ++i) byIndex.push_back("E" + std::to_string(i));
  struct RangeCase {
    const char* name;
    std::optional<int> after;
    std::optional<int> count;
  };
  for (const RangeCase& c : {RangeCase{"no range", std::nullopt, std::nullopt}, RangeCase{"count 0", 10, 0},
                             RangeCase{"negative count", 10, -2}, RangeCase{"only after", 10, std::nullopt},
                             RangeCase{"only count", std::nullopt, 2}}) {
    ListFixture f(PrintListTitles(2));
    core::TranslateListColumns(f.list, "e", "", c.after, c.count);
    EXPECT_EQ(f.Titles(), byIndex) << c.name;
  }
}

TEST_F(TranslateListColumnsTest, UserColumnsAtTheEndWhenThereIsNoAnchor) {
  ListFixture f({"e0", "e1", "e2", "user1", "user2"});
  core::TranslateListColumns(f.list, "e", "", -1, 2);
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"E0", "E1", "E2", "user1", "user2"}));
}

TEST_F(TranslateListColumnsTest, ListWithoutColumns) {
  platform::ListView list;
  core::TranslateListColumns(list, "e", "", 10, 2);
  EXPECT_EQ(list.ColumnCount(), 0);
}

TEST_F(TranslateListColumnsTest, MissingKeysKeepThePreviousLanguagesText) {
  WriteLanguageFile("b.lng", "Stelvane", "B", {{"MainWinListVewa1", "Nummer"}});
  ListFixture f({"*", Gbk("品类编号"), Gbk("品类名称")});
  core::TranslateListColumns(f.list, "a");
  SelectLanguage("b.lng", "B");
  core::TranslateListColumns(f.list, "a");
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"*", "Nummer", "Class Name"}));
}

// Translated list titles that cannot be aliases, or that come out equal,
// give the built-in titles; the others stay translated.
TEST_F(TranslateListColumnsTest, UnusableOrEqualTitlesFallBackToTheBuiltInOnes) {
  const std::string utf8Saved = "\xE6\x95\xB0";  // "数" saved as UTF-8: a cut two-byte character
  WriteLanguageFile("bad.lng", "Stelvane", "Bad",
                    {{"MainWinListVewe1", "Qty]"},
                     {"MainWinListVewe2", "Date"},
                     {"MainWinListVewe3", "No."},
                     {"MainWinListVewe4", "Code?"},
                     {"MainWinListVewe5", "Class\x81\x30"},  // undecodable
                     {"MainWinListVewe6", "Price\x01"},
                     {"MainWinListVewe11", "Count"},
                     {"MainWinListVewe12", "Count"},
                     {"MainWinListVewe13", "No."},
                     {"MainWinListVewe7", Gbk("打印数量")},  // equal to another column's title
                     {"MainWinListVewe8", utf8Saved},
                     {"MainWinListVewe9", Gbk("标准")},
                     {"MainWinListVewc1", "No."},  // another list: no clash
                     {"MainWinListVewa1", "Class]"},
                     // The driver takes ";" for the end of the statement, "'"
                     // for the start of a text in the rest of it, and "{...}"
                     // for an escape it rewrites.
                     {"MainWinListVewa2", "Class;Name"},
                     {"MainWinListVewc2", "Goods;"},
                     {"MainWinListVewc3", "Men's"},
                     {"MainWinListVewc4", "{fn Code}"},
                     {"MainWinListVewc5", "{Price}"},
                     {"MainWinListVewc6", "Life{"},
                     {"MainWinListVewc7", "\x8C\x7BNet"}});  // a character whose second byte is "{"
  SelectLanguage("bad.lng", "Bad");
  struct Case {
    const char* key;
    std::string expected;
  };
  const Case cases[] = {
      {"MainWinListVewe1", Gbk("打印数量")}, {"MainWinListVewe2", "Date"},
      {"MainWinListVewe3", Gbk("品名")},     {"MainWinListVewe4", Gbk("条码")},
      {"MainWinListVewe5", Gbk("品类")},     {"MainWinListVewe6", Gbk("价格")},
      {"MainWinListVewe11", Gbk("最近印数")}, {"MainWinListVewe12", Gbk("共计印数")},
      {"MainWinListVewe13", Gbk("商品编号")}, {"MainWinListVewe7", Gbk("净含量")},
      {"MainWinListVewe8", Gbk("保质期")},   {"MainWinListVewe9", Gbk("标准")},
      {"MainWinListVewc1", "No."},           {"MainWinListVewa1", Gbk("品类编号")},
      {"MainWinListVewa2", Gbk("品类名称")}, {"MainWinListVewc2", Gbk("品名")},
      {"MainWinListVewc3", Gbk("品类")},     {"MainWinListVewc4", Gbk("条码")},
      {"MainWinListVewc5", Gbk("价格")},     {"MainWinListVewc6", Gbk("保质期")},
      {"MainWinListVewc7", "\x8C\x7BNet"},
  };
  for (const Case& c : cases) {
    // The caller's default does not matter: the built-in title is taken.
    EXPECT_EQ(core::TranslateText(c.key, "whatever"), c.expected) << c.key;
  }
  // Texts compared with those titles fall back with them.
  WriteLanguageFile("bad.lng", "Stelvane", "Bad",
                    {{"ProjectWinLista0", "No."}, {"MainWinInfo1", "Mix]"}, {"MainWinListVewe10", "Mix]"},
                     {"ProjectWinLista7", "Date"}, {"ProjectWinInfo11", "Bar"}});
  EXPECT_EQ(core::TranslateText("ProjectWinLista0", Gbk("品名")), Gbk("品名"));
  EXPECT_EQ(core::TranslateText("MainWinInfo1", Gbk("配料")), Gbk("配料"));
  EXPECT_EQ(core::TranslateText("ProjectWinLista7", Gbk("生产日期")), "Date");
  EXPECT_EQ(core::TranslateText("ProjectWinInfo11", Gbk("条码")), "Bar");  // not the list's text: as translated
  // Column headers come out the same.
  std::vector<std::string> builtIn = {Gbk("打印"),   Gbk("打印数量"), Gbk("生产日期"), Gbk("品名"),
                                      Gbk("条码"),   Gbk("品类"),     Gbk("价格"),     Gbk("净含量"),
                                      Gbk("保质期"), Gbk("生产标准号"), Gbk("配料"),   Gbk("最近印数"),
                                      Gbk("共计印数"), Gbk("商品编号")};
  ListFixture f(builtIn);
  core::TranslateListColumns(f.list, "e");
  std::vector<std::string> expected = builtIn;
  expected[2] = "Date";
  expected[9] = Gbk("标准");
  EXPECT_EQ(f.Titles(), expected);
}

}  // namespace
