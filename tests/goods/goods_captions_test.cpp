// The goods side's windows in the shipped languages: every caption fits its
// control, and each window is photographed in each language for a person to
// look at.
#include <QApplication>
#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>

#include "app/about_window.h"
#include "app/language_window.h"
#include "goods/class_editor.h"
#include "goods/goods_editor.h"
#include "goods/parameter_window.h"
#include "label/label_design_window.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
#include "support/clipped_captions.h"
#include "support/page_test_fixture.h"
#include "support/readback.h"
#include "support/source_text.h"

namespace {

using PageTestWithLongTexts = testsupport::PageTest;

class GoodsCaptionsTest : public testsupport::PageTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    const std::string language = GetParam();
    if (language.empty()) return;
    const std::string file = dir_.File("language/" + language + ".lng");
    std::filesystem::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/language/" + language + ".lng", file);
    platform::WriteSetting(dir_.SettingsPath(), "Language", "Cufile", language + ".lng");
    platform::WriteSetting(dir_.SettingsPath(), "Language", "Cuname",
                           platform::ReadSetting(file, "Softsystem", "Langname", ""));
  }

  std::string Name() const { return *GetParam() ? GetParam() : "chinese"; }

  // An editor of the page, for adding and for modifying, as the page opens it.
  template <typename Editor>
  void LookAtEditor(app::MainWindow& w, platform::ListView& caller, bool (Editor::*created)(),
                    const std::string& what) {
    for (int mode : {core::kEditorAdd, core::kEditorModify}) {
      core::EditorMode = mode;
      core::EditorCallerList = &caller;
      Editor editor(&w);
      ASSERT_TRUE((editor.*created)());
      Look(editor, what + "_mode" + std::to_string(mode));
    }
  }

  // The shown column titles of the main window's lists that their columns
  // cut, as "title (needed > width)".
  static std::vector<std::string> ClippedTitles(app::MainWindow& w) {
    std::vector<std::string> clipped;
    for (platform::ListView* list :
         {&w.ClassList(), &w.GoodsClassPicker(), &w.GoodsList(), &w.PrintClassPicker(), &w.PrintList()})
      for (int column = 1; column < list->ColumnCount(); ++column) {
        const int needed = list->header()->sectionSizeHint(column);
        if (list->isColumnHidden(column) || list->columnWidth(column) == 0 || needed <= list->columnWidth(column))
          continue;
        clipped.push_back(platform::FromQString(list->header()->model()->headerData(column, Qt::Horizontal).toString()) +
                          " (" + std::to_string(needed) + " > " + std::to_string(list->columnWidth(column)) + ")");
      }
    return clipped;
  }

  // Checks and photographs a window.
  void Look(QWidget& window, const std::string& what) {
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(testsupport::ClippedCaptions(window), std::vector<std::string>{}) << what;
    testsupport::SaveForInspection(window.grab().toImage(), what + "_" + Name());
  }
};

TEST_P(GoodsCaptionsTest, EveryCaptionFitsItsControl) {
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "Listnumber", "1");
  platform::WriteSetting(dir_.SettingsPath(), "Addlisttext", "List1", platform::Gbk("产地"));
  Sql({platform::Gbk("alter table tGoods add [产地] varchar(200)")});
  app::MainWindow& w = Create();
  for (int page = 1; page <= 3; ++page) {
    w.ShowPage(page);
    Look(w, "main_window_page" + std::to_string(page));
  }
  EXPECT_EQ(ClippedTitles(w), std::vector<std::string>{});
  w.ShowPage(1);
  LookAtEditor(w, w.ClassList(), &goods::ClassEditorWindow::OnClassEditorCreated, "class_editor");
  w.ShowPage(2);
  LookAtEditor(w, w.GoodsList(), &goods::GoodsEditorWindow::OnGoodsEditorCreated, "goods_editor");
  goods::ParameterWindow parameters(&w);
  Look(parameters, "parameter_window");
  app::LanguageWindow language(&w);
  Look(language, "language_window");
  app::AboutWindow about(&w);
  Look(about, "about_window");
}

// The language chosen while the main window is open: its lists, filled in
// the built-in language, show the new titles whole too.
TEST_P(GoodsCaptionsTest, ListTitlesFitAfterALanguageChange) {
  const std::string settings = testsupport::ReadFileBytes(dir_.SettingsPath());
  platform::DeleteSetting(dir_.SettingsPath(), "Language", "Cuname");
  app::MainWindow& w = Create();
  for (int page = 1; page <= 3; ++page) w.ShowPage(page);
  testsupport::WriteFileBytes(dir_.SettingsPath(), settings);
  w.TranslateMainWindow(true);
  EXPECT_EQ(ClippedTitles(w), std::vector<std::string>{});
  Look(w, "main_window_after_change");
}

