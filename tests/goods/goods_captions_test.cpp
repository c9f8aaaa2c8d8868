// The goods side's windows in the shipped languages: every caption fits its
// control, and each window is photographed in each language for a person to
// look at.
#include <QApplication>
#include <QHeaderView>

#include "app/about_window.h"
#include "app/language_window.h"
#include "goods/class_editor.h"
#include "goods/goods_editor.h"
#include "goods/parameter_window.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
#include "support/clipped_captions.h"
#include "support/page_test_fixture.h"
#include "support/readback.h"

namespace {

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

INSTANTIATE_TEST_SUITE_P(Languages, GoodsCaptionsTest, ::testing::Values("", "english", "tchinese", "schinese"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "builtin"); });

}  // namespace
