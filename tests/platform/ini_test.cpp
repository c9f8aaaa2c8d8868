#include "platform/ini.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include "platform/text.h"
#include "support/file_events.h"
#include "support/temp_program_dir.h"

namespace {

using platform::Gbk;
using platform::ReadSetting;
using platform::WriteSetting;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace fs = std::filesystem;

class IniTest : public ::testing::Test {
 protected:
  IniTest() : dir_(testsupport::TempProgramDir::Database::None), file_(dir_.File("test.ini")) {}

  std::string Read(const std::string& section, const std::string& key) {
    return ReadSetting(file_, section, key, "<default>");
  }

  testsupport::TempProgramDir dir_;
  std::string file_;
};

TEST_F(IniTest, ReadingFollowsTheProfileRules) {
  WriteFileBytes(file_,
                 "; comment\r\n"
                 "orphan=before any section\r\n"
                 "[Main]\r\n"
                 "  Width = 12.50  \r\n"
                 "Empty=\r\n"
                 "Spaces=   \r\n"
                 "Twice=first\r\n"
                 "twice=second\r\n"
                 "Equation=a=b=c\r\n"
                 ";Hidden=x\r\n"
                 "NoEquals\r\n"
                 "\r\n"
                 "[Other] trailing text\r\n"
                 "Width=other\r\n"
                 "[MAIN]\r\n"
                 "Later=from the second copy\r\n");
  struct Case {
    std::string section, key, value;
  };
  const Case cases[] = {
      {"Main", "Width", "12.50"},  // trimmed
      {"main", "WIDTH", "12.50"},  // ASCII case ignored
      {"Main", "Empty", ""},       // empty value: "", not the default
      {"Main", "Spaces", ""},
      {"Main", "Twice", "first"},  // first occurrence wins
      {"Main", "Equation", "a=b=c"},
      {"Main", "Hidden", "<default>"},  // a comment is no key
      {";Hidden", "x", "<default>"},
      {"Main", "NoEquals", "<default>"},
      {"Main", "Missing", "<default>"},
      {"Main", "orphan", "<default>"},
      {"Other", "Width", "other"},     // text after the bracket ignored
      {"Main", "Later", "<default>"},  // only the first section of a name counts
      {"Missing", "Width", "<default>"},
      {"", "Width", ""},  // empty names: "" without the default
      {"Main", "", ""},
  };
  const std::string text = ReadFileBytes(file_);
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.section, c.key), c.value) << c.section << "/" << c.key;
    // The index kept for large files answers the same.
    if (!c.section.empty() && !c.key.empty()) {
      EXPECT_EQ(platform::FindSetting(text, c.section, c.key, true).value_or("<default>"), c.value)
          << c.section << "/" << c.key;
    }
  }
  EXPECT_EQ(ReadSetting(dir_.File("missing.ini"), "Main", "Width", "<default>"), "<default>");
  EXPECT_EQ(ReadSetting("", "Main", "Width", "<default>"), "");  // no file name: no default either
  EXPECT_FALSE(WriteSetting("", "Main", "Width", "1"));
}

TEST_F(IniTest, GbkNamesAndValuesCompareTwoByteCharactersExactly) {
  // 0x81 0x41 and 0x81 0x61 differ only in what would be an ASCII letter's case.
  WriteFileBytes(file_, "[" + Gbk("标签") + "]\r\n" + Gbk("名称") + "=" + Gbk("矿泉水") +
                            "\r\n\x81\x41=upper\r\n\x81\x61=lower\r\n");
  EXPECT_EQ(Read(Gbk("标签"), Gbk("名称")), Gbk("矿泉水"));
  EXPECT_EQ(Read(Gbk("标签"), "\x81\x41"), "upper");
  EXPECT_EQ(Read(Gbk("标签"), "\x81\x61"), "lower");
  const std::string text = ReadFileBytes(file_);
  EXPECT_EQ(platform::FindSetting(text, Gbk("标签"), "\x81\x41", true), "upper");
  EXPECT_EQ(platform::FindSetting(text, Gbk("标签"), "\x81\x61", true), "lower");
}