// A language whose texts run to thousands of characters: each is cut to its
// control in the editors and the language window, with "…", and shown whole
// in its tooltip; the fixed windows keep their sizes.
TEST_F(PageTestWithLongTexts, TextsTooLongForTheirControlsAreCutToThem) {
  std::string longText;
  for (int i = 0; i < 3000; ++i) longText += platform::Gbk("长");
  const std::string file = dir_.File("language/long.lng");
  platform::WriteSetting(file, "Softsystem", "Prname", "Stelvane");
  platform::WriteSetting(file, "Softsystem", "Langname", "long");
  std::vector<std::pair<std::string, std::string>> texts;
  for (const char* key : {"ProduWinLabel1", "ProduWinLabel9", "ProduWinButon1", "ClassWinLabel1", "ClassWinButon2",
                          "LanguaWinButon1", "LanguaWinGroup1",
                          // the external source's parameter window
                          "ParamWinGroup2", "ParamWinLabel7", "ParamWinButon3",
                          // the about window: a button and a line of its text
                          "AboutWinButon1", "AboutWinLabel25",
                          // the design window: a frame title that wraps and one that does not, a
                          // label, a button, a check box and a radio on the second page, the
                          // sizes and the symbology's description that follow the settings
                          "ProjectWinGroup6", "ProjectWinGroup1", "ProjectWinLabel1", "ProjectWinButon3",
                          "ProjectWinCheck7", "ProjectWinRadio3", "ProjectWinInfo5", "ProjectWinInfo7",
                          // the name a shape radio's picture shows
                          "ProjectWinInfo1"})
    texts.emplace_back(key, longText);
  for (int symbology = 0; symbology < 40; ++symbology)
    texts.emplace_back("ProjectWinGroBar" + std::to_string(symbology), longText);
  platform::WriteSettings(file, "TranslateLang", texts);
  // The settings the program comes with, which an OK of the design window
  // rewrites as they are.
  testsupport::WriteFileBytes(dir_.SettingsPath(), testsupport::ReadFileBytes(std::string(STELVANE_SOURCE_DIR) +
                                                                                "/resources/program/Settings.ini"));
  platform::WriteSetting(dir_.SettingsPath(), "Language", "Cufile", "long.lng");
  platform::WriteSetting(dir_.SettingsPath(), "Language", "Cuname", "long");
  app::MainWindow& w = Create();
  const QString whole = platform::ToQString(longText);
  // The windows' controls whose caption was cut, each shown whole in its tooltip.
  const auto cutCaptions = [&whole](QWidget& window) {
    int cut = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
      QString text;
      if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
      if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
      if (!text.contains(QChar(0x2026))) continue;
      EXPECT_TRUE(widget->toolTip().contains(whole)) << widget->toolTip().size();
      ++cut;
    }
    return cut;
  };
  const auto look = [&](QWidget& window, int cut, const std::string& what) {
    SCOPED_TRACE(what);
    const QSize size = window.size();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.size(), size);
    EXPECT_LT(window.width(), 1000);
    EXPECT_EQ(testsupport::ClippedCaptions(window), std::vector<std::string>{});
    // A wrapping caption stays within its control's height too.
    for (QLabel* label : window.findChildren<QLabel*>())
      if (label->wordWrap() && !label->text().isEmpty())
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().size();
    EXPECT_EQ(cutCaptions(window), cut);
    testsupport::SaveForInspection(window.grab().toImage(), what + "_long_texts");
  };
  w.ShowPage(1);
  core::EditorMode = core::kEditorAdd;
  core::EditorCallerList = &w.ClassList();
  {
    goods::ClassEditorWindow editor(&w);
    ASSERT_TRUE(editor.OnClassEditorCreated());
    look(editor, 2, "class_editor");
  }
  w.ShowPage(2);
  core::EditorCallerList = &w.GoodsList();
  {
    goods::GoodsEditorWindow editor(&w);
    ASSERT_TRUE(editor.OnGoodsEditorCreated());
    look(editor, 3, "goods_editor");
  }
  app::LanguageWindow language(&w);
  look(language, 2, "language_window");

  // Each of these windows, opened and confirmed without an edit, leaves
  // Settings.ini as it was: no caption, whole or cut, is ever read back.
  platform::WriteSetting(dir_.SettingsPath(), goods::kSourceSection, goods::kSourceConnectionKey,
                         testsupport::SqliteSourceText(dir_.DatabasePath()));
  platform::WriteSetting(dir_.SettingsPath(), goods::kSourceSection, goods::kSourceQueryKey, "select * from tGoods");
  const std::string settings = testsupport::ReadFileBytes(dir_.SettingsPath());
  {
    goods::ParameterWindow parameters(&w);
    look(parameters, 3, "parameter_window");
    parameters.OkButton().click();
    EXPECT_EQ(parameters.result(), QDialog::Accepted);
  }
  {
    app::AboutWindow about(&w);
    look(about, 2, "about_window");
    about.OkButton()->click();
  }
  {
    label::LabelDesignWindow design(&w);
    look(design, 9, "label_design_window");
    // The shape radio whose name is long takes one row of its group, its
    // picture cut to it, and shows the name whole in its tooltip.
    QRadioButton* rectangle = design.Controls().RectangleRadio;
    EXPECT_LE(rectangle->geometry().right(), rectangle->parentWidget()->width());
    EXPECT_LE(rectangle->iconSize().width(), rectangle->width());
    EXPECT_EQ(rectangle->toolTip(), whole);
    EXPECT_EQ(design.Controls().EllipseRadio->toolTip(), QString());
    design.Controls().NextPageButton->click();
    QApplication::processEvents();
    testsupport::SaveForInspection(design.grab().toImage(), "label_design_window_page2_long_texts");
    design.Controls().OkButton->click();
  }
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.SettingsPath()), settings);
}

INSTANTIATE_TEST_SUITE_P(Languages, GoodsCaptionsTest, ::testing::Values("", "english", "tchinese", "schinese"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "builtin"); });

}  // namespace
