/*
 * Checks the platform dialogs and system helpers against real Qt widgets and the process
 * environment. A modal Qt dialog blocks its caller in its own event loop, so each dialog test
 * first arms WhenDialogShows, whose timer fires inside that loop and answers the dialog; the test
 * then reads back what the answer lambda captured. The ScriptedDialogs tests swap the dialog
 * provider through ScopedDialogProvider, which answers from queues and records each call. The
 * system tests cover the program directory, file listing, the clock, the code page chosen from
 * LC_ALL, help opening through a desktop URL handler, queued messages and the nested wait cursor.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <ctime>
#include <filesystem>
#include <functional>

#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"
#include "support/temp_program_dir.h"

namespace {

using platform::Gbk;
using platform::MessageButtons;
using platform::MessageIcon;

namespace fs = std::filesystem;

// Answers the next modal dialog once it is up.
void WhenDialogShows(std::function<void(QWidget*)> answer) {
  // The timer lives on the heap because this function returns before the dialog is up; it removes
  // itself with deleteLater once it has answered.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    // Polled every 5 ms; until the caller's modal call opens its dialog there is no active modal
    // widget and the tick does nothing.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      // Stopped before answering so that a later tick cannot answer the same dialog, or a
      // following one, a second time.
      timer->stop();
      timer->deleteLater();
      answer(dialog);
    }
  });
  timer->start(5);
}

// ---- dialogs -------------------------------------------------------------

TEST(QtDialogs, MessageBoxShowsTheTextsAndMapsTheAnswers) {
  // press is the button clicked in the box, answer the value ShowMessage must return for it,
  // buttonCount how many buttons the box must show for those buttons.
  struct Case {
    MessageButtons buttons;
    QMessageBox::StandardButton press;
    int answer;
    int buttonCount;
  };
  const Case cases[] = {
      {MessageButtons::Ok, QMessageBox::Ok, platform::AnswerOk, 1},
      {MessageButtons::OkCancel, QMessageBox::Cancel, platform::AnswerCancel, 2},
      {MessageButtons::YesNo, QMessageBox::Yes, platform::AnswerYes, 2},
      {MessageButtons::YesNo, QMessageBox::No, platform::AnswerNo, 2},
      {MessageButtons::YesNoCancel, QMessageBox::Cancel, platform::AnswerCancel, 3},
      {MessageButtons::RetryCancel, QMessageBox::Retry, platform::AnswerRetry, 2},
      {MessageButtons::AbortRetryIgnore, QMessageBox::Abort, platform::AnswerAbort, 3},
      {MessageButtons::AbortRetryIgnore, QMessageBox::Ignore, platform::AnswerIgnore, 3},
  };
  for (const Case& c : cases) {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    // The lambda fills these locals by reference while ShowMessage is still blocked, so they are
    // set by the time the expectations below read them.
    WhenDialogShows([&](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_TRUE(box);
      text = box->text();
      title = box->windowTitle();
      icon = box->icon();
      buttonCount = static_cast<int>(box->buttons().size());
      box->button(c.press)->click();
    });
    // The texts go in as GBK and must come out in the box as the same characters in UTF-8.
    EXPECT_EQ(platform::ShowMessage(Gbk("删除吗？"), Gbk("提示"), c.buttons, MessageIcon::Question), c.answer);
    EXPECT_EQ(text, QString::fromUtf8("删除吗？"));
    EXPECT_EQ(title, QString::fromUtf8("提示"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttonCount, c.buttonCount);
  }
}

TEST(QtDialogs, MessageBoxIcons) {
  // MessageIcon::Error is expected to show as Qt's Critical icon.
  const std::pair<MessageIcon, QMessageBox::Icon> cases[] = {{MessageIcon::Information, QMessageBox::Information},
                                                             {MessageIcon::Warning, QMessageBox::Warning},
                                                             {MessageIcon::Error, QMessageBox::Critical}};
  for (const auto& [icon, shown] : cases) {
    QMessageBox::Icon seen = QMessageBox::NoIcon;
    WhenDialogShows([&](QWidget* dialog) {
      seen = qobject_cast<QMessageBox*>(dialog)->icon();
      qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(platform::ShowMessage("x", "y", MessageButtons::Ok, icon), platform::AnswerOk);
    EXPECT_EQ(seen, shown);
  }
}

TEST(QtDialogs, InputBoxesGiveGbkTextAndIntegers) {
  WhenDialogShows([](QWidget* dialog) {
    auto* input = qobject_cast<QInputDialog*>(dialog);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->textValue(), QString::fromUtf8("旧值"));
    EXPECT_EQ(input->labelText(), QString::fromUtf8("名称："));
    input->setTextValue(QString::fromUtf8("新值 ＡＢ"));
    input->accept();
  });
  // The dialog must open with this old value, checked as UTF-8 in the answer above.
  std::string value = Gbk("旧值");
  EXPECT_TRUE(platform::Dialogs()->InputText(Gbk("名称："), Gbk("提示"), &value));
  EXPECT_EQ(value, Gbk("新值 ＡＢ"));

  // A rejected dialog returns false and must leave value as the previous accepted answer set it.
  WhenDialogShows([](QWidget* dialog) { qobject_cast<QInputDialog*>(dialog)->reject(); });
  EXPECT_FALSE(platform::Dialogs()->InputText("prompt", "title", &value));
  EXPECT_EQ(value, Gbk("新值 ＡＢ"));  // unchanged when cancelled

  WhenDialogShows([](QWidget* dialog) {
    auto* input = qobject_cast<QInputDialog*>(dialog);
    // The integer box opens with the caller's current number, 5 here.
    EXPECT_EQ(input->intValue(), 5);
    input->setIntValue(-42);
    input->accept();
  });
  int number = 5;
  EXPECT_TRUE(platform::Dialogs()->InputInteger("prompt", "title", &number));
  EXPECT_EQ(number, -42);
}

TEST(QtDialogs, FontDialogChoosesAndCancels) {
  WhenDialogShows([](QWidget* dialog) {
    auto* fonts = qobject_cast<QFontDialog*>(dialog);
    ASSERT_TRUE(fonts);
    QFont font("DejaVu Sans");
    font.setPointSize(14);
    font.setBold(true);
    font.setItalic(true);
    fonts->setCurrentFont(font);
    fonts->accept();
  });
  platform::FontSpec font;
  ASSERT_TRUE(platform::Dialogs()->FontDialog(&font));
  EXPECT_EQ(font.faceName, "DejaVu Sans");
  EXPECT_DOUBLE_EQ(font.points, 14);
  // The bold face chosen in the dialog comes back as weight 700.
  EXPECT_EQ(font.weight, 700);
  EXPECT_TRUE(font.italic);

  WhenDialogShows([](QWidget* dialog) { qobject_cast<QFontDialog*>(dialog)->reject(); });
  platform::FontSpec unchanged;
  EXPECT_FALSE(platform::Dialogs()->FontDialog(&unchanged));
  // A cancelled dialog leaves the default-constructed FontSpec as it was, face SimSun included.
  EXPECT_EQ(unchanged.faceName, "SimSun");
}

TEST(QtDialogs, PrinterDialogCancelled) {
  WhenDialogShows([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
  const platform::PrinterChoice choice = platform::Dialogs()->PrinterDialog(platform::PrinterRequest());
  EXPECT_FALSE(choice.accepted);
  EXPECT_FALSE(choice.serviceSilent);
}

TEST(ScriptedDialogs, RecordsEveryDialogAndAnswersFromItsQueues) {
  platform::ScriptedDialogs script;
  platform::ScopedDialogProvider scope(&script);
  EXPECT_EQ(platform::Dialogs(), &script);
  // One queued answer: the first message takes No, and the later ones fall back to their defaults,
  // Yes for YesNo and Ok for a box whose buttons are left out.
  script.messageAnswers = {platform::AnswerNo};
  EXPECT_EQ(platform::ShowMessage("a", "t", MessageButtons::YesNo, MessageIcon::Question), platform::AnswerNo);
  EXPECT_EQ(platform::ShowMessage("b", "t", MessageButtons::YesNo), platform::AnswerYes);  // default
  EXPECT_EQ(platform::ShowMessage("c", "t"), platform::AnswerOk);
  script.textAnswers = {{true, "typed"}};
  std::string text = "old";
  EXPECT_TRUE(platform::Dialogs()->InputText("p", "t", &text));
  EXPECT_EQ(text, "typed");
  // The single text answer was used by the call above, so this call finds the queue empty.
  EXPECT_FALSE(platform::Dialogs()->InputText("p", "t", &text));  // an empty queue cancels
  script.integerAnswers = {{false, 9}};
  int n = 1;
  EXPECT_FALSE(platform::Dialogs()->InputInteger("p", "t", &n));
  EXPECT_EQ(n, 1);
  platform::FontSpec font;
  EXPECT_FALSE(platform::Dialogs()->FontDialog(&font));
  // Seven records: three messages (0 to 2), two text inputs (3 and 4), one integer input (5) and
  // the font dialog (6).
  ASSERT_EQ(script.shown.size(), 7u);
  EXPECT_EQ(script.shown[0].kind, "message");
  EXPECT_EQ(script.shown[0].text, "a");
  EXPECT_EQ(script.shown[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(script.shown[0].icon, MessageIcon::Question);
  EXPECT_EQ(script.shown[3].kind, "text");
  EXPECT_EQ(script.shown[6].kind, "font");
}

TEST(ScriptedDialogs, ScopeRestoresTheQtDialogs) {
  // The provider in use before any scope, expected to be the Qt one again once the scope ends.
  platform::DialogProvider* qtDialogs = platform::Dialogs();
  {
    platform::ScriptedDialogs script;
    platform::ScopedDialogProvider scope(&script);
    EXPECT_NE(platform::Dialogs(), qtDialogs);
  }
  EXPECT_EQ(platform::Dialogs(), qtDialogs);
}

// ---- files and system ----------------------------------------------------

TEST(System, ProgramDirectoryAndFiles) {
  testsupport::TempProgramDir dir(testsupport::TempProgramDir::Database::None);
  // Creating the TempProgramDir makes it the program directory, as these checks expect.
  EXPECT_EQ(platform::ProgramDirectory(), dir.Path());
  EXPECT_EQ(platform::ProgramFile("Settings.ini"), dir.SettingsPath());
  EXPECT_TRUE(platform::FileExists(dir.SettingsPath()));
  EXPECT_FALSE(platform::FileExists(dir.File("language")));  // a folder is no file
  EXPECT_FALSE(platform::FileExists(dir.File("missing")));

  // Expected: both cases of .lng match, while .lng.bak, .txt and a folder named .lng do not; the
  // result comes in the order shown.
  for (const char* name : {"b.lng", "A.LNG", "c.lng.bak", "d.txt", "中文.lng"})
    testsupport::WriteFileBytes(dir.File("language/") + name, "x");
  fs::create_directory(dir.File("language/folder.lng"));
  EXPECT_EQ(platform::ListFiles(dir.File("language"), ".lng"),
            (std::vector<std::string>{"A.LNG", "b.lng", "中文.lng"}));
  EXPECT_TRUE(platform::ListFiles(dir.File("missing"), ".lng").empty());
}

TEST(System, ProgramDirectoryDefaultsToTheExecutablesFolder) {
  // An empty path drops any set directory, so it falls back to the folder of the running test
  // binary.
  platform::SetProgramDirectory("");
  const std::string folder = platform::ProgramDirectory();
  EXPECT_TRUE(fs::exists(folder + "/platform_tests"));
}

TEST(System, ClockGivesTheLocalTime) {
  const std::time_t before = std::time(nullptr);
  std::tm now = platform::Now();
  const std::time_t after = std::time(nullptr);
  // mktime reads the tm as local time, so the seconds fall between the two readings only if Now
  // gave local time.
  const std::time_t seen = std::mktime(&now);
  EXPECT_GE(seen, before);
  EXPECT_LE(seen, after);
}

TEST(System, CodePageFromTheLocale) {
  // LC_ALL is saved so that it can be restored or unset after the cases change it.
  const char* saved = getenv("LC_ALL");
  const std::string previous = saved ? saved : "";
  // Simplified Chinese locales give 936, traditional ones 950, all others 1252.
  const std::pair<const char*, int> cases[] = {
      {"zh_CN.UTF-8", 936},  {"zh_SG", 936}, {"zh_TW.UTF-8", 950}, {"zh_HK.Big5", 950},
      {"en_US.UTF-8", 1252}, {"C", 1252},    {"de_DE", 1252},
  };
  for (const auto& [locale, codePage] : cases) {
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ(platform::AnsiCodePage(), codePage) << locale;
  }
  platform::SetAnsiCodePage(950);
  EXPECT_EQ(platform::AnsiCodePage(), 950);
  // Setting 0 clears the override, so the code page comes from the locale again: de_DE from the
  // last case, giving 1252.
  platform::SetAnsiCodePage(0);
  EXPECT_EQ(platform::AnsiCodePage(), 1252);
  if (saved)
    setenv("LC_ALL", previous.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

// Receives file URLs in place of the desktop; it needs Q_OBJECT because setUrlHandler finds the
// slot by its name, so the moc output is included at the end.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened.push_back(url); }
};

TEST(System, HelpOpensThroughTheDesktopWithoutAShell) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("file", &catcher, "Open");
  // The space, semicolon and rm command must arrive unchanged as one local file, which shows the
  // path was never parsed by a shell.
  const std::string path = "/tmp/help me; rm -rf x/helpme.htm";
  EXPECT_TRUE(platform::OpenInBrowser(path));
  QDesktopServices::unsetUrlHandler("file");
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened[0].toLocalFile().toStdString(), path);
}

TEST(System, PendingMessagesAreLetThrough) {
  bool ran = false;
  // A queued call runs only when events are processed, so ran stays false until
  // ProcessPendingMessages.
  QMetaObject::invokeMethod(
      qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
  EXPECT_FALSE(ran);
  platform::ProcessPendingMessages();
  EXPECT_TRUE(ran);
}

TEST(System, WaitCursorWhileItLives) {
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  {
    platform::WaitCursor wait;
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
      // Override cursors stack: the inner guard ending must leave the outer wait cursor in place,
      // and only the outer one ending clears it.
      platform::WaitCursor nested;
      EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace

#include "dialogs_system_test.moc"
