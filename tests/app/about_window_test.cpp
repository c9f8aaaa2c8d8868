/*
 * Tests of the about dialog: the body text it builds, from the built-in texts or from a selected
 * language file, and the window's title, captions, size and OK button. Each test selects a
 * language through its fixture or keeps the built-in texts.
 */
#include "app/about_window.h"

#include <QLabel>
#include <QPushButton>

#include "platform/qt_text.h"
#include "support/program_directory.h"

namespace {

using testsupport::Gbk;
using testsupport::ProgramDirectoryTest;

class AboutWindowTest : public ProgramDirectoryTest {};

TEST_F(AboutWindowTest, BuiltInBodyText) {
  EXPECT_EQ(app::AboutBodyText(2031), "Brevantic Stelvane\r\n" + Gbk("版本 1.0.7.6（内部版本11071200）") + "\r\n" +
                                          Gbk("版权所有 (C) 2031 Brevantic 保留所有权利。") + "\r\n" +
                                          Gbk("Stelvane 受著作权法和国际条约保护。"));
}

TEST_F(AboutWindowTest, TranslatedBodyKeepsTheNumbers) {
  // Six translated pieces replace the built-in words. The version and build numbers and the year
  // stay as they are: the version follows its label after a space, and the build number sits
  // directly between "(Build:" and ")".
  WriteLanguageFile("en.lng", "Stelvane", "English",
                    {{"AboutWinLabel21", "Version"},
                     {"AboutWinLabel22", "(Build:"},
                     {"AboutWinLabel23", ")"},
                     {"AboutWinLabel24", "Copyright (C)"},
                     {"AboutWinLabel25", "Brevantic."},
                     {"AboutWinLabel26", "is protected by law."}});
  SelectLanguage("en.lng", "English");
  EXPECT_EQ(app::AboutBodyText(1999),
            "Brevantic Stelvane\r\nVersion 1.0.7.6(Build:11071200)\r\nCopyright (C) 1999 Brevantic.\r\n"
            "Stelvane is protected by law.");
}

TEST_F(AboutWindowTest, WindowShowsItsTexts) {
  WriteLanguageFile("en.lng", "Stelvane", "English", {{"AboutWinTitle", "About"}, {"AboutWinButon1", "&OK"}});
  SelectLanguage("en.lng", "English");
  app::AboutWindow window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("About Stelvane"));
  EXPECT_EQ(window.OkButton()->text(), QStringLiteral("&OK"));
  EXPECT_EQ(window.ProductLabel()->text(), QStringLiteral("Stelvane"));
  EXPECT_EQ(window.size(), QSize(380, 238));
  // The window takes the current year, so the expected body is built for that same year.
  const int year = platform::Now().tm_year + 1900;
  // The label shows the lines of the body one under the other.
  QString expected = platform::ToQString(app::AboutBodyText(year));
  // The label holds LF line ends where the body text has CRLF, so the expected text is converted
  // before the comparison.
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(window.BodyLabel()->text(), expected);
  EXPECT_EQ(window.BodyLabel()->text().split('\n').size(), 4);
  EXPECT_TRUE(window.BodyLabel()->text().contains(QString::number(year)));

  window.show();
  // Clicking OK both hides the shown dialog and sets its result to Accepted.
  window.OkButton()->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

// With no language selected, the title and the OK caption come from the built-in GBK texts.
TEST_F(AboutWindowTest, BuiltInCaptions) {
  app::AboutWindow window;
  EXPECT_EQ(platform::FromQString(window.windowTitle()), Gbk("关于 Stelvane"));
  EXPECT_EQ(platform::FromQString(window.OkButton()->text()), Gbk("确定(&O)"));
}

}  // namespace