TEST_F(IniTest, LineEndsAndDamagedFiles) {
  const std::pair<std::string, std::string> files[] = {
      {"[A]\nKey=lf\n", "lf"},
      {"[A]\r\nKey=no newline at the end", "no newline at the end"},
      {"[A]\rKey=old mac\r", "<default>"},  // a lone CR is no line end
      {"", "<default>"},
      {std::string("[A]\r\nKey=before\0after\r\n", 24), std::string("before\0after", 12)},
      {"\xEF\xBB\xBF[B]\r\n[A]\r\nKey=after a byte order mark", "after a byte order mark"},
      {"[A\r\nKey=unclosed section", "<default>"},
  };
  for (const auto& [bytes, value] : files) {
    WriteFileBytes(file_, bytes);
    EXPECT_EQ(Read("A", "Key"), value) << bytes;
  }
  // Binary garbage: no crash, and a write still works afterwards.
  std::mt19937 random(7);
  std::string garbage(64 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  WriteFileBytes(file_, garbage);
  EXPECT_EQ(Read("A", "Key"), "<default>");
  ASSERT_TRUE(WriteSetting(file_, "A", "Key", "written"));
  EXPECT_EQ(Read("A", "Key"), "written");
  EXPECT_EQ(ReadFileBytes(file_).substr(0, garbage.size()).size(), garbage.size());
}

TEST_F(IniTest, ValuesLongerThanAReadReturnsAreRefusedAtTheWrite) {
  // What is stored is what a read gives back: a value that a read would cut
  // is not written, and the file stays as it was.
  WriteFileBytes(file_, "[A]\r\nKeep=1\r\n");
  const std::string ascii(20000, 'x');
  struct Case {
    std::string value;
    bool stored;
  };
  const Case cases[] = {
      {ascii.substr(0, 10240), true},
      {ascii.substr(0, 10238) + Gbk("中"), true},  // 10240 bytes, the last two one character
      {ascii.substr(0, 10241), false},
      {ascii.substr(0, 10239) + Gbk("中"), false},  // the character would be cut off
      {ascii.substr(0, 10261), false},
      {ascii, false},
  };
  for (const Case& c : cases) {
    const std::string before = ReadFileBytes(file_);
    EXPECT_EQ(WriteSetting(file_, "A", "Long", c.value), c.stored) << c.value.size();
    if (c.stored) {
      EXPECT_EQ(Read("A", "Long"), c.value) << c.value.size();
    } else {
      EXPECT_TRUE(ReadFileBytes(file_) == before) << "the file changed for a value of " << c.value.size() << " bytes";
    }
  }
}

TEST_F(IniTest, LongValuesWrittenByHandAreReadCutNeverInsideACharacter) {
  const std::string ascii(20000, 'x');
  WriteFileBytes(file_, "[A]\r\nLong=" + ascii + "\r\nSplit=" + ascii.substr(0, 10239) + Gbk("中文") +
                            "\r\nEven=" + ascii.substr(0, 10238) + Gbk("中文") + "\r\n");
  EXPECT_EQ(Read("A", "Long"), ascii.substr(0, 10240));
  // 10239 single bytes and then a two-byte character: the character does not fit.
  EXPECT_EQ(Read("A", "Split"), ascii.substr(0, 10239));
  EXPECT_EQ(Read("A", "Even"), ascii.substr(0, 10238) + Gbk("中"));
}

TEST_F(IniTest, LargeFileIsReadAndWritten) {
  const std::string line = "Key0123456789=some value that fills the file up\r\n";
  std::string big = "[Filler]\r\n";
  big.reserve(51u * 1024 * 1024);
  while (big.size() < 50u * 1024 * 1024) big.append(line);
  big += "[A]\r\nKey=at the end\r\n";
  WriteFileBytes(file_, big);
  EXPECT_EQ(Read("A", "Key"), "at the end");
  EXPECT_EQ(Read("Filler", "Key0123456789"), "some value that fills the file up");
  ASSERT_TRUE(WriteSetting(file_, "A", "New", "1"));
  EXPECT_EQ(Read("A", "New"), "1");
  EXPECT_EQ(fs::file_size(file_), big.size() + 7);
}

TEST_F(IniTest, HugeFilesAreReadOnceYetEditsApplyAtOnce) {
  // A large language file, last changed an hour ago.
  std::string big = "[TranslateLang]\r\n";
  for (int i = 0; big.size() < 8u * 1024 * 1024; ++i) big += "Key" + std::to_string(i) + "=text of entry\r\n";
  big += "[Softsystem]\r\nPrname=Stelvane\r\n";
  WriteFileBytes(file_, big);
  const auto anHourAgo = fs::last_write_time(file_) - std::chrono::hours(1);
  fs::last_write_time(file_, anHourAgo);

  EXPECT_EQ(Read("Softsystem", "Prname"), "Stelvane");
  // Kept parsed, the 50 reads that follow read none of the file's bytes.
  testsupport::FileEvents reads(file_, IN_ACCESS);
  ASSERT_TRUE(reads.ok());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Read("TranslateLang", "key" + std::to_string(i * 1000)), "text of entry");
  EXPECT_EQ(reads.Take().size(), 0u) << "the file was read again";

  // Edits apply at once: in place with the same size, even with the old
  // time put back; through a rewrite; and a change of size.
  struct Edit {
    const char* what;
    std::function<void()> edit;
    std::string section, key, value;
  };
  const Edit edits[] = {
      {"in place, same size, old time put back",
       [&] {
         std::fstream f(file_, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(static_cast<std::streamoff>(big.size() - 10));
         f.write("Stelvbne", 8);
         f.close();
         fs::last_write_time(file_, anHourAgo);
       },
       "Softsystem", "Prname", "Stelvbne"},
      {"through WriteSetting", [&] { ASSERT_TRUE(WriteSetting(file_, "TranslateLang", "Key7", "changed")); },
       "TranslateLang", "Key7", "changed"},
      {"appended", [&] { std::ofstream(file_, std::ios::app | std::ios::binary) << "Langname=Deutsch\r\n"; },
       "Softsystem", "Langname", "Deutsch"},
  };
  for (const Edit& e : edits) {
    e.edit();
    EXPECT_EQ(Read(e.section, e.key), e.value) << e.what;
  }
}

TEST_F(IniTest, WritingCreatesAndUpdatesInPlaceWithCrlf) {
  ASSERT_TRUE(WriteSetting(file_, "Label", "Width", "60.00"));
  EXPECT_EQ(ReadFileBytes(file_), "[Label]\r\nWidth=60.00\r\n");
  ASSERT_TRUE(WriteSetting(file_, "Label", "Height", Gbk("四十")));
  ASSERT_TRUE(WriteSetting(file_, "Paper", "Width", ""));
  ASSERT_TRUE(WriteSetting(file_, "LABEL", "WIDTH", "70.00"));  // same key, other case
  EXPECT_EQ(ReadFileBytes(file_), "[Label]\r\nWidth=70.00\r\nHeight=" + Gbk("四十") + "\r\n[Paper]\r\nWidth=\r\n");
  EXPECT_EQ(Read("Paper", "Width"), "");

  // An LF file with comments and blank lines: the new key goes after the
  // section's last line of content, everything else stays, LF included.
  WriteFileBytes(file_, "; settings\n[A]\nx=1\n; note\n\n[B]\ny=2\n");
  ASSERT_TRUE(WriteSetting(file_, "A", "z", "3"));
  EXPECT_EQ(ReadFileBytes(file_), "; settings\n[A]\nx=1\n; note\nz=3\n\n[B]\ny=2\n");
}

// A rewrite changes the lines it must and no byte of the others: each line
// keeps its own line end, a new line takes the file's (that of its first
// line end), and a new file is CRLF.
TEST_F(IniTest, RewritesKeepTheLineEndsOfTheFile) {
  struct Case {
    const char* what;
    std::string before;
    std::string section, key;
    std::optional<std::string> value;  // none: delete the key
    std::string after;
  };
  const Case cases[] = {
      {"LF, the same value", "[A]\nx=1\ny=2\n", "A", "x", "1", "[A]\nx=1\ny=2\n"},
      {"LF, a new value", "[A]\nx=1\ny=2\n", "A", "x", "3", "[A]\nx=3\ny=2\n"},
      {"LF, a new key", "[A]\nx=1\ny=2\n", "A", "z", "9", "[A]\nx=1\ny=2\nz=9\n"},
      {"LF, a new section", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
      {"LF, a deleted key", "[A]\nx=1\ny=2\n", "A", "x", std::nullopt, "[A]\ny=2\n"},
      {"LF, no line end at the end, a new key", "[A]\nx=1", "A", "z", "9", "[A]\nx=1\nz=9\n"},
      {"LF, no line end at the end, a new value", "[A]\nx=1", "A", "x", "2", "[A]\nx=2"},
      {"CRLF, a new key", "[A]\r\nx=1\r\n", "A", "z", "9", "[A]\r\nx=1\r\nz=9\r\n"},
      {"CRLF, a new section", "[A]\r\nx=1", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
      {"mixed, a new value keeps its line's end", "[A]\r\nx=1\n[B]\r\ny=2\n", "A", "x", "5",
       "[A]\r\nx=5\n[B]\r\ny=2\n"},
      {"mixed, a new key takes the first line end", "[A]\r\nx=1\n[B]\r\ny=2\n", "B", "z", "3",
       "[A]\r\nx=1\n[B]\r\ny=2\nz=3\r\n"},
      {"a blank file", "\n", "A", "x", "1", "\n[A]\nx=1\n"},
      {"a new file", "", "A", "x", "1", "[A]\r\nx=1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before.empty()) {
      fs::remove(file_);
    } else {
      WriteFileBytes(file_, c.before);
    }
    ASSERT_TRUE(c.value ? WriteSetting(file_, c.section, c.key, *c.value)
                        : platform::DeleteSetting(file_, c.section, c.key));
    EXPECT_EQ(ReadFileBytes(file_), c.after);
    if (c.value) {
      EXPECT_EQ(Read(c.section, c.key), *c.value);
    }
  }
}

TEST_F(IniTest, SeveralKeysAreWrittenTogetherOrNotAtAll) {
  WriteFileBytes(file_, "[Source]\r\nConn=old\r\nQuery=old\r\n");
  ASSERT_TRUE(platform::WriteSettings(file_, "Source", {{"Conn", "new"}, {"Query", "select 1"}, {"Extra", ""}}));
  EXPECT_EQ(ReadFileBytes(file_), "[Source]\r\nConn=new\r\nQuery=select 1\r\nExtra=\r\n");
  // One value that cannot be stored: none is.
  for (const auto& values : std::vector<std::vector<std::pair<std::string, std::string>>>{
           {{"Conn", "newer"}, {"Query", std::string(10241, 'x')}},
           {{"Conn", "newer"}, {"Query", "a\nb"}},
           {{"Conn", "newer"}, {"", "x"}},
       }) {
    EXPECT_FALSE(platform::WriteSettings(file_, "Source", values));
    EXPECT_EQ(ReadFileBytes(file_), "[Source]\r\nConn=new\r\nQuery=select 1\r\nExtra=\r\n");
  }
}

TEST_F(IniTest, DeletingKeys) {
  WriteFileBytes(file_, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=3\r\n");
  ASSERT_TRUE(platform::DeleteSetting(file_, "a", "X"));
  EXPECT_EQ(ReadFileBytes(file_), "[A]\r\ny=2\r\n[B]\r\nx=3\r\n");
  EXPECT_TRUE(platform::DeleteSetting(file_, "A", "missing"));
  EXPECT_TRUE(platform::DeleteSetting(file_, "Missing", "x"));
  EXPECT_EQ(ReadFileBytes(file_), "[A]\r\ny=2\r\n[B]\r\nx=3\r\n");
  const std::string missing = dir_.File("none.ini");
  EXPECT_TRUE(platform::DeleteSetting(missing, "A", "x"));
  EXPECT_FALSE(fs::exists(missing));  // deleting never creates the file
}

TEST_F(IniTest, TextsThatWouldBreakTheFileAreNotWritten) {
  WriteFileBytes(file_, "[A]\r\nx=1\r\n");
  EXPECT_FALSE(WriteSetting(file_, "A", "x", "1\r\n[B]\r\ny=injected"));
  EXPECT_FALSE(WriteSetting(file_, "A", "k\ney", "1"));
  EXPECT_FALSE(WriteSetting(file_, "A", "k=ey", "1"));
  EXPECT_FALSE(WriteSetting(file_, "A]x", "k", "1"));
  EXPECT_FALSE(WriteSetting(file_, "", "k", "1"));
  EXPECT_FALSE(WriteSetting(file_, "A", "", "1"));
  // Names a read would never find again: trimmed, a comment, a section header.
  for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{
           {"\tA", "k"}, {"A ", "k"}, {"A", " k"}, {"A", "k\f"}, {"A", ";k"}, {"A", "[B]"}})
    EXPECT_FALSE(WriteSetting(file_, section, key, "x]")) << section << "/" << key;
  EXPECT_FALSE(platform::DeleteSetting(file_, "A", " x"));
  EXPECT_EQ(ReadFileBytes(file_), "[A]\r\nx=1\r\n");
}

TEST_F(IniTest, EveryValueReadCanBeWrittenBack) {
  // A lone CR ends no line, so values read from a file may hold one; storing
  // such a value again must work (the item list deletes a record before it
  // writes it back).
  WriteFileBytes(file_, "[A]\r\ninner=400\r9.9,1\r\nend=x,\r\r\nnul=a" + std::string(1, '\0') + "b\r\n");
  for (const char* key : {"inner", "end", "nul"}) {
    const std::string value = Read("A", key);
    ASSERT_TRUE(WriteSetting(file_, "B", key, value)) << key;
    EXPECT_EQ(Read("B", key), value) << key;
  }
  EXPECT_EQ(Read("B", "inner"), "400\r9.9,1");
}

TEST_F(IniTest, FailedWritesAreReported) {
  WriteFileBytes(file_, "[A]\r\nx=1\r\n");
  EXPECT_FALSE(WriteSetting(dir_.File("no/such/folder/test.ini"), "A", "x", "1"));
  EXPECT_EQ(ReadSetting(dir_.File("no/such/folder/test.ini"), "A", "x", "d"), "d");
  // A file standing where the folder should be.
  EXPECT_FALSE(WriteSetting(file_ + "/test.ini", "A", "x", "1"));
  // The file's place taken by a folder.
  fs::create_directory(dir_.File("folder.ini"));
  EXPECT_FALSE(WriteSetting(dir_.File("folder.ini"), "A", "x", "1"));
  EXPECT_EQ(ReadSetting(dir_.File("folder.ini"), "A", "x", "d"), "d");
  // Nothing half-written is left behind.
  for (const auto& entry : fs::directory_iterator(dir_.Path())) EXPECT_NE(entry.path().extension(), ".tmp");
}

TEST_F(IniTest, ReadOnlyFolderFailsCleanly) {
  // /proc takes no new files, not even from root.
  EXPECT_FALSE(WriteSetting("/proc/stelvane-test.ini", "A", "x", "2"));
  EXPECT_EQ(ReadSetting("/proc/stelvane-test.ini", "A", "x", "d"), "d");
  EXPECT_TRUE(platform::DeleteSetting("/proc/stelvane-test.ini", "A", "x"));  // nothing to delete
}

TEST_F(IniTest, SettingsFileWrapsThePath) {
  const platform::SettingsFile settings(file_);
  EXPECT_EQ(settings.Path(), file_);
  EXPECT_EQ(settings.ReadSetting("A", "x", "d"), "d");
  ASSERT_TRUE(settings.WriteSetting("A", "x", "1"));
  EXPECT_EQ(settings.ReadSetting("a", "X", "d"), "1");
  ASSERT_TRUE(settings.DeleteSetting("A", "x"));
  EXPECT_EQ(settings.ReadSetting("A", "x", "d"), "d");
  // Every access reads the file: a change made behind its back is seen.
  WriteFileBytes(file_, "[A]\r\nx=outside\r\n");
  EXPECT_EQ(settings.ReadSetting("A", "x", "d"), "outside");
}

}  // namespace
