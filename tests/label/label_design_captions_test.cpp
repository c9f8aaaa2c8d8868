// The design window's captions in the shipped languages: every control is
// wide enough for its translated text, and both pages are photographed in
// each language for a person to look at.
#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "label_design_fixture.h"
#include "support/readback.h"

namespace labeltest {
namespace {

// The captions that need more width than their control has, as
// "text (needed > width)".
std::vector<std::string> ClippedCaptions(QWidget& window) {
  std::vector<std::string> clipped;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->isHidden()) continue;  // kept but never shown
    QString text;
    int needed = 0;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      text = label->text();
      if (!label->wordWrap()) needed = label->sizeHint().width();
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      text = button->text();
      needed = button->fontMetrics().horizontalAdvance(QString(text).remove('&')) + 8;
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      text = button->text();
      if (!text.isEmpty()) needed = button->sizeHint().width();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      text = group->title();
      needed = group->fontMetrics().horizontalAdvance(text) + 16;
    }
    if (!text.isEmpty() && needed > widget->width())
      clipped.push_back(text.toStdString() + " (" + std::to_string(needed) + " > " + std::to_string(widget->width()) +
                        ")");
  }
  return clipped;
}

class DesignCaptionsTest : public LabelDesignTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DesignCaptionsTest, EveryCaptionFitsItsControl) {
  const std::string language = GetParam();
  if (!language.empty()) {
    const std::string file = dir_.File("language/" + language + ".lng");
    std::filesystem::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/language/" + language + ".lng", file);
    // The language window stores the file and the name it declares.
    platform::WriteSetting(dir_.SettingsPath(), "Language", "Cufile", language + ".lng");
    platform::WriteSetting(dir_.SettingsPath(), "Language", "Cuname",
                           platform::ReadSetting(file, "Softsystem", "Langname", ""));
  }
  const std::string name = language.empty() ? "chinese" : language;
  LabelDesignWindow& w = Open();
  C().RoundedRectangleRadio->click();  // the corner size caption shows too
  EXPECT_EQ(ClippedCaptions(w), std::vector<std::string>{}) << "label page";
  // The lists whose entries are translated show them whole.
  for (QComboBox* combo : {C().ShowTextList, C().TextSideList, C().FWeight})
    EXPECT_LE(combo->sizeHint().width(), combo->width()) << combo->currentText().toStdString();
  testsupport::SaveForInspection(w.grab().toImage(), "label_design_" + name + "_label_page");
  C().NextPageButton->click();
  EXPECT_EQ(ClippedCaptions(w), std::vector<std::string>{}) << "print settings page";
  testsupport::SaveForInspection(w.grab().toImage(), "label_design_" + name + "_print_settings_page");
}

INSTANTIATE_TEST_SUITE_P(Languages, DesignCaptionsTest, ::testing::Values("", "english", "tchinese", "schinese"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "builtin"); });

}  // namespace
}  // namespace labeltest
