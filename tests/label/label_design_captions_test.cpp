// The design window's captions in the shipped languages: every control is
// wide enough for its translated text, and both pages are photographed in
// each language for a person to look at.
#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "label_design_fixture.h"
#include "support/clipped_captions.h"
#include "support/readback.h"

namespace labeltest {
namespace {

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
  EXPECT_EQ(testsupport::ClippedCaptions(w), std::vector<std::string>{}) << "label page";
  // The lists whose entries are translated show them whole.
  for (QComboBox* combo : {C().ShowTextList, C().TextSideList, C().FWeight})
    EXPECT_LE(combo->sizeHint().width(), combo->width()) << combo->currentText().toStdString();
  testsupport::SaveForInspection(w.grab().toImage(), "label_design_" + name + "_label_page");
  C().NextPageButton->click();
  EXPECT_EQ(testsupport::ClippedCaptions(w), std::vector<std::string>{}) << "print settings page";
  testsupport::SaveForInspection(w.grab().toImage(), "label_design_" + name + "_print_settings_page");
}

INSTANTIATE_TEST_SUITE_P(Languages, DesignCaptionsTest, ::testing::Values("", "english", "tchinese", "schinese"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "builtin"); });

}  // namespace
}  // namespace labeltest
