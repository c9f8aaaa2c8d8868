/*
 * Tests of the language dialog. It lists the language files in the program's language folder and
 * checks the entry of the current language. On OK it stores a checked, highlighted choice in the
 * settings and reports a choice that cannot be stored. ChooseLanguage drives the modal dialog and
 * calls a retranslate callback. Tests also cover file names made of any bytes and Qt's standard
 * buttons following the selected language. The fixture writes a fixed set of files whose names
 * sort in the order the lists show them.
 */
#include "app/language_window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "support/program_directory.h"

namespace {

using testsupport::Gbk;
using testsupport::ProgramDirectoryTest;

// Collects the text of every row, converted back by FromQString, so the result compares directly
// with Gbk() strings.
std::vector<std::string> Entries(const QListWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(platform::FromQString(list->item(i)->text()));
  return texts;
}

// One flag per row, true only where the row's check state is exactly Qt::Checked.
std::vector<bool> Checks(const QListWidget* list) {
  std::vector<bool> checks;
  for (int i = 0; i < list->count(); ++i) checks.push_back(list->item(i)->checkState() == Qt::Checked);
  return checks;
}

// Of the seven files written, the listing test shows that only a, e and f appear: b names another
// product, c and d have a blank or empty language name, and g does not end in .lng.
class LanguageWindowTest : public ProgramDirectoryTest {
 protected:
  void SetUp() override {
    ProgramDirectoryTest::SetUp();
    // Files are listed by name: a, b, c, ...
    WriteLanguageFile("a_english.lng", "Stelvane", "English",
                      {{"LanguaWinTitle", "Language"},
                       {"LanguaWinGroup1", "Choose:"},
                       {"LanguaWinButon1", "&OK"},
                       {"LanguaWinButon2", "&Cancel"}});
    // A different product name: the dialog must leave this file out.
    WriteLanguageFile("b_other_product.lng", "Otherware", "Other", {});
    // The name holds only an ASCII space and a full-width space, so it counts as blank.
    WriteLanguageFile("c_blank_name.lng", "Stelvane", Gbk(" 　 "), {});
    WriteLanguageFile("d_no_name.lng", "Stelvane", "", {});
    WriteLanguageFile("e_traditional.lng", "Stelvane", Gbk("中文（繁體）"), {{"LanguaWinTitle", Gbk("介面語言")}});
    WriteLanguageFile("f_english_copy.lng", "Stelvane", "English", {});
    WriteLanguageFile("g_not_a_language.txt", "Stelvane", "Text", {});
  }
};

// The current language is matched by its name. Its entry is checked and becomes the current row,
// and the title joins the translated caption and the name with " - ". The file list runs row for
// row beside the language list but stays hidden.
TEST_F(LanguageWindowTest, ListsUsableFilesAndChecksTheCurrentLanguage) {
  SelectLanguage("e_traditional.lng", Gbk("中文（繁體）"));
  app::LanguageWindow window;
  EXPECT_EQ(Entries(window.LanguageList()), (std::vector<std::string>{"English", Gbk("中文（繁體）"), "English"}));
  EXPECT_EQ(Entries(window.LanguageFileList()),
            (std::vector<std::string>{"a_english.lng", "e_traditional.lng", "f_english_copy.lng"}));
  EXPECT_EQ(Checks(window.LanguageList()), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(window.LanguageList()->currentRow(), 1);
  EXPECT_TRUE(window.LanguageFileList()->isHidden());
  EXPECT_EQ(platform::FromQString(window.windowTitle()), Gbk("介面語言 - 中文（繁體）"));
}

// Two files carry the name English, so both entries are checked, and the current row lands on the
// later one (row 2).
TEST_F(LanguageWindowTest, SameNameTwiceChecksBoth) {
  SelectLanguage("a_english.lng", "English");
  app::LanguageWindow window;
  EXPECT_EQ(Checks(window.LanguageList()), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(window.LanguageList()->currentRow(), 2);
  EXPECT_EQ(platform::FromQString(window.windowTitle()), "Language - English");
  EXPECT_EQ(platform::FromQString(window.LanguageGroup()->title()), "Choose:");
  EXPECT_EQ(platform::FromQString(window.OkButton()->text()), "&OK");
  EXPECT_EQ(platform::FromQString(window.CancelButton()->text()), "&Cancel");
}

// Building the window resets LanguageChanged to 0. Without settings it shows the built-in texts
// with no entry checked and no current row (-1), at 310 by 300.
TEST_F(LanguageWindowTest, BuiltInTextsWithoutSettings) {
  core::LanguageChanged = 1;
  app::LanguageWindow window;
  EXPECT_EQ(core::LanguageChanged, 0);
  EXPECT_EQ(platform::FromQString(window.windowTitle()), Gbk("界面语言 - 中文（简体）"));
  EXPECT_EQ(platform::FromQString(window.LanguageGroup()->title()), Gbk("请选择界面语言："));
  EXPECT_EQ(platform::FromQString(window.OkButton()->text()), Gbk("确定(&O)"));
  EXPECT_EQ(platform::FromQString(window.CancelButton()->text()), Gbk("取消(&C)"));
  EXPECT_EQ(Checks(window.LanguageList()), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(window.LanguageList()->currentRow(), -1);
  EXPECT_EQ(window.size(), QSize(310, 300));
}

// A current row that is also checked is stored: its name in Cuname and its file in Cufile.
// LanguageChanged goes to 1, and translation then reads from the chosen file.
TEST_F(LanguageWindowTest, OkStoresTheCheckedCurrentEntry) {
  app::LanguageWindow window;
  window.show();
  window.LanguageList()->setCurrentRow(1);
  window.LanguageList()->item(1)->setCheckState(Qt::Checked);
  window.OkButton()->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(core::LanguageChanged, 1);
  EXPECT_EQ(Setting("Cuname"), Gbk("中文（繁體）"));
  EXPECT_EQ(Setting("Cufile"), "e_traditional.lng");
  // The default is not returned, which proves the new file is in use right after OK.
  EXPECT_EQ(core::TranslateText("LanguaWinTitle", "default"), Gbk("介面語言"));
}

// Writing the settings fails here. The dialog shows exactly one notice and stays open, with
// LanguageChanged still 0 and the highlighted row kept.
TEST_F(LanguageWindowTest, AChoiceThatCannotBeStoredIsReportedAndTheWindowStays) {
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogProvider scoped(&dialogs);
  app::LanguageWindow window;
  window.show();
  // Settings.ini replaced by a folder: nothing can be written.
  std::filesystem::create_directory(core::SettingsPath());
  // The window was built before the folder replaced the settings file, so only the write at OK can
  // fail.
  window.LanguageList()->setCurrentRow(1);
  window.LanguageList()->item(1)->setCheckState(Qt::Checked);
  window.OkButton()->click();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The notice begins with the built-in prefix and a CRLF, and it names the settings file.
  EXPECT_EQ(dialogs.shown[0].text.rfind(Gbk("界面语言无法保存到文件：\r\n"), 0), 0u) << dialogs.shown[0].text;
  EXPECT_NE(dialogs.shown[0].text.find("Settings.ini"), std::string::npos);
  EXPECT_EQ(dialogs.shown[0].title, Gbk("提示"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(core::LanguageChanged, 0);
  EXPECT_EQ(window.LanguageList()->currentRow(), 1);
}

// OK needs the current row to be checked. A row that is only highlighted leaves the window open
// and the stored choice untouched.
TEST_F(LanguageWindowTest, OkWithTheCurrentEntryUncheckedDoesNothing) {
  SelectLanguage("a_english.lng", "English");
  app::LanguageWindow window;
  window.show();
  // The user highlights another language without checking it.
  window.LanguageList()->setCurrentRow(1);
  window.OkButton()->click();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(core::LanguageChanged, 0);
  EXPECT_EQ(Setting("Cufile"), "a_english.lng");
  EXPECT_EQ(Setting("Cuname"), "English");
}

// Cancel hides the window without writing, even with a checked, highlighted row, so Cufile stays
// absent.
TEST_F(LanguageWindowTest, CancelWritesNothing) {
  app::LanguageWindow window;
  window.show();
  window.LanguageList()->setCurrentRow(0);
  window.LanguageList()->item(0)->setCheckState(Qt::Checked);
  window.CancelButton()->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(core::LanguageChanged, 0);
  EXPECT_EQ(Setting("Cufile"), "<absent>");
}

// Without the language folder the list is empty, and OK keeps the window open without storing
// anything.
TEST_F(LanguageWindowTest, EmptyListWithoutALanguageFolder) {
  QDir(QString::fromStdString(core::LanguageDirectory())).removeRecursively();
  app::LanguageWindow window;
  window.show();
  EXPECT_EQ(window.LanguageList()->count(), 0);
  window.OkButton()->click();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(core::LanguageChanged, 0);
}

// A second call replaces the rows instead of adding to them: 3 in each list, not 6, with checks
// following the last name passed.
TEST_F(LanguageWindowTest, ListLanguageFilesRefills) {
  app::LanguageWindow window;
  window.ListLanguageFiles("English");
  window.ListLanguageFiles(Gbk("中文（繁體）"));
  EXPECT_EQ(window.LanguageList()->count(), 3);
  EXPECT_EQ(window.LanguageFileList()->count(), 3);
  EXPECT_EQ(Checks(window.LanguageList()), (std::vector<bool>{false, true, false}));
}

// Answers the modal language window once it runs (its creation lets
// pending messages through, so the answer may come round before the window
// is modal: then it waits for the next round).
void AnswerLanguageWindow(int row, bool ok, int roundsLeft = 100) {
  // A zero-delay timer runs the answer on a later turn of the event loop, when the modal dialog
  // may already be running.
  QTimer::singleShot(0, [row, ok, roundsLeft] {
    // activeModalWidget is null or another widget until the dialog's exec has started.
    auto* window = dynamic_cast<app::LanguageWindow*>(QApplication::activeModalWidget());
    if (!window) {
      // Each retry uses one round; after 100 rounds the test fails instead of waiting forever.
      ASSERT_GT(roundsLeft, 0) << "the language window never became modal";
      AnswerLanguageWindow(row, ok, roundsLeft - 1);
      return;
    }
    // A negative row presses the button without choosing anything.
    if (row >= 0) {
      window->LanguageList()->setCurrentRow(row);
      window->LanguageList()->item(row)->setCheckState(Qt::Checked);
    }
    (ok ? window->OkButton() : window->CancelButton())->click();
  });
}

// Row 0 is checked and OK pressed. ChooseLanguage returns true and calls the callback once, after
// the choice was stored, so the callback already reads the new file's caption.
TEST_F(LanguageWindowTest, ChooseLanguageRetranslatesAfterAStoredChoice) {
  int translations = 0;
  std::string seen;
  AnswerLanguageWindow(0, true);
  EXPECT_TRUE(app::ChooseLanguage(nullptr, [&] {
    ++translations;
    seen = core::TranslateText("LanguaWinTitle", Gbk("界面语言"));
  }));
  EXPECT_EQ(translations, 1);
  EXPECT_EQ(seen, "Language");
}

// Cancel makes ChooseLanguage return false without calling the callback and without writing a
// choice.
TEST_F(LanguageWindowTest, ChooseLanguageCancelledLeavesTheMainWindowAlone) {
  int translations = 0;
  AnswerLanguageWindow(0, false);
  EXPECT_FALSE(app::ChooseLanguage(nullptr, [&] { ++translations; }));
  EXPECT_EQ(translations, 0);
  EXPECT_EQ(Setting("Cufile"), "<absent>");
}

// Chooses the entry showing languageName in a fresh window and presses OK.
bool ChooseEntry(const std::string& languageName) {
  // Returns false when no entry shows languageName, or when OK did not accept the dialog.
  app::LanguageWindow window;
  window.show();
  const std::vector<std::string> entries = Entries(window.LanguageList());
  const auto at = std::find(entries.begin(), entries.end(), languageName);
  if (at == entries.end()) return false;
  const int row = static_cast<int>(at - entries.begin());
  window.LanguageList()->setCurrentRow(row);
  window.LanguageList()->item(row)->setCheckState(Qt::Checked);
  window.OkButton()->click();
  return window.result() == QDialog::Accepted;
}

// Each name goes through choosing, translating and reading back after a restart. The names include
// characters outside the BMP, a GBK character whose trail byte is a backslash, a double dot, a
// literal backslash, and raw GBK bytes that are not UTF-8.
TEST_F(LanguageWindowTest, FileNamesWithAnyCharacterWorkWhenChosenAndAfterARestart) {
  const std::string names[] = {
      "日本語®™©½²😀𠀀.lng",
      "嘰.lng",  // its GBK trail byte is a backslash
      "en..lng",
      "back\\slash.lng",
      "\xD6\xD0\xCE\xC4.lng",  // 中文 in GBK, as another system wrote the name: no UTF-8
  };
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(i);
    const std::string language = "Language " + std::to_string(i);
    const std::string title = Gbk("标题😀") + std::to_string(i);
    WriteLanguageFile(names[i], "Stelvane", language, {{"LanguaWinTitle", title}});
    ASSERT_TRUE(ChooseEntry(language));
    EXPECT_EQ(core::LanguageChanged, 1);
    EXPECT_EQ(core::TranslateText("LanguaWinTitle", "default"), title);
    // A restart reads Settings.ini afresh: the window shows the choice.
    app::LanguageWindow restarted;
    // A fresh window reads the stored choice again, so its title and current row prove the file
    // name survived the settings round trip.
    EXPECT_EQ(platform::FromQString(restarted.windowTitle()), title + " - " + language);
    const int current = restarted.LanguageList()->currentRow();
    ASSERT_GE(current, 0);
    EXPECT_EQ(platform::FromQString(restarted.LanguageList()->item(current)->text()), language);
  }
}

// A file name that begins with a space is one the settings cannot hold. Choosing it is refused
// with a notice and leaves LanguageChanged at 0.
TEST_F(LanguageWindowTest, ANameSettingsCannotHoldIsReported) {
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogProvider scoped(&dialogs);
  SelectLanguage("a_english.lng", "English");
  WriteLanguageFile(" blank first.lng", "Stelvane", "Blank", {});
  // Reads the settings file as raw bytes, so the comparison at the end catches any change at all.
  const auto bytes = [] {
    std::ifstream in(core::SettingsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  // ChooseEntry is false because OK did not accept the dialog.
  EXPECT_FALSE(ChooseEntry("Blank"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text.rfind(Gbk("界面语言无法保存到文件："), 0), 0u) << dialogs.shown[0].text;
  EXPECT_EQ(core::LanguageChanged, 0);
  // The refused choice wrote nothing: the previous one stays whole.
  EXPECT_EQ(bytes(), before);
}

// Qt's own buttons (message boxes, the print dialog) speak the language of
// the texts in use.
TEST_F(LanguageWindowTest, StandardButtonsSpeakTheInterfaceLanguage) {
  struct Case {
    const char* file;  // a shipped language file, "" for the built-in texts
    const char* yes;
    const char* no;
    const char* print;
  };
  // The first and last cases both use the built-in texts, so the last one shows the Chinese
  // captions coming back after the English ones.
  const Case cases[] = {
      {"", "是(&Y)", "否(&N)", "打印(&P)"},
      {"english.lng", "&Yes", "&No", "&Print"},
      {"tchinese.lng", "是(&Y)", "否(&N)", "列印(&P)"},
      {"schinese.lng", "是(&Y)", "否(&N)", "打印(&P)"},
      {"a_english.lng", "&Yes", "&No", "&Print"},  // names no locale: Qt's own English
      {"", "是(&Y)", "否(&N)", "打印(&P)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = c.file;
    if (file.empty()) {
      // With no settings file, no language is selected and the built-in texts apply.
      std::filesystem::remove(core::SettingsPath());
    } else {
      const std::string path = core::LanguageDirectory() + "/" + file;
      // Later cases reuse a file copied earlier, so it is copied only once.
      if (!std::filesystem::exists(path))
        std::filesystem::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/language/" + file, path);
      // The stored name is the file's own Langname, as the dialog would store it.
      SelectLanguage(file, platform::ReadSetting(path, "Softsystem", "Langname", ""));
    }
    // The toolkit translations are loaded again for each choice before any standard button is
    // created.
    app::LoadToolkitTranslations();
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().toStdString(), c.yes);
    EXPECT_EQ(box.button(QMessageBox::No)->text().toStdString(), c.no);
    QPrinter printer;
    QPrintDialog dialog(&printer);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // The print dialog's Ok button carries the translated "Print" caption.
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text().toStdString(), c.print);
  }
}

}  // namespace
